// The SDK with an emulated PowerShot on USB: listed under its place on the bus, connected through
// libusb, its properties, live view and pictures, and its removal.

#include <gtest/gtest.h>

#include "ptp/codes.h"
#include "ptp/datasets.h"
#include "sdk/sdk_fixture.h"
#include "usb/emulator/emulated_camera.h"
#include "usb/powershot_models.h"

namespace sdktest {
namespace {

using namespace std::chrono_literals;

// The fixture's tests plug in an emulated camera, drive it through the SDK's calls and compare the
// results with what the camera object itself reports. AttachUsb returns the emulator's own type,
// whose hooks let a test count operations, stall an endpoint, delay an answer, freeze the camera
// or unplug it. Tests that take pictures or inject faults connect first, then start release
// control, and set the event callback before the action whose event they wait for. Picture data
// arrives in chunks through a callback that rebuilds it in a local struct. The model name test
// needs no camera.
class UsbCameraTest : public SdkTest {
 protected:
  std::shared_ptr<usbemu::EmulatedCamera> AttachUsb(vcam::CameraSpec spec = {}) {
    // The cast gives null when AttachSmall returns null or a camera of another type.
    return std::dynamic_pointer_cast<usbemu::EmulatedCamera>(AttachSmall(std::move(spec)));
  }
};

TEST_F(UsbCameraTest, IsListedByItsPlaceOnTheBusAndItsSerialNumber) {
  // A copy of the model's entry, so the serial number set next does not reach the shared specs.
  vcam::CameraSpec spec = vcam::ModelSpecs()[1];
  spec.serial = u"G9SERIAL01";
  const auto camera = AttachUsb(spec);
  ASSERT_TRUE(camera);
  const auto tables = ListDevices();
  ASSERT_EQ(tables.size(), 1u);
  // The port becomes one character counted up from '0', so port 3 gives "usb:1-3:G9SERIAL01". This
  // holds for ports of a single digit.
  EXPECT_EQ(std::u16string(tables[0].internalName),
            u"usb:1-" + std::u16string(1, u'0' + camera->Port()) + u":G9SERIAL01");
  EXPECT_EQ(std::u16string(tables[0].internalName), camera->InternalName());
  EXPECT_EQ(std::u16string(tables[0].modelName), u"Canon PowerShot G9");
  EXPECT_EQ(std::uint32_t{tables[0].modelId}, 0x315Au);
}

// Before a camera is connected the list names it by its product id: every release-control model, oldest
// and newest, and any other Canon camera by its ids.
TEST(PowerShotModels, NameEachReleaseControlModelByItsProductId) {
  // The last row is the fallback: an id without a model name of its own is shown as vendor and
  // product id in four lowercase hex digits.
  const struct {
    std::uint16_t productId;
    std::u16string name;
  } cases[] = {
      {0x306F, u"Canon PowerShot G3"},  {0x3139, u"Canon PowerShot A640"},     {0x3148, u"Canon PowerShot S5 IS"},
      {0x30BB, u"Canon PowerShot A95"}, {0x3192, u"Canon PowerShot SX110 IS"}, {0x1234, u"Canon camera 04a9:1234"},
  };
  // A failure prints the product id in decimal, so 0x306F shows as 12399.
  for (const auto& c : cases) EXPECT_EQ(usb::ModelName(c.productId), c.name) << c.productId;
}

TEST_F(UsbCameraTest, ConnectsTakesPicturesAndStreamsOverUsb) {
  const auto camera = AttachUsb();
  ASSERT_TRUE(camera);
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(camera->SessionOpen());
  ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
  EXPECT_TRUE(camera->ReleaseControlActive());

  std::vector<std::uint8_t> info;
  ASSERT_EQ(FetchBytes([&](std::uint32_t* s, void* b) { return PR_GetDeviceInfo(handle, s, b); }, info), prOK);
  const auto parsed = ptp::ParseDeviceInfo(info);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->model, u"Canon PowerShot SX100 IS");

  const std::uint16_t zoom = 5;
  EXPECT_EQ(PR_SetDevicePropValue(handle, ptp::prop::ZoomPosition, sizeof zoom, &zoom), prOK);
  // Read from the camera's side, which shows that the value arrived and not just that the call
  // returned prOK.
  EXPECT_EQ(camera->PropertyValue(ptp::prop::ZoomPosition), 5);

  // Its address is the callback's context, so it has to live as long as events may arrive. It is
  // set before the release so that the picture's event is not missed.
  EventRecorder events;
  ASSERT_EQ(PR_SetEventCallBack(handle, &events, EventRecorder::Callback), prOK);
  ASSERT_EQ(PR_RC_Release(handle), prOK);
  const auto released = events.WaitFor(prEVENT_FULL_VIEW_RELEASED);
  ASSERT_FALSE(released.empty());
  // The object handle is the first parameter after the event's 12-byte header.
  const prObjectHandle object = U32At(released.data() + 12);

  struct Collected {
    std::vector<std::uint8_t> bytes;
    static prResponse OnData(prHandle, prObjectHandle, prContext context, prProgress* progress) {
      auto& self = *static_cast<Collected*>(context);
      if (progress->message == prPROGRESS_DATA) {
        // The buffer grows to the end of the chunk and the bytes go to their own offset: a
        // 4096-byte chunk at offset 4096 makes it 8192 long. The order of arrival does not matter.
        if (self.bytes.size() < progress->offset + progress->length)
          self.bytes.resize(progress->offset + progress->length);
        std::copy_n(progress->data, progress->length, self.bytes.begin() + progress->offset);
      }
      return 0;
    }
  } collected;
  ASSERT_EQ(PR_RC_GetReleasedData(handle, object, prEVENT_FULL_VIEW_RELEASED, 4096, &collected, Collected::OnData),
            prOK);
  EXPECT_EQ(collected.bytes, camera->LastPicture());

  struct Frames {
    // Atomic, so frames can be counted on another thread while the test polls the number.
    std::atomic<int> count{0};
    static prResponse OnFrame(prHandle, prContext context, std::uint32_t size, void* frame) {
      const auto* bytes = static_cast<const std::uint8_t*>(frame);
      // Only frames that begin with the JPEG start marker FF D8 count, and the size is checked
      // before those bytes are read.
      if (size > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) ++static_cast<Frames*>(context)->count;
      return 0;
    }
  } frames;
  ASSERT_EQ(PR_RC_StartViewFinder(handle, &frames, Frames::OnFrame), prOK);
  // Bounds the wait, so a stream that never starts fails the check below instead of hanging the
  // test.
  const auto deadline = std::chrono::steady_clock::now() + kSafety;
  while (frames.count < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  EXPECT_GE(frames.count, 3);
  // Stopped while frames is still in scope, because the callback writes to it.
  EXPECT_EQ(PR_RC_TermViewFinder(handle), prOK);
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
  // The test never disconnects explicitly; destroying the camera object has to close the session
  // too.
  EXPECT_FALSE(camera->SessionOpen());
}

TEST_F(UsbCameraTest, TransfersOfWholePacketsEndWithAZeroLengthPacket) {
  const auto camera = AttachUsb();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
  EventRecorder events;
  ASSERT_EQ(PR_SetEventCallBack(handle, &events, EventRecorder::Callback), prOK);
  // 3623 bytes: seven chunks of 500 and a last one of 123. With its header the last container is
  // 135 bytes and ends in a short packet, so both kinds of ending occur in one transfer.
  std::vector<std::uint8_t> picture(500 * 7 + 123);
  // The pattern repeats every 256 bytes, which does not divide the 500-byte step, so the full
  // chunks all differ and a swapped or repeated one shows.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7);
  camera->SetNextPicture(picture);
  ASSERT_EQ(PR_RC_Release(handle), prOK);
  const auto released = events.WaitFor(prEVENT_FULL_VIEW_RELEASED);
  ASSERT_FALSE(released.empty());
  // 500-byte chunks: every data container is 512 bytes, one whole packet and a zero-length packet.
  struct Collected {
    std::vector<std::uint8_t> bytes;
    static prResponse OnData(prHandle, prObjectHandle, prContext context, prProgress* progress) {
      auto& self = *static_cast<Collected*>(context);
      // Chunks are appended as they come, without looking at the offset, so a lost, doubled or
      // reordered chunk makes the comparison fail.
      if (progress->message == prPROGRESS_DATA)
        self.bytes.insert(self.bytes.end(), progress->data, progress->data + progress->length);
      return 0;
    }
  } collected;
  EXPECT_EQ(PR_RC_GetReleasedData(handle, U32At(released.data() + 12), prEVENT_FULL_VIEW_RELEASED, 500, &collected,
                                  Collected::OnData),
            prOK);
  EXPECT_EQ(collected.bytes, picture);
}

TEST_F(UsbCameraTest, StalledPipesAreClearedAndTheTransferTriedOnce) {
  const auto camera = AttachUsb();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
  // The bulk pipe towards the host, then the one towards the camera, so the stall hits first the
  // answer and then the command.
  for (const std::uint8_t endpoint : {std::uint8_t{0x81}, std::uint8_t{0x02}}) {
    SCOPED_TRACE(endpoint);
    const int before = camera->OperationCount(ptp::op::GetDevicePropValue);
    camera->StallNext(endpoint);
    // A value the camera does not hold, so the 0 expected below must have come from the read.
    std::uint16_t zoom = 0xFFFF;
    std::uint32_t size = sizeof zoom;
    EXPECT_EQ(PR_GetDevicePropValue(handle, ptp::prop::ZoomPosition, &size, &zoom), prOK);
    EXPECT_EQ(zoom, 0);
    // The count rises by one even though a transfer stalled: the transfer was repeated, not the
    // whole operation.
    EXPECT_EQ(camera->OperationCount(ptp::op::GetDevicePropValue), before + 1);  // one transaction
  }
}

TEST_F(UsbCameraTest, PullingTheCableDuringAPropertyWriteFailsTheWriteAtOnce) {
  const auto camera = AttachUsb();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
  EventRecorder events;
  ASSERT_EQ(PR_SetEventCallBack(handle, &events, EventRecorder::Callback), prOK);
  camera->SetDelay(ptp::op::SetDevicePropValue, 20s);  // longer than the command time-out: only the unplug ends it
  // The property write blocks this thread, so the cable is pulled from another. The 200 ms give
  // the write time to get under way.
  std::thread puller([&] {
    std::this_thread::sleep_for(200ms);
    camera->Unplug();
  });
  const std::uint16_t zoom = 3;
  EXPECT_EQ(PR_SetDevicePropValue(handle, ptp::prop::ZoomPosition, sizeof zoom, &zoom), prERR_DEVICE_DISCONNECTED);
  // Joined before anything else can leave the test, since destroying a running std::thread ends
  // the program.
  puller.join();
  EXPECT_FALSE(events.WaitFor(prEVENT_SHUTDOWN).empty());
  EXPECT_TRUE(ListDevices().empty());
  // The handle outlives the camera: it still has to be destroyed, and that succeeds with the
  // device gone.
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
}

// A camera that stops answering but stays on the bus: the next event check finds it (the check's short
// time-out, then a reset it does not take either), the library hears that it is gone, and no later call
// or the disconnect waits on it again. Answering again, it connects as before.
TEST_F(UsbCameraTest, ACameraThatStopsAnsweringIsGivenUpAndConnectsAgainOnceItAnswers) {
  const auto camera = AttachUsb();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);  // events are polled from here on
  EventRecorder events;
  ASSERT_EQ(PR_SetEventCallBack(handle, &events, EventRecorder::Callback), prOK);
  camera->Freeze(true);
  // Waiting for the shutdown first keeps the time the library needs to give up out of the
  // measurement below.
  EXPECT_FALSE(events.WaitFor(prEVENT_SHUTDOWN).empty());
  // Far below the 20-second command time-out: nothing waits on the camera any more.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(PR_RC_DoAeAfAwb(handle, prAF), prERR_DEVICE_DISCONNECTED);
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  camera->Freeze(false);
  // A new handle for the same camera, which was never unplugged; the old one was destroyed above.
  const prHandle again = Connect(*camera);
  ASSERT_NE(again, 0u);
  EXPECT_EQ(PR_InitiateReleaseControl(again), prOK);
  EXPECT_EQ(PR_DestroyCameraObject(again), prOK);
}

}  // namespace
}  // namespace sdktest

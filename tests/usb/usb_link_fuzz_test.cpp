// The USB link under random faults, through the emulator and libusb as with a real camera: malformed
// configuration descriptors, and at a random phase of a session a cable pulled, a stalled pipe, a transfer
// that ends early or carries junk after its bytes, or a camera that stops answering for a moment. Seeded:
// a failure names its seed, and the same seed replays it.
//
// What must hold whatever happens: every call returns; a call that reports success returned what the
// camera holds (the property's value, the picture's bytes), never what the fault made of it; the camera
// object is destroyed cleanly.

#include <gtest/gtest.h>

#include <future>
#include <random>
#include <thread>

#include "ptp/codes.h"
#include "sdk/sdk_fixture.h"
#include "usb/emulator/emulated_camera.h"
#include "usb/emulator/usb_descriptors.h"

namespace testcams {
void InstallSettleHook();
}

namespace sdktest {
namespace {

using namespace std::chrono_literals;
using Fault = usbemu::EmulatedCamera::Fault;

struct Picture {
  std::vector<std::uint8_t> bytes;
  static prResponse OnData(prHandle, prObjectHandle, prContext context, prProgress* progress) {
    auto& self = *static_cast<Picture*>(context);
    if (progress->message == prPROGRESS_DATA && progress->offset + progress->length <= (64u << 20)) {
      if (self.bytes.size() < progress->offset + progress->length) self.bytes.resize(progress->offset + progress->length);
      std::copy_n(progress->data, progress->length, self.bytes.begin() + progress->offset);
    }
    return 0;
  }
};

class UsbLinkFuzzTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // Short time-outs: a camera that stops answering costs each seed a second, not the usual twenty.
    sdkcore::SetSessionTimeouts({1000ms, 1000ms, 500ms, 500ms});
  }
  static vcam::CameraSpec Small(int seed) {
    vcam::CameraSpec spec;
    const std::string serial = "FZ" + std::to_string(seed);
    spec.serial.assign(serial.begin(), serial.end());
    for (auto& [code, size] : spec.pictureSizes) size = {320, 240};
    spec.releaseDelay = 5ms;
    return spec;
  }
};

// A configuration descriptor with a few bytes changed, cut short or grown: the bus lists the camera or
// leaves it out, and a listed one connects or fails with an error.
TEST_F(UsbLinkFuzzTest, MalformedConfigurationDescriptorsAreListedOrLeftOut) {
  constexpr int kSeeds = 60;
  // The settle hook waits for each camera to be listed; many of these never are.
  usbemu::SetSettleHook(nullptr);
  struct Restore {
    ~Restore() { testcams::InstallSettleHook(); }
  } restore;
  for (int seed = 0; seed < kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    auto bytes = usbemu::ConfigurationDescriptor();
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      switch (random() % 4) {
        case 0: bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random()); break;
        case 1: bytes.resize(random() % bytes.size() + 1); break;
        case 2: bytes.insert(bytes.end(), 1 + random() % 40, static_cast<std::uint8_t>(random())); break;
        default: bytes[4 + random() % 5 * 7 % (bytes.size() - 4)] = 0; break;  // counts and lengths to 0
      }
    }
    const auto camera = usbemu::Attach(Small(seed), bytes);
    if (!camera) continue;  // umockdev refused the device: nothing to list
    // Hot plug is asynchronous: a camera the bus lists at all is listed within moments.
    std::vector<prDeviceInfoTable> listed;
    for (int look = 0; look < 50 && listed.empty(); ++look) {
      listed = ListDevices();
      if (listed.empty()) std::this_thread::sleep_for(5ms);
    }
    for (const auto& table : listed) {
      prHandle handle = 0;
      ASSERT_EQ(PR_CreateCameraObject(&table, &handle), prOK);
      if (PR_ConnectCamera(handle) == prOK) {
        EXPECT_EQ(PR_InitiateReleaseControl(handle), prOK);
      }
      EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
    }
    camera->Unplug();
  }
}

TEST_F(UsbLinkFuzzTest, RandomFaultsEndInAnErrorOrTheCamerasOwnData) {
  constexpr int kSeeds = 40;
  const std::uint16_t operations[] = {ptp::op::CanonInitiateReleaseControl, ptp::op::GetDevicePropValue,
                                      ptp::op::SetDevicePropValue,          ptp::op::CanonRelease,
                                      ptp::op::CanonGetPartialObjectEx,     ptp::op::CanonViewFinderOn,
                                      ptp::op::CanonGetViewFinderImage,     ptp::op::CanonCheckEvent};
  const Fault faults[] = {Fault::Unplug, Fault::Stall, Fault::Short, Fault::Overlong, Fault::Freeze};
  const std::size_t offsets[] = {0, 13, 512, 4096, 20000};
  for (int seed = 0; seed < kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    const auto camera = std::dynamic_pointer_cast<usbemu::EmulatedCamera>(AttachSmall(Small(seed)));
    ASSERT_TRUE(camera);
    const prHandle handle = Connect(*camera);
    ASSERT_NE(handle, 0u);
    const Fault fault = faults[random() % std::size(faults)];
    camera->FaultAt(operations[random() % std::size(operations)], fault, offsets[random() % std::size(offsets)],
                    1 + random() % 2);
    // A camera that stops answering comes back a moment later, its host's transfers long given up.
    std::thread thaw([&] {
      if (fault != Fault::Freeze) return;
      std::this_thread::sleep_for(300ms);
      camera->Freeze(false);
    });

    PR_InitiateReleaseControl(handle);
    EventRecorder events;
    PR_SetEventCallBack(handle, &events, EventRecorder::Callback);
    std::uint16_t zoom = 0xFFFF;
    std::uint32_t size = sizeof zoom;
    if (PR_GetDevicePropValue(handle, ptp::prop::ZoomPosition, &size, &zoom) == prOK) {
      EXPECT_EQ(size, sizeof zoom);
      EXPECT_EQ(camera->PropertyValue(ptp::prop::ZoomPosition), zoom);
    }
    const std::uint16_t wanted = 2;
    if (PR_SetDevicePropValue(handle, ptp::prop::ZoomPosition, sizeof wanted, &wanted) == prOK) {
      EXPECT_EQ(camera->PropertyValue(ptp::prop::ZoomPosition), wanted);
    }
    if (PR_RC_Release(handle) == prOK) {
      const auto released = events.WaitFor(prEVENT_FULL_VIEW_RELEASED, 2s);  // none when the fault took it
      Picture picture;
      if (!released.empty() &&
          PR_RC_GetReleasedData(handle, U32At(released.data() + 12), prEVENT_FULL_VIEW_RELEASED, 16384, &picture,
                                Picture::OnData) == prOK) {
        EXPECT_EQ(picture.bytes, camera->LastPicture()) << "a picture reported whole is not the camera's";
      }
    }
    if (PR_RC_StartViewFinder(handle, nullptr, [](prHandle, prContext, std::uint32_t, void*) -> prResponse {
          return 0;
        }) == prOK) {
      std::this_thread::sleep_for(100ms);
      PR_RC_TermViewFinder(handle);
    }
    EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
    thaw.join();
    camera->Unplug();
  }
}

}  // namespace
}  // namespace sdktest

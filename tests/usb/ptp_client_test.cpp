// The emulated camera as any libusb PTP client sees it, without our transport or session code: a plain
// client speaks the still-image class on the bulk and interrupt pipes, takes a picture, finds it on the
// card with its ObjectInfo, reads it whole and in parts, and deletes it; the camera of standard capture
// shows its own USB identity and takes its picture through InitiateCapture.

#include <gtest/gtest.h>
#include <libusb.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "prsdk/prsdk.h"
#include "ptp/bytes.h"
#include "ptp/codes.h"
#include "ptp/datasets.h"
#include "support/test_cameras.h"
#include "usb/emulator/emulated_camera.h"

namespace {

namespace op = ptp::op;
namespace rc = ptp::rc;

// What one transaction brought back. The code stays 0 when no response container arrived, so a
// comparison with rc::OK fails without a separate error flag.
struct Reply {
  std::uint16_t code = 0;
  std::vector<std::uint32_t> params;
  std::vector<std::uint8_t> data;
};

// A minimal PTP initiator on libusb's synchronous calls, as small tools write it.
class PlainClient {
 public:
  // Opens the first device of the vendor whose interface 0 can be claimed. Nothing is thrown when
  // there is none, so a test must check Ready() before it uses the client.
  explicit PlainClient(std::uint16_t vendorId = 0x04A9) {
    libusb_init(&context_);
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    for (ssize_t i = 0; i < count && handle_ == nullptr; ++i) {
      libusb_device_descriptor descriptor{};
      libusb_get_device_descriptor(list[i], &descriptor);
      // Copied before the match is known. The loop ends as soon as a handle is kept, so once
      // Ready() is true this is the descriptor of the opened device.
      descriptor_ = descriptor;
      // The claim is tried only after a successful open, so the body runs just for a device that
      // was opened but could not be claimed. Clearing the handle lets the loop go on to the next
      // device.
      if (descriptor.idVendor == vendorId && libusb_open(list[i], &handle_) == LIBUSB_SUCCESS &&
          libusb_claim_interface(handle_, 0) != LIBUSB_SUCCESS) {
        libusb_close(handle_);
        handle_ = nullptr;
      }
    }
    // The 1 also drops the list's reference to each device; the opened handle holds its own, so
    // the chosen device stays usable.
    libusb_free_device_list(list, 1);
  }
  // Releases the interface, then the handle, then the context they belong to. No CloseSession is
  // sent, so a session the test did not close stays open on the camera.
  ~PlainClient() {
    if (handle_ != nullptr) {
      libusb_release_interface(handle_, 0);
      libusb_close(handle_);
    }
    libusb_exit(context_);
  }
  bool Ready() const { return handle_ != nullptr; }
  const libusb_device_descriptor& Descriptor() const { return descriptor_; }
  std::string String(std::uint8_t index) {
    unsigned char text[256] = {};
    const int length = libusb_get_string_descriptor_ascii(handle_, index, text, sizeof text);
    return length > 0 ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)) : "";
  }
  std::uint32_t LastTransaction() const { return transaction_; }

  // Runs one whole transaction: the command container (type 1), the data container (type 2) when
  // `out` is given, then reads until a response arrives. Data and response come as separate
  // transfers.
  Reply Transact(std::uint16_t code, std::vector<std::uint32_t> params = {},
                 const std::vector<std::uint8_t>* out = nullptr) {
    // OpenSession carries transaction ID 0 and leaves the counter alone, so the operations after
    // it are numbered 1, 2, 3 and so on. The data container repeats the command's ID.
    const std::uint32_t id = code == op::OpenSession ? 0 : ++transaction_;
    Send(Container(1, code, id, [&](ptp::ByteWriter& w) {
      for (auto p : params) w.U32(p);
    }));
    if (out != nullptr) Send(Container(2, code, id, [&](ptp::ByteWriter& w) { w.Bytes(*out); }));
    Reply reply;
    for (;;) {
      const auto container = Receive();
      // Less than a header, which includes the empty result of a failed read: the reply goes back
      // with code 0 and any data that came before.
      if (container.size() < 12) return reply;
      const std::uint16_t type = static_cast<std::uint16_t>(container[4] | container[5] << 8);
      if (type == 2) {
        // Only the payload is kept, without the 12-byte header; the response is still to come.
        reply.data.assign(container.begin() + 12, container.end());
        continue;
      }
      ptp::ByteReader reader(container);
      // Skips length (4 bytes) and type (2) to reach the code; the next skip passes the
      // transaction ID (4), which leaves the reader at byte 12, where the parameters start.
      reader.Skip(6);
      reader.U16(reply.code);
      reader.Skip(4);
      // The comma operator reads into p first and then yields it for push_back. A 16-byte response
      // gives one parameter, a 12-byte one none.
      for (std::uint32_t p = 0; reader.remaining() >= 4;) reply.params.push_back((reader.U32(p), p));
      return reply;
    }
  }

  // One event container from the interrupt pipe (in 8-byte packets), or nothing within `timeout`.
  std::optional<std::vector<std::uint8_t>> Event(std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> event(64);
    int got = 0;
    // A time-out and any other failure look the same to the caller. libusb takes a time-out of 0
    // as no limit, so callers need to pass a positive one.
    if (libusb_interrupt_transfer(handle_, 0x83, event.data(), static_cast<int>(event.size()), &got,
                                  static_cast<unsigned>(timeout.count())) != LIBUSB_SUCCESS) {
      return std::nullopt;
    }
    event.resize(static_cast<std::size_t>(got));
    return event;
  }

 private:
  // The body is built first because the container starts with its total length, header included:
  // one 32-bit parameter gives 12 + 4 = 16.
  template <typename Fill>
  static std::vector<std::uint8_t> Container(std::uint16_t type, std::uint16_t code, std::uint32_t id, Fill fill) {
    ptp::ByteWriter body;
    fill(body);
    ptp::ByteWriter whole;
    whole.U32(static_cast<std::uint32_t>(12 + body.data().size()));
    whole.U16(type);
    whole.U16(code);
    whole.U32(id);
    whole.Bytes(body.data());
    return whole.Take();
  }
  void Send(std::vector<std::uint8_t> bytes) {
    int sent = 0;
    libusb_bulk_transfer(handle_, 0x02, bytes.data(), static_cast<int>(bytes.size()), &sent, 5000);
    // A transfer ends at a packet shorter than 512 bytes. A container of exactly 512 bytes has
    // none, so an empty packet marks its end; a 14-byte container needs no such mark.
    if (bytes.size() % 512 == 0) libusb_bulk_transfer(handle_, 0x02, bytes.data(), 0, &sent, 5000);
  }
  // One container: reads until a short packet ends the transfer.
  std::vector<std::uint8_t> Receive() {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> block(64 * 1024);
    for (;;) {
      int got = 0;
      if (libusb_bulk_transfer(handle_, 0x81, block.data(), static_cast<int>(block.size()), &got, 5000) !=
          LIBUSB_SUCCESS) {
        return {};
      }
      bytes.insert(bytes.end(), block.begin(), block.begin() + got);
      // A block that is not full means a short packet ended the transfer. A container of exactly
      // 65536 bytes fills the first block, and the second read must then return 0 bytes to end the
      // loop.
      if (static_cast<std::size_t>(got) < block.size()) return bytes;
    }
  }

  libusb_context* context_ = nullptr;
  libusb_device_handle* handle_ = nullptr;
  libusb_device_descriptor descriptor_{};
  // The last ID handed out; a capture's completion event is matched against it.
  std::uint32_t transaction_ = 0;
};

// Decodes a PTP array, a 32-bit count followed by that many values. It stops at the count or at
// the end of the data, whichever comes first, so an overstated count adds no made-up values.
std::vector<std::uint32_t> U32List(const std::vector<std::uint8_t>& data) {
  ptp::ByteReader reader(data);
  std::uint32_t count = 0;
  reader.U32(count);
  std::vector<std::uint32_t> values;
  for (std::uint32_t i = 0, v = 0; i < count && reader.U32(v); ++i) values.push_back(v);
  return values;
}

// Unplugs the cameras after each test: PlainClient takes the first device with a matching vendor
// ID, so one left over could be opened in place of the next test's camera.
class PlainClientTest : public ::testing::Test {
 protected:
  void TearDown() override { testcams::UnplugAll(); }
};

TEST_F(PlainClientTest, TakesAPictureFindsItOnTheCardReadsAndDeletesIt) {
  const auto camera = testcams::Attach();
  ASSERT_TRUE(camera);
  PlainClient client;
  ASSERT_TRUE(client.Ready());
  EXPECT_EQ(client.Transact(op::OpenSession, {1}).code, rc::OK);
  const auto info = ptp::ParseDeviceInfo(client.Transact(op::GetDeviceInfo).data);
  ASSERT_TRUE(info);
  for (std::uint16_t code : {op::GetStorageIds, op::GetStorageInfo, op::GetNumObjects, op::GetObjectHandles,
                             op::GetObjectInfo, op::GetObject, op::GetPartialObject, op::DeleteObject}) {
    EXPECT_TRUE(info->Supports(code)) << std::hex << code;
  }

  // A picture, kept on the camera (its transfer mode says so), announced on the interrupt pipe.
  ASSERT_EQ(client.Transact(op::CanonInitiateReleaseControl).code, rc::OK);
  // The property value as it travels, 16 bits with the low byte first: 0x000A.
  const std::vector<std::uint8_t> keep{0x0A, 0x00};
  ASSERT_EQ(client.Transact(op::SetDevicePropValue, {ptp::prop::CaptureTransferMode}, &keep).code, rc::OK);
  ASSERT_EQ(client.Transact(op::CanonRelease).code, rc::OK);
  // The camera's mode change (0x400C) may come first; the picture is named by 0xC009.
  auto event = client.Event(std::chrono::seconds(10));
  // Passes over storage events until another event comes or a wait runs out. The size check comes
  // before at(6) and at(7), which would throw on a shorter event.
  while (event && event->size() >= 8 && (event->at(6) | event->at(7) << 8) == ptp::ev::StorageInfoChanged)
    event = client.Event(std::chrono::seconds(10));
  ASSERT_TRUE(event);
  // A 12-byte header and one 32-bit parameter, the new object's handle at offset 12.
  ASSERT_EQ(event->size(), 16u);
  EXPECT_EQ(event->at(6) | event->at(7) << 8, ptp::ev::CanonRequestObjectTransfer);
  std::uint32_t handle = 0;
  std::memcpy(&handle, event->data() + 12, 4);

  EXPECT_EQ(U32List(client.Transact(op::GetStorageIds).data), std::vector<std::uint32_t>{ptp::kCardStorageId});
  const Reply storage = client.Transact(op::GetStorageInfo, {ptp::kCardStorageId});
  EXPECT_EQ(storage.code, rc::OK);
  // The fixed fields of the StorageInfo dataset take 26 bytes: three of 16 bits, two of 64 and one
  // of 32. Its strings follow them.
  EXPECT_GE(storage.data.size(), 26u);
  // The parameters ask for all storages, any format and no particular parent. The count comes back
  // as a response parameter, not as data.
  EXPECT_EQ(client.Transact(op::GetNumObjects, {0xFFFFFFFF, 0, 0}).params, std::vector<std::uint32_t>{1});
  EXPECT_EQ(U32List(client.Transact(op::GetObjectHandles, {0xFFFFFFFF, 0, 0}).data),
            std::vector<std::uint32_t>{handle});
  const auto objectInfo = ptp::ParseObjectInfo(client.Transact(op::GetObjectInfo, {handle}).data);
  ASSERT_TRUE(objectInfo);
  const auto picture = camera->LastPicture();
  EXPECT_EQ(objectInfo->format, ptp::kFormatExifJpeg);
  EXPECT_EQ(objectInfo->compressedSize, picture.size());
  EXPECT_EQ(objectInfo->fileName, u"IMG_0001.JPG");

  EXPECT_EQ(client.Transact(op::GetObject, {handle}).data, picture);
  // Offset 1000 and length 5000, so bytes 1000 up to but not including 6000 of the picture; the
  // response parameter tells how many were sent.
  const Reply part = client.Transact(op::GetPartialObject, {handle, 1000, 5000});
  EXPECT_EQ(part.params, std::vector<std::uint32_t>{5000});
  EXPECT_EQ(part.data, std::vector<std::uint8_t>(picture.begin() + 1000, picture.begin() + 6000));

  EXPECT_EQ(client.Transact(op::DeleteObject, {handle}).code, rc::OK);
  EXPECT_EQ(client.Transact(op::GetNumObjects, {0xFFFFFFFF, 0, 0}).params, std::vector<std::uint32_t>{0});
  // The handle of the deleted object must be refused, not just missing from the count.
  EXPECT_EQ(client.Transact(op::GetObjectInfo, {handle}).code, rc::InvalidObjectHandle);
  EXPECT_EQ(client.Transact(op::CloseSession).code, rc::OK);
}

// The code and first parameter of an event container from the interrupt pipe.
std::pair<std::uint16_t, std::uint32_t> CodeAndParameter(const std::optional<std::vector<std::uint8_t>>& event) {
  // A missing or short event becomes {0, 0}, which makes the caller's comparison fail instead of
  // reading past the end.
  if (!event || event->size() < 16) return {0, 0};
  std::uint32_t parameter = 0;
  std::memcpy(&parameter, event->data() + 12, 4);
  return {static_cast<std::uint16_t>(event->at(6) | event->at(7) << 8), parameter};
}

TEST_F(PlainClientTest, TheStandardCameraShowsItsUsbIdentityAndCapturesThroughInitiateCapture) {
  vcam::CameraSpec spec = vcam::StandardPtpSpec();
  // An eighth of each side leaves about a 64th of the pixels to produce and transfer.
  for (auto& [text, size] : spec.standardPictureSizes) size = {size.width / 8, size.height / 8};
  const auto camera = testcams::Attach(spec);
  ASSERT_TRUE(camera);
  PlainClient client(0x04B0);
  ASSERT_TRUE(client.Ready());
  EXPECT_EQ(client.Descriptor().idProduct, 0x011D);
  EXPECT_EQ(client.String(client.Descriptor().iManufacturer), "NIKON");
  EXPECT_EQ(client.String(client.Descriptor().iProduct), "NIKON DSC E3700-PTP");
  const std::u16string& serial = camera->Spec().serial;
  // Narrowed character by character, which holds for an ASCII serial number, the form in which
  // String() returns it.
  EXPECT_EQ(client.String(client.Descriptor().iSerialNumber), std::string(serial.begin(), serial.end()));

  EXPECT_EQ(client.Transact(op::OpenSession, {1}).code, rc::OK);
  const auto info = ptp::ParseDeviceInfo(client.Transact(op::GetDeviceInfo).data);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->model, u"E3700");
  EXPECT_FALSE(info->Supports(op::CanonRelease));
  ASSERT_EQ(client.Transact(op::InitiateCapture, {0, 0}).code, rc::OK);
  // Taken before the next Transact moves the counter on. OpenSession used 0 and GetDeviceInfo 1,
  // so this is 2, the value CaptureComplete has to carry.
  const std::uint32_t capture = client.LastTransaction();
  // The events are expected in strict order, ObjectAdded with the picture's handle and then
  // CaptureComplete; no other event is skipped here.
  const auto [addedCode, handle] = CodeAndParameter(client.Event(std::chrono::seconds(10)));
  EXPECT_EQ(addedCode, ptp::ev::ObjectAdded);
  EXPECT_EQ(CodeAndParameter(client.Event(std::chrono::seconds(10))),
            (std::pair<std::uint16_t, std::uint32_t>{ptp::ev::CaptureComplete, capture}));
  EXPECT_EQ(client.Transact(op::GetObject, {handle}).data, camera->LastPicture());
  EXPECT_EQ(client.Transact(op::DeleteObject, {handle}).code, rc::OK);
  EXPECT_EQ(client.Transact(op::CloseSession).code, rc::OK);
}

TEST_F(PlainClientTest, ASessionAnotherProgramLeftOpenIsTakenOver) {
  // A program that ended without closing its session leaves the camera answering "session already open"
  // (0x201E) to the next one, which counts that as open and carries on.
  const auto camera = testcams::Attach();
  ASSERT_TRUE(camera);
  {
    // The scope ends the client before the SDK starts: its destructor frees interface 0 for the
    // next program but leaves the session open.
    PlainClient client;
    ASSERT_TRUE(client.Ready());
    ASSERT_EQ(client.Transact(op::OpenSession, {1}).code, rc::OK);
  }
  ASSERT_TRUE(camera->SessionOpen());
  ASSERT_EQ(PR_StartSDK(), prOK);
  std::uint32_t size = 0;
  // With a null buffer the call only reports the size needed; the second call fills a buffer of
  // that size.
  ASSERT_EQ(PR_GetDeviceList(&size, nullptr), prSIZE_QUERY_ANSWER);
  std::vector<std::uint8_t> list(size);
  ASSERT_EQ(PR_GetDeviceList(&size, list.data()), prOK);
  // The list starts with 4 bytes before the first table, so this asks for room for at least one
  // device.
  ASSERT_GE(size, 4 + sizeof(prDeviceInfoTable));
  prDeviceInfoTable table{};
  std::memcpy(&table, list.data() + 4, sizeof table);
  prHandle handle = 0;
  ASSERT_EQ(PR_CreateCameraObject(&table, &handle), prOK);
  // The camera still has the first client's session open at this point, so connecting succeeds
  // only if the SDK accepts that answer to its own OpenSession.
  EXPECT_EQ(PR_ConnectCamera(handle), prOK);
  EXPECT_EQ(PR_InitiateReleaseControl(handle), prOK);
  EXPECT_TRUE(camera->ReleaseControlActive());
  PR_FinishSDK();
}

}  // namespace

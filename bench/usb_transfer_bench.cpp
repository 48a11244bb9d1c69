// A 6 MB picture from an emulated USB camera (umockdev, through libusb): PR_RC_GetReleasedData in 1 MiB
// chunks (ObjectInfo, then one partial-object transaction per chunk, each chunk handed to the data
// callback), against the reference: a bare libusb client of the same device that asks for the same chunks
// (GetPartialObject) and reads each data phase with a loop of 1 MiB bulk reads into the picture. The two
// are measured alternately; the ratio is our protocol code's overhead over the emulated link's own cost.
// A second reference reads the picture with one GetObject: the camera then builds all 6 MB before the
// first byte goes out, which chunks overlap with the host's reading.
//
//   usb_transfer_bench

#include <libusb.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>

#include "bench_camera.h"
#include "bench_util.h"
#include "prsdk/prsdk.h"
#include "ptp/codes.h"
#include "usb/emulator/emulated_camera.h"

namespace {

constexpr std::size_t kPictureSize = 6'000'000;
constexpr std::uint32_t kChunk = 0x100000;
constexpr int kRuns = 9;

struct Released {
  std::mutex mutex;
  std::condition_variable arrived;
  prObjectHandle object = 0;
};

prResponse OnEvent(prHandle, prContext context, void* record) {
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  if ((bytes[6] | bytes[7] << 8) != prEVENT_FULL_VIEW_RELEASED) return 0;
  auto& released = *static_cast<Released*>(context);
  std::lock_guard lock(released.mutex);
  std::memcpy(&released.object, bytes + 12, 4);
  released.arrived.notify_all();
  return 0;
}

prResponse OnData(prHandle, prObjectHandle, prContext context, prProgress* progress) {
  auto& picture = *static_cast<std::vector<std::uint8_t>*>(context);
  if (progress->message == prPROGRESS_DATA && progress->offset + progress->length <= picture.size()) {
    std::memcpy(picture.data() + progress->offset, progress->data, progress->length);
  }
  return 0;
}

int Fail(const char* what) {
  std::fprintf(stderr, "usb_transfer_bench: %s\n", what);
  return 1;
}

// The reference client: claims the interface, opens a session, GetObject, reads the data phase in 1 MiB
// bulk reads until its short packet, then the response.
class BareClient {
 public:
  explicit BareClient(libusb_context* context) {
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    for (ssize_t i = 0; i < count && handle_ == nullptr; ++i) {
      libusb_device_descriptor descriptor{};
      libusb_get_device_descriptor(list[i], &descriptor);
      if (descriptor.idVendor == 0x04A9) libusb_open(list[i], &handle_);
    }
    libusb_free_device_list(list, 1);
    if (handle_ != nullptr && libusb_claim_interface(handle_, 0) != LIBUSB_SUCCESS) {
      libusb_close(handle_);
      handle_ = nullptr;
    }
  }
  ~BareClient() {
    if (handle_ == nullptr) return;
    Command(ptp::op::CloseSession, {});
    Read(nullptr);
    libusb_release_interface(handle_, 0);
    libusb_close(handle_);
  }
  // A transaction with a small data phase (the battery kind), as every chunk's round trips cost.
  bool GetZoom() {
    Command(ptp::op::GetDevicePropValue, {ptp::prop::BatteryKind});
    return Read(nullptr) && Read(nullptr);
  }
  bool OpenSession() {
    Command(ptp::op::OpenSession, {1}, 0);
    return Read(nullptr);
  }
  bool GetObject(std::uint32_t object, std::vector<std::uint8_t>& container) {
    Command(ptp::op::GetObject, {object});
    return Read(&container) && Read(nullptr);
  }
  // The picture in 1 MiB GetPartialObject chunks, each data phase read into `chunk` and copied out.
  bool GetInChunks(std::uint32_t object, std::vector<std::uint8_t>& picture) {
    std::vector<std::uint8_t> chunk(12 + kChunk + 512);
    for (std::size_t offset = 0; offset < picture.size(); offset += kChunk) {
      const auto want = static_cast<std::uint32_t>(std::min<std::size_t>(kChunk, picture.size() - offset));
      Command(ptp::op::GetPartialObject, {object, static_cast<std::uint32_t>(offset), want});
      if (!Read(&chunk) || !Read(nullptr)) return false;
      std::memcpy(picture.data() + offset, chunk.data() + 12, want);
    }
    return true;
  }

 private:
  void Command(std::uint16_t code, std::vector<std::uint32_t> params, std::optional<std::uint32_t> id = {}) {
    std::uint8_t bytes[32] = {};
    const auto length = static_cast<std::uint32_t>(12 + 4 * params.size());
    const std::uint32_t transaction = id ? *id : ++transaction_;
    std::memcpy(bytes, &length, 4);
    bytes[4] = 1;
    std::memcpy(bytes + 6, &code, 2);
    std::memcpy(bytes + 8, &transaction, 4);
    for (std::size_t i = 0; i < params.size(); ++i) std::memcpy(bytes + 12 + 4 * i, &params[i], 4);
    int sent = 0;
    libusb_bulk_transfer(handle_, 0x02, bytes, static_cast<int>(length), &sent, 5000);
  }
  // One container; a data container's payload goes into `payload`.
  bool Read(std::vector<std::uint8_t>* payload) {
    std::size_t total = 0;
    for (;;) {
      std::uint8_t* at = payload != nullptr ? payload->data() + total : block_.data();
      const std::size_t room = payload != nullptr ? payload->size() - total : block_.size();
      int got = 0;
      const int length = static_cast<int>(std::min<std::size_t>(room, kChunk));
      if (length <= 0 || libusb_bulk_transfer(handle_, 0x81, at, length, &got, 5000) != LIBUSB_SUCCESS) return false;
      total += static_cast<std::size_t>(got);
      if (got < length) break;
    }
    return total >= 12;
  }

  libusb_device_handle* handle_ = nullptr;
  std::uint32_t transaction_ = 0;
  std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(kChunk);
};

}  // namespace

int main(int, char** argv) {
  usbemu::RestartWithPreload(argv);
  if (const std::string why = usbemu::Unavailable(); !why.empty()) return Fail(why.c_str());

  std::vector<std::uint8_t> picture(kPictureSize);
  std::mt19937 random(7);
  for (auto& byte : picture) byte = static_cast<std::uint8_t>(random());
  picture[0] = 0xFF;
  picture[1] = 0xD8;

  const auto camera = usbemu::Attach();
  if (!camera || PR_StartSDK() != prOK) return Fail("no emulated camera");
  const auto connect = [&] { return bench::ConnectVirtualCamera(*camera); };
  prHandle handle = connect();
  Released released;
  if (handle == 0 || PR_SetEventCallBack(handle, &released, OnEvent) != prOK) return Fail("cannot connect");
  camera->SetNextPicture(picture);
  if (PR_RC_Release(handle) != prOK) return Fail("release refused");
  prObjectHandle object = 0;
  {
    std::unique_lock lock(released.mutex);
    released.arrived.wait_for(lock, std::chrono::seconds(10), [&] { return released.object != 0; });
    object = released.object;
  }
  if (object == 0) return Fail("no picture");

  libusb_context* bare = nullptr;
  if (libusb_init(&bare) != LIBUSB_SUCCESS) return Fail("libusb");
  std::vector<double> ours, reference, whole, oursSmall, bareSmall;
  constexpr int kSmall = 20;
  bool ok = true;
  std::vector<std::uint8_t> received(kPictureSize);
  for (int run = 0; run < kRuns && ok; ++run) {
    // Ours: the SDK's connected camera.
    std::fill(received.begin(), received.end(), 0);
    double start = bench::WallSeconds();
    ok = PR_RC_GetReleasedData(handle, object, prEVENT_FULL_VIEW_RELEASED, kChunk, &received, OnData) == prOK;
    ours.push_back(bench::WallSeconds() - start);
    ok = ok && received == picture;
    start = bench::WallSeconds();
    for (int i = 0; i < kSmall && ok; ++i) {
      std::uint16_t kind = 0;
      std::uint32_t size = sizeof kind;
      ok = PR_GetDevicePropValue(handle, ptp::prop::BatteryKind, &size, &kind) == prOK;
    }
    oursSmall.push_back((bench::WallSeconds() - start) / kSmall);
    // The reference: the same device, the SDK's connection set aside meanwhile.
    PR_DestroyCameraObject(handle);
    {
      BareClient client(bare);
      ok = ok && client.OpenSession();
      start = bench::WallSeconds();
      for (int i = 0; i < kSmall && ok; ++i) ok = client.GetZoom();
      bareSmall.push_back((bench::WallSeconds() - start) / kSmall);
      std::fill(received.begin(), received.end(), 0);
      start = bench::WallSeconds();
      ok = ok && client.GetInChunks(object, received);
      reference.push_back(bench::WallSeconds() - start);
      ok = ok && received == picture;
      std::vector<std::uint8_t> container(12 + kPictureSize + 512);
      start = bench::WallSeconds();
      ok = ok && client.GetObject(object, container);
      whole.push_back(bench::WallSeconds() - start);
      ok = ok && std::equal(picture.begin(), picture.end(), container.begin() + 12);
    }
    handle = connect();
    ok = ok && handle != 0;
  }
  libusb_exit(bare);
  PR_DestroyCameraObject(handle);
  PR_FinishSDK();
  camera->Unplug();
  if (!ok) return Fail("a transfer failed or delivered other bytes");

  const double oursMedian = bench::Median(ours), referenceMedian = bench::Median(reference),
               wholeMedian = bench::Median(whole);
  std::printf("6 MB picture from an emulated USB camera (umockdev usbdevfs, libusb), median of %d alternating runs:\n",
              kRuns);
  std::printf(
      "  PR_RC_GetReleasedData, 1 MiB chunks (ObjectInfo + 6 partial-object transactions): %.1f ms (%.0f MB/s)\n",
      oursMedian * 1e3, kPictureSize / oursMedian / 1e6);
  std::printf(
      "  bare libusb, the same 6 GetPartialObject chunks read with 1 MiB bulk reads:      %.1f ms (%.0f MB/s)\n",
      referenceMedian * 1e3, kPictureSize / referenceMedian / 1e6);
  std::printf("  bare libusb, one GetObject (the camera builds the whole 6 MB first):            %.1f ms (%.0f MB/s)\n",
              wholeMedian * 1e3, kPictureSize / wholeMedian / 1e6);
  std::printf("  ratio (ours / bare, the same chunks): %.2f\n", oursMedian / referenceMedian);
  std::printf("  one small transaction (property value), SDK: %.2f ms, bare libusb: %.2f ms\n",
              bench::Median(oursSmall) * 1e3, bench::Median(bareSmall) * 1e3);
  return 0;
}

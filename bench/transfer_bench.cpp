// Transfer of a 6 MB picture from a virtual camera through PR_RC_GetReleasedData in 1 MiB chunks into a
// file, against the reference: writing the same bytes from memory into a file on the same disk in 1 MiB
// writes. Prints both medians and their ratio.
//
//   transfer_bench [folder for the files]

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <string>

#include "bench_camera.h"
#include "bench_util.h"
#include "prsdk/prsdk.h"
#include "ptp/codes.h"
#include "virtual/virtual_camera.h"

namespace {

// Not a multiple of kChunk: the picture makes five full chunks (5,242,880 bytes) and a last one of
// 757,120.
constexpr std::size_t kPictureSize = 6'000'000;
constexpr std::uint32_t kChunk = 0x100000;
constexpr int kRuns = 15;

int Fail(const char* what) {
  std::fprintf(stderr, "transfer_bench: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  const std::string transferred = folder + "/transfer_bench_camera.bin";
  const std::string reference = folder + "/transfer_bench_memcpy.bin";

  std::vector<std::uint8_t> picture(kPictureSize);
  // The fixed seed gives the same bytes on every start of the bench.
  std::mt19937 random(7);
  for (auto& byte : picture) byte = static_cast<std::uint8_t>(random());
  // FF D8 is the JPEG start-of-image marker; the rest stays noise.
  picture[0] = 0xFF;
  picture[1] = 0xD8;

  PR_StartSDK();
  const auto camera = vcam::Attach();
  const prHandle handle = bench::ConnectVirtualCamera(*camera);
  bench::Released released;
  if (handle == 0 || PR_SetEventCallBack(handle, &released, bench::OnReleaseEvent) != prOK) {
    return Fail("cannot connect the virtual camera");
  }
  // Has to come before the release, which is what takes the picture.
  camera->SetNextPicture(picture);
  if (PR_RC_Release(handle) != prOK) return Fail("release refused");
  const prObjectHandle object = released.Wait();
  if (object == 0) return Fail("no picture");

  bool ok = true;
  // Every run transfers the same released object, so the release itself is not timed. Once `ok` is
  // false, the && skips the remaining transfers.
  const double camera_seconds = bench::MedianSeconds(kRuns, [&] {
    // Not const, because its address goes to WriteChunk as the callback's context.
    int fd = open(transferred.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ok = ok && fd >= 0 &&
         PR_RC_GetReleasedData(handle, object, prEVENT_FULL_VIEW_RELEASED, kChunk, &fd, bench::WriteChunk) == prOK;
    // Inside the timed part on both sides, so that each figure includes getting the data to disk
    // and not just into the page cache.
    ok = ok && fsync(fd) == 0;
    close(fd);
  });
  const double memcpy_seconds = bench::MedianSeconds(kRuns, [&] {
    const int fd = open(reference.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::uint8_t> chunk(kChunk);
    for (std::size_t offset = 0; offset < picture.size(); offset += kChunk) {
      const std::size_t length = std::min<std::size_t>(kChunk, picture.size() - offset);
      std::memcpy(chunk.data(), picture.data() + offset, length);
      // A short write counts as a failure, and so does a failed open, since pwrite then returns
      // -1.
      ok = ok && pwrite(fd, chunk.data(), length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
    }
    ok = ok && fsync(fd) == 0;
    close(fd);
  });
  unlink(transferred.c_str());
  unlink(reference.c_str());
  PR_DestroyCameraObject(handle);
  PR_FinishSDK();
  // Checked only after the clean-up, so a failed run still removes both files and closes the SDK,
  // but prints no figures.
  if (!ok) return Fail("a transfer or a write failed");

  std::printf("6 MB picture, 1 MiB chunks, median of %d runs (each ends with fsync):\n", kRuns);
  // Decimal megabytes: 0.02 s for the 6,000,000 bytes would print 20.00 ms and 300 MB/s.
  std::printf("  PR_RC_GetReleasedData over the loopback into a file: %.2f ms (%.0f MB/s)\n", camera_seconds * 1e3,
              kPictureSize / camera_seconds / 1e6);
  std::printf("  memcpy + write of the same bytes into a file:       %.2f ms (%.0f MB/s)\n", memcpy_seconds * 1e3,
              kPictureSize / memcpy_seconds / 1e6);
  // Above 1 the camera path is the slower one.
  std::printf("  ratio (transfer / reference): %.2f\n", camera_seconds / memcpy_seconds);
  return 0;
}

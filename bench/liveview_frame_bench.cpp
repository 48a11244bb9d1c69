// Live view of 640x480 frames through the imaging part.
//
// 1. One frame's work in the live-view worker (under the image buffer lock: decode into the DIB; then the
//    client rectangle, the fitting and the hand-over to the preview window, which copies the DIB), against
//    the reference: libjpeg-turbo's plain decode of the same frame into an RGB buffer with its defaults. The
//    two alternate frame by frame, and the decode's own share is printed too; and the luminance histogram
//    the worker counts for a preview that shows one, against the decode of the same frame.
// 2. Frames painted per second from a virtual camera streaming at 30 frames/s through ViewFinder into a
//    preview window, with the process CPU (getrusage); the same camera streaming into a callback that does
//    nothing is measured first, so the live view's own share shows.

// libjpeg's header needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_camera.h"
#include "bench_util.h"
#include "common/last_error.h"
#include "imaging/image_buffer_lock.h"
#include "imaging/jpeg_codec.h"
#include "imaging/luma_histogram.h"
#include "imaging/picture_fit.h"
#include "imaging/view_finder.h"
#include "platform/named_mutex.h"
#include "platform/reference_controls.h"
#include "platform/window.h"
#include "prsdk/prsdk.h"
#include "virtual/virtual_camera.h"

using camera::CountLuma;
using camera::DecodeJpeg;
using camera::FitPicture;
using camera::JpegDecode;
using camera::kImageBufferLockName;
using camera::kLiveHistogramStep;
using camera::LastError;
using camera::ReadJpegHeader;
using camera::ViewFinder;

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
constexpr int kRuns = 300;
constexpr double kStreamSeconds = 3.0;

// libjpeg-turbo alone: decode with its defaults (RGB) into a whole-picture buffer, every row offered at once
// (as fast as its API goes).
void PlainDecode(const std::vector<std::uint8_t>& jpeg, std::vector<std::uint8_t>& image) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = std::size_t{cinfo.output_width} * cinfo.output_components;
  image.resize(stride * cinfo.output_height);
  std::vector<JSAMPROW> rows(cinfo.output_height);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = image.data() + i * stride;
  while (cinfo.output_scanline < cinfo.output_height) {
    jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline, cinfo.output_height - cinfo.output_scanline);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

struct StreamFigures {
  double framesPerSecond = 0;
  double cpuShare = 0;  // of one core
};

prResponse CountFrame(prHandle, prContext context, std::uint32_t, void*) {
  ++*static_cast<std::atomic<std::uint64_t>*>(context);
  return 0;
}

template <typename Count>
StreamFigures Measure(Count count) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // warm up
  const std::uint64_t startCount = count();
  const double startWall = bench::WallSeconds();
  const double startCpu = bench::CpuSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(kStreamSeconds));
  const double wall = bench::WallSeconds() - startWall;
  const double cpu = bench::CpuSeconds() - startCpu;
  return {static_cast<double>(count() - startCount) / wall, cpu / wall};
}

StreamFigures StreamIntoNothing(const vcam::CameraSpec& spec) {
  const auto camera = vcam::Attach(spec);
  const prHandle handle = bench::ConnectVirtualCamera(*camera);
  std::atomic<std::uint64_t> frames{0};
  PR_RC_StartViewFinder(handle, &frames, CountFrame);
  const StreamFigures figures = Measure([&] { return frames.load(); });
  PR_RC_TermViewFinder(handle);
  PR_DestroyCameraObject(handle);
  camera->Unplug();
  return figures;
}

StreamFigures StreamIntoPreview(const vcam::CameraSpec& spec, HWND preview, platform::ReferencePreview& window) {
  const auto camera = vcam::Attach(spec);
  const prHandle handle = bench::ConnectVirtualCamera(*camera);
  LastError lastError;
  ViewFinder viewFinder(lastError);
  if (!viewFinder.Start(preview, handle)) std::fprintf(stderr, "live view did not start\n");
  const StreamFigures figures = Measure([&] { return window.FrameCount(); });
  viewFinder.Stop();
  PR_DestroyCameraObject(handle);
  camera->Unplug();
  return figures;
}

}  // namespace

int main() {
  const auto jpeg = vcam::RenderFrameJpeg(kWidth, kHeight, 100);
  auto window = std::make_shared<platform::ReferencePreview>(RECT{0, 0, 800, 600});
  const HWND preview = platform::RegisterWindow(window);

  // 1. One frame.
  std::vector<std::uint8_t> image;
  platform::BITMAPINFOHEADER header{};
  ReadJpegHeader(jpeg.data(), jpeg.size(), &header);
  std::vector<std::uint8_t> pixels(header.biSizeImage);
  platform::NamedMutex lock(kImageBufferLockName);
  bool allPainted = true;
  // The two alternate, so that both meet the same load of the machine.
  std::vector<double> plainTimes, frameTimes, decodeTimes, histogramTimes;
  std::uint32_t samples = 0;
  for (int run = 0; run < kRuns; ++run) {
    double start = bench::WallSeconds();
    PlainDecode(jpeg, image);
    plainTimes.push_back(bench::WallSeconds() - start);
    start = bench::WallSeconds();
    {
      std::lock_guard guard(lock);
      allPainted &= DecodeJpeg(jpeg.data(), jpeg.size(), header, pixels.data()) == JpegDecode::kDecoded;
    }
    decodeTimes.push_back(bench::WallSeconds() - start);
    RECT client{};
    platform::GetClientRect(preview, &client);
    const auto fitted = FitPicture(header.biWidth, header.biHeight, client.right, client.bottom);
    allPainted &= fitted && platform::DrawDib(preview, header, pixels.data(), *fitted);
    frameTimes.push_back(bench::WallSeconds() - start);
    start = bench::WallSeconds();
    samples = CountLuma(header, pixels.data(), kLiveHistogramStep).samples;
    histogramTimes.push_back(bench::WallSeconds() - start);
  }
  const double plain = bench::Median(plainTimes);
  const double frame = bench::Median(frameTimes);
  const double decode = bench::Median(decodeTimes);
  const double histogram = bench::Median(histogramTimes);

  // 2. Streams.
  vcam::CameraSpec spec;
  spec.frameWidth = kWidth;
  spec.frameHeight = kHeight;
  spec.framesPerSecond = 30;
  PR_StartSDK();
  const StreamFigures cameraOnly = StreamIntoNothing(spec);
  const StreamFigures liveView = StreamIntoPreview(spec, preview, *window);
  PR_FinishSDK();
  platform::UnregisterWindow(preview);

  std::printf("Live view frame of %ux%u (%zu bytes of JPEG):\n", kWidth, kHeight, jpeg.size());
  std::printf("  decode, fit and draw into a preview window: %.3f ms%s\n", frame * 1e3,
              allPainted ? "" : " (SOME FRAMES FAILED)");
  std::printf(
      "    of which the decode into the DIB under the lock: %.3f ms (the rest: fitting, and the window's copy)\n",
      decode * 1e3);
  std::printf("  reference, libjpeg-turbo plain decode of the same frame: %.3f ms\n", plain * 1e3);
  std::printf("  ratio (live-view frame / plain decode): %.2f\n", frame / plain);
  std::printf("  luminance histogram of the decoded frame (%u samples): %.4f ms, ratio to the decode %.3f\n", samples,
              histogram * 1e3, histogram / decode);
  std::printf("Virtual camera at %ux%u, 30 frames/s, for %.0f s:\n", kWidth, kHeight, kStreamSeconds);
  std::printf("  through ViewFinder into a preview window: %.1f frames/s painted, process CPU %.1f %% of one core\n",
              liveView.framesPerSecond, liveView.cpuShare * 100);
  std::printf("  camera alone into an empty callback:      %.1f frames/s delivered, process CPU %.1f %% of one core\n",
              cameraOnly.framesPerSecond, cameraOnly.cpuShare * 100);
  std::printf("  live view's own share: %.1f %% of one core\n", (liveView.cpuShare - cameraOnly.cpuShare) * 100);
  return 0;
}

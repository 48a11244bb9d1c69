// ConvertJpegToBmp of a 12-megapixel picture (4000x3000, as a camera's full-size JPEG) against the
// reference `djpeg -bmp` (libjpeg-turbo-progs) on the same file in the same run. Both write into the same
// folder; the process start of djpeg is part of its time, as reading and writing the files is of ours.
// The two BMP files are compared byte for byte.
//
//   bmp_conversion_bench [folder for the files]

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_util.h"
#include "imaging/bmp_file.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/scene_renderer.h"

using camera::ConvertJpegToBmp;

extern char** environ;

namespace {

constexpr std::uint32_t kWidth = 4000;
constexpr std::uint32_t kHeight = 3000;
constexpr int kRuns = 7;

// Runs djpeg without a shell; false when it could not run or failed.
bool Djpeg(const std::string& source, const std::string& target) {
  const char* argv[] = {"djpeg", "-bmp", "-outfile", target.c_str(), source.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<char> Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / "lum-bmp-bench";
  std::filesystem::create_directories(folder);
  const auto source = folder / "picture.jpg";
  const auto ours = folder / "ours.bmp";
  const auto theirs = folder / "djpeg.bmp";

  const auto jpeg = vcam::EncodeJpeg(vcam::RenderScene(kWidth, kHeight, 42, {}), 95);
  if (!jpeg) {
    std::fprintf(stderr, "could not make the picture\n");
    return 1;
  }
  std::ofstream(source, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));

  bool oursOk = true;
  bool djpegOk = true;
  // Alternate the two so that both meet the same state of the disk cache.
  std::vector<double> oursTimes, djpegTimes;
  for (int run = 0; run < kRuns; ++run) {
    double start = bench::WallSeconds();
    oursOk &= ConvertJpegToBmp(ours, source);
    oursTimes.push_back(bench::WallSeconds() - start);
    start = bench::WallSeconds();
    djpegOk &= Djpeg(source.string(), theirs.string());
    djpegTimes.push_back(bench::WallSeconds() - start);
  }
  const double oursMedian = bench::Median(oursTimes);
  const double djpegMedian = bench::Median(djpegTimes);
  const bool identical = oursOk && djpegOk && Read(ours) == Read(theirs);

  std::printf("JPEG to BMP of %ux%u (%zu bytes of JPEG, %ju bytes of BMP), median of %d runs:\n", kWidth, kHeight,
              jpeg->size(), static_cast<std::uintmax_t>(oursOk ? std::filesystem::file_size(ours) : 0), kRuns);
  std::printf("  ConvertJpegToBmp: %.1f ms%s\n", oursMedian * 1e3, oursOk ? "" : " (FAILED)");
  std::printf("  reference, djpeg -bmp: %.1f ms%s\n", djpegMedian * 1e3, djpegOk ? "" : " (FAILED or missing)");
  std::printf("  ratio (ConvertJpegToBmp / djpeg): %.2f\n", oursMedian / djpegMedian);
  std::printf("  the two BMP files are %s\n", identical ? "identical" : "DIFFERENT");
  std::filesystem::remove_all(folder);
  return 0;
}

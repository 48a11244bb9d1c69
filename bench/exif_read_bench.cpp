// The time the overlay after a shot spends reading the picture's Exif exposure, against the small picture
// it reads of the same file on the same thread (ReadThumbnail), for a picture of the SX100 IS's largest
// size (3264 x 2448) as a virtual camera writes it.
//
//   exif_read_bench [runs]      default 21

#include <unistd.h>

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "core/exif_summary.h"
#include "ui/thumbnail_loader.h"
#include "virtual/exif_segment.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/scene_renderer.h"

int main(int argc, char** argv) {
  const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 21;
  if (runs <= 0 || runs > 10000) {
    std::fprintf(stderr, "usage: exif_read_bench [runs 1..10000]\n");
    return 2;
  }
  constexpr std::uint32_t kWidth = 3264;
  constexpr std::uint32_t kHeight = 2448;
  vcam::ExifFacts facts;
  facts.make = "Canon";
  facts.model = "Canon PowerShot SX100 IS";
  facts.dateTime = "2024:05:07 12:00:00";
  facts.exposureTime = vcam::ExifRational{1, 250};
  facts.fNumber = vcam::ExifRational{56, 10};
  facts.isoSpeed = 200;
  facts.exposureBias = vcam::ExifSignedRational{1, 3};
  facts.width = kWidth;
  facts.height = kHeight;
  const auto jpeg =
      vcam::EncodeJpeg(vcam::RenderScene(kWidth, kHeight, 0, {}), 90, vcam::EncodeExifSegment(facts));
  if (!jpeg) return 1;
  const auto path = std::filesystem::temp_directory_path() / ("lum-exif-bench-" + std::to_string(getpid()) + ".jpg");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));

  std::string summary;
  const double exif = bench::MedianSeconds(static_cast<int>(runs), [&] { summary = lum::DescribeExposure(path); });
  const double thumbnail = bench::MedianSeconds(
      static_cast<int>(runs), [&] { (void)lum::ui::ReadThumbnail(QString::fromStdString(path.string()), {96, 72}); });
  std::filesystem::remove(path);
  std::printf("picture %ux%u, %.1f MB: \"%s\"\n", kWidth, kHeight, static_cast<double>(jpeg->size()) / 1e6,
              summary.c_str());
  std::printf("  Exif exposure %.3f ms, reference (the overlay's small picture) %.2f ms, ratio %.4f\n", exif * 1e3,
              thumbnail * 1e3, exif / thumbnail);
  return summary.empty() ? 1 : 0;
}

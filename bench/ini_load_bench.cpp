// Memory and time of loading a configuration file, against reading the same file into a string.
//
// Two 10 MB files: one of line breaks only (the case that once cost about 228 bytes of memory per byte of
// file) and one of "keyN=value" lines. For each, the heap the loaded document holds (mallinfo2, after the
// load, with the document alive) per byte of file, and the median load time against the median time of
// reading the file into a std::string.
//
//   ini_load_bench [megabytes]      default 10

#include <malloc.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "platform/ini_file.h"

namespace {

std::size_t HeapInUse() { return mallinfo2().uordblks; }

std::string ReadWhole(const std::filesystem::path& path) {
  std::string text(std::filesystem::file_size(path), '\0');
  std::ifstream(path, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

void Measure(const char* what, const std::filesystem::path& path) {
  const auto size = std::filesystem::file_size(path);
  std::size_t held = 0;
  {
    const std::size_t before = HeapInUse();
    const platform::IniFile document = platform::IniFile::Load(path);
    held = HeapInUse() - before;
  }
  const double load = bench::MedianSeconds(5, [&] { (void)platform::IniFile::Load(path); });
  const double read = bench::MedianSeconds(5, [&] { (void)ReadWhole(path); });
  std::printf("%s, %.1f MB:\n", what, size / 1e6);
  std::printf("  memory held by the loaded document: %.2f bytes per byte of file\n",
              static_cast<double>(held) / static_cast<double>(size));
  std::printf("  load %.1f ms, reference (read into a string) %.1f ms, ratio %.2f\n", load * 1e3, read * 1e3,
              load / read);
}

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10;
  if (megabytes <= 0 || megabytes > 1000) {
    std::fprintf(stderr, "usage: ini_load_bench [megabytes 1..1000]\n");
    return 2;
  }
  const std::size_t bytes = static_cast<std::size_t>(megabytes) * 1000 * 1000;
  const auto folder = std::filesystem::temp_directory_path() / ("lum-ini-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream(folder / "breaks.ini", std::ios::binary) << std::string(bytes, '\n');
    std::ofstream keys(folder / "keys.ini", std::ios::binary);
    keys << "[Settings]\n";
    for (std::size_t written = 11, i = 0; written < bytes; ++i) {
      const std::string line = "key" + std::to_string(i) + "=value\n";
      keys << line;
      written += line.size();
    }
  }
  Measure("Line breaks only", folder / "breaks.ini");
  Measure("Key lines", folder / "keys.ini");
  std::filesystem::remove_all(folder);
}

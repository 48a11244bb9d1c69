// Loading the shipped definitions file (props.xml): our reader on expat against the Boost.Serialization
// XML archive reader it replaces, in the same run. Each load opens the file, reads it and builds a fresh
// map, as LoadDefinitions does. The two are alternated so that both meet the same state of the caches,
// and timed by the process's CPU time, which other work on a shared machine does not inflate. The maps
// they build are compared through the writer.
//
//   definitions_load_bench [props.xml]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "properties/definitions_archive.h"
#include "properties/definitions_file.h"
#include "properties/definitions_writer.h"

namespace {

constexpr int kLoadsPerSample = 200;
constexpr int kSamples = 15;

DefinitionMap LoadWithOurReader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  DefinitionMap map;
  ReadDefinitionsFrom(in, map);
  return map;
}

DefinitionMap LoadWithBoost(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  DefinitionMap map;
  UnarchiveDefinitions(in, map);
  return map;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path file =
      argc > 1 ? std::filesystem::path(argv[1])
               : std::filesystem::path(LUM_SOURCE_DIR) / "camera" / "properties" / "props.xml";
  try {
    const bool same = DefinitionsText(LoadWithOurReader(file)) == DefinitionsText(LoadWithBoost(file));
    std::vector<double> ours, boost;
    std::size_t definitions = 0;
    for (int sample = 0; sample < kSamples; ++sample) {
      double start = bench::CpuSeconds();
      for (int i = 0; i < kLoadsPerSample; ++i) definitions += LoadWithOurReader(file).size();
      ours.push_back((bench::CpuSeconds() - start) / kLoadsPerSample);
      start = bench::CpuSeconds();
      for (int i = 0; i < kLoadsPerSample; ++i) definitions += LoadWithBoost(file).size();
      boost.push_back((bench::CpuSeconds() - start) / kLoadsPerSample);
    }
    const double oursMedian = bench::Median(ours);
    const double boostMedian = bench::Median(boost);
    std::printf("Loading %s (%ju bytes, %zu definitions), CPU time per load, median of %d samples of %d loads:\n", file.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(file)),
                definitions / (2 * kSamples * kLoadsPerSample), kSamples, kLoadsPerSample);
    std::printf("  our reader (expat):                 %.1f us\n", oursMedian * 1e6);
    std::printf("  reference, Boost XML archive:       %.1f us\n", boostMedian * 1e6);
    std::printf("  ratio (ours / Boost): %.2f\n", oursMedian / boostMedian);
    std::printf("  the two maps are %s\n", same ? "identical" : "DIFFERENT");
    return same ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "definitions_load_bench: %s: %s\n", file.c_str(), failure.what());
    return 1;
  }
}

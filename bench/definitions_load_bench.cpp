// Loading the shipped definitions file (props.xml) with our reader, against a bare expat parse of the same
// file with handlers that do nothing, in the same run: the ratio is what checking the layout and building
// the map cost on top of the XML parser. (Before the Boost.Serialization reader was removed, the same
// program measured our reader against it: 195 us against 275 us per load, ratio 0.70 to 0.72.)
//
// Each load opens the file, reads it whole and parses it, as LoadDefinitions does; ours also builds a
// fresh map. The two are alternated so that both meet the same state of the caches, and timed by the
// process's CPU time, which other work on a shared machine does not inflate.
//
//   definitions_load_bench [props.xml]

#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "properties/definitions_file.h"

using camera::DefinitionMap;
using camera::ReadDefinitionsFrom;

namespace {

constexpr int kLoadsPerSample = 200;
constexpr int kSamples = 15;

std::size_t LoadWithOurReader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  DefinitionMap map;
  ReadDefinitionsFrom(in, map);
  return map.size();
}

// The same reading of the file and the same parser settings, with no-op handlers.
std::size_t ParseWithBareExpat(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  XML_Parser parser = XML_ParserCreate("ISO-8859-1");
  std::size_t elements = 0;
  XML_SetUserData(parser, &elements);
  XML_SetElementHandler(
      parser, [](void* count, const XML_Char*, const XML_Char**) { ++*static_cast<std::size_t*>(count); },
      [](void*, const XML_Char*) {});
  XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok ? elements : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path file =
      argc > 1 ? std::filesystem::path(argv[1])
               : std::filesystem::path(LUM_SOURCE_DIR) / "camera" / "properties" / "props.xml";
  try {
    const std::size_t definitions = LoadWithOurReader(file);
    const std::size_t elements = ParseWithBareExpat(file);
    if (elements == 0) throw std::runtime_error("expat cannot parse the file");
    std::vector<double> ours, bare;
    for (int sample = 0; sample < kSamples; ++sample) {
      double start = bench::CpuSeconds();
      for (int i = 0; i < kLoadsPerSample; ++i) LoadWithOurReader(file);
      ours.push_back((bench::CpuSeconds() - start) / kLoadsPerSample);
      start = bench::CpuSeconds();
      for (int i = 0; i < kLoadsPerSample; ++i) ParseWithBareExpat(file);
      bare.push_back((bench::CpuSeconds() - start) / kLoadsPerSample);
    }
    const double oursMedian = bench::Median(ours);
    const double bareMedian = bench::Median(bare);
    std::printf(
        "Loading %s (%ju bytes, %zu definitions, %zu elements), CPU time per load, median of %d samples "
        "of %d loads:\n",
        file.c_str(), static_cast<std::uintmax_t>(std::filesystem::file_size(file)), definitions, elements, kSamples,
        kLoadsPerSample);
    std::printf("  our reader:                          %.1f us\n", oursMedian * 1e6);
    std::printf("  reference, bare expat parse:         %.1f us\n", bareMedian * 1e6);
    std::printf("  ratio (ours / bare expat): %.2f\n", oursMedian / bareMedian);
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "definitions_load_bench: %s: %s\n", file.c_str(), failure.what());
    return 1;
  }
}

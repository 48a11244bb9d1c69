/*
 * Picks the kind of rewritten file by its name and reads a whole file under a size limit. Both
 * functions report failure by an empty result and leave the message to the caller.
 */
#include "faults/rewritten_file.h"

#include <fstream>

namespace lum::faults {

std::unique_ptr<RewrittenFile> MakeRewrittenFile(std::string_view kind, const std::filesystem::path& programFolder) {
  if (kind == "profile") return MakeRewrittenProfile(programFolder);
  if (kind == "config") return MakeRewrittenConfig(programFolder);
  if (kind == "definitions") return MakeRewrittenDefinitions(programFolder);
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t limit) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // One byte past the limit tells a larger file from one of exactly the limit.
  std::vector<std::uint8_t> bytes(limit + 1);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Reaching the end early sets eofbit and failbit but not badbit, so a short or empty file passes
  // here and gcount() gives its length.
  if (file.bad()) return std::nullopt;
  const auto got = static_cast<std::size_t>(file.gcount());
  if (got > limit) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

}  // namespace lum::faults

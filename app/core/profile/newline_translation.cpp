/*
 * Turns archive bytes into file bytes and back; FromFileBytes exactly undoes whatever ToFileBytes
 * produced.
 */
#include "core/profile/newline_translation.h"

namespace lum {

namespace {
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
}  // namespace

std::vector<std::uint8_t> ToFileBytes(std::span<const std::uint8_t> archive) {
  std::vector<std::uint8_t> file;
  file.reserve(archive.size() + archive.size() / 16);
  for (const std::uint8_t byte : archive) {
    if (byte == kLineFeed) file.push_back(kCarriageReturn);
    file.push_back(byte);
  }
  return file;
}

std::vector<std::uint8_t> FromFileBytes(std::span<const std::uint8_t> file) {
  std::vector<std::uint8_t> archive;
  archive.reserve(file.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    // Only the 0x0D directly before a 0x0A is dropped: 0D 0D 0A becomes 0D 0A. A 0x0D at the very
    // end has no successor and is kept.
    if (file[i] == kCarriageReturn && i + 1 < file.size() && file[i + 1] == kLineFeed) continue;
    archive.push_back(file[i]);
  }
  return archive;
}

}  // namespace lum

/*
 * Packs property values into a flat byte string and walks them back out. Writing measures all
 * entries before touching the buffer, so a short buffer is left unchanged.
 */
#include "properties/state_blob.h"

#include <algorithm>
#include <limits>

#include "platform/little_endian.h"

namespace camera {

using platform::LittleEndianReader;

namespace {
constexpr std::size_t kEntryHeader = 6;
}  // namespace

bool WriteStateBlob(std::span<const BlobEntry> entries, std::uint8_t* buffer, std::uint32_t& size) {
  // Summed in 64 bits so that the capacity check cannot be fooled by a 32-bit wrap.
  std::uint64_t needed = 0;
  for (const BlobEntry& entry : entries) needed += kEntryHeader + entry.value.size();
  if (buffer == nullptr || size < needed) {
    size = static_cast<std::uint32_t>(std::min<std::uint64_t>(needed, std::numeric_limits<std::uint32_t>::max()));
    return false;
  }
  std::uint8_t* out = buffer;
  for (const BlobEntry& entry : entries) {
    const auto n = static_cast<std::uint32_t>(entry.value.size());
    *out++ = static_cast<std::uint8_t>(entry.code);
    *out++ = static_cast<std::uint8_t>(entry.code >> 8);
    for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<std::uint8_t>(n >> shift);
    out = std::copy(entry.value.begin(), entry.value.end(), out);
  }
  // A two-byte value needs 8 bytes; with a capacity of 10 it is written, yet the result is false.
  return needed == size;
}

bool StateBlobReader::Next(BlobEntry& entry) {
  LittleEndianReader reader(blob_.subspan(offset_));
  std::uint16_t code = 0;
  std::uint32_t n = 0;
  std::span<const std::uint8_t> value;
  // A failed read leaves the offset at the entry's start, which is how Complete tells a cut entry
  // from the end.
  if (!reader.U16(code) || !reader.U32(n) || !reader.Take(n, value)) return false;
  entry = {code, value};
  offset_ += kEntryHeader + n;
  return true;
}

}  // namespace camera

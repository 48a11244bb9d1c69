#pragma once
// The camera state blob: the current values of the bound properties as one byte string that the program
// keeps in its profiles without looking inside. One entry per binding, in binding order, with no header and
// no terminator:
//
//   offset 0  code  u16 little-endian
//   offset 2  size  u32 little-endian, n
//   offset 6  value n bytes, exactly as the SDK uses them

#include <cstdint>
#include <span>

namespace camera {

struct BlobEntry {
  std::uint16_t code = 0;
  std::span<const std::uint8_t> value;
};

// Writes the entries into `buffer`, whose capacity `size` gives. Without a buffer, or when the capacity is
// below the needed length, sets `size` to that length and returns false, writing nothing. Otherwise writes
// them and returns whether they filled the capacity exactly; `size` keeps the capacity.
bool WriteStateBlob(std::span<const BlobEntry> entries, std::uint8_t* buffer, std::uint32_t& size);

// Walks the entries of a blob without reading past its length.
class StateBlobReader {
 public:
  explicit StateBlobReader(std::span<const std::uint8_t> blob) : blob_(blob) {}

  // The next whole entry; false at the end of the blob or at an entry whose header or value runs past it.
  bool Next(BlobEntry& entry);
  // Whether the walk ended at the end of the blob rather than at an entry cut short.
  bool Complete() const { return offset_ == blob_.size(); }

 private:
  std::span<const std::uint8_t> blob_;
  std::size_t offset_ = 0;
};

}  // namespace camera

#pragma once
// Little-endian reading of bytes from a camera or a caller's buffer: every read is checked against the
// end, and a reader that failed once stays failed. (The SDK's PTP reader is not reachable from the camera
// library, whose only view of the SDK is its public header.)

#include <cstddef>
#include <cstdint>
#include <span>

class LittleEndianReader {
 public:
  explicit LittleEndianReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

  bool U8(std::uint8_t& value) { return Little(value); }
  bool U16(std::uint16_t& value) { return Little(value); }
  bool U32(std::uint32_t& value) { return Little(value); }
  // The next `count` bytes, or failure (and nothing read) when fewer remain.
  bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
    if (!ok_ || remaining() < count) return Fail();
    out = bytes_.subspan(offset_, count);
    offset_ += count;
    return true;
  }

 private:
  template <typename T>
  bool Little(T& value) {
    std::span<const std::uint8_t> raw;
    if (!Take(sizeof(T), raw)) return false;
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | static_cast<T>(raw[i]) << (8 * i));
    value = v;
    return true;
  }
  bool Fail() {
    ok_ = false;
    return false;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

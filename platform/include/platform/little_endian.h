#pragma once
// Little-endian reading and writing of bytes that come from or go to a camera, a caller's buffer or a
// file. Every read is checked against the end, and a reader that failed once stays failed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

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

class LittleEndianWriter {
 public:
  void U8(std::uint8_t value) { Little(value); }
  void U16(std::uint16_t value) { Little(value); }
  void U32(std::uint32_t value) { Little(value); }
  void Bytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  template <typename T>
  void Little(T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace platform

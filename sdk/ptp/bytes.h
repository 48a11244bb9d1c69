#pragma once
// Little-endian reading and writing of PTP data. The reader never reads past its span: every read
// reports failure instead, and a failed reader stays failed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ptp {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  bool ok() const { return ok_; }
  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return ok_ ? data_.size() - offset_ : 0; }

  bool U8(std::uint8_t& value) { return Little(value); }
  bool U16(std::uint16_t& value) { return Little(value); }
  bool U32(std::uint32_t& value) { return Little(value); }
  bool U64(std::uint64_t& value) { return Little(value); }
  // Copies `count` bytes; fails without reading when fewer remain.
  bool Bytes(std::size_t count, std::vector<std::uint8_t>& out);
  bool Skip(std::size_t count);
  // PTP string: u8 count of UTF-16 units including the terminating zero, then the units. A count of 0 is
  // an absent string (nullopt in `value`); a count whose last unit is not zero is malformed. The text
  // ends at its first zero unit.
  bool String(std::optional<std::u16string>& value);
  // PTP array of u16: u32 count, then the codes.
  bool U16Array(std::vector<std::uint16_t>& values);

 private:
  template <typename T>
  bool Little(T& value) {
    if (!ok_ || data_.size() - offset_ < sizeof(T)) return Fail();
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(data_[offset_ + i]) << (8 * i));
    value = v;
    offset_ += sizeof(T);
    return true;
  }
  bool Fail() {
    ok_ = false;
    return false;
  }

  std::span<const std::uint8_t> data_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  void U8(std::uint8_t value) { Little(value); }
  void U16(std::uint16_t value) { Little(value); }
  void U32(std::uint32_t value) { Little(value); }
  void U64(std::uint64_t value) { Little(value); }
  void Bytes(std::span<const std::uint8_t> bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
  // Absent or empty strings are written as count 0; longer than 254 units are cut to fit the u8 count.
  void String(const std::optional<std::u16string>& value);
  void U16Array(std::span<const std::uint16_t> values);

  const std::vector<std::uint8_t>& data() const { return data_; }
  std::vector<std::uint8_t> Take() { return std::move(data_); }

 private:
  template <typename T>
  void Little(T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) data_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t> data_;
};

}  // namespace ptp

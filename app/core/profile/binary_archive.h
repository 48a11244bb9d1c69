#pragma once
// The binary archive of profile files, value by value: bools of one byte, 32-bit integers, strings as a
// 32-bit count of UTF-16 code units and the units, all little-endian whatever the build platform's own
// widths; the archive header; the two-byte class preamble before a record. The reader checks every count
// against what is left before it takes anything, and raises ArchiveError with the archive's error text.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace lum {

// Error texts of the archive.
inline constexpr const char* kStreamError = "stream error";
inline constexpr const char* kInvalidSignature = "invalid signature";
inline constexpr const char* kUnsupportedVersion = "unsupported version";
inline constexpr const char* kIncompatibleNativeFormat = "incompatible native format";
inline constexpr const char* kUnsupportedClassVersion = "unsupported class version";

class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArchiveWriter {
 public:
  // Signature, archive version 4, the sizes of int, long, float and double (4, 4, 4, 8), byte order mark.
  void Header();
  // Tracking 0 (objects not tracked) and class version 0.
  void ClassPreamble();
  void Bool(bool value) { out_.U8(value ? 1 : 0); }
  void Int(std::int32_t value) { out_.U32(static_cast<std::uint32_t>(value)); }
  void U16(std::uint16_t value) { out_.U16(value); }
  void U32(std::uint32_t value) { out_.U32(value); }
  // UTF-8 in, UTF-16 code units out.
  void String(const std::string& text);
  void Bytes(std::span<const std::uint8_t> bytes) { out_.Bytes(bytes); }

  // The archive as it is stored in a file (newline translation applied).
  std::vector<std::uint8_t> FileBytes() const;

 private:
  platform::LittleEndianWriter out_;
};

class ArchiveReader {
 public:
  // `archive`: the archive bytes, newline translation already undone.
  explicit ArchiveReader(std::span<const std::uint8_t> archive) : in_(archive) {}

  void Header();
  void ClassPreamble();
  bool Bool();
  std::int32_t Int();
  std::uint16_t U16();
  std::uint32_t U32();
  // UTF-16 code units in, UTF-8 out (a unit that is no character becomes U+FFFD).
  std::string String();
  std::vector<std::uint8_t> Bytes(std::size_t count);

 private:
  platform::LittleEndianReader in_;
};

}  // namespace lum

/*
 * Writes and reads the values of a profile archive as a plain sequence with no field names or type
 * marks. The reader must therefore ask for the same types in the same order as the writer put
 * them, starting with Header. A read that fails throws ArchiveError, so callers need not test each
 * value.
 */
#include "core/profile/binary_archive.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/profile/newline_translation.h"
#include "platform/codepage.h"

namespace lum {

namespace {

constexpr std::string_view kSignature = "serialization::archive";
constexpr std::uint8_t kArchiveVersion = 4;
constexpr std::array<std::uint8_t, 4> kNativeSizes = {4, 4, 4, 8};  // int, long, float, double
constexpr std::uint32_t kByteOrderMark = 1;
constexpr std::uint8_t kClassVersion = 0;

[[noreturn]] void Fail(const char* error) { throw ArchiveError(error); }

}  // namespace

void ArchiveWriter::Header() {
  out_.U32(static_cast<std::uint32_t>(kSignature.size()));
  out_.Bytes({reinterpret_cast<const std::uint8_t*>(kSignature.data()), kSignature.size()});
  out_.U8(kArchiveVersion);
  out_.Bytes(kNativeSizes);
  out_.U32(kByteOrderMark);
}

void ArchiveWriter::ClassPreamble() {
  out_.U8(0);  // not tracked
  out_.U8(kClassVersion);
}

// The count is in UTF-16 units, not characters or bytes: "Ab" becomes 02 00 00 00 41 00 62 00, and
// a character outside the basic plane counts as two.
void ArchiveWriter::String(const std::string& text) {
  const std::u16string units = platform::Utf8ToUtf16(text);
  out_.U32(static_cast<std::uint32_t>(units.size()));
  for (const char16_t unit : units) out_.U16(static_cast<std::uint16_t>(unit));
}

std::vector<std::uint8_t> ArchiveWriter::FileBytes() const { return ToFileBytes(out_.bytes()); }

void ArchiveReader::Header() {
  const std::uint32_t length = U32();
  // Compared before reading, so a wrong length is reported as a bad signature and is never used as
  // a byte count.
  if (length != kSignature.size()) Fail(kInvalidSignature);
  const std::vector<std::uint8_t> signature = Bytes(length);
  if (!std::equal(signature.begin(), signature.end(), kSignature.begin())) Fail(kInvalidSignature);
  std::uint8_t version = 0;
  if (!in_.U8(version)) Fail(kStreamError);
  // Older archive versions keep the same layout of what follows.
  if (version > kArchiveVersion) Fail(kUnsupportedVersion);
  const std::vector<std::uint8_t> sizes = Bytes(kNativeSizes.size());
  if (!std::equal(sizes.begin(), sizes.end(), kNativeSizes.begin())) Fail(kIncompatibleNativeFormat);
  // The mark is stored as 01 00 00 00; in the opposite byte order it would read as 16777216.
  if (U32() != kByteOrderMark) Fail(kIncompatibleNativeFormat);
}

// The tracking byte is consumed but not checked; only a newer class version is refused.
void ArchiveReader::ClassPreamble() {
  std::uint8_t tracking = 0;
  std::uint8_t version = 0;
  if (!in_.U8(tracking) || !in_.U8(version)) Fail(kStreamError);
  if (version > kClassVersion) Fail(kUnsupportedClassVersion);
}

bool ArchiveReader::Bool() {
  std::uint8_t value = 0;
  if (!in_.U8(value)) Fail(kStreamError);
  return value != 0;
}

std::int32_t ArchiveReader::Int() { return static_cast<std::int32_t>(U32()); }

std::uint16_t ArchiveReader::U16() {
  std::uint16_t value = 0;
  if (!in_.U16(value)) Fail(kStreamError);
  return value;
}

std::uint32_t ArchiveReader::U32() {
  std::uint32_t value = 0;
  if (!in_.U32(value)) Fail(kStreamError);
  return value;
}

std::string ArchiveReader::String() {
  const std::uint32_t count = U32();
  // Checked before anything is reserved: a count beyond the file is a short read, not an allocation.
  if (count > in_.remaining() / 2) Fail(kStreamError);
  std::span<const std::uint8_t> raw;
  if (!in_.Take(std::size_t{count} * 2, raw)) Fail(kStreamError);
  std::u16string units(count, u'\0');
  for (std::size_t i = 0; i < count; ++i) {
    // Low byte first: 41 04 gives 0x0441.
    units[i] = static_cast<char16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
  }
  return platform::Utf16ToUtf8(units);
}

std::vector<std::uint8_t> ArchiveReader::Bytes(std::size_t count) {
  std::span<const std::uint8_t> raw;
  if (!in_.Take(count, raw)) Fail(kStreamError);
  // Copies the bytes, so the result does not depend on the archive's buffer.
  return {raw.begin(), raw.end()};
}

}  // namespace lum

#pragma once
// Byte fixtures built by hand from the PTP tables, independent of the codecs under test, so that a
// parser and an encoder that agree on a wrong layout still fail.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace ptptest {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian fields.
class Raw {
 public:
  Raw& U8(std::uint8_t v);
  Raw& U16(std::uint16_t v);
  Raw& U32(std::uint32_t v);
  Raw& U64(std::uint64_t v);
  // PTP string: count with terminator, units, zero; an empty view writes count 0.
  Raw& Str(std::u16string_view text);
  Raw& Codes(std::initializer_list<std::uint16_t> codes);  // u32 count then u16 codes
  Raw& Append(const Bytes& more);
  Bytes bytes;
};

// A DeviceInfo as a PowerShot SX100 IS reports it in release-control mode.
Bytes Sx100DeviceInfo();
inline constexpr std::u16string_view kSx100Serial = u"5A3F0C2E9B81D4476E10F2A9C3B7D058";

// Property descriptions: white balance (UINT8 enumeration), zoom (UINT16 range 0..9 step 1), and a
// read-only string property without form.
Bytes WhiteBalanceDesc();
Bytes ZoomDesc();
Bytes OwnerNameDesc();

// An ObjectInfo of a 2,345,678-byte 3264x2448 JPEG "IMG_0042.JPG" taken 2008-03-14 10:20:30, with a
// thumbnail described (fields the codec does not model must be stepped over).
Bytes PictureObjectInfo();

// A whole container: header with the length, then the payload.
Bytes Container(std::uint16_t type, std::uint16_t code, std::uint32_t transactionId, const Bytes& payload);
Bytes Response(std::uint16_t code, std::uint32_t transactionId, std::initializer_list<std::uint32_t> params = {});

}  // namespace ptptest

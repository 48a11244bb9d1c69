/*
 * Writes PTP datasets and containers byte by byte, so the expected layouts stand here as literal
 * fields. Raw gathers the bytes: its wider writers go down to U8, and each call returns the same
 * object, so the order of a chain is the order on the wire. The dataset functions return such a
 * chain's bytes, while Container puts a header before a payload and Response builds on Container.
 */
#include "ptp/fixtures.h"

namespace ptptest {

Raw& Raw::U8(std::uint8_t v) {
  bytes.push_back(v);
  return *this;
}
// Low byte first: 0x1001 is stored as 01 10. U32 and U64 split their value the same way, low half
// first.
Raw& Raw::U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(static_cast<std::uint8_t>(v >> 8)); }
Raw& Raw::U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16)); }
Raw& Raw::U64(std::uint64_t v) { return U32(static_cast<std::uint32_t>(v)).U32(static_cast<std::uint32_t>(v >> 32)); }
Raw& Raw::Str(std::u16string_view text) {
  if (text.empty()) return U8(0);
  // The count takes one byte and includes the terminator, so text must stay under 255 units.
  // "Ivan" writes 5, four units and a zero unit, 11 bytes in all.
  U8(static_cast<std::uint8_t>(text.size() + 1));
  for (const char16_t unit : text) U16(unit);
  return U16(0);
}
Raw& Raw::Codes(std::initializer_list<std::uint16_t> codes) {
  U32(static_cast<std::uint32_t>(codes.size()));
  for (const std::uint16_t code : codes) U16(code);
  return *this;
}
Raw& Raw::Append(const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return *this;
}

Bytes Sx100DeviceInfo() {
  Raw r;
  r.U16(100).U32(6).U16(100).Str(u"").U16(0);
  r.Codes({0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0x1009, 0x100A,
           0x100B, 0x100C, 0x100D, 0x100F, 0x1014, 0x1015, 0x1016, 0x101B, 0x9001, 0x9002,
           0x9003, 0x9006, 0x9008, 0x9009, 0x900A, 0x900B, 0x900C, 0x900D, 0x900E, 0x9013,
           0x9014, 0x9015, 0x9018, 0x901A, 0x901B, 0x901C, 0x901D, 0x901E, 0x901F, 0x9020});
  r.Codes({0x4002, 0x4003, 0x4004, 0x4005, 0x4006, 0x400A, 0x400D, 0xC008, 0xC009, 0xC00A, 0xC00C});
  r.Codes({0x5001, 0xD002, 0xD003, 0xD006, 0xD008, 0xD009, 0xD00A, 0xD00C, 0xD010, 0xD011, 0xD012,
           0xD013, 0xD01C, 0xD01D, 0xD01E, 0xD01F, 0xD020, 0xD029, 0xD02A, 0xD040, 0xD041, 0xD045});
  r.Codes({0x3801});
  r.Codes({0x3001, 0x3801, 0xB101});
  r.Str(u"Canon Inc.").Str(u"Canon PowerShot SX100 IS").Str(u"1-4.2.1.0").Str(kSx100Serial);
  return r.bytes;
}

Bytes WhiteBalanceDesc() {
  Raw r;
  // Default 0 and current value 3 take one byte each, as the UINT8 type demands; the last 2
  // announces an enumeration.
  r.U16(0xD013).U16(0x0002).U8(1).U8(0).U8(3).U8(2);
  // The count is a U16 although the eight values after it are single bytes.
  r.U16(8).U8(0).U8(1).U8(2).U8(3).U8(4).U8(7).U8(6).U8(9);
  return r.bytes;
}

Bytes ZoomDesc() {
  Raw r;
  // Form 1 is a range: minimum 0, maximum 9, step 1, each as wide as the property's type.
  r.U16(0xD02A).U16(0x0004).U8(1).U16(0).U16(4).U8(1).U16(0).U16(9).U16(1);
  return r.bytes;
}

Bytes OwnerNameDesc() {
  Raw r;
  r.U16(0xD402).U16(0xFFFF).U8(0).Str(u"").Str(u"Ivan").U8(0);
  return r.bytes;
}

Bytes PictureObjectInfo() {
  Raw r;
  r.U32(0x00010001).U16(0x3801).U16(0).U32(2345678);
  r.U16(0x3808).U32(5120).U32(160).U32(120);  // thumbnail format, size, width, height
  r.U32(3264).U32(2448).U32(24).U32(0x00100000).U16(0).U32(0).U32(0);
  r.Str(u"IMG_0042.JPG").Str(u"20080314T102030").Str(u"20080314T102030").Str(u"");
  return r.bytes;
}

Bytes Container(std::uint16_t type, std::uint16_t code, std::uint32_t transactionId, const Bytes& payload) {
  Raw r;
  // The length counts the 12-byte header too, so a payload of one parameter gives 16.
  r.U32(static_cast<std::uint32_t>(12 + payload.size())).U16(type).U16(code).U32(transactionId).Append(payload);
  return r.bytes;
}

Bytes Response(std::uint16_t code, std::uint32_t transactionId, std::initializer_list<std::uint32_t> params) {
  Raw p;
  for (const std::uint32_t param : params) p.U32(param);
  return Container(3, code, transactionId, p.bytes);
}

}  // namespace ptptest

/*
 * Checks the parsers and encoders of the PTP datasets: DeviceInfo, DevicePropDesc, ObjectInfo and
 * plain code lists, along with the helpers that turn property values into numbers, strings and
 * arrays. Most tests go both ways: bytes are parsed, the fields checked, and the result encoded
 * again, or a struct built in code is encoded and parsed back. A PropValue holds the raw wire
 * bytes, so it has to be read together with its data type. Malformed input must give an empty
 * optional and never a half-filled struct.
 */
#include "ptp/datasets.h"

#include <gtest/gtest.h>

#include "ptp/bytes.h"
#include "ptp/fixtures.h"

namespace {

using ptptest::Bytes;
using ptptest::Raw;

// Wraps the raw byte directly rather than through MakeValue, so expected values do not depend on
// the helper that is itself under test.
ptp::PropValue U8Value(std::uint8_t v) { return ptp::PropValue{{v}}; }

TEST(DeviceInfo, ParsesAPowerShotSx100AndEncodesTheSameBytes) {
  const Bytes fixture = ptptest::Sx100DeviceInfo();
  const auto info = ptp::ParseDeviceInfo(fixture);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->standardVersion, 100);
  EXPECT_EQ(info->vendorExtensionId, 6u);
  EXPECT_EQ(info->vendorExtensionVersion, 100);
  // The description has count 0 on the wire, which parses to an absent value and not to empty
  // text.
  EXPECT_FALSE(info->vendorExtensionDesc);
  EXPECT_EQ(info->operations.size(), 40u);
  EXPECT_TRUE(info->Supports(ptp::op::CanonInitiateReleaseControl));
  EXPECT_TRUE(info->Supports(ptp::op::CanonRelease));
  EXPECT_FALSE(info->Supports(0x9101));
  EXPECT_EQ(info->events.back(), ptp::ev::CanonRcPropChanged);
  EXPECT_EQ(info->deviceProperties.size(), 22u);
  EXPECT_EQ(info->captureFormats, std::vector<std::uint16_t>{ptp::kFormatExifJpeg});
  EXPECT_EQ(info->imageFormats, (std::vector<std::uint16_t>{0x3001, 0x3801, 0xB101}));
  EXPECT_EQ(info->manufacturer, u"Canon Inc.");
  EXPECT_EQ(info->model, u"Canon PowerShot SX100 IS");
  EXPECT_EQ(info->deviceVersion, u"1-4.2.1.0");
  EXPECT_EQ(info->serialNumber, std::u16string(ptptest::kSx100Serial));

  // Equal bytes prove that the parser keeps what the encoder needs, including the order of the
  // code lists and the absent strings.
  EXPECT_EQ(ptp::EncodeDeviceInfo(*info), fixture);
}

TEST(DeviceInfo, RoundTripsEveryField) {
  ptp::DeviceInfo info;
  info.standardVersion = 110;
  info.vendorExtensionId = 0x12345678;
  info.vendorExtensionVersion = 0xBEEF;
  info.vendorExtensionDesc = u"canon.com: 1.0";
  info.functionalMode = 0x8001;
  info.operations = {0x1001, 0x9008};
  // An empty list still has to be written with its count of 0; without it the next list would be
  // read from the wrong offset.
  info.events = {};
  info.deviceProperties = {0xD02A};
  info.captureFormats = {0x3801, 0xB101};
  info.imageFormats = {0x3801};
  info.manufacturer = u"Ca\u00F1on";
  info.model = std::nullopt;
  info.deviceVersion = u"";
  info.serialNumber = u"42";

  const auto back = ptp::ParseDeviceInfo(ptp::EncodeDeviceInfo(info));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->vendorExtensionId, info.vendorExtensionId);
  EXPECT_EQ(back->vendorExtensionVersion, info.vendorExtensionVersion);
  EXPECT_EQ(back->vendorExtensionDesc, info.vendorExtensionDesc);
  EXPECT_EQ(back->functionalMode, info.functionalMode);
  EXPECT_EQ(back->operations, info.operations);
  EXPECT_EQ(back->events, info.events);
  EXPECT_EQ(back->deviceProperties, info.deviceProperties);
  EXPECT_EQ(back->captureFormats, info.captureFormats);
  EXPECT_EQ(back->imageFormats, info.imageFormats);
  EXPECT_EQ(back->manufacturer, info.manufacturer);
  EXPECT_FALSE(back->model);
  EXPECT_FALSE(back->deviceVersion);  // an empty string travels as count 0
  EXPECT_EQ(back->serialNumber, info.serialNumber);
}

TEST(DevicePropDesc, ParsesAnEnumerationOfWhiteBalance) {
  const auto desc = ptp::ParseDevicePropDesc(ptptest::WhiteBalanceDesc());
  ASSERT_TRUE(desc);
  EXPECT_EQ(desc->code, ptp::prop::WhiteBalance);
  EXPECT_EQ(desc->dataType, ptp::DataType::UInt8);
  EXPECT_EQ(desc->getSet, 1);
  EXPECT_EQ(desc->factoryDefault, U8Value(0));
  EXPECT_EQ(desc->current, U8Value(3));
  ASSERT_EQ(desc->form, ptp::PropForm::Enumeration);
  // The device's own order is kept, with 7 ahead of 6. Sorting the list would break this check and
  // the byte comparison below.
  const std::vector<ptp::PropValue> expected = {U8Value(0), U8Value(1), U8Value(2), U8Value(3),
                                                U8Value(4), U8Value(7), U8Value(6), U8Value(9)};
  EXPECT_EQ(desc->enumeration, expected);
  EXPECT_EQ(ptp::EncodeDevicePropDesc(*desc), ptptest::WhiteBalanceDesc());
}

TEST(DevicePropDesc, ParsesARangeOfZoomPositions) {
  const auto desc = ptp::ParseDevicePropDesc(ptptest::ZoomDesc());
  ASSERT_TRUE(desc);
  EXPECT_EQ(desc->dataType, ptp::DataType::UInt16);
  // ValueAsInteger needs the data type because the value itself is just bytes: 4 is stored here as
  // the two bytes 4, 0.
  EXPECT_EQ(ptp::ValueAsInteger(desc->dataType, desc->current), 4);
  ASSERT_EQ(desc->form, ptp::PropForm::Range);
  EXPECT_EQ(ptp::ValueAsInteger(desc->dataType, desc->rangeMin), 0);
  EXPECT_EQ(ptp::ValueAsInteger(desc->dataType, desc->rangeMax), 9);
  EXPECT_EQ(ptp::ValueAsInteger(desc->dataType, desc->rangeStep), 1);
  EXPECT_TRUE(desc->enumeration.empty());
  EXPECT_EQ(ptp::EncodeDevicePropDesc(*desc), ptptest::ZoomDesc());
}

TEST(DevicePropDesc, ParsesAStringPropertyKeepingItsPtpForm) {
  const auto desc = ptp::ParseDevicePropDesc(ptptest::OwnerNameDesc());
  ASSERT_TRUE(desc);
  EXPECT_EQ(desc->dataType, ptp::DataType::String);
  EXPECT_EQ(desc->getSet, 0);
  // A string value keeps its count byte and terminator, so the unset default is the single byte 0
  // and not an empty vector.
  EXPECT_EQ(desc->factoryDefault.bytes, Bytes{0});
  EXPECT_EQ(desc->current.bytes, Raw().Str(u"Ivan").bytes);
  EXPECT_EQ(ptp::ValueAsString(desc->current), u"Ivan");
  // Count 0 reads as empty text here. An empty optional from ValueAsString means the bytes are not
  // one well-formed string.
  EXPECT_EQ(ptp::ValueAsString(desc->factoryDefault), u"");
  EXPECT_EQ(desc->form, ptp::PropForm::None);
  EXPECT_EQ(ptp::EncodeDevicePropDesc(*desc), ptptest::OwnerNameDesc());
}

TEST(DevicePropDesc, RejectsMalformedDescriptions) {
  // Fields come in the order code, data type, get/set flag, default, current, form flag, form
  // data. The values have no length of their own, so an unknown type makes the rest unreadable.
  // Each row breaks one rule: the first enumeration, for instance, announces 9 values and holds 2,
  // and the range has its minimum and maximum but no step.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"enumeration count past the data", Raw().U16(0xD013).U16(2).U8(1).U8(0).U8(0).U8(2).U16(9).U8(0).U8(1).bytes},
      {"range cut after the maximum", Raw().U16(0xD02A).U16(4).U8(1).U16(0).U16(0).U8(1).U16(0).U16(9).bytes},
      {"string without terminator", Raw().U16(0xD402).U16(0xFFFF).U8(0).U8(2).U16('A').U16('B').U8(0).U8(0).bytes},
      {"string count past the data", Raw().U16(0xD402).U16(0xFFFF).U8(0).U8(9).U16('A').U16(0).bytes},
      {"unknown data type 0x000B", Raw().U16(0xD013).U16(0x000B).U8(1).U8(0).U8(0).U8(0).bytes},
      {"unknown array type 0x400B", Raw().U16(0xD02C).U16(0x400B).U8(0).U32(0).U32(0).U8(0).bytes},
      {"array count past the data", Raw().U16(0xD048).U16(0x4006).U8(0).U32(0).U32(0xFFFFFFFF).U32(1).U8(0).bytes},
      {"array cut inside an element", Raw().U16(0xD048).U16(0x4006).U8(0).U32(0).U32(1).U16(7).bytes},
      {"undefined data type", Raw().U16(0xD013).U16(0x0000).U8(1).U8(0).bytes},
      {"form flag 3", Raw().U16(0xD013).U16(2).U8(1).U8(0).U8(0).U8(3).bytes},
      {"no form flag", Raw().U16(0xD013).U16(2).U8(1).U8(0).U8(0).bytes},
      {"current value missing", Raw().U16(0xD01C).U16(4).U8(1).U16(0).U8(0x48).bytes},
      {"empty", Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ptp::ParseDevicePropDesc(c.bytes));
  }
}

// Real PowerShots describe some properties with arrays: 0xD02C, the picture sizes offered, an enumeration of
// arrays of UINT32 (as the S5 IS reports it, first two entries); 0xD033, the owner name, an empty array of
// UINT8; 0xD048, an array of UINT32 without a form.
TEST(DevicePropDesc, ParsesArraysAsRealCamerasSendThem) {
  // clang-format off
  const Bytes sizes = Raw()
                          .U16(0xD02C).U16(0x4006).U8(0)
                          .U32(6).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0)
                          .U32(6).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0)
                          .U8(2).U16(2)
                          .U32(6).U32(2448).U32(3264).U32(1).U32(0).U32(0).U32(0)
                          .U32(6).U32(2448).U32(3264).U32(6).U32(0).U32(0).U32(0)
                          .bytes;
  // clang-format on
  const auto desc = ptp::ParseDevicePropDesc(sizes);
  ASSERT_TRUE(desc);
  // Type 0x4006 is an array of UINT32. Each value has its own 32-bit count, so one entry here
  // takes 4 + 6 * 4 = 28 bytes, and the enumeration can be split just by reading those counts.
  EXPECT_EQ(desc->dataType, ptp::DataType::ArrayUInt32);
  EXPECT_EQ(desc->form, ptp::PropForm::Enumeration);
  ASSERT_EQ(desc->enumeration.size(), 2u);
  // The second entry is checked because it is found correctly only if the first was consumed to
  // its exact end.
  EXPECT_EQ(ptp::ValueAsArray(desc->dataType, desc->enumeration[1]),
            (std::vector<std::int64_t>{2448, 3264, 6, 0, 0, 0}));
  EXPECT_EQ(ptp::ValueAsArray(desc->dataType, desc->current), (std::vector<std::int64_t>(6, 0)));
  EXPECT_EQ(ptp::EncodeDevicePropDesc(*desc), sizes);

  // The default and the current value are each a lone count of 0, four bytes long, followed by
  // form flag 0.
  const Bytes owner = Raw().U16(0xD033).U16(0x4002).U8(1).U32(0).U32(0).U8(0).bytes;
  const auto ownerDesc = ptp::ParseDevicePropDesc(owner);
  ASSERT_TRUE(ownerDesc);
  // An empty array is a present result with no elements, which differs from the empty optional
  // given for bytes that cannot be read.
  EXPECT_EQ(ptp::ValueAsArray(ownerDesc->dataType, ownerDesc->current), std::vector<std::int64_t>{});
  EXPECT_EQ(ptp::EncodeDevicePropDesc(*ownerDesc), owner);

  const std::int64_t fileSizes[] = {3518464, 2563072, 0, 284672};
  ptp::DevicePropDesc made;
  made.code = 0xD048;
  made.dataType = ptp::DataType::ArrayUInt32;
  made.getSet = 0;
  // Made with MakeArrayValue and not left as an empty PropValue, since even an array without
  // elements needs its count on the wire.
  made.factoryDefault = ptp::MakeArrayValue(made.dataType, {});
  made.current = ptp::MakeArrayValue(made.dataType, fileSizes);
  const auto back = ptp::ParseDevicePropDesc(ptp::EncodeDevicePropDesc(made));
  ASSERT_TRUE(back);
  EXPECT_EQ(ptp::ValueAsArray(back->dataType, back->current), std::vector<std::int64_t>(std::begin(fileSizes),
                                                                                         std::end(fileSizes)));
  // Signed elements read back signed; an array's bytes that are not exactly one array read as none.
  const std::int64_t signedOnes[] = {-1, 2};
  const auto signedArray = ptp::MakeArrayValue(ptp::DataType::ArrayInt16, signedOnes);
  EXPECT_EQ(ptp::ValueAsArray(ptp::DataType::ArrayInt16, signedArray), (std::vector<std::int64_t>{-1, 2}));
  // The value is a count of 2 and four bytes of elements. Read as UINT32, two elements would need
  // eight bytes, so it is refused.
  EXPECT_FALSE(ptp::ValueAsArray(ptp::DataType::ArrayUInt32, signedArray));
  // A scalar type is refused by ValueAsArray whatever the bytes are.
  EXPECT_FALSE(ptp::ValueAsArray(ptp::DataType::UInt32, made.current));
}

// The same numbers are used for signed and unsigned types, and what must survive is the bytes. For
// UInt8, -2 becomes 0xFE.
TEST(DevicePropDesc, RoundTripsEveryDataTypeInBothForms) {
  const ptp::DataType numeric[] = {ptp::DataType::Int8,   ptp::DataType::UInt8, ptp::DataType::Int16,
                                   ptp::DataType::UInt16, ptp::DataType::Int32, ptp::DataType::UInt32,
                                   ptp::DataType::Int64,  ptp::DataType::UInt64};
  for (const auto type : numeric) {
    SCOPED_TRACE(static_cast<int>(type));
    ptp::DevicePropDesc range;
    range.code = 0xD0F0;
    range.dataType = type;
    range.factoryDefault = ptp::MakeValue(type, 1);
    range.current = ptp::MakeValue(type, -2);
    range.form = ptp::PropForm::Range;
    // In unsigned types -100 wraps: as UInt8 it is 156, above the maximum of 100. The description
    // must still parse, so the parser does not compare the limits with each other.
    range.rangeMin = ptp::MakeValue(type, -100);
    range.rangeMax = ptp::MakeValue(type, 100);
    range.rangeStep = ptp::MakeValue(type, 5);
    const auto backRange = ptp::ParseDevicePropDesc(ptp::EncodeDevicePropDesc(range));
    ASSERT_TRUE(backRange);
    EXPECT_EQ(backRange->current, range.current);
    EXPECT_EQ(backRange->rangeMin, range.rangeMin);
    EXPECT_EQ(backRange->rangeMax, range.rangeMax);
    EXPECT_EQ(backRange->rangeStep, range.rangeStep);

    // The copy still carries the range limits. The encoder has to choose what to write by form
    // alone, or they would end up in front of the enumeration.
    ptp::DevicePropDesc list = range;
    list.form = ptp::PropForm::Enumeration;
    list.enumeration = {ptp::MakeValue(type, 3), ptp::MakeValue(type, 0x7F)};
    const auto backList = ptp::ParseDevicePropDesc(ptp::EncodeDevicePropDesc(list));
    ASSERT_TRUE(backList);
    EXPECT_EQ(backList->factoryDefault, list.factoryDefault);
    EXPECT_EQ(backList->enumeration, list.enumeration);
  }

  // Strings vary in length, so the parser can find the second entry, the form flag and the current
  // value just by following each count byte.
  ptp::DevicePropDesc text;
  text.dataType = ptp::DataType::String;
  text.factoryDefault = ptp::MakeStringValue(std::nullopt);
  text.current = ptp::MakeStringValue(u"\u041A\u0430\u043C\u0435\u0440\u0430");
  text.form = ptp::PropForm::Enumeration;
  text.enumeration = {ptp::MakeStringValue(u"a"), ptp::MakeStringValue(u"")};
  const auto backText = ptp::ParseDevicePropDesc(ptp::EncodeDevicePropDesc(text));
  ASSERT_TRUE(backText);
  EXPECT_EQ(backText->current, text.current);
  // The comparison is on raw bytes: the entry made from empty text is the single byte 0 before and
  // after.
  EXPECT_EQ(backText->enumeration, text.enumeration);
}

TEST(PropValue, MakesAndReadsIntegersOfEachWidth) {
  // number goes in, bytes is its little-endian form, readBack is what comes out. Numbers are cut
  // to the type's width: 0x1234 as UInt8 keeps 0x34. The sign comes from the type, so 0xFF is -1
  // as Int8 and 255 as UInt8. UInt64 with all bits set reads back as -1 because the result is a
  // signed 64-bit number.
  const struct {
    ptp::DataType type;
    std::int64_t number;
    Bytes bytes;
    std::int64_t readBack;
  } cases[] = {
      {ptp::DataType::Int8, -1, {0xFF}, -1},
      {ptp::DataType::UInt8, -1, {0xFF}, 255},
      {ptp::DataType::UInt8, 0x1234, {0x34}, 0x34},
      {ptp::DataType::Int16, -300, {0xD4, 0xFE}, -300},
      {ptp::DataType::UInt16, 0xD02A, {0x2A, 0xD0}, 0xD02A},
      {ptp::DataType::Int32, INT32_MIN, {0, 0, 0, 0x80}, INT32_MIN},
      {ptp::DataType::UInt32, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF},
      {ptp::DataType::Int64, INT64_MIN, {0, 0, 0, 0, 0, 0, 0, 0x80}, INT64_MIN},
      {ptp::DataType::UInt64, -1, Bytes(8, 0xFF), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const ptp::PropValue value = ptp::MakeValue(c.type, c.number);
    EXPECT_EQ(value.bytes, c.bytes);
    EXPECT_EQ(ptp::ValueAsInteger(c.type, value), c.readBack);
  }
  // A type that is not an integer gives a value without bytes, which is not a valid string either,
  // as even an empty string has its count byte.
  EXPECT_TRUE(ptp::MakeValue(ptp::DataType::String, 5).bytes.empty());
  EXPECT_FALSE(ptp::ValueAsInteger(ptp::DataType::UInt16, U8Value(1)));  // wrong width
  // Text that looks like a number is not converted.
  EXPECT_FALSE(ptp::ValueAsInteger(ptp::DataType::String, ptp::MakeStringValue(u"1")));
  EXPECT_FALSE(ptp::ValueAsString(ptp::PropValue{{2, 'a', 0, 'b', 0}}));  // no terminator
  EXPECT_FALSE(ptp::ValueAsString(ptp::PropValue{{0, 0}}));               // trailing byte
}

TEST(ObjectInfo, ReadsSizeDimensionsAndNamesAtTheirOffsets) {
  // The fixed fields take 52 bytes, with the size at offset 8, the width at 26 and the height at
  // 30; the strings come after them.
  const auto info = ptp::ParseObjectInfo(ptptest::PictureObjectInfo());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->storageId, 0x00010001u);
  EXPECT_EQ(info->format, ptp::kFormatExifJpeg);
  EXPECT_EQ(info->compressedSize, 2345678u);
  EXPECT_EQ(info->imageWidth, 3264u);
  EXPECT_EQ(info->imageHeight, 2448u);
  EXPECT_EQ(info->fileName, u"IMG_0042.JPG");
  EXPECT_EQ(info->captureDate, u"20080314T102030");
}

TEST(ObjectInfo, EncodesTheFullStandardLayout) {
  // Storage id and format are not set here, yet 0x00010001 and 0x3801 are expected below: they are
  // the struct's defaults.
  ptp::ObjectInfo info;
  info.compressedSize = 2345678;
  info.imageWidth = 3264;
  info.imageHeight = 2448;
  info.fileName = u"IMG_0042.JPG";
  info.captureDate = u"20080314T102030";
  // The fields before the first Str call add up to 52 bytes, the offset of the file name's count
  // byte. The two empty strings at the end are written as one zero byte each.
  const Bytes expected = Raw()
                             .U32(0x00010001)
                             .U16(0x3801)
                             .U16(0)
                             .U32(2345678)
                             .U16(0)
                             .U32(0)
                             .U32(0)
                             .U32(0)
                             .U32(3264)
                             .U32(2448)
                             .U32(0)
                             .U32(0)
                             .U16(0)
                             .U32(0)
                             .U32(0)
                             .Str(u"IMG_0042.JPG")
                             .Str(u"20080314T102030")
                             .Str(u"")
                             .Str(u"")
                             .bytes;
  EXPECT_EQ(ptp::EncodeObjectInfo(info), expected);

  const auto back = ptp::ParseObjectInfo(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->compressedSize, info.compressedSize);
  EXPECT_EQ(back->fileName, info.fileName);
  EXPECT_EQ(back->captureDate, info.captureDate);
}

TEST(ObjectInfo, RejectsAMissingDateAndALyingName) {
  Bytes noDates = ptptest::PictureObjectInfo();
  // 52 fixed bytes, the count byte, and 13 units for the 12 characters of IMG_0042.JPG with the
  // terminator: 79 bytes. A date that is not there at all is an error; an absent one still needs
  // its count of 0.
  noDates.resize(52 + 1 + 13 * 2);  // ends after the file name
  EXPECT_FALSE(ptp::ParseObjectInfo(noDates));
  Bytes lyingName = ptptest::PictureObjectInfo();
  // Offset 52 is the name's count byte. 200 units would need 400 bytes, more than the record has
  // left.
  lyingName[52] = 200;
  EXPECT_FALSE(ptp::ParseObjectInfo(lyingName));
}

TEST(CodeList, ParsesCountedCodes) {
  EXPECT_EQ(ptp::ParseCodeList(Raw().Codes({0xD01E, 0xD01D}).bytes), (std::vector<std::uint16_t>{0xD01E, 0xD01D}));
  // A count of 0 is a valid empty list and must not be taken for a failure.
  EXPECT_EQ(ptp::ParseCodeList(Raw().U32(0).bytes), std::vector<std::uint16_t>{});
  EXPECT_FALSE(ptp::ParseCodeList(Raw().U32(3).U16(0xD01E).U16(0xD01D).bytes));
  // The count itself is four bytes long, so two bytes cannot even hold it.
  EXPECT_FALSE(ptp::ParseCodeList(Bytes{1, 0}));
}

}  // namespace

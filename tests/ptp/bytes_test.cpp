/*
 * Pins the byte-level rules the other dataset code rests on: little-endian integers, strings
 * counted in 16-bit units, and arrays with a 32-bit count. The reader tests feed hand-written or
 * Raw-built bytes and check that the first failed read makes the reader fail for good. The writer
 * tests compare exact bytes, then pass long strings back through ByteReader, so a cut is seen from
 * both ends. Each test makes its own readers and writers and shares no state with the others.
 */
#include "ptp/bytes.h"

#include <gtest/gtest.h>

#include "ptp/fixtures.h"

namespace {

using ptptest::Bytes;

// value is compared just for rows with ok set; the nullopt in failing rows is filler.
struct StringCase {
  const char* name;
  Bytes bytes;
  bool ok;
  std::optional<std::u16string> value;
};

TEST(ByteReaderString, ReadsCountedStringsAndRejectsMalformedOnes) {
  // The count includes the terminating zero unit: "hi" has count 3 and takes 1 + 3 * 2 = 7 bytes.
  const StringCase cases[] = {
      {"count 0 is absent", {0x00}, true, std::nullopt},
      {"terminator only is empty", {0x01, 0, 0}, true, u""},
      {"two units", {0x03, 'h', 0, 'i', 0, 0, 0}, true, u"hi"},
      {"non-ASCII unit", {0x02, 0x16, 0x04, 0, 0}, true, u"\u0416"},
      {"a zero unit inside ends the text", {0x04, 'h', 0, 0, 0, 'i', 0, 0, 0}, true, u"h"},
      {"last unit not zero", {0x03, 'h', 0, 'i', 0, '!', 0}, false, std::nullopt},
      {"count runs past the data", {0x03, 'h', 0, 'i', 0}, false, std::nullopt},
      {"odd byte short", {0x01, 0}, false, std::nullopt},
      {"no count", {}, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ptp::ByteReader reader(c.bytes);
    // Starts with text no row expects, so a read that succeeds without assigning is caught, above
    // all for count 0, which must reset the value to nullopt.
    std::optional<std::u16string> value = u"untouched";
    EXPECT_EQ(reader.String(value), c.ok);
    EXPECT_EQ(reader.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
      // The read must consume all counted units, even those after an inner zero, or the next field
      // would start in the wrong place.
      EXPECT_EQ(reader.remaining(), 0u);
    }
  }
}

TEST(ByteReader, FailedReaderStaysFailedAndReportsNothingLeft) {
  const Bytes bytes = {1, 2, 3, 4, 5};
  ptp::ByteReader reader(bytes);
  std::uint32_t word = 0;
  ASSERT_TRUE(reader.U32(word));
  EXPECT_EQ(word, 0x04030201u);
  std::uint16_t half = 0;
  EXPECT_FALSE(reader.U16(half));  // one byte left
  EXPECT_EQ(reader.remaining(), 0u);
  std::uint8_t byte = 0;
  EXPECT_FALSE(reader.U8(byte));  // the byte that is there is not read any more
  EXPECT_FALSE(reader.Skip(0));
}

TEST(ByteReader, BytesAndSkipStopAtTheEnd) {
  const Bytes bytes = {1, 2, 3, 4};
  ptp::ByteReader reader(bytes);
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(reader.Skip(1));
  EXPECT_TRUE(reader.Bytes(3, out));
  EXPECT_EQ(out, (std::vector<std::uint8_t>{2, 3, 4}));
  EXPECT_TRUE(reader.ok());

  ptp::ByteReader past(bytes);
  EXPECT_FALSE(past.Bytes(5, out));
  EXPECT_FALSE(past.ok());
  ptp::ByteReader huge(bytes);
  EXPECT_FALSE(huge.Skip(SIZE_MAX));
}

TEST(ByteReader, U16ArrayRejectsACountPastTheDataWithoutAllocatingIt) {
  std::vector<std::uint16_t> values = {7};
  // Claims 0xFFFFFFFF elements with one present. The 7 in values must survive, as a failed read
  // leaves the output alone.
  const Bytes lying = ptptest::Raw().U32(0xFFFFFFFF).U16(1).bytes;
  ptp::ByteReader reader(lying);
  EXPECT_FALSE(reader.U16Array(values));
  EXPECT_EQ(values, std::vector<std::uint16_t>{7});

  // Two elements need four bytes and three follow the count.
  const Bytes odd = ptptest::Raw().U32(2).U16(0x1001).U8(0x02).bytes;
  ptp::ByteReader oddReader(odd);
  EXPECT_FALSE(oddReader.U16Array(values));

  const Bytes good = ptptest::Raw().Codes({0x1001, 0x9008}).bytes;
  ptp::ByteReader goodReader(good);
  ASSERT_TRUE(goodReader.U16Array(values));
  EXPECT_EQ(values, (std::vector<std::uint16_t>{0x1001, 0x9008}));
}

TEST(ByteWriter, WritesStringsInPtpForm) {
  auto written = [](const std::optional<std::u16string>& text) {
    ptp::ByteWriter writer;
    writer.String(text);
    return writer.Take();
  };
  EXPECT_EQ(written(std::nullopt), Bytes{0});
  // Empty and absent text share one form, so the difference is lost once written.
  EXPECT_EQ(written(u""), Bytes{0});
  EXPECT_EQ(written(u"Ab"), (Bytes{3, 'A', 0, 'b', 0, 0, 0}));

  // 300 units are cut to 254 plus the terminator, and read back as those 254.
  const Bytes longOne = written(std::u16string(300, u'x'));
  ASSERT_EQ(longOne.size(), 1u + 255u * 2u);
  EXPECT_EQ(longOne[0], 255);
  ptp::ByteReader reader(longOne);
  std::optional<std::u16string> back;
  ASSERT_TRUE(reader.String(back));
  EXPECT_EQ(back, std::u16string(254, u'x'));

  // A cut that would split a surrogate pair drops the whole pair.
  std::u16string pairs = std::u16string(253, u'x') + u"\U0001F600\U0001F600";
  const Bytes cut = written(pairs);
  // 253 units and two pairs make 257. A cut at 254 would keep half of the first pair, so 253 stay
  // and the terminator makes the count 254.
  EXPECT_EQ(cut[0], 254);
  ptp::ByteReader cutReader(cut);
  ASSERT_TRUE(cutReader.String(back));
  EXPECT_EQ(back, std::u16string(253, u'x'));
}

TEST(ByteWriter, WritesLittleEndianFieldsAndArrays) {
  ptp::ByteWriter writer;
  writer.U8(0x01);
  writer.U16(0x0302);
  writer.U32(0x07060504);
  writer.U64(0x0F0E0D0C0B0A0908);
  const std::uint16_t codes[] = {0x9008, 0x901A};
  writer.U16Array(codes);
  EXPECT_EQ(writer.data(),
            (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 0, 0, 0, 0x08, 0x90, 0x1A, 0x90}));
}

}  // namespace

/*
 * Checks how PTP containers are framed: a 12-byte header of length, type, code and transaction id,
 * followed by parameters or payload. Encoding is compared byte for byte, and parsing runs on
 * containers built by the fixtures. ParseOperation takes containers with parameters and refuses
 * data containers, whose header ParseHeader reads on its own.
 */
#include "ptp/container.h"

#include <gtest/gtest.h>

#include "ptp/fixtures.h"

namespace {

using ptptest::Bytes;
using ptptest::Raw;

TEST(Container, EncodesCommandsAndDataByteForByte) {
  const ptp::Operation open{ptp::ContainerType::Command, 0x1002, 0, {1}};
  // The length counts the header too: 12 bytes plus one 4-byte parameter give 16.
  EXPECT_EQ(ptp::EncodeOperation(open), (Bytes{16, 0, 0, 0, 1, 0, 0x02, 0x10, 0, 0, 0, 0, 1, 0, 0, 0}));

  const Bytes payload = {0xAA, 0xBB, 0xCC};
  // 12 + 3 = 15: the payload is not padded to a whole word.
  EXPECT_EQ(ptp::EncodeData(0x1016, 0x01020304, payload),
            (Bytes{15, 0, 0, 0, 2, 0, 0x16, 0x10, 4, 3, 2, 1, 0xAA, 0xBB, 0xCC}));
}

TEST(Container, ParsesResponsesAndEventsWithTheirParameters) {
  const auto response = ptp::ParseOperation(ptptest::Response(0x2001, 7, {1, 2, 3, 4, 5}));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->type, ptp::ContainerType::Response);
  EXPECT_EQ(response->code, 0x2001);
  EXPECT_EQ(response->transactionId, 7u);
  EXPECT_EQ(response->params, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));

  // Zero parameters at the front must be kept, since a parameter's meaning goes by its position.
  const auto event = ptp::ParseOperation(ptptest::Container(4, 0xC00A, 0, Raw().U32(0).U32(0).U32(2).bytes));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, ptp::ContainerType::Event);
  EXPECT_EQ(event->params, (std::vector<std::uint32_t>{0, 0, 2}));

  const auto header = ptp::ParseHeader(ptptest::Container(2, 0x1001, 9, Bytes(100)));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->length, 112u);
  EXPECT_EQ(header->type, ptp::ContainerType::Data);
}

TEST(Container, RejectsMalformedOperations) {
  // Patches the low two length bytes and leaves the upper two alone, which is enough for the small
  // lengths used here.
  auto withLength = [](Bytes bytes, std::uint32_t length) {
    bytes[0] = static_cast<std::uint8_t>(length);
    bytes[1] = static_cast<std::uint8_t>(length >> 8);
    return bytes;
  };
  // The length must equal the byte count exactly. The last two rows sit one above the limits: five
  // parameters for a response, three for an event.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"shorter than a header", Bytes{12, 0, 0, 0, 3, 0, 1, 0x20}},
      {"length below the header", withLength(ptptest::Response(0x2001, 1), 8)},
      {"length longer than the bytes", withLength(ptptest::Response(0x2001, 1), 16)},
      {"length shorter than the bytes", withLength(ptptest::Response(0x2001, 1, {5}), 12)},
      {"type 0", ptptest::Container(0, 0x2001, 1, {})},
      {"type 5", ptptest::Container(5, 0x2001, 1, {})},
      {"a data container", ptptest::Container(2, 0x1001, 1, Bytes(4))},
      {"parameters not whole words", ptptest::Container(3, 0x2001, 1, Bytes(6))},
      {"six parameters", ptptest::Container(3, 0x2001, 1, Bytes(24))},
      {"event with four parameters", ptptest::Container(4, 0x4006, 0, Bytes(16))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ptp::ParseOperation(c.bytes));
  }
  // A full 12-byte header that claims length 8, less than itself; the next input is one byte too
  // short to be a header.
  EXPECT_FALSE(ptp::ParseHeader(Bytes{8, 0, 0, 0, 3, 0, 1, 0x20, 0, 0, 0, 0}));
  EXPECT_FALSE(ptp::ParseHeader(Bytes(11, 0xFF)));
}

}  // namespace

// Truncated and corrupted camera bytes through the parsers and through the session: every case must end
// in a clean failure or in a result that stays within the bytes given (the sanitizer builds check the rest).

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "ptp/container.h"
#include "ptp/datasets.h"
#include "ptp/event_assembler.h"
#include "ptp/fake_transport.h"
#include "ptp/fixtures.h"
#include "ptp/session.h"

namespace {

using ptptest::Bytes;
using ptptest::Raw;
using Kind = ptp::Result::Kind;

constexpr std::uint32_t kSeed = 20080314;

// Overwrites one to four random bytes with random values.
Bytes Corrupt(const Bytes& original, std::mt19937& rng) {
  Bytes bytes = original;
  std::uniform_int_distribution<std::size_t> position(0, bytes.size() - 1);
  std::uniform_int_distribution<int> value(0, 255);
  const int flips = std::uniform_int_distribution<int>(1, 4)(rng);
  for (int i = 0; i < flips; ++i) bytes[position(rng)] = static_cast<std::uint8_t>(value(rng));
  return bytes;
}

struct Dataset {
  const char* name;
  Bytes bytes;
  // Parses; when the parse succeeds, checks that the result stays within the input.
  std::function<bool(const Bytes&)> parse;
};

std::vector<Dataset> Datasets() {
  auto propDesc = [](const Bytes& in) {
    const auto desc = ptp::ParseDevicePropDesc(in);
    if (!desc) return false;
    // Every value keeps its bytes, so the encoding is exactly the part of the input that was read.
    const Bytes out = ptp::EncodeDevicePropDesc(*desc);
    EXPECT_LE(out.size(), in.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin()));
    return true;
  };
  return {
      {"DeviceInfo", ptptest::Sx100DeviceInfo(),
       [](const Bytes& in) {
         const auto info = ptp::ParseDeviceInfo(in);
         if (!info) return false;
         EXPECT_LE(ptp::EncodeDeviceInfo(*info).size(), in.size());
         return true;
       }},
      {"enumeration", ptptest::WhiteBalanceDesc(), propDesc},
      {"range", ptptest::ZoomDesc(), propDesc},
      {"string property", ptptest::OwnerNameDesc(), propDesc},
      {"ObjectInfo", ptptest::PictureObjectInfo(),
       [](const Bytes& in) {
         const auto info = ptp::ParseObjectInfo(in);
         if (!info) return false;
         EXPECT_LE(ptp::EncodeObjectInfo(*info).size(), in.size());
         return true;
       }},
      {"code list", Raw().Codes({0xD01E, 0xD01D, 0xD01F}).bytes,
       [](const Bytes& in) {
         const auto codes = ptp::ParseCodeList(in);
         if (!codes) return false;
         EXPECT_LE(4 + 2 * codes->size(), in.size());
         return true;
       }},
      {"response", ptptest::Response(ptp::rc::OK, 5, {1, 2, 3}),
       [](const Bytes& in) {
         const auto response = ptp::ParseOperation(in);
         if (!response) return false;
         EXPECT_EQ(12 + 4 * response->params.size(), in.size());
         EXPECT_LE(response->params.size(), ptp::kMaxParameters);
         return true;
       }},
  };
}

TEST(Fuzz, ParsersRejectEveryTruncationAndSurviveCorruption) {
  std::mt19937 rng(kSeed);
  for (const auto& dataset : Datasets()) {
    SCOPED_TRACE(dataset.name);
    EXPECT_TRUE(dataset.parse(dataset.bytes));
    // Each fixture ends with a field that is needed, so no shorter prefix is a whole dataset.
    for (std::size_t length = 0; length < dataset.bytes.size(); ++length)
      EXPECT_FALSE(dataset.parse(Bytes(dataset.bytes.begin(), dataset.bytes.begin() + length))) << length;
    for (int i = 0; i < 3000; ++i) dataset.parse(Corrupt(dataset.bytes, rng));
  }
}

TEST(Fuzz, EventAssemblerYieldsOnlyWellFormedEvents) {
  std::mt19937 rng(kSeed);
  Raw stream;
  stream.Append(ptptest::Container(4, ptp::ev::CanonBatteryStatus, 0, Raw().U32(0).U32(0).U32(2).bytes));
  stream.Append(ptptest::Container(4, ptp::ev::CanonFullViewReleased, 0, Raw().U32(0x42).bytes));
  stream.Append(ptptest::Container(4, ptp::ev::Shutdown, 0, {}));

  for (int i = 0; i < 2000; ++i) {
    const bool corrupt = i % 2 == 1;
    const Bytes bytes = corrupt ? Corrupt(stream.bytes, rng) : stream.bytes;
    ptp::EventAssembler assembler;
    std::vector<std::uint16_t> codes;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = std::min(std::uniform_int_distribution<std::size_t>(1, 30)(rng), bytes.size() - at);
      assembler.Feed(std::span(bytes).subspan(at, piece));
      at += piece;
      while (auto event = assembler.Next()) {
        EXPECT_EQ(event->type, ptp::ContainerType::Event);
        EXPECT_LE(event->params.size(), ptp::kMaxEventParameters);
        codes.push_back(event->code);
      }
    }
    if (!corrupt) {
      EXPECT_EQ(codes, (std::vector<std::uint16_t>{ptp::ev::CanonBatteryStatus, ptp::ev::CanonFullViewReleased,
                                                   ptp::ev::Shutdown}));
    }
  }
}

// One RunIn of transaction 1 against the given IN transfers, with its result checked against the limits.
ptp::Result RunInAgainst(const std::vector<Bytes>& transfers, std::size_t maxIn, std::size_t packet = 64) {
  auto link = std::make_shared<ptptest::FakeLink>(packet);
  ptp::Session session(ptptest::MakeTransport(link));
  for (const auto& t : transfers) link->QueueIn(t);
  std::vector<std::uint8_t> data;
  const auto result = session.RunIn(ptp::op::GetDeviceInfo, {}, data, maxIn);
  EXPECT_LE(data.size(), maxIn);
  if (result.kind != Kind::Response) {
    EXPECT_TRUE(data.empty());
  }
  EXPECT_LE(result.params.size(), ptp::kMaxParameters);
  EXPECT_FALSE(session.LinkDown());
  return result;
}

TEST(Fuzz, SessionRejectsEveryTruncatedReplyAndSurvivesCorruption) {
  const Bytes data = ptptest::Container(2, ptp::op::GetDeviceInfo, 1, ptptest::Sx100DeviceInfo());
  const Bytes response = ptptest::Response(ptp::rc::OK, 1);
  constexpr std::size_t kMaxIn = 4096;
  ASSERT_TRUE(RunInAgainst({data, response}, kMaxIn).ok());

  for (std::size_t length = 0; length < data.size(); ++length)
    EXPECT_EQ(RunInAgainst({Bytes(data.begin(), data.begin() + length), response}, kMaxIn).kind, Kind::Protocol)
        << length;
  for (std::size_t length = 0; length < response.size(); ++length)
    EXPECT_EQ(RunInAgainst({data, Bytes(response.begin(), response.begin() + length)}, kMaxIn).kind, Kind::Protocol)
        << length;

  std::mt19937 rng(kSeed);
  for (int i = 0; i < 3000; ++i) {
    if (i % 3 == 0)
      RunInAgainst({data, Corrupt(response, rng)}, kMaxIn);
    else
      RunInAgainst({Corrupt(data, rng), response}, kMaxIn);
  }
}

TEST(Fuzz, SessionSurvivesLargeDataPhasesCutOrCorruptedAnywhere) {
  Bytes payload(100000);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i);
  const Bytes data = ptptest::Container(2, ptp::op::GetDeviceInfo, 1, payload);
  const Bytes response = ptptest::Response(ptp::rc::OK, 1);
  constexpr std::size_t kMaxIn = 1u << 20;
  constexpr std::size_t kPacket = 512;

  // Cuts at the packet edges near the header, the first read's edge and the end, and at random places.
  std::mt19937 rng(kSeed);
  std::vector<std::size_t> cuts;
  for (std::size_t edge : {std::size_t{0}, kPacket, 2 * kPacket, 65536 + kPacket, 128 * kPacket, data.size()})
    for (std::size_t d = 0; d < 3; ++d) {
      if (edge >= d) cuts.push_back(edge - d);
      cuts.push_back(edge + d);
    }
  for (int i = 0; i < 200; ++i) cuts.push_back(std::uniform_int_distribution<std::size_t>(0, data.size())(rng));
  for (const std::size_t cut : cuts) {
    if (cut >= data.size()) continue;
    EXPECT_EQ(RunInAgainst({Bytes(data.begin(), data.begin() + cut), response}, kMaxIn, kPacket).kind, Kind::Protocol)
        << cut;
  }

  // Corruption that matters sits in the header; the payload is taken as it comes.
  for (int i = 0; i < 300; ++i) {
    Bytes corrupted = data;
    const Bytes header = Corrupt(Bytes(data.begin(), data.begin() + 12), rng);
    std::copy(header.begin(), header.end(), corrupted.begin());
    const auto result = RunInAgainst({corrupted, response}, kMaxIn, kPacket);
    if (result.ok()) {
      EXPECT_EQ(header, Bytes(data.begin(), data.begin() + 12));
    }
  }
}

}  // namespace

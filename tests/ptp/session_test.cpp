/*
 * Drives a ptp::Session against a scripted bulk pipe and checks what it writes, what it makes of
 * the replies, and how often and with how much room it reads. A test usually queues the camera's
 * replies on a FakeLink first, then makes the call that consumes them in order, and last compares
 * the result, the data buffer and the link's counters. The ids in scripted replies must follow the
 * session's own count: Open uses 0, other operations count from 1 whether or not Open ran, and a
 * failed one still uses up its id. Tests that need a fresh start per case replace link and build a
 * session of their own.
 */
#include "ptp/session.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ptp/fake_transport.h"
#include "ptp/fixtures.h"

namespace {

using ptptest::Bytes;
using ptptest::Container;
using ptptest::FakeLink;
using ptptest::Raw;
using ptptest::Response;
using Kind = ptp::Result::Kind;

// Builds the command container (type 1) that the session is expected to write. Parameters follow
// the 12-byte header as little-endian u32 values, so one parameter makes 16 bytes.
Bytes Command(std::uint16_t code, std::uint32_t id, std::initializer_list<std::uint32_t> params = {}) {
  Raw p;
  for (const auto param : params) p.U32(param);
  return Container(1, code, id, p.bytes);
}
// A data phase (type 2) repeats the code and id of the command it belongs to; the same helper
// serves for data from the camera and for data the session writes.
Bytes Data(std::uint16_t code, std::uint32_t id, const Bytes& payload) { return Container(2, code, id, payload); }

// Fills a payload in which misplaced blocks show up. With i * 7 alone the bytes would repeat every
// 256, and a lost or doubled packet could pass unnoticed; i / 251 shifts them, so that index 0
// holds 0, index 256 holds 1 and index 512 holds 2.
Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

class SessionTest : public ::testing::Test {
 protected:
  // The packet size is a parameter so that a derived fixture can run the same checks on another
  // pipe.
  explicit SessionTest(std::size_t packet = 512)
      : link(std::make_shared<FakeLink>(packet)), session(ptptest::MakeTransport(link)) {}

  // Runs GetDeviceInfo as transaction 1 with the scripted IN transfers.
  ptp::Result ReadIn(std::vector<Bytes> transfers, std::size_t maxIn = 64u << 20) {
    for (auto& t : transfers) link->QueueIn(std::move(t));
    // The session picks the id itself, so replies scripted with id 1 match only when this is the
    // first operation on the session.
    return session.RunIn(ptp::op::GetDeviceInfo, {}, data, maxIn);
  }

  // Must stay declared before session: members are initialised in declaration order, and the
  // session's transport is made from this link.
  std::shared_ptr<FakeLink> link;
  ptp::Session session;
  std::vector<std::uint8_t> data = {0xEE};  // a leftover that every call must clear
};

TEST_F(SessionTest, OpensWithTransactionZeroAndCountsLaterOperationsFromOne) {
  link->QueueIn(Response(ptp::rc::OK, 0));
  ASSERT_TRUE(session.Open().ok());
  link->QueueIn(Response(ptp::rc::OK, 1));
  EXPECT_TRUE(session.Run(ptp::op::CanonInitiateReleaseControl, {}).ok());
  link->QueueIn(Response(ptp::rc::OK, 2));
  const std::uint32_t setParams[] = {ptp::prop::ZoomPosition};
  // The value 3 as a little-endian 16-bit property value, the width of the zoom property.
  const Bytes value = {3, 0};
  EXPECT_TRUE(session.RunOut(ptp::op::SetDevicePropValue, setParams, value).ok());
  link->QueueIn(Data(ptp::op::GetDevicePropValue, 3, {3, 0}));
  link->QueueIn(Response(ptp::rc::OK, 3, {}));
  EXPECT_TRUE(session.RunIn(ptp::op::GetDevicePropValue, setParams, data).ok());
  EXPECT_EQ(data, value);

  // Four operations make five writes, because RunOut sends its command and its data as separate
  // transfers. Comparing the whole list also catches any extra write.
  const std::vector<Bytes> expected = {
      Command(ptp::op::OpenSession, 0, {1}),
      Command(ptp::op::CanonInitiateReleaseControl, 1),
      Command(ptp::op::SetDevicePropValue, 2, {ptp::prop::ZoomPosition}),
      Data(ptp::op::SetDevicePropValue, 2, value),
      Command(ptp::op::GetDevicePropValue, 3, {ptp::prop::ZoomPosition}),
  };
  EXPECT_EQ(link->Written(), expected);
  EXPECT_EQ(link->QueuedIn(), 0u);
}

TEST_F(SessionTest, OpenAcceptsSessionAlreadyOpenAndReportsOtherRefusals) {
  link->QueueIn(Response(ptp::rc::SessionAlreadyOpen, 0));
  EXPECT_TRUE(session.Open().ok());
  // Opening again is transaction 0 once more, so this reply carries 0 and not 1.
  link->QueueIn(Response(ptp::rc::GeneralError, 0));
  const auto refused = session.Open();
  EXPECT_EQ(refused.kind, Kind::Response);
  EXPECT_EQ(refused.code, ptp::rc::GeneralError);
}

TEST_F(SessionTest, ReturnsResponseCodeAndParameters) {
  link->QueueIn(Response(ptp::rc::DeviceBusy, 1, {0x11, 0x22}));
  const auto result = session.Run(ptp::op::CanonRelease, {});
  // Kind::Response says that the camera answered, whatever it answered; ok() needs the OK code as
  // well. A busy camera therefore gives kind Response and ok() false.
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.kind, Kind::Response);
  EXPECT_EQ(result.code, ptp::rc::DeviceBusy);
  EXPECT_EQ(result.params, (std::vector<std::uint32_t>{0x11, 0x22}));
}

// Sizes around the packet edges and the edge of the first read, on a full-speed and a high-speed pipe.
struct DataPhaseCase {
  std::size_t packet;
  // Without the 12-byte header: a payload of 500 makes a transfer of 512, exactly one high-speed
  // packet.
  std::size_t payload;
};
class DataPhaseTest : public SessionTest, public ::testing::WithParamInterface<DataPhaseCase> {
 protected:
  // GetParam() can already be used in the constructor of a parameterised gtest fixture, which lets
  // the packet size reach the link before the session is built on it.
  DataPhaseTest() : SessionTest(GetParam().packet) {}
};

// The parameter 7 in the response proves that the response was read as a container of its own
// after the data. A zero-length packet left behind by the data phase would be met in its place.
TEST_P(DataPhaseTest, ReadsTheWholeDataPhaseAndLeavesNothingPending) {
  const Bytes payload = Pattern(GetParam().payload);
  const auto result = ReadIn({Data(ptp::op::GetDeviceInfo, 1, payload), Response(ptp::rc::OK, 1, {7})});
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.params, std::vector<std::uint32_t>{7});
  EXPECT_EQ(data, payload);
  EXPECT_EQ(link->QueuedIn(), 0u) << "a zero-length packet or a part of a transfer was left unread";
  // Whatever the size: at most two reads for the data phase, one for the response.
  EXPECT_LE(link->InReads(), 3u);
}

// With the header added, 500, 1012 and 65536 - 12 give transfers of 512, 1024 and 65,536 bytes,
// all whole packets that end in a zero-length packet if the read has no spare room. 65536 + 512 -
// 12 fills 66,048 bytes exactly, and 65536 + 512 goes 12 bytes past that. On the 64-byte pipe 52
// and 65536 + 64 - 12 give 64 and 65,600, again whole packets.
INSTANTIATE_TEST_SUITE_P(
    PacketEdges, DataPhaseTest,
    ::testing::Values(DataPhaseCase{512, 0}, DataPhaseCase{512, 1}, DataPhaseCase{512, 500}, DataPhaseCase{512, 1012},
                      DataPhaseCase{512, 65536 - 12}, DataPhaseCase{512, 65536 + 512 - 12},
                      DataPhaseCase{512, 65536 + 512}, DataPhaseCase{512, 150000}, DataPhaseCase{512, 3 * 65536 - 12},
                      DataPhaseCase{64, 52}, DataPhaseCase{64, 65536 + 64 - 12}, DataPhaseCase{64, 100000}),
    [](const auto& param) {
      // gtest needs names that are unique and made of letters, digits and underscores, hence for
      // example packet512_payload65524.
      return "packet" + std::to_string(param.param.packet) + "_payload" + std::to_string(param.param.payload);
    });

TEST_F(SessionTest, ADataPhaseLargerThanTheFirstReadArrivesInSeveralReads) {
  const Bytes payload = Pattern(200000);
  ASSERT_TRUE(ReadIn({Data(ptp::op::GetDeviceInfo, 1, payload), Response(ptp::rc::OK, 1)}).ok());
  EXPECT_EQ(data, payload);
  // The transfer is 200,012 bytes: one read of 64 KiB and a packet, one for the rest, and one for
  // the response.
  EXPECT_EQ(link->InReads(), 3u);
}

TEST_F(SessionTest, AResponseWhereDataWasExpectedEndsTheOperation) {
  const auto refused = ReadIn({Response(ptp::rc::DevicePropNotSupported, 1)});
  EXPECT_EQ(refused.kind, Kind::Response);
  EXPECT_EQ(refused.code, ptp::rc::DevicePropNotSupported);
  EXPECT_TRUE(data.empty());

  // An operation whose data may be empty (check event) answers OK without a data phase.
  link->QueueIn(Response(ptp::rc::OK, 2));
  // Filled again so that the check below shows this call clearing the buffer, not the one before.
  data = {1};
  EXPECT_TRUE(session.RunIn(ptp::op::CanonCheckEvent, {}, data).ok());
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(link->QueuedIn(), 0u);
}

TEST_F(SessionTest, EnforcesTheLimitOnData) {
  // The limit counts payload without the header: this transfer is 112 bytes long and still passes
  // a limit of 100.
  EXPECT_TRUE(ReadIn({Data(ptp::op::GetDeviceInfo, 1, Pattern(100)), Response(ptp::rc::OK, 1)}, 100).ok());
  EXPECT_EQ(data.size(), 100u);

  // One byte over the limit. The id is 2 because the call above used 1.
  link->QueueIn(Data(ptp::op::GetDeviceInfo, 2, Pattern(101)));
  EXPECT_EQ(session.RunIn(ptp::op::GetDeviceInfo, {}, data, 100).kind, Kind::Protocol);
  EXPECT_TRUE(data.empty());
}

// Overwrites the length field, the first four bytes in little-endian order, and leaves the
// transfer's real size alone, so that header and transfer disagree. The container must hold at
// least four bytes.
Bytes WithLength(Bytes container, std::uint32_t length) {
  for (int i = 0; i < 4; ++i) container[i] = static_cast<std::uint8_t>(length >> (8 * i));
  return container;
}

// A camera's data phase that claims 64 MiB and brings little: the reader fails having offered about as
// much room as arrived (at least its first read, and a step beyond), never the claimed size.
TEST_F(SessionTest, ADataPhaseThatClaimsMoreThanItBringsCostsAboutWhatArrived) {
  constexpr std::uint32_t kClaimed = 64u << 20;
  constexpr std::size_t kFirstRead = 65536 + 512;
  constexpr std::size_t kStep = 1u << 20;
  const struct {
    const char* name;
    std::size_t sent;  // payload bytes that arrive
    bool cut;          // the device goes away after them instead of ending the transfer
  } cases[] = {{"header alone", 0, false},
               {"a first read's worth", 65536, false},
               {"100 KB, then the transfer ends", 100000, false},
               {"3 MB, then the link is cut", 3u << 20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new link and session per case, so that the id starts at 1 again and the link's counters
    // start at zero.
    link = std::make_shared<FakeLink>();
    ptp::Session fresh(ptptest::MakeTransport(link));
    const Bytes claiming = WithLength(Data(ptp::op::GetDeviceInfo, 1, Pattern(c.sent)), kClaimed);
    if (c.cut)
      link->QueueInCut(claiming);
    else
      link->QueueIn(claiming);
    data = {0xEE};
    const auto result = fresh.RunIn(ptp::op::GetDeviceInfo, {}, data);
    // A transfer that ends short is a fault in the reply, while a device that goes away takes the
    // link down; the buffer is emptied in both cases.
    EXPECT_EQ(result.kind, c.cut ? Kind::LinkDown : Kind::Protocol);
    EXPECT_TRUE(data.empty());
    // For the header alone the bound is 1 MiB + 512 = 1,049,088 bytes; for 3 MiB it is the
    // 3,145,740 bytes that arrived plus 512. Both are far below the 67,108,864 claimed.
    EXPECT_LE(link->LargestInBuffer(), std::max(kFirstRead, std::max(claiming.size(), kStep) + 512));
  }
}

TEST_F(SessionTest, ALargeDataPhaseArrivesWholeInAFewGrowingReads) {
  const Bytes payload = Pattern((5u << 20) + 1000);
  ASSERT_TRUE(ReadIn({Data(ptp::op::GetDeviceInfo, 1, payload), Response(ptp::rc::OK, 1)}).ok());
  EXPECT_EQ(data, payload);
  EXPECT_EQ(link->QueuedIn(), 0u);
  // Fixed steps of 1 MiB would take six reads for the data and a seventh for the response, so this
  // bound fails a reader whose steps stop growing.
  EXPECT_LE(link->InReads(), 6u);  // 64 KiB, 1 MiB, then doubling: four for the data, one for the response
}

// A picture's chunk of 1 MiB, asked for with that limit, comes in one read (each read is a round trip on
// USB); more than the limit is refused.
TEST_F(SessionTest, AChunkBoundedByItsCallerArrivesInOneRead) {
  constexpr std::size_t kChunk = 1u << 20;
  for (const std::size_t sent : {kChunk, kChunk + 1}) {
    SCOPED_TRACE(sent);
    link = std::make_shared<FakeLink>();
    ptp::Session fresh(ptptest::MakeTransport(link));
    const Bytes payload = Pattern(sent);
    link->QueueIn(Data(ptp::op::GetDeviceInfo, 1, payload));
    link->QueueIn(Response(ptp::rc::OK, 1));
    const auto result = fresh.RunIn(ptp::op::GetDeviceInfo, {}, data, kChunk);
    if (sent == kChunk) {
      ASSERT_TRUE(result.ok());
      EXPECT_EQ(data, payload);
      // The link hands out no more than the buffer holds, so the first read must have offered room
      // for the header too, 1,048,588 bytes.
      EXPECT_EQ(link->InReads(), 2u);  // the data phase, the response
    } else {
      EXPECT_EQ(result.kind, Kind::Protocol);
    }
  }
}

TEST_F(SessionTest, RejectsContainersThatLieAboutTheirLength) {
  // The true lengths are 112 and 100,012 bytes, and the false ones below lie on either side: 50
  // and 200, 90000 and 150000. The large container does not fit a 64 KiB read, which puts the
  // mismatch in a later read.
  const Bytes small = Data(ptp::op::GetDeviceInfo, 1, Pattern(100));
  const Bytes large = Data(ptp::op::GetDeviceInfo, 1, Pattern(100000));
  const struct {
    const char* name;
    std::vector<Bytes> transfers;
  } cases[] = {
      {"length below the header", {WithLength(small, 11), Response(ptp::rc::OK, 1)}},
      {"length zero", {WithLength(small, 0), Response(ptp::rc::OK, 1)}},
      {"length shorter than the transfer", {WithLength(small, 50), Response(ptp::rc::OK, 1)}},
      {"length longer than the transfer", {WithLength(small, 200), Response(ptp::rc::OK, 1)}},
      {"length beyond the limit", {WithLength(small, 0xFFFFFFFF), Response(ptp::rc::OK, 1)}},
      {"large, transfer ends early", {WithLength(large, 150000), Response(ptp::rc::OK, 1)}},
      {"large, transfer goes on", {WithLength(large, 90000), Response(ptp::rc::OK, 1)}},
      {"header cut", {Bytes(small.begin(), small.begin() + 8)}},
      {"empty transfer", {Bytes{}}},
      {"response shorter than its length", {small, WithLength(Response(ptp::rc::OK, 1), 16)}},
      {"response with six parameters", {small, Response(ptp::rc::OK, 1, {1, 2, 3, 4, 5, 6})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link = std::make_shared<FakeLink>();
    ptp::Session fresh(ptptest::MakeTransport(link));
    for (const auto& t : c.transfers) link->QueueIn(t);
    data = {0xEE};
    // The limit of 1 MiB lies above 150000, so the large cases must fail for their mismatch and
    // not for their size.
    const auto result = fresh.RunIn(ptp::op::GetDeviceInfo, {}, data, 1u << 20);
    EXPECT_EQ(result.kind, Kind::Protocol);
    // This holds for the last two cases too, where the data arrived whole and only the response
    // was bad: data is handed over only with a valid response.
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(fresh.LinkDown());
  }
}

// These containers state their true lengths; what is wrong is the id, the code, the type or the
// order. Ids later than the current one are refused, unlike late answers to earlier transactions,
// which are skipped.
TEST_F(SessionTest, RejectsRepliesOfAnotherTransactionOrOperation) {
  const Bytes payload = Pattern(20);
  // clang-format off
  const struct {
    const char* name;
    std::vector<Bytes> transfers;
  } cases[] = {
      {"data of another transaction", {Data(ptp::op::GetDeviceInfo, 2, payload), Response(ptp::rc::OK, 2)}},
      {"data of another operation", {Data(ptp::op::GetObjectInfo, 1, payload), Response(ptp::rc::OK, 1)}},
      {"response of a later transaction", {Data(ptp::op::GetDeviceInfo, 1, payload), Response(ptp::rc::OK, 40)}},
      {"response of another transaction instead of data", {Response(ptp::rc::OK, 7)}},
      {"response of a long-gone transaction", {Data(ptp::op::GetDeviceInfo, 1, payload), Response(ptp::rc::OK, 0x80000000)}},
      {"an event on the bulk pipe", {Data(ptp::op::GetDeviceInfo, 1, payload), Container(4, 0x4006, 1, {})}},
      {"a command from the camera", {Command(ptp::op::GetDeviceInfo, 1)}},
      {"two data phases", {Data(ptp::op::GetDeviceInfo, 1, payload), Data(ptp::op::GetDeviceInfo, 1, payload)}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link = std::make_shared<FakeLink>();
    ptp::Session fresh(ptptest::MakeTransport(link));
    for (const auto& t : c.transfers) link->QueueIn(t);
    data = {0xEE};
    EXPECT_EQ(fresh.RunIn(ptp::op::GetDeviceInfo, {}, data).kind, Kind::Protocol);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(link->Resets(), 1);  // the rest of the reply must not spill into the next transaction
  }

  // Data where none was asked for.
  link = std::make_shared<FakeLink>();
  ptp::Session plain(ptptest::MakeTransport(link));
  // Code and id are right here; it is the data container itself that Run does not expect.
  link->QueueIn(Data(ptp::op::CanonRelease, 1, payload));
  EXPECT_EQ(plain.Run(ptp::op::CanonRelease, {}).kind, Kind::Protocol);
}

TEST_F(SessionTest, ADisconnectMidDataPhaseTakesTheLinkDownForGood) {
  const Bytes container = Data(ptp::op::GetDeviceInfo, 1, Pattern(200000));
  link->QueueInCut(Bytes(container.begin(), container.begin() + 100000));
  // The empty list adds nothing to the script, so the read meets the cut transfer: 100,000 bytes
  // of the 200,012 its header states.
  EXPECT_EQ(ReadIn({}).kind, Kind::LinkDown);
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(session.LinkDown());

  // A device that is gone would lead to LinkDown as well, so the result kinds below cannot show
  // whether the session still called the transport. These counts can.
  const auto writes = link->Written().size();
  const auto reads = link->InReads();
  link->QueueIn(Response(ptp::rc::OK, 2));
  EXPECT_EQ(session.Run(ptp::op::CanonKeepDeviceOn, {}).kind, Kind::LinkDown);
  EXPECT_EQ(session.Open().kind, Kind::LinkDown);
  // Starts false so that the true checked below must come from ReadEvent.
  bool linkDown = false;
  EXPECT_FALSE(session.ReadEvent(std::chrono::milliseconds(0), linkDown));
  EXPECT_TRUE(linkDown);
  EXPECT_EQ(link->Written().size(), writes) << "a call after the link went down still reached the transport";
  EXPECT_EQ(link->InReads(), reads);
}

TEST_F(SessionTest, SkipsLateAnswersToEarlierTransactions) {
  // Transaction 1 timed out; the camera answers it after all, then answers transaction 2.
  link->QueueInStatus(ptp::LinkStatus::Timeout);
  EXPECT_EQ(session.Run(ptp::op::CanonKeepDeviceOn, {}).kind, Kind::Timeout);
  EXPECT_EQ(link->Resets(), 1);
  // The late answer stands in front of the new replies, so the session has to drop it by its id
  // before it reaches the data of transaction 2.
  link->QueueIn(Response(ptp::rc::OK, 1));
  link->QueueIn(Data(ptp::op::GetDeviceInfo, 2, Pattern(30)));
  link->QueueIn(Response(ptp::rc::OK, 2));
  EXPECT_TRUE(session.RunIn(ptp::op::GetDeviceInfo, {}, data).ok());
  EXPECT_EQ(data, Pattern(30));
}

TEST_F(SessionTest, MapsLinkFailuresToResultKinds) {
  link->QueueInStatus(ptp::LinkStatus::Timeout);
  EXPECT_EQ(session.Run(ptp::op::CanonKeepDeviceOn, {}).kind, Kind::Timeout);
  link->QueueInStatus(ptp::LinkStatus::IoError);
  EXPECT_EQ(session.Run(ptp::op::CanonKeepDeviceOn, {}).kind, Kind::IoError);
  // The two failures above used up ids 1 and 2.
  link->QueueIn(Response(ptp::rc::OK, 3));  // an answer between two time-outs: the camera still answers
  EXPECT_TRUE(session.Run(ptp::op::CanonKeepDeviceOn, {}).ok());
  // The time-out now strikes the write of transaction 4, before any reply is read, and maps to the
  // same kind as one on a read.
  link->QueueOutStatus(ptp::LinkStatus::Timeout);
  EXPECT_EQ(session.Run(ptp::op::CanonKeepDeviceOn, {}).kind, Kind::Timeout);
  EXPECT_FALSE(session.LinkDown());

  // The link is still usable after those: the next transaction (id 5) goes through.
  link->QueueIn(Response(ptp::rc::OK, 5));
  EXPECT_TRUE(session.Run(ptp::op::CanonKeepDeviceOn, {}).ok());

  // A write to a device that is gone.
  link->QueueOutStatus(ptp::LinkStatus::Disconnected);
  const Bytes value = {1};
  EXPECT_EQ(session.RunOut(ptp::op::SetDevicePropValue, {}, value).kind, Kind::LinkDown);
  EXPECT_TRUE(session.LinkDown());
}

// A camera that takes the cancellation but lets the next transaction run out of time too has stopped
// answering: it is given up, and no later call reaches it.
TEST_F(SessionTest, TwoTimeOutsInARowGiveTheCameraUp) {
  link->QueueInStatus(ptp::LinkStatus::Timeout);
  EXPECT_EQ(session.Run(ptp::op::GetDevicePropValue, {}).kind, Kind::Timeout);
  EXPECT_FALSE(session.LinkDown());
  link->QueueInStatus(ptp::LinkStatus::Timeout);
  // The second time-out in a row is reported as LinkDown, not Timeout, so callers see the loss in
  // the result of the very call that met it.
  EXPECT_EQ(session.Run(ptp::op::GetDevicePropValue, {}).kind, Kind::LinkDown);
  EXPECT_TRUE(session.LinkDown());
  EXPECT_TRUE(session.NotAnswering());
  const auto writes = link->Written().size();
  EXPECT_EQ(session.Run(ptp::op::GetDevicePropValue, {}).kind, Kind::LinkDown);
  EXPECT_EQ(link->Written().size(), writes);
}

TEST_F(SessionTest, RefusesMoreThanFiveParametersWithoutSendingAnything) {
  const std::uint32_t six[] = {1, 2, 3, 4, 5, 6};
  // Kind::Protocol also covers a request refused locally, before the command is written; it does
  // not imply that the camera sent something wrong.
  EXPECT_EQ(session.Run(ptp::op::CanonGetPartialObjectEx, six).kind, Kind::Protocol);
  EXPECT_TRUE(link->Written().empty());
}

TEST_F(SessionTest, GivesEachOperationTheTimeOutOfWhatItAsks) {
  using std::chrono::milliseconds;
  // Four different values, so that the time-out seen on the link tells which one was chosen. No
  // case below expects the last one, 900.
  session.SetTimeouts({milliseconds(8000), milliseconds(45000), milliseconds(1200), milliseconds(900)});
  struct Case {
    std::uint16_t operation;
    milliseconds timeout;
  };
  // The standard's operations, until a kind of camera says otherwise.
  const Case standard[] = {
      {ptp::op::InitiateCapture, milliseconds(45000)},  // the exposure
      {ptp::op::GetPartialObject, milliseconds(8000)},  // a picture's chunk
      {ptp::op::GetObject, milliseconds(8000)},
      {0x9999, milliseconds(8000)},                     // a vendor's operation the session does not know
      {ptp::op::SetDevicePropValue, milliseconds(1200)},  // answered at once
      {ptp::op::GetDevicePropDesc, milliseconds(1200)},
      {ptp::op::GetDeviceInfo, milliseconds(1200)},
      {ptp::op::DeleteObject, milliseconds(1200)},
  };
  std::uint32_t id = 1;
  for (const Case& c : standard) {
    // Run is used even for operations that normally carry data, since a bare response is enough to
    // record the time-out of the read.
    link->QueueIn(Response(ptp::rc::OK, id++));
    EXPECT_TRUE(session.Run(c.operation, {}).ok());
    EXPECT_EQ(link->LastInTimeout(), c.timeout) << std::hex << c.operation;
  }
  // A kind of camera's own.
  session.SetWaitOf([](std::uint16_t operation) {
    return operation == 0x9999 ? ptp::Wait::Capture : ptp::StandardWaitOf(operation);
  });
  link->QueueIn(Response(ptp::rc::OK, id++));
  EXPECT_TRUE(session.Run(0x9999, {}).ok());
  EXPECT_EQ(link->LastInTimeout(), milliseconds(45000));
}

}  // namespace

/*
 * Feeds scripted interrupt transfers to a session and checks which events come out of ReadEvent,
 * and how the reader ends when the link closes or the device goes away. The fixture joins a
 * FakeLink to a Session: a test queues bytes on the link, then reads through the session. Two
 * tests run the reader on a thread of its own and look at its results only after joining it. The
 * last test drives EventAssembler directly, without a link.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ptp/event_assembler.h"
#include "ptp/fake_transport.h"
#include "ptp/fixtures.h"
#include "ptp/session.h"

namespace {

using namespace std::chrono_literals;
using ptptest::Bytes;
using ptptest::FakeLink;
using ptptest::Raw;

// Events are containers of type 4, sent here with transaction id 0. Three parameters make 24
// bytes, one makes 16; the cuts in the tests rely on these sizes.
Bytes Event(std::uint16_t code, std::initializer_list<std::uint32_t> params) {
  Raw p;
  for (const auto param : params) p.U32(param);
  return ptptest::Container(4, code, 0, p.bytes);
}

class SessionEvents : public ::testing::Test {
 protected:
  std::optional<ptp::Operation> Read(std::chrono::milliseconds timeout = 1000ms) {
    return session.ReadEvent(timeout, linkDown);
  }

  // Must stay declared before session, whose initializer already uses it.
  std::shared_ptr<FakeLink> link = std::make_shared<FakeLink>();
  ptp::Session session{ptptest::MakeTransport(link)};
  bool linkDown = true;  // every read must set it
};

TEST_F(SessionEvents, JoinsAnEventSplitAcrossReads) {
  const Bytes battery = Event(ptp::ev::CanonBatteryStatus, {0, 0, 2});
  // The first 8 bytes hold length, type and code but not the transaction id, so even the header is
  // incomplete.
  link->QueueInterrupt(Bytes(battery.begin(), battery.begin() + 8));
  link->QueueInterrupt(Bytes(battery.begin() + 8, battery.end()));
  const auto event = Read();
  ASSERT_TRUE(event);
  EXPECT_FALSE(linkDown);
  EXPECT_EQ(event->type, ptp::ContainerType::Event);
  EXPECT_EQ(event->code, ptp::ev::CanonBatteryStatus);
  EXPECT_EQ(event->params, (std::vector<std::uint32_t>{0, 0, 2}));

  // A piece that ends with the start of the next event: both come out whole, in order.
  const Bytes released = Event(ptp::ev::CanonFullViewReleased, {0x42});
  const Bytes changed = Event(ptp::ev::CanonRcPropChanged, {ptp::prop::Tv});
  Bytes joined = released;
  // Three bytes end inside the next event's four-byte length field. The session has to keep them
  // between the two Read calls.
  joined.insert(joined.end(), changed.begin(), changed.begin() + 3);
  link->QueueInterrupt(joined);
  link->QueueInterrupt(Bytes(changed.begin() + 3, changed.end()));
  const auto first = Read();
  const auto second = Read();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->code, ptp::ev::CanonFullViewReleased);
  EXPECT_EQ(first->params, std::vector<std::uint32_t>{0x42});
  EXPECT_EQ(second->code, ptp::ev::CanonRcPropChanged);
}

TEST_F(SessionEvents, DropsMalformedEventsAndGoesOn) {
  link->QueueInterrupt(Raw().U32(40).U16(4).U16(0x4006).U32(0).bytes);  // longer than any event
  link->QueueInterrupt(ptptest::Response(ptp::rc::OK, 3));              // not an event
  // The length field is right here, 18 bytes; only the 6 bytes of parameters are wrong, being one
  // and a half words.
  link->QueueInterrupt(ptptest::Container(4, 0x4006, 0, Bytes(6)));     // parameters not whole words
  link->QueueInterrupt(Event(ptp::ev::DevicePropChanged, {ptp::prop::Iso}));
  std::optional<ptp::Operation> event;
  // A read that meets a malformed transfer may return empty, so there is one attempt for each of
  // the four queued transfers.
  for (int i = 0; i < 4 && !event; ++i) event = Read();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->code, ptp::ev::DevicePropChanged);
  EXPECT_EQ(event->params, std::vector<std::uint32_t>{ptp::prop::Iso});
}

TEST_F(SessionEvents, TimesOutWithoutTakingTheLinkDown) {
  // Nothing is queued. Since linkDown starts as true, finding it false afterwards proves that the
  // read set it even on a timeout.
  EXPECT_FALSE(Read(1ms));
  EXPECT_FALSE(linkDown);
  EXPECT_FALSE(session.LinkDown());
}

TEST_F(SessionEvents, CloseLinkWakesAWaitingReaderAndClosesTheTransportOnce) {
  std::optional<ptp::Operation> event;
  bool threadLinkDown = false;
  std::thread reader([&] { event = session.ReadEvent(60s, threadLinkDown); });
  session.CloseLink();
  reader.join();  // returns long before the 60 s, whether it was already waiting or not
  EXPECT_FALSE(event);
  EXPECT_TRUE(threadLinkDown);
  // The second close must not reach the transport, so the count below stays at 1.
  session.CloseLink();
  EXPECT_EQ(link->CloseCalls(), 1);
  EXPECT_EQ(session.Run(ptp::op::CanonKeepDeviceOn, {}).kind, ptp::Result::Kind::LinkDown);
}

TEST_F(SessionEvents, AnUnpluggedDeviceEndsTheEventReader) {
  link->Unplug();
  EXPECT_FALSE(Read());
  EXPECT_TRUE(linkDown);
  EXPECT_TRUE(session.LinkDown());
}

// Events are read on their own thread while transactions run: the thread sanitizer build checks that
// what the two share is guarded.
TEST_F(SessionEvents, EventsAndTransactionsRunSideBySide) {
  constexpr int kEvents = 50;
  constexpr std::uint32_t kTransactions = 50;
  std::vector<std::uint32_t> seen;
  std::thread reader([&] {
    bool down = false;
    // An empty result alone doesn't end the loop, as it may be a timeout; only enough events or a
    // link that is down does.
    while (static_cast<int>(seen.size()) < kEvents && !down) {
      if (auto event = session.ReadEvent(10s, down)) seen.push_back(event->params.at(0));
    }
  });
  for (std::uint32_t id = 1; id <= kTransactions; ++id) {
    // With both constants at 50 every round queues an event. Its parameter is the transaction id,
    // which lets the end of the test check order and completeness.
    if (id <= kEvents) {
      const Bytes event = Event(ptp::ev::DevicePropChanged, {id});
      // Cuts the 16-byte event after its length and one byte of its type.
      link->QueueInterrupt(Bytes(event.begin(), event.begin() + 5));
      link->QueueInterrupt(Bytes(event.begin() + 5, event.end()));
    }
    link->QueueIn(ptptest::Container(2, ptp::op::GetDevicePropValue, id, {1, 0}));
    link->QueueIn(ptptest::Response(ptp::rc::OK, id));
    std::vector<std::uint8_t> value;
    const std::uint32_t params[] = {ptp::prop::ZoomPosition};
    // A fatal assertion would return with the thread still joinable, and destroying such a
    // std::thread terminates the program. So the failure is recorded and the loop left for the
    // join.
    if (!session.RunIn(ptp::op::GetDevicePropValue, params, value).ok()) {
      ADD_FAILURE() << "transaction " << id << " failed";
      link->Unplug();  // ends the reader, so that it can be joined
      break;
    }
  }
  reader.join();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) EXPECT_EQ(seen[i], static_cast<std::uint32_t>(i + 1));
}

TEST(EventAssembler, WaitsForTheRestAndDropsImpossibleLengths) {
  ptp::EventAssembler assembler;
  const Bytes event = Event(ptp::ev::CanonBatteryStatus, {1, 2, 3});
  assembler.Feed(std::span(event).first(2));  // not even the length yet
  EXPECT_FALSE(assembler.Next());
  // Now 22 of the 24 bytes are in: the length is known, but the last parameter is two bytes short.
  assembler.Feed(std::span(event).subspan(2, 20));
  EXPECT_FALSE(assembler.Next());
  assembler.Feed(std::span(event).subspan(22));
  ASSERT_TRUE(assembler.Next());
  EXPECT_FALSE(assembler.Next());

  assembler.Feed(Raw().U32(8).U32(0).bytes);  // a length below the header loses what was buffered
  EXPECT_FALSE(assembler.Next());
  // A whole event right after the bad length must come out, which shows that nothing of the bad
  // bytes is left in front of it.
  assembler.Feed(event);
  EXPECT_TRUE(assembler.Next());
}

}  // namespace

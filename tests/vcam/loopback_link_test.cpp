// The loopback link behaves like the still-image class endpoints on USB: packet-exact IN reads with
// short and zero-length packets, overflow, timeouts, reset, and a cut that releases every waiting call.

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "virtual/loopback_link.h"

namespace vcam {
namespace {

using namespace std::chrono_literals;
using ptp::LinkStatus;

// Byte i holds i + 1 modulo 256: index 0 holds 1, index 255 wraps to 0 and index 256 holds 1
// again. A byte's value therefore tells its offset within a 256-byte block.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  return bytes;
}

// The tests play both ends of one cable: the device end through link, the host end through host.
// The initializer of host uses link, so link must stay declared first.
struct Fixture {
  std::shared_ptr<LoopbackLink> link = std::make_shared<LoopbackLink>();
  std::unique_ptr<ptp::Transport> host = MakeHostTransport(link);
  void Queue(std::vector<std::uint8_t> bytes) {
    // Takes the generation at the moment of the call, so queueing also works after a reset. A
    // failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(link->DeviceWriteIn(std::move(bytes), link->Generation()));
  }
  // Reads with `size`-byte buffers and returns what each read got (-1 for a failure).
  std::vector<long> Reads(std::initializer_list<std::size_t> sizes, std::vector<std::uint8_t>* all = nullptr) {
    std::vector<long> got;
    for (std::size_t size : sizes) {
      std::vector<std::uint8_t> buffer(size);
      // None of the expected lists contains 99, so a successful read that forgets to set the count
      // shows up as a mismatch.
      std::size_t received = 99;
      // The data is queued beforehand, so a zero timeout is enough, and a read with nothing left
      // returns without a delay.
      const LinkStatus status = host->BulkIn(buffer, received, 0ms);
      got.push_back(status == LinkStatus::Ok ? static_cast<long>(received) : -1);
      if (all && status == LinkStatus::Ok) all->insert(all->end(), buffer.begin(), buffer.begin() + received);
    }
    return got;
  }
};

struct ReadCase {
  std::size_t transfer;
  std::initializer_list<std::size_t> buffers;
  std::vector<long> expected;  // bytes per read; -1 for a read that fails (nothing left: Timeout)
};

TEST(LoopbackLink, InReadsFollowPacketRules) {
  // clang-format off
  const ReadCase cases[] = {
      {100, {512, 512}, {100, -1}},             // short packet ends the transfer
      {100, {100, 512}, {100, -1}},             // the rest fits exactly: the short packet ends it too
      {512, {1024, 512}, {512, -1}},            // room beyond the data: the zero-length packet comes along
      {512, {512, 512, 512}, {512, 0, -1}},     // exact fit: the zero-length packet is read on its own
      {1024, {512, 512, 512}, {512, 512, 0}},   // two full packets, then the zero-length packet
      {1500, {1024, 1024, 512}, {1024, 476, -1}},
      {0, {512, 512}, {0, -1}},                 // an empty transfer is one zero-length packet
  };
  // clang-format on
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.transfer);
    Fixture f;
    f.Queue(Pattern(c.transfer));
    std::vector<std::uint8_t> all;
    // For 1500 bytes the packets are 512, 512 and 476. The first 1024-byte read takes the two full
    // ones, the second ends at the short one, and the third finds nothing.
    EXPECT_EQ(f.Reads(c.buffers, &all), c.expected);
    EXPECT_EQ(all, Pattern(c.transfer));
  }
}

TEST(LoopbackLink, ReadsNeverMixTwoTransfers) {
  Fixture f;
  f.Queue(Pattern(10));
  f.Queue(Pattern(20));
  // The first buffer has room for all 30 bytes, but the 10-byte short packet must end that read.
  EXPECT_EQ(f.Reads({512, 512}), (std::vector<long>{10, 20}));
}

TEST(LoopbackLink, BufferNotWholePacketsOverflowsWhenTheTransferIsLonger) {
  Fixture f;
  f.Queue(Pattern(1000));
  std::vector<std::uint8_t> buffer(600);
  std::size_t received = 0;
  // The transfer is sent as 512 and 488 bytes. After the first packet the buffer has 88 bytes
  // left, so the second cannot fit and the read fails instead of returning part of a packet.
  EXPECT_EQ(f.host->BulkIn(buffer, received, 0ms), LinkStatus::IoError);
  // A shorter transfer fits in such a buffer.
  f.Queue(Pattern(300));
  EXPECT_EQ(f.host->BulkIn(buffer, received, 0ms), LinkStatus::Ok);
  // A count of 300 also shows that the failed read left nothing behind: the remaining 488 bytes
  // would have been delivered first.
  EXPECT_EQ(received, 300u);
}

TEST(LoopbackLink, TimeoutLeavesTheLinkUsable) {
  Fixture f;
  std::vector<std::uint8_t> buffer(512);
  std::size_t received = 0;
  EXPECT_EQ(f.host->BulkIn(buffer, received, 5ms), LinkStatus::Timeout);
  EXPECT_EQ(f.host->InterruptIn(buffer, received, 5ms), LinkStatus::Timeout);
  f.Queue(Pattern(4));
  EXPECT_EQ(f.host->BulkIn(buffer, received, 5ms), LinkStatus::Ok);
}

TEST(LoopbackLink, ResetDropsQueuedTransfersAndTheDeviceTransaction) {
  Fixture f;
  const std::uint64_t before = f.link->Generation();
  f.Queue(Pattern(700));
  // Takes one full packet, so the reset comes in the middle of a transfer with 188 bytes still
  // unread.
  EXPECT_EQ(f.Reads({512}), (std::vector<long>{512}));
  EXPECT_EQ(f.host->Reset(), LinkStatus::Ok);
  EXPECT_EQ(f.Reads({512}), (std::vector<long>{-1}));
  // The transaction begun before the reset can neither read nor write any more.
  std::vector<std::uint8_t> out;
  // The device passes the generation its transaction began with. The reset moved the link to
  // another one, so the stale number is refused here and in the write below, while the current
  // number works.
  EXPECT_EQ(f.link->DeviceReadOut(out, before), LoopbackLink::ReadResult::Reset);
  EXPECT_FALSE(f.link->DeviceWriteIn(Pattern(4), before));
  EXPECT_TRUE(f.link->DeviceWriteIn(Pattern(4), f.link->Generation()));
}

TEST(LoopbackLink, CutReleasesEveryWaitingCallAndFailsLaterOnes) {
  Fixture f;
  // The starting values differ from the expected ones, so a thread that never stores its result
  // fails the test.
  LinkStatus bulk = LinkStatus::Ok, interrupt = LinkStatus::Ok;
  LoopbackLink::ReadResult device = LoopbackLink::ReadResult::Ok;
  std::thread bulkReader([&] {
    std::vector<std::uint8_t> buffer(512);
    std::size_t received = 0;
    // Sixty seconds is far longer than the test should take, so the result has to come from the
    // cut and not from a timeout.
    bulk = f.host->BulkIn(buffer, received, 60s);
  });
  std::thread eventReader([&] {
    std::vector<std::uint8_t> buffer(512);
    std::size_t received = 0;
    interrupt = f.host->InterruptIn(buffer, received, 60s);
  });
  std::thread deviceReader([&] {
    std::vector<std::uint8_t> out;
    device = f.link->DeviceReadOut(out, f.link->Generation());
  });
  // Nothing waits for the threads to block first. A call that starts after the cut must give the
  // same result as one already waiting, so the test holds in either order.
  f.link->Cut();
  // The threads write to plain local variables, so all three must be joined before the results are
  // read.
  bulkReader.join();
  eventReader.join();
  deviceReader.join();
  EXPECT_EQ(bulk, LinkStatus::Disconnected);
  EXPECT_EQ(interrupt, LinkStatus::Disconnected);
  EXPECT_EQ(device, LoopbackLink::ReadResult::Down);
  const std::uint8_t byte = 0;
  EXPECT_EQ(f.host->BulkOut({&byte, 1}, 1s), LinkStatus::Disconnected);
  EXPECT_EQ(f.host->Reset(), LinkStatus::Disconnected);
  // With the link down the sleep must report false at once; sleeping out the hour would hang the
  // test.
  EXPECT_FALSE(f.link->DeviceSleep(1h));
}

TEST(LoopbackLink, DestroyingTheHostTransportCutsTheLink) {
  Fixture f;
  f.host.reset();
  EXPECT_TRUE(f.link->Down());
}

TEST(LoopbackLink, CutInsideADataPhaseDeliversThePacketsBeforeItThenFails) {
  Fixture f;
  // The last argument cuts the link after 1100 of the 3000 bytes, which is two whole packets (1024
  // bytes) and 76 bytes of the third.
  ASSERT_TRUE(f.link->DeviceWriteIn(Pattern(3000), f.link->Generation(), 1100));
  std::vector<std::uint8_t> buffer(1024);
  std::size_t received = 0;
  EXPECT_EQ(f.host->BulkIn(buffer, received, 0ms), LinkStatus::Ok);
  EXPECT_EQ(received, 1024u);
  // The 76 bytes of the broken packet are not handed over as a short read, which the host would
  // take for the regular end of the transfer.
  EXPECT_EQ(f.host->BulkIn(buffer, received, 0ms), LinkStatus::Disconnected);
  EXPECT_TRUE(f.link->Down());
}

TEST(LoopbackLink, EventsLargerThanTheBufferArriveInPieces) {
  Fixture f;
  ASSERT_TRUE(f.link->DeviceWriteEvent(Pattern(24)));
  std::vector<std::uint8_t> buffer(16);
  std::size_t first = 0, second = 0;
  EXPECT_EQ(f.host->InterruptIn(buffer, first, 0ms), LinkStatus::Ok);
  EXPECT_EQ(f.host->InterruptIn(buffer, second, 0ms), LinkStatus::Ok);
  EXPECT_EQ(first, 16u);
  EXPECT_EQ(second, 8u);
  // The second piece starts at offset 16 of the pattern, whose value is 17, and overwrites the
  // start of the same buffer.
  EXPECT_EQ(buffer[0], 17);
}

TEST(LoopbackLink, BulkAndInterruptTrafficRunSideBySide) {
  Fixture f;
  constexpr int kCount = 200;
  // Each round sends one event and then echoes one bulk transfer. The device blocks in its read
  // until the host's next write, so bulk traffic runs in lockstep while events go to their own
  // reader.
  std::thread device([&] {
    for (int i = 0; i < kCount; ++i) {
      f.link->DeviceWriteEvent(Pattern(12));
      std::vector<std::uint8_t> out;
      if (f.link->DeviceReadOut(out, f.link->Generation()) != LoopbackLink::ReadResult::Ok) return;
      f.link->DeviceWriteIn(std::move(out), f.link->Generation());
    }
  });
  std::thread events([&] {
    std::vector<std::uint8_t> buffer(64);
    for (int got = 0; got < kCount;) {
      std::size_t received = 0;
      // Leaves the loop at the first failure, so a lost event ends the thread after five seconds
      // instead of blocking the join.
      if (f.host->InterruptIn(buffer, received, 5s) != LinkStatus::Ok) break;
      ++got;
    }
  });
  for (int i = 0; i < kCount; ++i) {
    // Sizes run from 1 to 40 and start over: i = 39 sends 40 bytes, i = 40 sends 1. Neighbouring
    // rounds differ in size, so an echo from the wrong round is caught by the count below.
    const auto sent = Pattern(static_cast<std::size_t>(i % 40 + 1));
    ASSERT_EQ(f.host->BulkOut(sent, 5s), LinkStatus::Ok);
    std::vector<std::uint8_t> buffer(512);
    std::size_t received = 0;
    ASSERT_EQ(f.host->BulkIn(buffer, received, 5s), LinkStatus::Ok);
    ASSERT_EQ(received, sent.size());
  }
  device.join();
  events.join();
}

}  // namespace
}  // namespace vcam

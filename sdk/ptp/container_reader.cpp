#include "ptp/container_reader.h"

#include <algorithm>
#include <span>

namespace ptp {

namespace {

// The first read takes small containers whole; larger ones are finished by further reads of the rest.
constexpr std::size_t kFirstReadLimit = 64 * 1024;
// Each further read offers at least this much more room, or as much as has arrived when that is more: the
// buffer grows with the data, so a header that claims more than the camera sends costs about what was
// sent, while a large container still comes in a few reads.
constexpr std::size_t kGrowStep = 1024 * 1024;

// The smallest whole number of packets larger than `bytes`: a buffer of that size ends a transfer of
// `bytes` with its short or zero-length packet inside the same read.
std::size_t PacketsPast(std::size_t bytes, std::size_t packet) { return (bytes / packet + 1) * packet; }

}  // namespace

ReadOutcome FromLinkStatus(LinkStatus status) {
  switch (status) {
    case LinkStatus::Ok: return ReadOutcome::Ok;
    case LinkStatus::Timeout: return ReadOutcome::Timeout;
    case LinkStatus::Disconnected: return ReadOutcome::LinkDown;
    case LinkStatus::IoError: break;
  }
  return ReadOutcome::IoError;
}

ReadOutcome ReadContainer(Transport& transport, std::size_t maxLength, std::chrono::milliseconds timeout,
                          IncomingContainer& container) {
  const std::size_t packet = std::max<std::size_t>(transport.MaxPacketSize(), 1);
  // A container the caller expects to be no larger than one growth step (a picture's chunk) is read in one
  // go: it would take that room after the first read anyway, and each read is a round trip on USB.
  const std::size_t firstLimit = maxLength <= kGrowStep + kContainerHeaderSize ? maxLength : kFirstReadLimit;
  const std::size_t firstSize = PacketsPast(std::min(maxLength, firstLimit), packet);
  std::vector<std::uint8_t> bytes(firstSize);
  std::size_t received = 0;
  if (const auto outcome = FromLinkStatus(transport.BulkIn(bytes, received, timeout)); outcome != ReadOutcome::Ok)
    return outcome;
  if (received > firstSize) return ReadOutcome::Protocol;

  const auto header = ParseHeader(std::span(bytes).first(received));
  if (!header || header->length > maxLength || received > header->length) return ReadOutcome::Protocol;
  const std::size_t length = header->length;

  // While reads fill their buffers the transfer goes on: the rest of it, or just its zero-length packet, is
  // still to come. A read whose room reaches past the stated length must end the transfer inside it.
  for (bool transferEnded = received < firstSize; !transferEnded;) {
    const std::size_t remaining = length - received;
    const std::size_t step = std::max(received, kGrowStep);
    const std::size_t room =
        remaining < step ? PacketsPast(remaining, packet) : std::max(packet, step / packet * packet);
    bytes.reserve(received + room);
    bytes.resize(received + room);
    std::size_t got = 0;
    if (const auto outcome = FromLinkStatus(transport.BulkIn(std::span(bytes).subspan(received, room), got, timeout));
        outcome != ReadOutcome::Ok)
      return outcome;
    if (got > room || got > length - received) return ReadOutcome::Protocol;
    received += got;
    transferEnded = got < room;
  }
  // The transfer has ended; it must have brought the whole container.
  if (received != length) return ReadOutcome::Protocol;
  bytes.resize(length);
  container.header = *header;
  container.bytes = std::move(bytes);
  return ReadOutcome::Ok;
}

}  // namespace ptp

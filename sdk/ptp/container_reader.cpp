#include "ptp/container_reader.h"

#include <algorithm>
#include <span>

namespace ptp {

namespace {

// The first read takes small containers whole; larger ones are finished by a second read of the rest.
constexpr std::size_t kFirstReadLimit = 64 * 1024;

// The smallest whole number of packets larger than `bytes`: a buffer of that size ends a transfer of
// `bytes` with its short or zero-length packet inside the same read.
std::size_t PacketsPast(std::size_t bytes, std::size_t packet) { return (bytes / packet + 1) * packet; }

}  // namespace

ReadOutcome FromLinkStatus(LinkStatus status) {
  switch (status) {
    case LinkStatus::Ok:
      return ReadOutcome::Ok;
    case LinkStatus::Timeout:
      return ReadOutcome::Timeout;
    case LinkStatus::Disconnected:
      return ReadOutcome::LinkDown;
    case LinkStatus::IoError:
      break;
  }
  return ReadOutcome::IoError;
}

ReadOutcome ReadContainer(Transport& transport, std::size_t maxLength, std::chrono::milliseconds timeout,
                          IncomingContainer& container) {
  const std::size_t packet = std::max<std::size_t>(transport.MaxPacketSize(), 1);
  const std::size_t firstSize = PacketsPast(std::min(maxLength, kFirstReadLimit), packet);
  std::vector<std::uint8_t> bytes(firstSize);
  std::size_t received = 0;
  if (const auto outcome = FromLinkStatus(transport.BulkIn(bytes, received, timeout)); outcome != ReadOutcome::Ok)
    return outcome;
  if (received > firstSize) return ReadOutcome::Protocol;

  const auto header = ParseHeader(std::span(bytes).first(received));
  if (!header || header->length > maxLength || received > header->length) return ReadOutcome::Protocol;
  const std::size_t length = header->length;

  if (received < firstSize) {
    // The transfer has ended; it must have brought the whole container.
    if (received < length) return ReadOutcome::Protocol;
  } else {
    // The buffer filled up: the rest of the transfer, or just its zero-length packet, is still to come.
    const std::size_t remaining = length - received;
    const std::size_t restSize = PacketsPast(remaining, packet);
    bytes.resize(received + restSize);
    std::size_t restReceived = 0;
    if (const auto outcome =
            FromLinkStatus(transport.BulkIn(std::span(bytes).subspan(received, restSize), restReceived, timeout));
        outcome != ReadOutcome::Ok)
      return outcome;
    if (restReceived != remaining) return ReadOutcome::Protocol;
  }
  bytes.resize(length);
  container.header = *header;
  container.bytes = std::move(bytes);
  return ReadOutcome::Ok;
}

}  // namespace ptp

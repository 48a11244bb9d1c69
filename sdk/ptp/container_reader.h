#pragma once
// Reads one container from the bulk IN endpoint, following the packet rules of the USB still-image class.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ptp/container.h"
#include "ptp/transport.h"

namespace ptp {

enum class ReadOutcome { Ok, Timeout, LinkDown, IoError, Protocol };

ReadOutcome FromLinkStatus(LinkStatus status);

struct IncomingContainer {
  ContainerHeader header;
  std::vector<std::uint8_t> bytes;  // the whole container, header included
};

// Reads the container that the next IN transfer carries, consuming the transfer's terminating short or
// zero-length packet with it. Protocol when the header is malformed, the length field exceeds maxLength,
// or the transfer ends before or after the length it states. The buffer grows as the data arrives, so a
// length field that claims more than the transfer brings costs about what it brought.
ReadOutcome ReadContainer(Transport& transport, std::size_t maxLength, std::chrono::milliseconds timeout,
                          IncomingContainer& container);

}  // namespace ptp

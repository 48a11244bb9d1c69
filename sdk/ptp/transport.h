#pragma once
// The link to one camera, shaped after the endpoints of the USB still-image class: bulk OUT for commands
// and data to the camera, bulk IN for data and responses from it, interrupt IN for events.
//
// A bulk transfer from the camera ends with a short packet (or a zero-length packet when its size is a
// whole number of packets); BulkIn returns at that end or when the buffer is full, whichever comes first.
// Callers give IN buffers that are whole multiples of MaxPacketSize().
//
// Threads: the bulk calls come from one thread at a time (the transaction), InterruptIn may run on another
// thread at the same time, and Close may be called from any thread while either waits.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ptp {

enum class LinkStatus {
  Ok,
  Timeout,       // nothing arrived in time; the link is still usable
  Disconnected,  // the device is gone; every later call fails the same way
  IoError,       // the transfer failed; a reset may recover the link
};

class Transport {
 public:
  virtual ~Transport() = default;

  // Writes one whole transfer (a container, or a data phase).
  virtual LinkStatus BulkOut(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) = 0;
  // Reads one transfer, or its next part when the buffer fills before the transfer ends.
  virtual LinkStatus BulkIn(std::span<std::uint8_t> buffer, std::size_t& received,
                            std::chrono::milliseconds timeout) = 0;
  // Reads from the interrupt endpoint: an event container or a part of one.
  virtual LinkStatus InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                                 std::chrono::milliseconds timeout) = 0;
  virtual std::size_t MaxPacketSize() const = 0;
  // Class request "device reset": drops whatever transaction was under way on the device.
  virtual LinkStatus Reset() = 0;
  // Ends every waiting call with Disconnected; the transport is unusable afterwards.
  virtual void Close() = 0;
};

}  // namespace ptp

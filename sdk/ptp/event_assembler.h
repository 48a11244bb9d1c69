#pragma once
// Joins the pieces read from the interrupt endpoint into event containers. A camera may split one event
// over several reads, and one read may end with the start of the next event.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ptp/container.h"

namespace ptp {

inline constexpr std::size_t kMaxEventLength = kContainerHeaderSize + 4 * kMaxEventParameters;

class EventAssembler {
 public:
  void Feed(std::span<const std::uint8_t> bytes);
  // The next complete event, or nullopt until more bytes arrive. Malformed containers are dropped: one
  // with an impossible length takes everything buffered with it, since nothing tells where the next begins.
  std::optional<Operation> Next();

 private:
  std::vector<std::uint8_t> pending_;
};

}  // namespace ptp

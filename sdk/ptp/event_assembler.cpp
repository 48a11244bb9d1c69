/*
 * Feed appends raw bytes to one buffer, and Next cuts containers off its front by their length
 * field, so callers should repeat Next until it gives nullopt.
 */
#include "ptp/event_assembler.h"

#include "ptp/bytes.h"

namespace ptp {

void EventAssembler::Feed(std::span<const std::uint8_t> bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

std::optional<Operation> EventAssembler::Next() {
  // Four bytes are enough to read the length field.
  while (pending_.size() >= 4) {
    std::uint32_t length = 0;
    ByteReader(pending_).U32(length);
    if (length < kContainerHeaderSize || length > kMaxEventLength) {
      pending_.clear();
      return std::nullopt;
    }
    if (pending_.size() < length) return std::nullopt;
    auto event = ParseOperation(std::span(pending_).first(length));
    pending_.erase(pending_.begin(), pending_.begin() + length);
    if (event && event->type == ContainerType::Event) return event;
  }
  return std::nullopt;
}

}  // namespace ptp

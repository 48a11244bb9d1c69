#pragma once
// The SDK's answer to "give me these bytes" calls: a size query with a null buffer, a buffer too small,
// or the copy.

#include <cstdint>
#include <cstring>
#include <span>

#include "prsdk/prsdk.h"

namespace sdkcore {

inline prResponse AnswerWithBytes(std::span<const std::uint8_t> bytes, std::uint32_t* size, void* buffer) {
  if (size == nullptr) return prERR_INVALID_PARAMETER;
  if (bytes.size() > UINT32_MAX) return prERR_PROTOCOL;
  const auto needed = static_cast<std::uint32_t>(bytes.size());
  if (buffer == nullptr) {
    *size = needed;
    return prSIZE_QUERY_ANSWER;
  }
  if (*size < needed) {
    *size = needed;
    return prERR_BUFFER_TOO_SMALL;
  }
  if (needed != 0) std::memcpy(buffer, bytes.data(), needed);
  *size = needed;
  return prOK;
}

}  // namespace sdkcore

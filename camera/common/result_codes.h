#pragma once
// The library's own result codes, used in reports beside the SDK's result codes.

#include <cstdint>

namespace camera::camera_codes {
inline constexpr std::uint32_t kStageFailed = 0x08;     // a capture stage failed with an exception
inline constexpr std::uint32_t kMissingPointer = 0x21;  // missing pointer or argument
inline constexpr std::uint32_t kZeroHandle = 0x22;      // zero camera handle or window handle
inline constexpr std::uint32_t kAlreadyDone = 0x23;     // step already done
inline constexpr std::uint32_t kNotAvailable = 0x24;    // information not available yet
inline constexpr std::uint32_t kAlreadyUndone = 0x25;   // step already undone
}  // namespace camera::camera_codes

#pragma once
// Little-endian fields at fixed places in camera data (event records, the device list, property values).
// The caller has checked that the bytes are there; reading a sequence of fields whose length is not known
// beforehand is platform::LittleEndianReader's job, which checks every read against the end.

#include <cstddef>
#include <cstdint>

namespace camera {

inline std::uint16_t U16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

inline std::uint32_t U32At(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The first `count` bytes (at most 4) as an unsigned little-endian number.
inline std::uint32_t LittleEndianBits(const std::uint8_t* p, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count && i < 4; ++i) value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return value;
}

}  // namespace camera

#pragma once
// Profile files store their archive through newline translation: every byte 0x0A of the archive is written
// as the two bytes 0x0D 0x0A, and reading turns every pair 0x0D 0x0A back into 0x0A. Every other byte,
// 0x1A included, is stored and read unchanged.

#include <cstdint>
#include <span>
#include <vector>

namespace lum {

std::vector<std::uint8_t> ToFileBytes(std::span<const std::uint8_t> archive);
std::vector<std::uint8_t> FromFileBytes(std::span<const std::uint8_t> file);

}  // namespace lum

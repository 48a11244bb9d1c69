#pragma once
// What an automatic series needs from the save page, and the interval arithmetic of the page's hours,
// minutes and seconds.

#include <cstdint>
#include <string>

namespace lum {

// The wait of a series in the program for a camera that went away: long enough to plug the cable in
// again or to change the camera's battery.
inline constexpr std::uint32_t kSeriesCameraWait = 300;

struct SeriesParameters {
  std::int32_t frames = 0;
  std::uint32_t interval = 0;  // seconds
  bool openFolder = false;
  bool exitProgram = false;
  bool shutDown = false;
  bool doNothing = false;  // carried along; has no effect
  std::string folder;      // where the pictures go: the folder part of the page's preview
  // How long the series waits for its camera when it is gone (unplugged, switched off), in seconds; 0: a
  // frame without a camera ends the series as a failed one.
  std::uint32_t cameraWait = kSeriesCameraWait;
};

// Hours above 99 (compared unsigned: a negative count is above) become 99; then the total in seconds
// (unsigned 32-bit arithmetic) is split again into hours, minutes and seconds. Returns the total.
std::uint32_t NormalizeInterval(std::int32_t& hours, std::int32_t& minutes, std::int32_t& seconds);

// The countdown as the series window shows it: "%.2d:%.2d:%.2d" of hours, minutes and seconds.
std::string CountdownText(std::uint32_t seconds);

// A text read as a decimal integer the way the page reads its edits: leading blanks, a sign and digits;
// text that is not a number gives 0, a number beyond the 32-bit range its nearest bound.
std::int32_t ParseNumber(const std::string& text);

}  // namespace lum

#pragma once
// Shared helpers of the imaging tests: a temporary folder, the log captured per test, small JPEG frames of
// known colours, and windows registered for the test's thread.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dib.h"
#include "platform/window.h"

namespace camera::imaging_test {

inline constexpr auto kSafety = std::chrono::seconds(10);  // a net against hangs, never reached when right

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
inline std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// A unique folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Opens the library's log in a temporary folder for one test and reads it back.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::string Text() const;
  int Count(const std::string& text) const;
  // The text of the entries written since the last Mark.
  void Mark();
  std::string SinceMark() const;

 private:
  TempDir dir_;
  std::size_t mark_ = 0;
};

// Baseline JPEGs of one colour (colour frames from the virtual camera's encoder, grey ones from ours).
std::vector<std::uint8_t> SolidJpeg(std::uint32_t width, std::uint32_t height, Rgb colour, int quality = 90);
std::vector<std::uint8_t> GreyJpeg(std::uint32_t width, std::uint32_t height, std::uint8_t level);

// The picture's size written into the frame header (SOF0 or SOF2) of a JPEG, as a camera might claim it.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height);
// The shape of a frame found by fuzzing: a JPEG of 8 x 8 pixels (634 bytes) whose header claims
// 16384 x 21845 pixels, a DIB just below 1 GiB.
std::vector<std::uint8_t> GiantClaimFrame();

// The pixel at column x, row y (0 = top of the picture) of a bottom-up 24-bit DIB.
Rgb DibPixel(const platform::BITMAPINFOHEADER& header, const std::vector<std::uint8_t>& pixels, std::int32_t x,
             std::int32_t y);
// Each channel within `tolerance` (JPEG is lossy).
bool Near(Rgb a, Rgb b, int tolerance = 6);

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A window registered for the calling thread while this object lives.
template <typename W>
struct Registered {
  template <typename... Args>
  explicit Registered(Args&&... args)
      : window(std::make_shared<W>(std::forward<Args>(args)...)), handle(platform::RegisterWindow(window)) {}
  ~Registered() { platform::UnregisterWindow(handle); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
  std::shared_ptr<W> window;
  HWND handle;
};

}  // namespace camera::imaging_test

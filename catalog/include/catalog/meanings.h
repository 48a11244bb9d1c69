#pragma once
// What the numbers of a camera property mean, and the fixed texts that tell a value by its meaning. The
// library shows a value this way wherever the property definitions (props.xml) give it no name: "f/2.8",
// "1/250", "15 с", "ISO 400", "+1/3 EV", "шаг зума 3". Plain data like the rest of the catalog; the
// formatting itself lives with the camera library's properties.

#include <cstdint>

namespace catalog {

enum class Meaning : std::uint8_t {
  Number,                 // the number itself: a choice of a list that props.xml names, a count, a level
  PowerShotAperture,      // 8 + 8·Av (APEX), thirds at +3 and +5: 0x20 f/2.8, 0x23 f/3.2, 0x25 f/3.5
  PowerShotShutter,       // 0x38 + 8·Tv (APEX), thirds at +3 and +5: 0x38 1 s, 0x60 1/30, 0x18 15 s
  PowerShotIso,           // 0x48 is ISO 100, 8 a stop, thirds at +3 and +5; 0 automatic
  PowerShotCompensation,  // (0x18 - v) / 8 EV, thirds at 3 and 5: 0x15 +1/3, 0x1D -2/3
  ZoomStep,               // a position of the zoom, 0 the widest
  FNumber,                // the f-number × 100: 280 f/2.8
  ExposureTime,           // in 0.1 ms: 40 is 1/250, 150000 is 15 s
  ExposureIndex,          // the ISO speed itself; 0xFFFF (and 0, which is no speed) automatic
  ExposureBias,           // in 0.001 EV, signed: 333 +1/3 EV
  DigitalZoom,            // the magnification × 10: 15 is 1.5×
  FocalLength,            // in 0.01 mm: 620 is 6.2 мм
};

// Which way a slider over a meaning's numbers runs: left to right (bottom to top) means more of what the
// photographer sets, as cameras show it. More exposure for a compensation (+EV to the right), a smaller
// aperture for Av (a larger f-number), a faster shutter for Tv (a shorter time, as the cameras' dials count
// up), a higher speed for ISO, a longer focal length for the zoom. Rising: the larger number is more;
// Falling: the smaller one (a compensation's code, an exposure time); Camera: the numbers are no amount (a
// choice of a list), and the slider keeps the camera's order.
enum class SliderOrder : std::uint8_t { Camera, Rising, Falling };

constexpr SliderOrder SliderOrderOf(Meaning meaning) {
  switch (meaning) {
    case Meaning::Number: return SliderOrder::Camera;
    case Meaning::PowerShotCompensation:
    case Meaning::ExposureTime: return SliderOrder::Falling;
    case Meaning::PowerShotAperture:
    case Meaning::PowerShotShutter:
    case Meaning::PowerShotIso:
    case Meaning::ZoomStep:
    case Meaning::FNumber:
    case Meaning::ExposureIndex:
    case Meaning::ExposureBias:
    case Meaning::DigitalZoom:
    case Meaning::FocalLength: return SliderOrder::Rising;
  }
  return SliderOrder::Camera;
}

// The words and signs of a value told by its meaning (Russian, used exactly as given).
namespace text {
inline constexpr const char* kAuto = "Авто";
inline constexpr const char* kSeconds = " с";  // after a number of seconds: "15 с", as the Tv names spell it
inline constexpr const char* kFNumber = "f/";
inline constexpr const char* kIso = "ISO ";
inline constexpr const char* kEv = " EV";
inline constexpr const char* kZoomStep = "шаг зума ";
inline constexpr const char* kTimes = "×";  // after a magnification: "1.5×"
inline constexpr const char* kMillimetres = " мм";
}  // namespace text

}  // namespace catalog

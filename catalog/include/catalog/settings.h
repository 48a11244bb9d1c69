#pragma once
// The camera settings by their meaning: image size, quality, white balance, ... Each kind of camera LUM
// drives has a code of its own for a setting (a PowerShot's vendor property, a standard camera's device
// property), and the setting has the control that shows it, whichever code the connected camera uses.
// app/ takes its controls from here (the page's resource ids are these numbers); the camera library binds
// a control to the code its camera describes (CodeFor).
//
// A new setting is one row in kSettings; each of its codes has its row in kProperties, with the same
// definition name.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "catalog/properties.h"

namespace catalog {

// The kinds of camera, in the order a setting's codes are tried on a camera that describes more than one.
enum class CameraKind : std::size_t { PowerShot, Standard };
inline constexpr std::size_t kCameraKindCount = 2;

enum class ControlKind { ComboBox, Slider };

// The control that shows a setting; id 0: none. Controls of the camera settings page are bound in
// ascending pageOrder (1, 2, ...) after a connect; pageOrder 0 is a control elsewhere (the main window).
struct Control {
  int id = 0;
  ControlKind kind = ControlKind::ComboBox;
  int pageOrder = 0;
};

struct Setting {
  std::array<std::uint16_t, kCameraKindCount> codes;  // by CameraKind; 0: that kind has none
  Control control = {};

  constexpr std::uint16_t Code(CameraKind kind) const { return codes[static_cast<std::size_t>(kind)]; }
  // The first of its codes: the one a control is bound through (the library binds the camera's own).
  constexpr std::uint16_t FirstCode() const {
    for (const std::uint16_t code : codes) {
      if (code != 0) return code;
    }
    return 0;
  }
  constexpr bool Has(std::uint16_t code) const {
    return code != 0 && std::find(codes.begin(), codes.end(), code) != codes.end();
  }
};

using enum ControlKind;

// Codes (PowerShot, standard) and control (id, kind, page order).
// clang-format off
inline constexpr Setting kSettings[] = {
    {{prop::ExposureComp, prop::StdExposureBiasCompensation}, {2202, Slider, 1}},
    {{prop::FlashComp, 0},                                    {2203, Slider, 2}},
    {{prop::Av, prop::StdFNumber},                            {2204, Slider, 3}},
    {{prop::Tv, prop::StdExposureTime},                       {2201, Slider, 4}},
    {{prop::ImageSize, prop::StdImageSize},                   {2213, ComboBox, 5}},
    {{prop::ExposureMode, prop::StdExposureProgramMode},      {2205, ComboBox, 6}},
    {{prop::Quality, prop::StdCompressionSetting},            {2214, ComboBox, 7}},
    {{prop::Iso, prop::StdExposureIndex},                     {2206, ComboBox, 8}},
    {{prop::WhiteBalance, prop::StdWhiteBalance},             {2207, ComboBox, 9}},
    {{prop::PhotoEffect, 0},                                  {2208, ComboBox, 10}},
    {{prop::Flash, prop::StdFlashMode},                       {2209, ComboBox, 11}},
    {{prop::FocusPoint, 0},                                   {2210, ComboBox, 12}},
    {{prop::AfDistance, prop::StdFocusMode},                  {2211, ComboBox, 13}},
    {{prop::AfLight, 0},                                      {2212, ComboBox, 14}},
    {{prop::ZoomPosition, prop::StdDigitalZoom},              {2103, Slider, 0}},
    {{prop::Metering, prop::StdExposureMeteringMode}},
};
// clang-format on

// The setting that has `code` among its codes; null when none has.
constexpr const Setting* SettingOf(std::uint16_t code) {
  const auto* found =
      std::find_if(std::begin(kSettings), std::end(kSettings), [code](const Setting& s) { return s.Has(code); });
  return found == std::end(kSettings) ? nullptr : found;
}

// The setting whose control has this id; null when none has.
constexpr const Setting* SettingByControl(int controlId) {
  const auto* found = std::find_if(std::begin(kSettings), std::end(kSettings),
                                   [controlId](const Setting& s) { return s.control.id == controlId; });
  return found == std::end(kSettings) ? nullptr : found;
}

// The id of the control that shows the setting of `code`; 0 when none does.
// (A loop over the rows rather than SettingOf: g++'s UBSan build refuses a pointer's comparison with null
// in a constant expression.)
constexpr int ControlId(std::uint16_t code) {
  for (const Setting& s : kSettings) {
    if (s.Has(code)) return s.control.id;
  }
  return 0;
}

// How many settings have a control on the camera settings page.
constexpr std::size_t PageControlCount() {
  return static_cast<std::size_t>(std::count_if(std::begin(kSettings), std::end(kSettings),
                                                [](const Setting& s) { return s.control.pageOrder > 0; }));
}

// The code a camera uses for the setting that `code` stands for, as `describes(c)` tells which codes it
// describes: `code` itself when it describes it, else the first of the setting's codes (in kind order) it
// describes. A code of no setting, or a setting the camera describes no code of, gives `code` back, so that
// what is asked of the camera is what was asked for.
template <typename Describes>
constexpr std::uint16_t CodeFor(std::uint16_t code, Describes describes) {
  if (describes(code)) return code;
  for (const Setting& s : kSettings) {
    if (!s.Has(code)) continue;
    for (const std::uint16_t other : s.codes) {
      if (other != 0 && describes(other)) return other;
    }
  }
  return code;
}

namespace detail {

constexpr bool SameText(const char* a, const char* b) {
  return (a == nullptr) == (b == nullptr) && (a == nullptr || std::string_view(a) == b);
}

// The index of the row of `code` in kProperties; the table's size when it has none. (Indices rather than
// pointers: see ControlId.)
constexpr std::size_t RowIndex(std::uint16_t code) {
  std::size_t i = 0;
  while (i < std::size(kProperties) && kProperties[i].code != code) ++i;
  return i;
}

constexpr bool CheckSettings() {
  constexpr std::size_t kNone = std::size(kProperties);
  for (const Setting& s : kSettings) {
    // Each kind's code where that kind keeps its properties: the standard's below 0x8000, a PowerShot's
    // among the vendor codes 0xD000-0xDFFF.
    const std::uint16_t powerShot = s.Code(CameraKind::PowerShot);
    const std::uint16_t standard = s.Code(CameraKind::Standard);
    if (powerShot != 0 && (powerShot < 0xD000 || powerShot > 0xDFFF)) return false;
    if (standard != 0 && (standard < 0x5000 || standard >= 0x8000)) return false;
    std::size_t first = kNone;
    for (const std::uint16_t code : s.codes) {
      if (code == 0) continue;
      // Every code is a row of the table, of one setting only, and all of them carry one definition name.
      const std::size_t row = RowIndex(code);
      if (row == kNone || std::count_if(std::begin(kSettings), std::end(kSettings),
                                        [code](const Setting& t) { return t.Has(code); }) != 1)
        return false;
      if (first != kNone && !SameText(kProperties[first].name, kProperties[row].name)) return false;
      if (first == kNone) first = row;
    }
    if (first == kNone) return false;  // a setting no camera has
    if (s.control.id != 0 && std::count_if(std::begin(kSettings), std::end(kSettings),
                                           [&s](const Setting& t) { return t.control.id == s.control.id; }) != 1)
      return false;
  }
  // The page's bind order is 1 to N, each position once.
  for (std::size_t order = 1; order <= PageControlCount(); ++order) {
    if (std::count_if(std::begin(kSettings), std::end(kSettings),
                      [order](const Setting& s) { return s.control.pageOrder == static_cast<int>(order); }) != 1)
      return false;
  }
  return true;
}

// CodeFor on a PowerShot, a standard camera, one that describes only some codes (its ISO the PowerShot's
// way, its white balance the standard's, both kinds of zoom, no shutter speed) and one that describes none.
constexpr bool CheckCodeFor() {
  const auto powerShot = [](std::uint16_t c) { return c >= 0xD000; };
  const auto standard = [](std::uint16_t c) { return c >= 0x5000 && c < 0x8000; };
  const auto some = [](std::uint16_t c) {
    return c == prop::Iso || c == prop::StdWhiteBalance || c == prop::ZoomPosition || c == prop::StdDigitalZoom;
  };
  const auto none = [](std::uint16_t) { return false; };
  return CodeFor(prop::Iso, powerShot) == prop::Iso && CodeFor(prop::Iso, standard) == prop::StdExposureIndex &&
         CodeFor(prop::StdExposureIndex, powerShot) == prop::Iso && CodeFor(prop::Iso, none) == prop::Iso &&
         CodeFor(prop::FlashComp, standard) == prop::FlashComp &&
         CodeFor(prop::CaptureTransferMode, standard) == prop::CaptureTransferMode &&
         CodeFor(prop::Iso, some) == prop::Iso && CodeFor(prop::WhiteBalance, some) == prop::StdWhiteBalance &&
         CodeFor(prop::ZoomPosition, some) == prop::ZoomPosition && CodeFor(prop::Tv, some) == prop::Tv;
}

}  // namespace detail

static_assert(detail::CheckSettings(),
              "kSettings: each code in its kind's range, a row of kProperties of one setting, one definition name "
              "per setting, unique control ids, page order 1..N");
static_assert(detail::CheckCodeFor());

}  // namespace catalog

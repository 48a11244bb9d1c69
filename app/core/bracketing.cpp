/*
 * Plans a bracket without writing anything to the camera. The PlanBracket that takes a camera
 * finds the property it describes and hands it to the other overload, which turns the base value
 * into thirds of a stop, adds each offset and looks for an offered number that comes to the same
 * thirds. Both encodings of compensation meet in that one unit, so the planning has no case for
 * either. A failure travels as text in the plan's error, with no shots beside it.
 */
#include "core/bracketing.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "catalog/meanings.h"
#include "catalog/properties.h"
#include "catalog/settings.h"
#include "core/bracketing_texts.h"

namespace lum {

namespace {

// The most values of a range looked at: more than any camera's compensation offers.
constexpr std::int64_t kMaxRangeValues = 1000;

// The numbers the camera offers: its list, or each step of its range.
std::vector<std::int32_t> OfferedNumbers(const CamCtrl::PropertyText& property) {
  std::vector<std::int32_t> numbers;
  if (!property.range) {
    for (const auto& value : property.values) numbers.push_back(value.number);
    return numbers;
  }
  // A range is low, high and step, in that order; with any other count the list stays empty and
  // PlanBracket reports the value as not offered.
  if (property.values.size() != 3) return numbers;
  const std::int64_t low = property.values[0].number;
  const std::int64_t high = property.values[1].number;
  const std::int64_t step = property.values[2].number;
  // A step of zero would never reach the end. -3000 to 3000 by 333 passes with 18 and gives 19
  // numbers, the last 2994; 64 bits keep the final addition from overflowing.
  if (step <= 0 || high < low || (high - low) / step >= kMaxRangeValues) return numbers;
  for (std::int64_t n = low; n <= high; n += step) numbers.push_back(static_cast<std::int32_t>(n));
  return numbers;
}

}  // namespace

std::optional<int> CompensationThirds(std::uint16_t code, std::int32_t number) {
  const catalog::Property* row = catalog::Find(code);
  if (row == nullptr) return std::nullopt;
  if (row->meaning == catalog::Meaning::PowerShotCompensation) {
    // (0x18 - v) / 8 EV, a third at 3 eighths and two at 5.
    const int eighths = 0x18 - number;
    const int magnitude = std::abs(eighths);
    // Indexed by the eighths left over from whole stops; -1 marks a remainder that is no third.
    // 0x0D is 11 eighths: one stop (3) plus kThirds[3] (1) makes 4 thirds.
    static constexpr std::array<int, 8> kThirds = {0, -1, -1, 1, -1, 2, -1, -1};
    const int part = kThirds[static_cast<std::size_t>(magnitude % 8)];
    if (part < 0 || magnitude > 800) return std::nullopt;
    const int thirds = magnitude / 8 * 3 + part;
    return eighths < 0 ? -thirds : thirds;
  }
  if (row->meaning == catalog::Meaning::ExposureBias) {
    // Thousandths of a stop: a third is 333 or 334, within 10 thousandths (a range's steps of 333 add up).
    const std::int64_t triple = std::int64_t{number} * 3;
    // Division truncates toward zero, so the half is added away from it: -1667 gives -5001, then
    // -5501 / 1000 = -5. A value of 500 rounds to 2 but misses by 500, so half a stop is refused.
    const std::int64_t thirds = (triple + (triple < 0 ? -500 : 500)) / 1000;
    if (std::llabs(triple - thirds * 1000) > 30) return std::nullopt;
    return static_cast<int>(thirds);
  }
  return std::nullopt;
}

std::string StepTail(int thirds) {
  if (thirds == 0) return "_0EV";
  // The sign is written apart from the digits, since -1 / 3 is 0 and would lose it.
  const int magnitude = std::abs(thirds);
  std::string tail = thirds < 0 ? "_-" : "_+";
  tail += std::to_string(magnitude / 3);
  if (magnitude % 3 != 0) tail += magnitude % 3 == 1 ? ".3" : ".7";
  return tail + "EV";
}

std::string StepText(int thirds) {
  if (thirds == 0) return "0 EV";
  const int magnitude = std::abs(thirds);
  std::string text = thirds < 0 ? "-" : "+";
  if (magnitude / 3 != 0) text += std::to_string(magnitude / 3);
  if (magnitude % 3 != 0) text += std::string(magnitude / 3 != 0 ? " " : "") + (magnitude % 3 == 1 ? "1/3" : "2/3");
  return text + " EV";
}

BracketPlan PlanBracket(std::uint16_t code, const CamCtrl::PropertyText& property, std::int32_t base,
                        const BracketingOptions& options) {
  BracketPlan plan;
  plan.code = code;
  plan.restore = base;
  if (!property.settable) {
    plan.error = Tr(text::kCompensationFixed);
    return plan;
  }
  const std::optional<int> baseThirds = CompensationThirds(code, base);
  if (!baseThirds) {
    plan.error = text::CompensationNotThirds(std::to_string(base));
    return plan;
  }
  plan.baseThirds = *baseThirds;
  const std::vector<std::int32_t> offered = OfferedNumbers(property);
  const int step = std::clamp(options.stepThirds, kMinBracketStep, kMaxBracketStep);
  const int frames = options.frames == 5 ? 5 : 3;
  // Multiples of the step; the first three entries alone form the bracket of three.
  static constexpr std::array<int, 5> kOrder = {0, -1, 1, -2, 2};
  for (int i = 0; i < frames; ++i) {
    const int thirds = kOrder[static_cast<std::size_t>(i)] * step;
    // Compared in thirds, not raw numbers: in a range from -3000 by 333 the value nearest zero is
    // -3, which still counts as 0 EV. The first match wins, so the first shot's number may differ
    // from `restore`.
    const auto found = std::find_if(offered.begin(), offered.end(), [&](std::int32_t number) {
      return CompensationThirds(code, number) == *baseThirds + thirds;
    });
    if (found == offered.end()) {
      plan.error = text::CompensationNotOffered(StepText(*baseThirds + thirds), StepText(*baseThirds));
      // All or nothing: one missing value drops the shots already found.
      plan.shots.clear();
      return plan;
    }
    plan.shots.push_back({*found, thirds, StepTail(thirds)});
  }
  return plan;
}

BracketPlan PlanBracket(CamCtrl& camera, const BracketingOptions& options, std::optional<std::int32_t> base) {
  const catalog::Setting* setting = catalog::SettingOf(catalog::prop::ExposureComp);
  if (setting != nullptr) {
    for (const std::uint16_t code : setting->codes) {
      CamCtrl::PropertyText property;
      // The first code the camera describes decides, even if its plan ends in an error; later
      // codes are not tried.
      if (code == 0 || !camera.DescribeProperty(code, property)) continue;
      return PlanBracket(code, property, base.value_or(property.current.number), options);
    }
  }
  BracketPlan plan;
  plan.error = Tr(text::kNoCompensation);
  return plan;
}

std::string WithTail(const std::string& name, const std::string& tail) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot before the last slash belongs to a folder: "a.b/Img" has no extension and gets the tail
  // at its end.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + tail;
  return name.substr(0, dot) + tail + name.substr(dot);
}

}  // namespace lum

#pragma once
// Exposure bracketing of a series: each frame of the series becomes 3 or 5 pictures taken one after
// another, the first at the camera's exposure compensation as the user set it, then below and above it by
// the step (⅓ to 2 EV), and the compensation is set back afterwards. The pictures of one frame share its
// number and carry their step in the name ("Img#12_-1EV.jpg"), so that a bracket sorts together.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "core/bracketing_options.h"

namespace lum {

// A compensation value of the property `code` (a PowerShot's 0xD01F, the standard 0x5010) in thirds of a
// stop, positive brighter; nothing for a value that is no whole number of thirds, or a code of no
// compensation.
std::optional<int> CompensationThirds(std::uint16_t code, std::int32_t number);

// The step as the names carry it: "_0EV", "_-1EV", "_+0.3EV", "_-1.7EV" (thirds to one decimal: a name
// may hold no "/").
std::string StepTail(int thirds);
// The step as the user reads it: "0 EV", "-1 EV", "+1/3 EV", "-1 2/3 EV".
std::string StepText(int thirds);

struct BracketShot {
  std::int32_t number = 0;  // the value written to the camera
  int thirds = 0;           // its compensation from the user's own
  std::string tail;         // StepTail(thirds)
};

// What a bracket does: the compensation property, the value to set back and the pictures in their order
// (the user's own compensation, then below and above it by one step, then by two).
struct BracketPlan {
  std::uint16_t code = 0;
  std::int32_t restore = 0;
  int baseThirds = 0;  // the user's compensation in thirds
  std::vector<BracketShot> shots;
  std::string error;  // set when the camera cannot take this bracket: why, for the user
  explicit operator bool() const { return error.empty(); }
};

// The bracket of `options` around `base` (a value of the camera's compensation) among the values the
// camera offers in `property` (as CamCtrl::DescribeProperty gives them).
BracketPlan PlanBracket(std::uint16_t code, const CamCtrl::PropertyText& property, std::int32_t base,
                        const BracketingOptions& options);

// The compensation property the camera describes (its own code of the setting) with its description; the
// plan's error when it describes none.
BracketPlan PlanBracket(CamCtrl& camera, const BracketingOptions& options,
                        std::optional<std::int32_t> base = std::nullopt);

// `name` ("…/Img#12.jpg") with the step's tail before its extension ("…/Img#12_-1EV.jpg").
std::string WithTail(const std::string& name, const std::string& tail);

}  // namespace lum

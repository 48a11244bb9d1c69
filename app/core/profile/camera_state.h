#pragma once
// The current camera's part of a profile: its state blob, asked for the way the camera library expects
// (the length first, then a buffer of exactly that length).

#include <functional>

#include "core/profile/profile_parts.h"

class CamCtrl;

namespace lum {

class CurrentCameraState : public ProfileCamera {
 public:
  // `current` gives the current camera, or null.
  explicit CurrentCameraState(std::function<CamCtrl*()> current) : current_(std::move(current)) {}

  bool Current() const override;
  std::optional<std::vector<std::uint8_t>> SaveState() override;
  void LoadState(std::span<const std::uint8_t> blob) override;

 private:
  std::function<CamCtrl*()> current_;
};

}  // namespace lum

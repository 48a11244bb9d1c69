#include "core/profile/camera_state.h"

#include <algorithm>
#include <limits>

#include "camera/camera.h"

namespace lum {

bool CurrentCameraState::Current() const { return current_ && current_() != nullptr; }

std::optional<std::vector<std::uint8_t>> CurrentCameraState::SaveState() {
  CamCtrl* camera = current_ ? current_() : nullptr;
  if (camera == nullptr) return std::nullopt;
  std::uint32_t length = 0;
  if (camera->SaveState(nullptr, length)) return std::nullopt;  // no buffer never holds a state
  // A camera without bound properties has a state of length 0; the buffer must still be one.
  std::vector<std::uint8_t> blob(std::max<std::uint32_t>(length, 1));
  std::uint32_t capacity = length;
  if (!camera->SaveState(blob.data(), capacity)) return std::nullopt;
  blob.resize(length);
  return blob;
}

void CurrentCameraState::LoadState(std::span<const std::uint8_t> blob) {
  CamCtrl* camera = current_ ? current_() : nullptr;
  if (camera == nullptr || blob.size() > std::numeric_limits<std::uint32_t>::max()) return;
  camera->LoadState(blob.data(), static_cast<std::uint32_t>(blob.size()));
}

}  // namespace lum

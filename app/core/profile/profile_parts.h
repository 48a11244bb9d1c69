#pragma once
// What a profile saves and restores, as the profile store reaches it: the save page and the main window
// (the program's windows provide them), and the current camera's state (through the camera shell).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/profile/window_rect.h"
#include "core/save_page_state.h"

namespace lum {

class ProfileWindows {
 public:
  virtual ~ProfileWindows() = default;

  // The save page's state; nothing while the page does not exist.
  virtual std::optional<SavePageState> SavePage() const = 0;
  // A state read from a profile. `complete`: the whole record was read, and the page re-derives what
  // depends on it as after a user's change; otherwise the values read so far are only shown.
  virtual void ApplySavePage(const SavePageState& state, bool complete) = 0;
  // Where pictures go when a profile names a save folder that is no folder here.
  virtual std::string DefaultSaveFolder() const = 0;

  // The main window's outer rectangle in screen pixels; nothing while it does not exist.
  virtual std::optional<WindowRect> MainWindowRect() const = 0;
  // Moves the main window to a stored rectangle (one of a size that is restored), kept on a screen that
  // exists now.
  virtual void PlaceMainWindow(const WindowRect& rect) = 0;
};

class ProfileCamera {
 public:
  virtual ~ProfileCamera() = default;

  virtual bool Current() const = 0;
  // The current camera's state blob; nothing without a camera or when it gives none.
  virtual std::optional<std::vector<std::uint8_t>> SaveState() = 0;
  // Hands a stored blob to the current camera.
  virtual void LoadState(std::span<const std::uint8_t> blob) = 0;
};

}  // namespace lum

#pragma once
// A profile file as bytes: the archive header, the times of creation and of the last save, the save
// page's record, the main window's record, the camera block (the length and bytes of the camera's state,
// only when a camera gave it) and the end mark, each record after its class preamble, all stored through
// newline translation.

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/profile/window_rect.h"
#include "core/save_page_state.h"

namespace lum {

struct ProfileTimes {
  std::time_t created = 0;
  std::time_t modified = 0;
  bool operator==(const ProfileTimes&) const = default;
};

// What a profile carries besides its times.
struct ProfileContent {
  SavePageState savePage;
  bool savePageHasWindow = true;                         // otherwise only the six members of the save page are written
  std::optional<WindowRect> mainWindow;                  // nothing: the main window has no window
  std::optional<std::vector<std::uint8_t>> cameraState;  // nothing: no camera gave its state
};

// The file's bytes.
std::vector<std::uint8_t> EncodeProfile(const ProfileTimes& times, const ProfileContent& content);

// What a load read, as far as it got.
struct DecodedProfile {
  std::optional<ProfileTimes> times;
  SavePageState savePage;  // the current state with the values read so far
  int savePageValues = 0;  // values of the save page record read
  bool savePageComplete = false;
  std::optional<WindowRect> mainWindow;                  // read completely and present
  std::optional<std::vector<std::uint8_t>> cameraState;  // asked for, read completely and not empty
  std::string error;  // the archive's error text when the profile ended early or was refused
};

// Reads a profile's file bytes in order. The save page record starts from `currentPage`; its control
// values are taken only when `pageHasWindow`. The camera block is read only when `readCamera` (a camera is
// current); otherwise reading ends after the two records. Never raises for any input.
DecodedProfile DecodeProfile(std::span<const std::uint8_t> file, const SavePageState& currentPage, bool pageHasWindow,
                             bool readCamera);

// The header and the two times only; nothing (and the error text in `error` when given) when they cannot
// be read.
std::optional<ProfileTimes> DecodeProfileTimes(std::span<const std::uint8_t> file, std::string* error = nullptr);

// How many bytes of a file always hold its header and times, whatever the newline translation made of them.
inline constexpr std::size_t kProfileTimesFileBytes = 2 * (35 + 2 * 16) + 2;

}  // namespace lum

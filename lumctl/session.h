#pragma once
// What every command of lumctl starts with: the program folder (shared with LUM: config.ini, the log,
// props.xml), the camera library's device list, and the camera the command works on, connected.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "command_line.h"
#include "core/translation.h"
#include "message_window.h"

class CamCtrl;
class ListDevices;

namespace lumctl {

class Session {
 public:
  explicit Session(const CommandLine& line);
  ~Session();  // disconnects and tears the device list down
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Chooses and prepares the program folder as LUM does, reads config.ini and starts the camera library
  // with its log. kExitOk, or the exit status after the reason was printed.
  int Start();
  ListDevices& Devices() { return *devices_; }
  // The camera at the command line's index, connected: kExitOk, or the exit status after the reason was
  // printed (no camera, connect failed).
  int Connect();
  CamCtrl& Camera() { return *camera_; }
  // After a call on the camera failed: nothing when the camera still answers (it refused), otherwise "the
  // camera was disconnected" when it left the bus and "the camera stopped answering" when it is there but
  // does not answer. A camera found lost is no longer this session's camera.
  std::string CameraLost();
  const std::filesystem::path& ProgramFolder() const { return folder_; }

 private:
  // Whether the connected camera answers a question now (its device information).
  bool Answers();

  const CommandLine& line_;
  std::filesystem::path folder_;
  MessageWindow messages_;  // battery warnings of the connected camera, and its loss
  std::optional<WPARAM> lostReason_;  // the library said it lost the camera (WM_CAMERA_LOST), and why
  std::unique_ptr<ListDevices> devices_;
  CamCtrl* camera_ = nullptr;  // owned by the device list
};

// Prints "lumctl: <text>" on standard error.
void Complain(const std::string& text);
// ... a message of lumctl's own, in the user's language, with its %1, %2, ... filled in.
template <typename... Arguments>
void Complain(lum::text::Text text, const Arguments&... arguments) {
  Complain(lum::Tr(text, arguments...));
}

// Makes the folder (and its parents) when missing; false, with the reason printed, when it cannot take
// files. `unusable` says so: "the folder %1 cannot be used for pictures: %2" (the folder, the reason).
bool FolderUsable(const std::string& folder, lum::text::Text unusable);

// The bus a camera is on, from its internal name: "usb", "virtual", or the name's own first word.
std::string BusOf(const char16_t* internalName);

}  // namespace lumctl

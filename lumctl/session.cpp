/*
 * Brings a command to a connected camera in steps: Start settles the program folder, environment
 * and configuration and builds the device list, and Connect then takes one camera from that list.
 * Start has to succeed first, because Connect uses the list without checking that it exists.
 * Failures that are foreseen here are printed on standard error and returned as exit statuses. The
 * window's handler records why a camera was lost, and CameraLost runs the thread's messages so
 * that this record can arrive.
 */
#include "session.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "camera/camera.h"
#include "core/camera_shell.h"
#include "core/config.h"
#include "core/default_definitions.h"
#include "core/program_folder.h"
#include "core/program_paths.h"
#include "core/texts.h"
#include "platform/codepage.h"
#include "platform/message_loop.h"
#include "platform/messages.h"

namespace lumctl {

namespace fs = std::filesystem;

// Only a reference to the command line is kept, so it must outlive the session.
Session::Session(const CommandLine& line)
    : line_(line), messages_([this](UINT message, WPARAM wParam, LPARAM) {
        if (message == platform::WM_CAMERA_LOST) lostReason_ = wParam;
        if (message != platform::WM_BATTERY_STATUS) return;
        // Keeps the low 32 bits and reads them as signed: 0xFFFFFFFF arrives as -1.
        Complain(lum::BatteryText(static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam))));
      }) {}

Session::~Session() {
  // The list owns the camera, so the disconnect comes before the list is destroyed.
  if (camera_ != nullptr) camera_->Disconnect();
  devices_.reset();
}

std::string Session::CameraLost() {
  const std::string disconnected = lum::Tr(LUM_TEXT("the camera was disconnected"));
  if (camera_ == nullptr) return disconnected;
  if (Answers()) return "";
  // The library hears that a camera left, or gives up one that stopped answering, on its own thread,
  // moments after the call that met it, and says which; a camera that answers nothing is lost either way.
  constexpr auto kNoticeTime = std::chrono::milliseconds(1000);
  // The result is not needed: after a time-out lostReason_ is still empty, compares unequal to
  // kCameraGone, and the refreshed list decides instead.
  platform::PumpMessagesUntil([this] { return lostReason_.has_value(); }, kNoticeTime);
  // Copied now, since the camera object may not survive the refresh.
  const std::u16string name = camera_->InternalName();
  if (lostReason_ == platform::kCameraGone) {
    camera_ = nullptr;
    return disconnected;
  }
  camera_ = nullptr;  // the refresh below may take it out of the list
  devices_->Refresh();
  // Matched by name rather than by index, because the refresh may have changed the list's order.
  for (std::uint32_t i = 0; i < devices_->Count(); ++i) {
    if (devices_->Get(i)->InternalName() == name) return lum::Tr(LUM_TEXT("the camera stopped answering"));
  }
  return disconnected;
}

bool Session::Answers() { return camera_ != nullptr && camera_->Responds(); }

int Session::Start() {
  std::optional<fs::path> home;
  if (line_.home) home = fs::path(*line_.home);
  folder_ = lum::ChooseProgramFolder(lum::CurrentFolderSources(home));
  std::string error;
  if (!lum::PrepareProgramFolder(folder_, &error)) {
    Complain(LUM_TEXT("the program folder cannot be used: %1"), error);
    return kExitFailed;
  }
  // The camera library finds props.xml through LUM_HOME, as it does for LUM.
  ::setenv("LUM_HOME", folder_.c_str(), 1);
  if (line_.virtualCamera) {
    // A value already set wins: "3" stays "3", while an unset or empty variable becomes "1".
    const char* cameras = std::getenv("LUM_VIRTUAL_CAMERAS");
    if (cameras == nullptr || *cameras == '\0') ::setenv("LUM_VIRTUAL_CAMERAS", "1", 1);
  }
  lum::EnsureDefinitionsFile(
      folder_, lum::DefaultDefinitionsCandidates(lum::CurrentFolderSources(std::nullopt).executableFolder));
  lum::ProgramPaths paths(folder_);
  if (lum::ConfigFileTooLarge(paths.ConfigFilePath())) {
    Complain(paths.ConfigFilePath() + lum::Tr(lum::text::kConfigTooLarge));
    return kExitFailed;
  }
  const lum::AppConfig config = lum::ReadConfig(paths.ConfigFilePath());
  const std::wstring log = platform::Utf8ToWide(paths.LogFilePath(config.logFileName));
  // Zero and negative settings become 0; casting -1 directly would give an enormous size.
  const std::uint64_t halfSize = config.logHalfSize > 0 ? static_cast<std::uint64_t>(config.logHalfSize) : 0;
  try {
    devices_ = std::make_unique<ListDevices>(log.c_str(), halfSize);
    for (const std::string& refusal : config.refused) ListDevices::LogWarning(refusal.c_str());
  } catch (const std::exception& failure) {
    Complain(LUM_TEXT("the camera library could not start: %1"), failure.what());
    return kExitFailed;
  }
  devices_->Refresh();
  return kExitOk;
}

int Session::Connect() {
  const std::uint32_t count = devices_->Count();
  // Handled apart from a bad index, so that count - 1 below cannot wrap around.
  if (count == 0) {
    Complain(
        LUM_TEXT("no camera attached (switch the camera on and plug it in; --virtual-camera attaches a virtual one)"));
    return kExitNoCamera;
  }
  CamCtrl* camera = devices_->Get(line_.camera);
  if (camera == nullptr) {
    Complain(LUM_TEXT("no camera at index %1: %2 attached (0 to %3, see `lumctl list`)"), line_.camera, count,
             count - 1);
    return kExitNoCamera;
  }
  if (!camera->Connect(messages_.Handle())) {
    camera->Disconnect();
    // One more attempt, as LUM makes; its failure is the one explained.
    if (!camera->Connect(messages_.Handle())) {
      Complain(lum::Tr(lum::text::kConnectFailed) + " " +
               lum::ConnectFailureText(camera->ConnectFailure(), camera->ConnectFailureDetail()));
      camera->Disconnect();
      return kExitConnectFailed;
    }
  }
  // Set only after success, so the destructor never disconnects a camera whose attempts failed.
  camera_ = camera;
  return kExitOk;
}

void Complain(const std::string& text) { std::fprintf(stderr, "lumctl: %s\n", text.c_str()); }

bool FolderUsable(const std::string& folder, lum::text::Text unusable) {
  std::error_code error;
  fs::create_directories(folder, error);
  std::string reason;
  // This check decides, whatever create_directories reported, and overwrites its error. A regular
  // file at the path leaves no error, hence the "not a folder" text.
  if (!fs::is_directory(folder, error)) {
    reason = error ? error.message() : lum::Tr(LUM_TEXT("not a folder"));
  } else if (lum::FolderWritable(folder, &reason)) {
    return true;
  }
  Complain(unusable, folder, reason);
  return false;
}

std::string BusOf(const char16_t* internalName) {
  const std::string name = internalName != nullptr ? platform::Utf16ToUtf8(internalName) : std::string();
  const auto colon = name.find(':');
  // "usb:1" gives "usb"; a name without a colon comes back whole, and a null name as an empty
  // string.
  return colon == std::string::npos ? name : name.substr(0, colon);
}

}  // namespace lumctl

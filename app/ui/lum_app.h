#pragma once
// The application object: configuration, the single-instance guard, the program folder and its paths,
// the profile store, the camera shell (device list, current camera, device combo, preview), and the main
// window with the settings window and its pages. Start routine, main window run and exit routine.

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "core/camera_shell.h"
#include "core/config.h"
#include "core/instance_guard.h"
#include "core/options.h"
#include "core/profile/camera_state.h"
#include "core/profile_store.h"
#include "core/program_paths.h"
#include "ui/profile_windows.h"

class ListDevices;
class QWidget;

namespace lum {
class Services;
}

namespace lum::ui {

class CLUMDlg;
class DlgCamera;
class DlgProfiles;
class DlgProps;
class DlgSave;

class CLUMApp {
 public:
  // The exit code of a start that failed with the start-up error box.
  static constexpr int kExitStartFailed = 1;

  CLUMApp(Services& services, Options options);
  ~CLUMApp();  // the windows, then the device list (every camera torn down)
  CLUMApp(const CLUMApp&) = delete;
  CLUMApp& operator=(const CLUMApp&) = delete;

  // Start routine, event loop, exit routine; the process exit code.
  int Run();
  // Runs once the start routine has shown the main window, before the event loop (the scripts' probes).
  void SetStartedHook(std::function<void()> hook) { started_ = std::move(hook); }

  // The start routine up to the shown main window. False when the program must not run (another instance,
  // no usable program folder, a config.ini too large to be one); the exit routine still follows. A failure
  // shown in the start-up error box ends the program with kExitStartFailed.
  bool InitInstance();
  // Releases the windows and writes config.ini back (when it was read). Returns `exitCode`.
  int ExitInstance(int exitCode = 0);

  // The settings window and its pages, created hidden on the first call; true when it created them.
  bool EnsureSettingsWindow();
  // Shows the settings window in its normal state with the page's tab selected.
  void ShowSettingsPage(QWidget* page);
  // The main window and the three pages exist.
  bool PagesReady() const;

  CameraShell& Shell() { return shell_; }
  ListDevices* Devices() { return shell_.Devices(); }
  Services& GetServices() { return services_; }
  ProgramPaths& Paths() { return *paths_; }
  const AppConfig& Config() const { return config_; }
  ProfileStore& Profiles() { return profileStore_; }
  const Options& GetOptions() const { return options_; }

  CLUMDlg* MainWindow() const { return mainWindow_.get(); }
  DlgProps* SettingsWindow() const;
  DlgCamera* CameraPage() const;
  DlgProfiles* ProfilesPage() const;
  DlgSave* SavePage() const;

 private:
  bool PrepareProgramFolder();
  // Shows the start-up error box with `reason` and sets the exit code; returns false.
  bool FailStart(const std::string& reason);
  std::unique_ptr<ListDevices> MakeDeviceList();
  void ReleaseWindows();

  Services& services_;
  Options options_;
  std::optional<ProgramPaths> paths_;
  AppConfig config_;
  bool configRead_ = false;
  int leftoverTemporaries_ = 0;  // removed at start, logged with the log's first entries
  bool folderReadOnly_ = false;  // said at start
  int startExitCode_ = 0;
  InstanceGuard instanceGuard_;
  ProfileStore profileStore_;
  CameraShell shell_;
  // What profiles save and restore: the windows and the current camera's state.
  AppProfileWindows profileWindows_;
  CurrentCameraState profileCamera_;
  std::unique_ptr<CLUMDlg> mainWindow_;
  // Owned by the main window (the settings window) and by the settings window (the pages).
  QPointer<DlgProps> settingsWindow_;
  QPointer<DlgCamera> cameraPage_;
  QPointer<DlgProfiles> profilesPage_;
  QPointer<DlgSave> savePage_;
  std::function<void()> started_;
};

}  // namespace lum::ui

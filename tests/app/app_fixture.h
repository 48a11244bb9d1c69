#pragma once
// Shared set-up of the program's tests: a temporary program folder, services that record instead of
// showing, the application started the way the program starts it, and helpers to reach its windows.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_settings_store.h"
#include "core/options.h"
#include "core/services.h"
#include "ui/lum_app.h"
#include "virtual/virtual_camera.h"

namespace lum::test {

// Long enough never to be reached when the code is right.
inline constexpr int kWaitMs = 10000;

// A timer started by the code under test that only the test fires.
struct ManualTimerState {
  std::function<void()> onTimeout;
  std::chrono::milliseconds period{0};
  bool active = false;
};

class RecordingServices : public Services {
 public:
  void MessageBox(const std::string& text) override {
    messages.push_back(text);
    // What the user's box lets happen while it is open (its own loop runs the program's events).
    if (const auto whileOpen = onMessageBox) whileOpen();
  }
  void CaptionedMessageBox(const std::string& caption, const std::string& text) override {
    captions.push_back(caption);
    messages.push_back(text);
  }
  void AboutBox() override { ++aboutBoxes; }
  void Quit(int exitCode) override {
    quitCodes.push_back(exitCode);
    actions.push_back("quit " + std::to_string(exitCode));
  }
  std::unique_ptr<Timer> MakeTimer(std::function<void()> onTimeout) override;
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return yes;
  }
  std::optional<SaveAsChoice> SaveAsDialog(const std::string& initialName) override {
    saveAsNames.push_back(initialName);
    return saveAs;
  }
  std::optional<std::string> ChooseFolder(const std::string& initialFolder, const std::string& title) override {
    folderRequests.push_back(initialFolder + "|" + title);
    return chosenFolder;
  }
  bool OpenFolder(const std::string& folder) override {
    actions.push_back("open " + folder);
    return desktopOpens;
  }
  bool OpenFile(const std::string& file) override {
    actions.push_back("open file " + file);
    return desktopOpens;
  }
  // Into the trash folders under `trashHome` only, never the user's own; refused while it is not set.
  TrashOutcome MoveToTrash(const std::string& file) override;
  SettingsStore& UserSettings() override { return settings; }
  bool PowerOff() override {
    actions.push_back("power off");
    return powerOffAllowed;
  }
  std::unique_ptr<SleepInhibitor> InhibitSleep(const std::string& why) override;

  // Fires the active manual timer with this period; false when there is none.
  bool Fire(std::chrono::milliseconds period);
  bool TimerActive(std::chrono::milliseconds period) const;

  std::vector<std::string> messages;
  std::function<void()> onMessageBox;
  std::vector<std::string> captions;  // of the boxes with a caption of their own
  int aboutBoxes = 0;
  std::vector<int> quitCodes;
  // Open folder, open file, power off, quit, sleep inhibited and released, in order.
  std::vector<std::string> actions;
  std::vector<std::string> questions;
  bool yes = true;
  std::vector<std::string> saveAsNames;
  std::optional<SaveAsChoice> saveAs;
  std::vector<std::string> folderRequests;
  std::optional<std::string> chosenFolder;
  bool powerOffAllowed = true;
  bool desktopOpens = true;  // the desktop has a viewer and a file manager
  std::string trashHome;     // the data folder whose Trash the tests' trash is
  // The per-user settings of this test alone.
  MemorySettingsStore settings;
  // Timers are Qt timers running this many times faster; or, when manual, they run only when fired.
  int timerScale = 1;
  bool manualTimers = false;
  std::vector<std::weak_ptr<ManualTimerState>> manual;
};

// A folder of its own for each test, removed afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

inline bool WaitFor(const std::function<bool()>& ready, int milliseconds = kWaitMs) {
  return QTest::qWaitFor(ready, milliseconds);
}

// The program started in a temporary folder with recording services; cameras are attached by the test.
class AppTest : public ::testing::Test {
 protected:
  ~AppTest() override;

  // The start routine; the main window is shown when it succeeds.
  bool Start();
  // The exit routine and the application's end (device list destroyed).
  void Stop();

  ui::CLUMApp& app() { return *app_; }
  CameraShell& shell() { return app_->Shell(); }
  QWidget* MainWindow() const;
  QWidget* CameraPage() const;
  template <typename Widget>
  Widget* Control(QWidget* parent, int id) const {
    return parent == nullptr ? nullptr : parent->findChild<Widget*>(QString::number(id));
  }
  // Whether the camera page's control with this id is enabled; a missing control fails the test.
  bool PageControlEnabled(int id) const;
  // The combo box's items as the user sees them.
  static std::vector<std::string> Items(const QComboBox* combo);
  // The automatic profile's file under the default configuration.
  std::filesystem::path AutoProfilePath() const { return folder_.path() / "Profiles" / "Авто.lmp"; }
  // Waits until this many frames were painted into the preview since the test began.
  bool WaitForPaintedFrames(std::uint64_t frames);

  TempFolder folder_;
  RecordingServices services_;
  Options options_;
  std::unique_ptr<ui::CLUMApp> app_;
};

}  // namespace lum::test

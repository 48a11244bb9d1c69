#pragma once
// The services bound to Qt: modal message boxes and questions captioned with the program name over the
// active window, the About box, the quit request posted to the event loop, precise timers, the Save As
// dialog, the folder chooser, the desktop's file manager and viewer, logind for powering off and holding
// off sleep, and QSettings for the per-user settings.

#include <memory>

#include "core/services.h"

namespace lum::ui {

class QtSettingsStore;

class QtServices : public Services {
 public:
  QtServices();
  ~QtServices() override;

  void MessageBox(const std::string& text) override;
  void CaptionedMessageBox(const std::string& caption, const std::string& text) override;
  void AboutBox() override;
  void Quit(int exitCode) override;
  std::unique_ptr<Timer> MakeTimer(std::function<void()> onTimeout) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<SaveAsChoice> SaveAsDialog(const std::string& initialName) override;
  std::optional<std::string> ChooseFolder(const std::string& initialFolder, const std::string& title) override;
  bool OpenFolder(const std::string& folder) override;
  bool PowerOff() override;
  std::unique_ptr<SleepInhibitor> InhibitSleep(const std::string& why) override;
  bool OpenFile(const std::string& file) override;
  SettingsStore& UserSettings() override;

 private:
  std::unique_ptr<QtSettingsStore> settings_;
};

}  // namespace lum::ui

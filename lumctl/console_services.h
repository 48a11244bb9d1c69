#pragma once
// The program's services for a terminal: messages go to standard error, timers run in the command's own
// message loop, and nothing asks a person anything (no dialogs, no desktop).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_settings_store.h"
#include "core/services.h"

namespace lumctl {

class LoopTimer;

class ConsoleServices : public lum::Services {
 public:
  ConsoleServices();
  ~ConsoleServices() override;

  // Error boxes arrive as "\nОшибка:\t<what>\nПричина:\t<why>" (in the user's language): printed as lines of
  // their own.
  void MessageBox(const std::string& text) override;
  void AboutBox() override {}
  void Quit(int) override {}
  std::unique_ptr<lum::Timer> MakeTimer(std::function<void()> onTimeout) override;
  bool AskYesNo(const std::string&) override { return false; }
  std::optional<lum::SaveAsChoice> SaveAsDialog(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
  bool OpenFolder(const std::string&) override { return false; }
  bool OpenFile(const std::string&) override { return false; }
  bool PowerOff() override { return false; }
  std::unique_ptr<lum::SleepInhibitor> InhibitSleep(const std::string&) override { return nullptr; }
  lum::SettingsStore& UserSettings() override { return settings_; }

  // Runs the calling thread's messages and the timers that are due until done() holds or, when
  // `stoppable`, the stop flag is raised (Ctrl-C, SIGTERM); true when done() held. done() is called once
  // per look and not again after it held, so it may take what it waits for.
  bool RunUntil(const std::function<bool()>& done, bool stoppable = true);

 private:
  friend class LoopTimer;
  void RunDueTimers();
  // When the earliest running timer is due; none when no timer runs.
  std::optional<std::chrono::steady_clock::time_point> NextDue() const;

  std::vector<LoopTimer*> timers_;  // the live timers made here
  lum::MemorySettingsStore settings_;
};

// Message text for a terminal: the error box's layout turned into "what: why" on one line or two.
std::string ConsoleText(const std::string& message);

}  // namespace lumctl

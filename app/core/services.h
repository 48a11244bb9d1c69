#pragma once
// What the program asks of the desktop: message boxes, the About box, questions, file and folder dialogs,
// timers, opening a folder or a picture, moving a file to the trash, ending the program, powering the
// computer off, holding off sleep, and the per-user settings. Start-up
// binds this to the real thing; tests bind it to a recorder, so no test shuts anything down, opens a
// desktop application or waits for a person.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/trash.h"

namespace lum {

class SettingsStore;

// A timer of the user-interface thread: once started it calls its function every period until stopped.
class Timer {
 public:
  virtual ~Timer() = default;
  // Starts the timer, or restarts it with the new period when it runs.
  virtual void Start(std::chrono::milliseconds period) = 0;
  virtual void Stop() = 0;
  virtual bool Active() const = 0;
};

// Holds off sleep and idle actions of the system while it exists.
class SleepInhibitor {
 public:
  virtual ~SleepInhibitor() = default;
};

// What the Save As dialog returned: the chosen path and whether its BMP filter was selected.
struct SaveAsChoice {
  std::string path;
  bool bmpFilter = false;
};

class Services {
 public:
  virtual ~Services() = default;
  // A modal message box with an OK button and the program name as caption. Text is UTF-8.
  virtual void MessageBox(const std::string& text) = 0;
  // The same box with `caption` instead of the program name.
  virtual void CaptionedMessageBox(const std::string& caption, const std::string& text) {
    (void)caption;
    MessageBox(text);
  }
  // The About box, modal over the main window.
  virtual void AboutBox() = 0;
  // Posts the request to end the program with this exit code; the main window's run ends when it is
  // processed.
  virtual void Quit(int exitCode) = 0;

  // A timer that calls `onTimeout` on the user-interface thread. Precise: it does not drift by the
  // toolkit's coarse slack.
  virtual std::unique_ptr<Timer> MakeTimer(std::function<void()> onTimeout) = 0;
  // A modal question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // The Save As dialog for a picture: filters "JPEG (*.jpg)" and "BMP (*.bmp)", default suffix jpg, asks
  // before overwriting. Nothing when cancelled.
  virtual std::optional<SaveAsChoice> SaveAsDialog(const std::string& initialName) = 0;
  // The folder chooser with its history, starting in `initialFolder`. Nothing when cancelled.
  virtual std::optional<std::string> ChooseFolder(const std::string& initialFolder, const std::string& title) = 0;
  // Shows the folder in the desktop's file manager; false when the desktop has none to show it.
  virtual bool OpenFolder(const std::string& folder) = 0;
  // Opens the file with the desktop's application for it (a picture: the desktop's viewer); false when the
  // desktop has no application for it.
  virtual bool OpenFile(const std::string& file) = 0;
  // Moves the file to the desktop's trash (core/trash.h, with this process's trash folders).
  virtual TrashOutcome MoveToTrash(const std::string& file);
  // Asks the system to power the computer off; false when it cannot or refuses.
  virtual bool PowerOff() = 0;
  // Keeps the system from sleeping while the result lives; null when that is not available.
  virtual std::unique_ptr<SleepInhibitor> InhibitSleep(const std::string& why) = 0;
  // The per-user settings (window aids, folder history), kept for the user across runs.
  virtual SettingsStore& UserSettings() = 0;
};

// The two-part error text: a leading empty line, "Ошибка:" and a tab before the failed action, then
// "Причина:" and a tab before the reason.
std::string ErrorText(const std::string& what, const std::string& reason);

// Shows the two-part error box through the services.
void ShowError(Services& services, const std::string& what, const std::string& reason);

}  // namespace lum

#pragma once
// What the program asks of the desktop: message boxes, the About box and ending the program. Start-up
// binds this to the real windows; tests bind it to a recorder.

#include <string>

namespace lum {

class Services {
 public:
  virtual ~Services() = default;
  // A modal message box with an OK button and the program name as caption. Text is UTF-8.
  virtual void MessageBox(const std::string& text) = 0;
  // The About box, modal over the main window.
  virtual void AboutBox() = 0;
  // Posts the request to end the program with this exit code; the main window's run ends when it is
  // processed.
  virtual void Quit(int exitCode) = 0;
};

// The two-part error text: a leading empty line, "Ошибка:" and a tab before the failed action, then
// "Причина:" and a tab before the reason.
std::string ErrorText(const std::string& what, const std::string& reason);

// Shows the two-part error box through the services.
void ShowError(Services& services, const std::string& what, const std::string& reason);

}  // namespace lum

#pragma once
// The services bound to Qt: modal message boxes captioned with the program name over the active window,
// the About box, and the quit request posted to the event loop.

#include "core/services.h"

namespace lum::ui {

class QtServices : public Services {
 public:
  void MessageBox(const std::string& text) override;
  void AboutBox() override;
  void Quit(int exitCode) override;
};

}  // namespace lum::ui

#pragma once
// The program's windows as a profile sees them: the save page's state and the main window's outer
// rectangle, read for a save and applied by a load.

#include <QPointer>
#include <QRect>

#include "core/profile/profile_parts.h"

class QWidget;

namespace lum::ui {

class CLUMApp;

class AppProfileWindows : public ProfileWindows {
 public:
  explicit AppProfileWindows(CLUMApp& app) : app_(app) {}

  std::optional<SavePageState> SavePage() const override;
  void ApplySavePage(const SavePageState& state, bool complete) override;
  std::string DefaultSaveFolder() const override;
  std::optional<WindowRect> MainWindowRect() const override;
  void PlaceMainWindow(const WindowRect& rect) override;

 private:
  CLUMApp& app_;
};

// Moves and sizes `window` so that its frame covers `outer` (screen pixels). Before the window manager has
// framed it the frame's size is not known yet: the window is then sized once more as soon as it is, so a
// restored window does not grow by its frame at every start.
void PlaceOuterRect(QWidget* window, const QRect& outer);

}  // namespace lum::ui

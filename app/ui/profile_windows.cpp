/*
 * Carries the save page's state and the main window's outer rectangle between the live widgets and
 * the profile code. Reads give nullopt and writes do nothing while the page or window does not
 * exist. Placing a rectangle first passes it through KeepOnScreens, then subtracts the frame to
 * get the client size. If the frame is still unknown on a hidden window, a FrameWatch child
 * repeats the sizing once the frame appears.
 */
#include "ui/profile_windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "core/profile/window_placement.h"
#include "ui/dlg_save.h"
#include "ui/lum_app.h"
#include "ui/lum_dlg.h"

namespace lum::ui {

namespace {

WindowRect ToWindowRect(const QRect& rect) {
  // Right and bottom are exclusive: x 100 and width 800 give right 900, where QRect::right() would
  // give 899.
  return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

// The widget's frame around its client area; empty while the window manager has not told it.
QSize FrameExtra(const QWidget* window) {
  const QSize extra = window->frameGeometry().size() - window->geometry().size();
  return {std::max(extra.width(), 0), std::max(extra.height(), 0)};
}

void Apply(QWidget* window, const QRect& outer) {
  const QSize extra = FrameExtra(window);
  window->move(outer.topLeft());
  // resize() takes the client size: an outer 800 x 600 with a frame of 2 x 30 becomes 798 x 570.
  window->resize(std::max(outer.width() - extra.width(), 1), std::max(outer.height() - extra.height(), 1));
}

// Sizes the window once more when its frame becomes known, then goes.
class FrameWatch : public QObject {
 public:
  static constexpr const char* kName = "lum-frame-watch";

  FrameWatch(QWidget* window, const QRect& outer) : QObject(window), window_(window), outer_(outer) {
    // The latest place wins over one given before it.
    for (QObject* earlier : window->findChildren<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly)) {
      delete earlier;
    }
    // Named only after the search above, which would otherwise find and delete this new object
    // too.
    setObjectName(QString::fromLatin1(kName));
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == window_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
        !FrameExtra(window_).isNull()) {
      // Removed before Apply, whose own move and resize events would otherwise come back into this
      // filter.
      window_->removeEventFilter(this);
      Apply(window_, outer_);
      // Deferred, because the object is still running its own event handler.
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* window_;
  QRect outer_;
};

}  // namespace

std::optional<SavePageState> AppProfileWindows::SavePage() const {
  const DlgSave* page = app_.SavePage();
  if (page == nullptr) return std::nullopt;
  return page->State();
}

void AppProfileWindows::ApplySavePage(const SavePageState& state, bool complete) {
  if (DlgSave* page = app_.SavePage()) page->LoadState(state, complete);
}

// The qualifier picks the free function; the bare name would find this member and recurse.
std::string AppProfileWindows::DefaultSaveFolder() const { return ui::DefaultSaveFolder(); }

std::optional<WindowRect> AppProfileWindows::MainWindowRect() const {
  const QWidget* window = app_.MainWindow();
  if (window == nullptr) return std::nullopt;
  return ToWindowRect(window->frameGeometry());
}

void AppProfileWindows::PlaceMainWindow(const WindowRect& rect) {
  QWidget* window = app_.MainWindow();
  if (window == nullptr) return;
  std::vector<WindowRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(ToWindowRect(screen->availableGeometry()));
  const WindowRect placed = KeepOnScreens(rect, screens);
  // Within Qt's limits: a stored rectangle may be far larger than any screen when there is none.
  const auto clamp = [](std::int64_t value) {
    // Clamped while still 64 bits wide, so narrowing to int cannot overflow.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, QWIDGETSIZE_MAX));
  };
  PlaceOuterRect(window, QRect(placed.left, placed.top, clamp(placed.Width()), clamp(placed.Height())));
}

void PlaceOuterRect(QWidget* window, const QRect& outer) {
  Apply(window, outer);
  if (FrameExtra(window).isNull() && !window->isVisible()) new FrameWatch(window, outer);
}

}  // namespace lum::ui

/*
 * Hosts one ReviewView in a top-level window that is a Qt child of the main window and so is
 * destroyed with it. Present settles the place once, then shows the window and gives the view the
 * keyboard focus. Leave, run by the view's leave hook, hides it, and hideEvent saves the place
 * whether Leave or closing hid it.
 */
#include "ui/review_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

#include "core/review_settings.h"
#include "core/services.h"

#include "core/review_texts.h"
#include "ui/tr.h"
#include "ui/icons.h"
#include "ui/review_view.h"

namespace lum::ui {

namespace {

const QSize kFirstSize(960, 720);

}  // namespace

ReviewWindow::ReviewWindow(Services& services, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), services_(services) {
  setObjectName(QStringLiteral("ReviewWindow"));
  setWindowTitle(Tr(text::kReviewWindowTitle));
  setWindowIcon(ProgramIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new ReviewView(services, this);
  layout->addWidget(view_);
  view_->SetLeaveHook([this] { Leave(); });
  resize(kFirstSize);
}

void ReviewWindow::Present() {
  // Later calls leave the window where the user has since moved it.
  if (!placed_) {
    placed_ = true;
    const std::optional<WindowPlace> kept = LoadReviewWindowPlace(services_.UserSettings());
    const QRect place = kept ? QRect(kept->x, kept->y, kept->width, kept->height) : QRect();
    // A kept place counts only while its centre is on a screen: 960 wide at x 1920 has its centre
    // at 2399, off a lone 1920-wide screen.
    if (kept && QGuiApplication::screenAt(place.center()) != nullptr) {
      setGeometry(place);
    } else if (const QWidget* main = parentWidget()) {
      // Beside the main window where the window system lets a program place its windows (X11).
      move(main->frameGeometry().topRight() + QPoint(8, 0));
    }
  }
  show();
  raise();
  activateWindow();
  view_->setFocus();
}

void ReviewWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  const QRect place = geometry();
  SaveReviewWindowPlace(services_.UserSettings(), {place.x(), place.y(), place.width(), place.height()});
}

void ReviewWindow::Leave() {
  hide();
  if (QWidget* main = parentWidget()) main->activateWindow();
}

}  // namespace lum::ui

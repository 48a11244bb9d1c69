#include "ui/review_window.h"

#include <QVBoxLayout>

#include "core/review_texts.h"
#include "ui/tr.h"
#include "ui/icons.h"
#include "ui/review_view.h"

namespace lum::ui {

namespace {

const QSize kFirstSize(960, 720);

}  // namespace

ReviewWindow::ReviewWindow(Services& services, QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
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
  if (!placed_) {
    // Beside the main window where the window system lets a program place its windows (X11).
    if (const QWidget* main = parentWidget()) move(main->frameGeometry().topRight() + QPoint(8, 0));
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
  view_->setFocus();
}

void ReviewWindow::Leave() {
  hide();
  if (QWidget* main = parentWidget()) main->activateWindow();
}

}  // namespace lum::ui

#pragma once
// The review view in a window of its own beside the main window, for the user who keeps the live view in
// sight while judging each picture. Escape, or closing it, hides it and returns to the main window. It opens
// where the user last left it (when that place is on a screen still), else beside the main window.

#include <QWidget>

namespace lum {
class Services;
}

namespace lum::ui {

class ReviewView;

class ReviewWindow : public QWidget {
 public:
  // A window of `mainWindow`'s, which it goes with.
  ReviewWindow(Services& services, QWidget* mainWindow);

  ReviewView* View() const { return view_; }
  // Shows the window (where it was left, or beside the main window, the first time) and brings it to the
  // front.
  void Present();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void Leave();

  Services& services_;
  ReviewView* view_ = nullptr;
  bool placed_ = false;
};

}  // namespace lum::ui

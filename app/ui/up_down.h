#pragma once
// An up-down control: two small arrow buttons beside an edit. It does not touch the edit; it only tells its
// owner the direction of each step, and the owner decides what the step does.

#include <QWidget>

#include <functional>

namespace lum::ui {

class UpDown : public QWidget {
 public:
  UpDown(QWidget* parent, std::function<void(bool up)> onStep);
  void Step(bool up);

 private:
  std::function<void(bool up)> onStep_;
};

}  // namespace lum::ui

#pragma once
// A slider that shows the name of its current value, as the camera library names the positions: drawn over
// its groove on the side away from the thumb (the dialog templates leave no room for a label beside it),
// and as its tooltip, also while the thumb is dragged.

#include <QSlider>
#include <QStringList>

namespace lum::ui {

class ValueSlider : public QSlider {
 public:
  explicit ValueSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Names of the positions from 0; none removes them.
  void SetValueNames(QStringList names);
  // The value was set outside the range (the camera's value is none of the listed ones): the thumb rests
  // at an end, but names nothing until it moves.
  void SetValueOutsideRange(bool outside);
  // The name of the current position; empty when it has none.
  QString ValueName() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowValueName();

  QStringList names_;
  bool outside_ = false;
};

}  // namespace lum::ui

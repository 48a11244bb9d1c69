#pragma once
// A check box whose caption wraps onto further lines within the box's width, as a multi-line check box of
// a dialog template does (Qt's own check box keeps its caption on one line).

#include <QCheckBox>

namespace lum::ui {

class WrappedCheckBox : public QCheckBox {
 public:
  WrappedCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

}  // namespace lum::ui

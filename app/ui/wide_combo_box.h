#pragma once
// A drop-down list whose open list is as wide as its longest item, never narrower than the box, so that
// long camera names and values are read whole; the current item's whole text is the box's tooltip, and
// each item of the open list has its text as tooltip.

#include <QComboBox>

namespace lum::ui {

class WideComboBox : public QComboBox {
 public:
  explicit WideComboBox(QWidget* parent = nullptr);

  // The width the open list takes: the longest item's with the list's frame and scroll bar.
  int PopupWidth() const;
  void showPopup() override;
};

}  // namespace lum::ui

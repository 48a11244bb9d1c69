#pragma once
// Dialog units: control positions of the window templates are given in units of the dialog font, a
// quarter of its average character width horizontally and an eighth of its height vertically.

#include <QFont>
#include <QRect>
#include <QSize>

namespace lum::ui {

class DialogUnits {
 public:
  // The base units of `font`: its average width over "A".."Z", "a".."z" and its height.
  explicit DialogUnits(const QFont& font);
  DialogUnits(int averageWidth, int height) : averageWidth_(averageWidth), height_(height) {}

  int X(int units) const;
  int Y(int units) const;
  // A rectangle given as x, y, width and height in dialog units.
  QRect Rect(int x, int y, int width, int height) const;
  QSize Size(int width, int height) const;

  int AverageWidth() const { return averageWidth_; }
  int Height() const { return height_; }

 private:
  int averageWidth_;
  int height_;
};

}  // namespace lum::ui

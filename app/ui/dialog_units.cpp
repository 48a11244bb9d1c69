/*
 * Turns template positions and sizes into pixels: the constructor measures the font once, and the
 * methods scale from those two numbers.
 */
#include "ui/dialog_units.h"

#include <QFontMetrics>
#include <QString>

#include <cmath>

namespace lum::ui {

namespace {

// units * numerator / denominator, rounded half away from zero.
int Scale(int units, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(units) * numerator / denominator));
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // An advance of 390 gives 390 / 26 = 15, then (15 + 1) / 2 = 8.
  averageWidth_ = (letters / 26 + 1) / 2;  // the average over 52 letters, rounded
  height_ = metrics.height();
}

int DialogUnits::X(int units) const { return Scale(units, averageWidth_, 4); }

int DialogUnits::Y(int units) const { return Scale(units, height_, 8); }

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  // Both edges are scaled, so adjoining rectangles meet exactly. With an average width of 6, x 1
  // and width 1 span pixels 2 to 3.
  const int left = X(x);
  const int top = Y(y);
  return QRect(left, top, X(x + width) - left, Y(y + height) - top);
}

QSize DialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }

}  // namespace lum::ui

#pragma once
// Where the review view puts a picture in its area: fitted (never enlarged past 100 %), or at 100 %, one
// picture pixel on one screen pixel, around a point of the picture. Widget coordinates are logical pixels
// of `ratio` screen pixels each (the screen's device pixel ratio).

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>

namespace lum::ui {

struct Placement {
  QRectF source;  // the part of the picture shown, in picture pixels
  QRectF target;  // where it is drawn, in widget pixels
};

Placement Fitted(QSize picture, const QRect& area, qreal ratio);
// At 100 %: the part of the picture around `centre` that fills the area, moved as little as it takes to stay
// inside the picture; along an axis where the whole picture fits, it is centred. Whole picture pixels on
// whole screen pixels.
Placement ActualSize(QSize picture, const QRect& area, qreal ratio, QPointF centre);
// The picture point under a widget point, as placed; none outside what is shown.
std::optional<QPointF> PicturePointAt(const Placement& placement, QPointF widgetPoint);
// The square of `side` widget pixels centred on `at` as far as the area allows.
QRect LoupeSquare(const QRect& area, QPointF at, int side);

}  // namespace lum::ui

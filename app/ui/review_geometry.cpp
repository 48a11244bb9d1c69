/*
 * Computes placements in screen pixels, where rounding matters, and divides by the ratio at the
 * end to give widget coordinates. Fitted scales both axes by one factor, while ActualSize treats
 * each axis alone, so a picture can be centred across and cut off downwards. PicturePointAt
 * inverts either result. The functions keep no state, and an empty picture or area gives an empty
 * placement.
 */
#include "ui/review_geometry.h"

#include <algorithm>
#include <cmath>

namespace lum::ui {

namespace {

// Source values are picture pixels, target values widget pixels.
struct Span {
  qreal sourceStart;
  qreal sourceLength;
  qreal targetStart;
  qreal targetLength;
};

// One axis at 100 %: `picture` pixels into `length` widget pixels from `start`.
Span ActualAxis(int picture, int start, int length, qreal ratio, qreal centre) {
  // A partial screen pixel at the end is left out: 101 widget pixels at ratio 1.5 are 151.5, so
  // 151 are used.
  const qreal room = std::floor(length * ratio);  // screen pixels
  if (picture <= room) {
    const qreal offset = std::floor((room - picture) / 2);
    return {0, static_cast<qreal>(picture), start + offset / ratio, picture / ratio};
  }
  // With 1000 picture pixels and room for 200, centre 50 gives -50, held at 0, and centre 950
  // gives 850, held at 800. The upper bound is above zero because the picture is larger than the
  // room here.
  const qreal first = std::clamp(std::round(centre - room / 2), 0.0, picture - room);
  return {first, room, static_cast<qreal>(start), room / ratio};
}

}  // namespace

Placement Fitted(QSize picture, const QRect& area, qreal ratio) {
  if (picture.isEmpty() || area.isEmpty()) return {};
  const QSizeF room(area.width() * ratio, area.height() * ratio);
  // A 4000x3000 picture in 800x500 widget pixels at ratio 2 has room for 1600x1000: the factors
  // are 0.4 and 0.333, so it is shown at 1333x1000.
  const qreal scale = std::min({1.0, room.width() / picture.width(), room.height() / picture.height()});
  // At least one pixel each way, or a very long, thin picture would round to nothing.
  const QSizeF shown(std::max(1.0, std::round(picture.width() * scale)), std::max(1.0, std::round(picture.height() * scale)));
  const QPointF corner(std::floor((room.width() - shown.width()) / 2), std::floor((room.height() - shown.height()) / 2));
  return {QRectF(QPointF(0, 0), QSizeF(picture)),
          QRectF(area.topLeft() + corner / ratio, shown / ratio)};
}

Placement ActualSize(QSize picture, const QRect& area, qreal ratio, QPointF centre) {
  if (picture.isEmpty() || area.isEmpty()) return {};
  const Span x = ActualAxis(picture.width(), area.left(), area.width(), ratio, centre.x());
  const Span y = ActualAxis(picture.height(), area.top(), area.height(), ratio, centre.y());
  return {QRectF(x.sourceStart, y.sourceStart, x.sourceLength, y.sourceLength),
          QRectF(x.targetStart, y.targetStart, x.targetLength, y.targetLength)};
}

std::optional<QPointF> PicturePointAt(const Placement& placement, QPointF widgetPoint) {
  const QRectF& target = placement.target;
  // The empty check also keeps the divisions below from dividing by zero.
  if (target.isEmpty() || !target.contains(widgetPoint)) return std::nullopt;
  const QRectF& source = placement.source;
  return QPointF(source.x() + (widgetPoint.x() - target.x()) * source.width() / target.width(),
                 source.y() + (widgetPoint.y() - target.y()) * source.height() / target.height());
}

QRect LoupeSquare(const QRect& area, QPointF at, int side) {
  side = std::min({side, area.width(), area.height()});
  // QRect's right() is the last pixel inside, hence the + 1. In an area 800 wide from 0, a square
  // of 200 around 750 would start at 650 and is moved to 600.
  const int left = std::clamp(static_cast<int>(std::lround(at.x() - side / 2.0)), area.left(), area.right() + 1 - side);
  const int top = std::clamp(static_cast<int>(std::lround(at.y() - side / 2.0)), area.top(), area.bottom() + 1 - side);
  return QRect(left, top, side, side);
}

}  // namespace lum::ui

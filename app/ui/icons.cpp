/*
 * Paints the program's icons as vector shapes, so no image files are needed. A lookup by resource
 * number leads to one of the icon functions, which hands its paint routine to Draw. Draw runs that
 * routine once for each pixel size, so the routines work purely in canvas coordinates and keep no
 * state.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

#include "core/resource_ids.h"

namespace lum::ui {

namespace {

using Painter = std::function<void(QPainter&)>;

// Every icon is drawn on a 64 x 64 canvas and scaled to the usual sizes.
QIcon Draw(const Painter& paint) {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale too: at 16 pixels the factor is 0.25 and a 2.5 unit outline is 0.625 pixels
    // wide.
    painter.scale(size / 64.0, size / 64.0);
    paint(painter);
    // The painter must release the pixmap before the icon takes it.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// Shapes are painted back to front, so a later one covers what lies under it; changing the order
// hides parts.
void PaintCamera(QPainter& p) {
  p.setPen(QPen(QColor(40, 44, 52), 2.5));
  p.setBrush(QColor(92, 99, 112));
  p.drawRoundedRect(QRectF(5, 18, 54, 36), 7, 7);  // body
  p.setBrush(QColor(70, 76, 88));
  p.drawRoundedRect(QRectF(12, 11, 16, 9), 2.5, 2.5);  // flash housing
  p.setBrush(QColor(250, 244, 190));
  p.drawRect(QRectF(15, 13.5, 10, 4));  // flash window
  // Gradient points are canvas coordinates, not relative to the ellipse. The focal point up and
  // left of the centre puts the bright spot there.
  QRadialGradient glass(QPointF(29, 32), 16, QPointF(25, 29));
  glass.setColorAt(0.0, QColor(150, 200, 255));
  glass.setColorAt(0.6, QColor(40, 90, 170));
  glass.setColorAt(1.0, QColor(15, 30, 70));
  p.setBrush(QColor(35, 38, 45));
  p.drawEllipse(QPointF(32, 36), 14, 14);  // lens barrel
  p.setPen(Qt::NoPen);
  p.setBrush(glass);
  p.drawEllipse(QPointF(32, 36), 9.5, 9.5);  // glass
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(QPointF(28.5, 32.5), 2.5, 2.5);  // reflection
  p.setBrush(QColor(220, 50, 47));
  p.drawEllipse(QPointF(51, 25), 2.6, 2.6);  // indicator lamp
}

void PaintGear(QPainter& p) {
  constexpr int kTeeth = 8;
  QPainterPath gear;
  const QPointF centre(32, 32);
  // The 32 points are 11.25 degrees apart. Points 0 and 1, at -5.625 and 5.625 degrees, form a
  // tooth centred on 0; points 2 and 3 form the gap, and the next tooth is centred on 45.
  for (int i = 0; i < kTeeth * 4; ++i) {
    // Each tooth: two points on the outer radius, two on the inner one.
    const double angle = (i - 0.5) * std::numbers::pi / (kTeeth * 2);
    const double radius = (i % 4 == 0 || i % 4 == 1) ? 28.0 : 21.0;
    const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    if (i == 0) {
      gear.moveTo(point);
    } else {
      gear.lineTo(point);
    }
  }
  gear.closeSubpath();
  gear.addEllipse(centre, 9, 9);  // the hole
  // Inside the circle a point lies within both outlines, an even count, so it stays unpainted.
  gear.setFillRule(Qt::OddEvenFill);
  p.setPen(QPen(QColor(45, 55, 72), 2.5));
  p.setBrush(QColor(120, 134, 156));
  p.drawPath(gear);
}

void PaintShutter(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 66), 3));
  p.setBrush(QColor(215, 215, 220));
  p.drawEllipse(QPointF(32, 32), 27, 27);  // collar
  // The off-centre focal point makes the button look lit from the upper left.
  QRadialGradient button(QPointF(32, 32), 19, QPointF(26, 25));
  button.setColorAt(0.0, QColor(255, 130, 120));
  button.setColorAt(1.0, QColor(180, 20, 20));
  p.setPen(QPen(QColor(120, 10, 10), 2));
  p.setBrush(button);
  p.drawEllipse(QPointF(32, 32), 18, 18);  // release button
}

}  // namespace

QIcon ProgramIcon() { return Draw(PaintCamera); }
QIcon SettingsIcon() { return Draw(PaintGear); }
QIcon ShootIcon() { return Draw(PaintShutter); }

QIcon IconResource(int id) {
  switch (id) {
    case id::kIconProgram: return ProgramIcon();
    case id::kIconSettings: return SettingsIcon();
    case id::kIconShoot: return ShootIcon();
    default: return {};
  }
}

}  // namespace lum::ui

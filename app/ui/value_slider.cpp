/*
 * Adds to QSlider a text for the current position, with the value as index into names_. ValueName
 * alone decides the text; the tooltip, the tip during a drag and the painting all ask it. Changes
 * of the value, the names or outside_ go through ShowValueName, which refreshes the tooltip and
 * repaints. Since a change of value clears outside_, SetValueOutsideRange has to be called after
 * the value is set.
 */
#include "ui/value_slider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <utility>

namespace lum::ui {

namespace {

constexpr int kGap = 3;      // between the thumb and the text's box
constexpr int kPadding = 3;  // inside the box, left and right

}  // namespace

ValueSlider::ValueSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
  connect(this, &QAbstractSlider::valueChanged, this, [this] {
    // Setting the value it already has emits no signal, so outside_ then stays as it was.
    outside_ = false;
    ShowValueName();
  });
  connect(this, &QAbstractSlider::sliderMoved, this, [this] {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // An ordinary tooltip waits for the pointer to rest, so a drag shows its own at the thumb.
    QToolTip::showText(mapToGlobal(thumb.topLeft()), ValueName(), this);
  });
}

void ValueSlider::SetValueNames(QStringList names) {
  names_ = std::move(names);
  ShowValueName();
}

void ValueSlider::SetValueOutsideRange(bool outside) {
  outside_ = outside;
  ShowValueName();
}

QString ValueSlider::ValueName() const {
  if (outside_) return {};
  const int position = value();
  return position >= 0 && position < names_.size() ? names_[position] : QString();
}

void ValueSlider::ShowValueName() {
  setToolTip(ValueName());
  update();
}

void ValueSlider::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  const QString name = ValueName();
  if (name.isEmpty() || !isEnabled()) return;

  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect thumb = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // The wider side of the groove beside the thumb.
  const int leftRoom = thumb.left() - kGap - groove.left();
  const int rightRoom = groove.right() - (thumb.right() + kGap);
  // With the groove at 0 to 199 and the thumb at 50 to 59, there are 47 pixels on the left and 137
  // on the right: the text goes right and may be 131 wide. Equal sides choose the left.
  const bool left = leftRoom >= rightRoom;
  const int room = std::max(leftRoom, rightRoom);

  QFont font = this->font();
  font.setPointSizeF(font.pointSizeF() * 0.9);
  const QFontMetrics metrics(font);
  const QString text = metrics.elidedText(name, Qt::ElideRight, room - 2 * kPadding);
  // Up to 6 pixels of room are used up by the padding alone, so no box is drawn.
  if (text.isEmpty() || room <= 2 * kPadding) return;
  const int width = metrics.horizontalAdvance(text) + 2 * kPadding;
  const int height = metrics.height();
  // Placed at the far end of its side, so the thumb travels towards it only when it has to.
  const int x = left ? groove.left() : groove.right() - width + 1;
  const QRect box(x, groove.center().y() - height / 2, width, height);

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor background = palette().color(QPalette::Base);
  background.setAlpha(225);
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(background);
  // The half-pixel inset centres the outline on whole pixels, which keeps it sharp under
  // antialiasing and inside the box.
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  painter.setFont(font);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace lum::ui

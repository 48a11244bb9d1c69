/*
 * Places widgets by moving each edge of their first rectangle by a percentage of the window's
 * change in size. Each pass starts from the initial rectangle and the base size, not from the
 * current place, so rounding does not build up over repeated resizes.
 */
#include "ui/anchor_layout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace lum::ui {

namespace {

// The division drops the fraction toward zero: at 50 %, a change of 15 moves the edge by 7 and one
// of -15 by -7.
int Moved(int edge, int change, int percent) { return edge + change * percent / 100; }

}  // namespace

QRect AnchoredRect(const QRect& initial, const Anchors& anchors, const QSize& base, const QSize& now) {
  const int dx = now.width() - base.width();
  const int dy = now.height() - base.height();
  const int left = Moved(initial.left(), dx, anchors.left);
  const int top = Moved(initial.top(), dy, anchors.top);
  // Edges as in a right-exclusive rectangle, so a 100 % edge keeps its distance to the window's edge.
  const int right = Moved(initial.left() + initial.width(), dx, anchors.right);
  const int bottom = Moved(initial.top() + initial.height(), dy, anchors.bottom);
  // Shrinking can carry the right edge past the left: a width of 80 with only the right edge
  // anchored at 100 % would be -20 in a window 100 narrower, and becomes 0.
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

AnchorLayout::AnchorLayout(QWidget* parent, QSize base) : QLayout(parent), base_(base) {
  setContentsMargins(0, 0, 0, 0);
  setSizeConstraint(QLayout::SetNoConstraint);
}

AnchorLayout::~AnchorLayout() {
  // Deletes the layout items only; a QWidgetItem does not own its widget.
  for (const Entry& entry : entries_) delete entry.item;
}

void AnchorLayout::Add(QWidget* widget, const QRect& initial, Anchors anchors) {
  addChildWidget(widget);
  entries_.append({new QWidgetItem(widget), initial, anchors});
  widget->setGeometry(initial);
  invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item) { entries_.append({item, item->geometry(), {}}); }

QLayoutItem* AnchorLayout::itemAt(int index) const {
  return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
  if (index < 0 || index >= entries_.size()) return nullptr;
  // The caller owns the item from here on, as the destructor no longer sees it.
  return entries_.takeAt(index).item;
}

int AnchorLayout::count() const { return static_cast<int>(entries_.size()); }

QSize AnchorLayout::sizeHint() const { return base_; }

QSize AnchorLayout::minimumSize() const { return QSize(0, 0); }

void AnchorLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  for (const Entry& entry : entries_) {
    const QRect placed = AnchoredRect(entry.initial, entry.anchors, base_, rect.size()).translated(rect.topLeft());
    // Straight to the widget: the template's sizes stand, whatever the widget's own size hints say.
    if (QWidget* widget = entry.item->widget()) {
      widget->setGeometry(placed);
    } else {
      entry.item->setGeometry(placed);
    }
  }
}

}  // namespace lum::ui

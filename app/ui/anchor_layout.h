#pragma once
// Resizing by anchors: each control's edges follow the change of the window's size by fixed percentages
// (left, top, right, bottom; 0 keeps the edge's distance to the window's left or top edge, 100 moves it by
// the whole change). Controls without anchors keep their place.

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

namespace lum::ui {

struct Anchors {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where a rectangle placed for `base` goes in a client area of size `now`.
QRect AnchoredRect(const QRect& initial, const Anchors& anchors, const QSize& base, const QSize& now);

class AnchorLayout : public QLayout {
 public:
  // `base` is the client size the initial rectangles were placed in.
  explicit AnchorLayout(QWidget* parent, QSize base);
  ~AnchorLayout() override;

  // Places the widget at `initial` and moves it by `anchors` from now on.
  void Add(QWidget* widget, const QRect& initial, Anchors anchors = {});

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  struct Entry {
    QLayoutItem* item;
    QRect initial;
    Anchors anchors;
  };
  QSize base_;
  QList<Entry> entries_;
};

}  // namespace lum::ui

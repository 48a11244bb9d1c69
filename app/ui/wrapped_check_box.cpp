/*
 * Paints in two passes: the style draws the control without a caption, then the caption is drawn
 * word-wrapped from the contents' left edge across the rest of the widget.
 */
#include "ui/wrapped_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace lum::ui {

void WrappedCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();  // the style draws the indicator (and focus) alone
  painter.drawControl(QStyle::CE_CheckBox, option);
  // Restored before the contents rectangle is asked for, as a style may take the text into
  // account.
  option.text = caption;
  const QRect textRect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  const QRect wrapped(textRect.left(), 0, width() - textRect.left(), height());
  painter.drawItemText(wrapped, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, option.palette, isEnabled(),
                       caption, QPalette::WindowText);
}

}  // namespace lum::ui

/*
 * Draws a translucent panel in the preview's lower left corner with the thumbnail, name, folder
 * and exposure of the file last given to Show, and opens that file on a left click. Show displays
 * the names at once and asks the loader for the rest, which TakePicture adds when the loader calls
 * back. A single-shot timer hides the panel; the pointer entering stops it, and leaving starts it
 * afresh.
 */
#include "ui/shot_overlay.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "ui/thumbnail_loader.h"

namespace lum::ui {

namespace {

const QSize kPictureBox(96, 72);
constexpr int kMargin = 8;   // from the preview's edges
constexpr int kPadding = 6;  // inside the overlay
constexpr int kTextWidth = 220;

}  // namespace

// The preview must not be null: it is the parent, the source of the panel's place and the widget
// whose events are filtered.
ShotOverlay::ShotOverlay(QWidget* preview, std::function<void(const std::string& file)> open)
    : QWidget(preview), open_(std::move(open)) {
  setObjectName(QStringLiteral("ShotOverlay"));
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_TranslucentBackground);
  hideTimer_.setSingleShot(true);
  connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
  loader_ = std::make_unique<ThumbnailLoader>(this, kPictureBox, [this] { TakePicture(); });
  preview->installEventFilter(this);
  hide();
}

ShotOverlay::~ShotOverlay() = default;

QString ShotOverlay::FileName() const { return QFileInfo(file_).fileName(); }

void ShotOverlay::Show(const std::string& file) {
  file_ = QString::fromStdString(file);
  // The last shot's picture and exposure are dropped now, so they are not seen beside the new name
  // while the loader works.
  picture_ = QImage();
  exposure_.clear();
  setToolTip(file_);
  loader_->Request(file_);
  Place();
  show();
  raise();
  update();
  // Starting a running timer restarts it, so a new shot gets the full time.
  hideTimer_.start(kShownMs);
}

void ShotOverlay::TakePicture() {
  const auto read = loader_->Take();
  // A picture of an earlier shot that came late is not shown for this one.
  if (!read || read->file != file_) return;
  picture_ = read->picture;
  exposure_ = read->exposure;
  update();
}

void ShotOverlay::Place() {
  const QWidget* preview = parentWidget();
  const int height = kPictureBox.height() + 2 * kPadding;
  // The full width is 96 + 220 + 18 = 334. A preview 300 wide leaves 284 between the margins, and
  // one under 16 wide would give a negative width, which becomes 0.
  const int width = std::min(kPictureBox.width() + kTextWidth + 3 * kPadding, preview->width() - 2 * kMargin);
  setGeometry(kMargin, preview->height() - kMargin - height, std::max(width, 0), height);
}

bool ShotOverlay::eventFilter(QObject* watched, QEvent* event) {
  // The panel is no part of a layout, so it has to follow the preview's size itself. The event is
  // passed on, not consumed.
  if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
  return QWidget::eventFilter(watched, event);
}

void ShotOverlay::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 170));
  painter.drawRoundedRect(rect(), 6, 6);

  const QRect box(kPadding, kPadding, kPictureBox.width(), kPictureBox.height());
  if (picture_.isNull()) {
    painter.fillRect(box, QColor(255, 255, 255, 40));
  } else {
    // The picture is drawn at its own size, centred in the box, so one of another shape is not
    // stretched.
    QRect placed(QPoint(0, 0), picture_.size());
    placed.moveCenter(box.center());
    painter.drawImage(placed, picture_);
  }

  // QRect::right() is the last pixel inside, hence the + 1: the box ends at 101, the text starts
  // at 108, and at the full width of 334 it gets 220.
  const QRect text(box.right() + 1 + kPadding, kPadding, width() - box.right() - 1 - 2 * kPadding,
                   kPictureBox.height());
  // A panel 114 wide or less has room for the picture only.
  if (text.width() <= 0) return;
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold);
  painter.setFont(bold);
  painter.setPen(Qt::white);
  painter.drawText(QRect(text.left(), text.top(), text.width(), boldMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   boldMetrics.elidedText(FileName(), Qt::ElideMiddle, text.width()));
  const QString folder = QFileInfo(file_).absolutePath();
  painter.setFont(font());
  painter.setPen(QColor(255, 255, 255, 190));
  const int lineHeight = fontMetrics().height();
  const int folderTop = text.top() + boldMetrics.height() + 2;
  painter.drawText(QRect(text.left(), folderTop, text.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(folder, Qt::ElideMiddle, text.width()));
  if (!exposure_.isEmpty()) {
    painter.setPen(Qt::white);
    painter.drawText(QRect(text.left(), folderTop + lineHeight + 2, text.width(), lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(exposure_, Qt::ElideRight, text.width()));
  }
}

// Taken here: the press is no press on the picture beneath (the magnifier's).
void ShotOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ShotOverlay::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release here even when the pointer was dragged off after the press, so letting go
  // outside the panel cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !file_.isEmpty()) {
    open_(file_.toStdString());
  }
}

void ShotOverlay::enterEvent(QEnterEvent* /*event*/) { hideTimer_.stop(); }

void ShotOverlay::leaveEvent(QEvent* /*event*/) {
  // Hiding the panel under the pointer can bring a leave event too; a hidden panel needs no
  // countdown.
  if (isVisible()) hideTimer_.start(kShownMs);
}

}  // namespace lum::ui

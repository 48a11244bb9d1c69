/*
 * Carries camera frames from a worker thread to a widget and paints them with their overlays.
 * DrawDib stores a frame in the shared PreviewSurface and posts at most one outstanding repaint
 * message; OnMessage, on the widget's thread, turns that into an update, and paintEvent takes the
 * newest frame, so frames arriving faster than paints are skipped. The painter also records where
 * the picture was put, which the mouse handlers use to turn a click into a frame point. Grid,
 * magnifier, status and note state belongs to the widget's thread, while sizes, pixels and the
 * histogram cross threads through the surface.
 */
#include "ui/adapters/preview_area.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/texts.h"
#include "platform/dib.h"
#include "platform/messages.h"
#include "platform/mutex.h"
#include "ui/adapters/widget_window.h"

namespace lum::ui {

namespace {

// Posted by the worker to the preview's own handle: repaint on the owner thread.
constexpr UINT kRepaintMessage = 0x000F;

// The histogram's box: 128 columns of two levels each, in the top right corner.
constexpr int kHistogramColumns = 128;
constexpr int kHistogramHeight = 48;
constexpr int kHistogramMargin = 8;   // from the preview's edges to the box
constexpr int kHistogramPadding = 4;  // inside the box, around the bars

class PreviewWindow final : public platform::Window {
 public:
  PreviewWindow(std::shared_ptr<PreviewSurface> surface, PreviewArea* area)
      : surface_(std::move(surface)), area_(area) {}

  // The handle exists only after registration, which needs the finished window, so it is handed
  // over afterwards; it is atomic because DrawDib reads it on the worker's thread.
  void SetHandle(HWND handle) { handle_.store(handle); }

  LRESULT OnMessage(UINT message, WPARAM, LPARAM) override {
    if (message == kRepaintMessage) {
      // Cleared before the paint reads the surface: a frame stored after this posts its own
      // repaint, and one stored earlier is picked up by the update requested here. Clearing it
      // after the paint could leave the newest frame unpainted.
      surface_->RepaintDone();
      if (area_) area_->update();
    }
    return 0;
  }

  void OnEnable(bool enabled) override {
    if (area_) area_->setEnabled(enabled);
  }

  // Answered from the size cached in the surface, since the caller may be on a thread that must
  // not touch the widget.
  RECT ClientRect() const override { return surface_->ClientRect(); }
  bool WantsHistogram() const override { return surface_->WantsHistogram(); }

  bool DrawDib(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
               const platform::LumaHistogram* histogram) override {
    if (!surface_->Store(header, pixels, dest, histogram)) return false;
    if (surface_->TakeRepaintRequest()) {
      // When posting fails, no message will arrive to clear the request, so it is cleared here;
      // otherwise later frames would never ask for a repaint.
      if (!platform::PostMessage(handle_.load(), kRepaintMessage, 0, 0)) surface_->RepaintDone();
    }
    return true;
  }

 private:
  std::shared_ptr<PreviewSurface> surface_;
  QPointer<PreviewArea> area_;  // read on the owner thread only
  std::atomic<HWND> handle_{nullptr};
};

// One axis of the magnified view: the span of the frame shown and the span of the widget it fills. The frame
// is shown `factor` times as large as it is fitted (`fitted` widget pixels for `frame` frame pixels). When
// that is no wider than the widget the whole frame is centred; otherwise the span is placed with `point` in
// the middle, moved as little as it takes to stay inside the frame.
struct AxisView {
  double sourceStart;
  double sourceLength;
  double targetStart;
  double targetLength;
};

// With frame 320, fitted 640, view 640 and factor 2, the scale is 4 and the frame would take 1280
// pixels, so 160 frame pixels are shown. Point 160 gives a start of 80; point 20 would give -60
// and is clamped to 0. With fitted 200 instead, 400 pixels are shown, centred from 120. `frame`
// must not be zero; Magnified checks that.
AxisView MagnifyAxis(int frame, int fitted, int view, double point, int factor) {
  const double scale = static_cast<double>(fitted) * factor / frame;  // widget pixels a frame pixel
  const double shown = frame * scale;
  if (shown <= view) return {0, static_cast<double>(frame), (view - shown) / 2, shown};
  const double length = view / scale;
  return {std::clamp(point - length / 2, 0.0, frame - length), length, 0, static_cast<double>(view)};
}

}  // namespace

bool PreviewSurface::Store(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
                           const platform::LumaHistogram* histogram) {
  if (pixels == nullptr || platform::PaintableDibBytes(header) == 0) return false;
  const int width = header.biWidth;
  const int height = header.biHeight;
  const std::size_t stride = platform::DibStride(static_cast<std::uint64_t>(width));
  // The bytes copied in each row leave out the DIB's padding to four bytes: a width of 3 copies 9
  // bytes, while the source advances by 12.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;

  // Held for the whole copy, so two callers cannot fill the same back image. The lock on mutex_
  // comes later and covers just the swap, which keeps Latest from waiting for the pixels to be
  // copied.
  platform::MutexLock storing(backMutex_);
  // A buffer the painter may still hold is left to it; a new one is made instead of copying it.
  if (back_.width() != width || back_.height() != height || !back_.isDetached()) {
    back_ = QImage(width, height, QImage::Format_BGR888);
    if (back_.isNull()) return false;
  }
  // DIB rows run bottom-up; the image's rows top-down.
  for (int row = 0; row < height; ++row) {
    // For a height of 240, image row 0 is read from source row 239 and row 239 from source row 0.
    const std::uint8_t* source = pixels + static_cast<std::size_t>(height - 1 - row) * stride;
    std::memcpy(back_.scanLine(row), source, rowBytes);
  }
  platform::MutexLock lock(mutex_);
  // The previous front image becomes the next back buffer. A painter may still share its pixels,
  // which is what the isDetached test above looks for on the next call.
  std::swap(front_, back_);
  dest_ = QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
  // A frame without a histogram clears the earlier one, so the bars never belong to another
  // picture.
  histogram_ = histogram != nullptr ? std::optional(*histogram) : std::nullopt;
  ++frames_;
  return true;
}

// Picture, rectangle, number and histogram are taken under one lock and so belong together.
// Copying the QImage shares its pixels instead of duplicating them.
PreviewSurface::Frame PreviewSurface::Latest() const {
  platform::MutexLock lock(mutex_);
  return {front_, dest_, frames_, histogram_};
}

void PreviewSurface::SetClientSize(int width, int height) {
  platform::MutexLock lock(mutex_);
  width_ = width;
  height_ = height;
}

RECT PreviewSurface::ClientRect() const {
  platform::MutexLock lock(mutex_);
  return {0, 0, width_, height_};
}

PreviewArea::PreviewArea(QWidget* parent) : QWidget(parent), surface_(std::make_shared<PreviewSurface>()) {
  // paintEvent fills the whole widget itself, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_->SetClientSize(width(), height());
  auto window = std::make_shared<PreviewWindow>(surface_, this);
  handle_ = RegisterWidgetWindow(this, window);
  window->SetHandle(handle_);
}

PreviewArea::~PreviewArea() = default;

void PreviewArea::SetHistogramShown(bool shown) {
  surface_->SetWantsHistogram(shown);
  update();
}

void PreviewArea::SetGridShown(bool shown) {
  grid_ = shown;
  update();
}

void PreviewArea::SetMagnifier(Magnification magnification) {
  if (magnifier_ == Magnification::kOff) focusPoint_.reset();  // switched on: the centre first
  magnifier_ = magnification;
  update();
}

// A magnifier that is switched on takes precedence over a held button.
Magnification PreviewArea::Magnifying() const {
  if (magnifier_ != Magnification::kOff) return magnifier_;
  return heldPoint_ ? kHeldMagnification : Magnification::kOff;
}

QRect PreviewArea::HistogramPlot() const {
  const int left = width() - kHistogramMargin - kHistogramPadding - kHistogramColumns;
  return QRect(left, kHistogramMargin + kHistogramPadding, kHistogramColumns, kHistogramHeight);
}

void PreviewArea::resizeEvent(QResizeEvent* event) {
  surface_->SetClientSize(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}

// Works in both directions: PaintMagnified draws with this view and FramePointAt inverts it, so a
// click lands on the pixel that is seen there.
std::optional<PreviewArea::MagnifiedView> PreviewArea::Magnified(QSize frame, const QRect& fitted) const {
  const int factor = static_cast<int>(Magnifying());
  if (frame.isEmpty() || fitted.isEmpty() || factor == 0) return std::nullopt;
  const QPointF point = MagnifiedPoint(frame);
  const AxisView x = MagnifyAxis(frame.width(), fitted.width(), width(), point.x(), factor);
  const AxisView y = MagnifyAxis(frame.height(), fitted.height(), height(), point.y(), factor);
  return MagnifiedView{QRectF(x.sourceStart, y.sourceStart, x.sourceLength, y.sourceLength),
                       QRectF(x.targetStart, y.targetStart, x.targetLength, y.targetLength)};
}

QPointF PreviewArea::MagnifiedPoint(QSize frame) const {
  if (heldPoint_) return *heldPoint_;
  return focusPoint_.value_or(QPointF(frame.width() / 2.0, frame.height() / 2.0));
}

// Uses the size and rectangle of the last paint, not of the newest frame, because the user clicked
// on what was painted. Before the first picture the target is empty and there is no point.
std::optional<QPointF> PreviewArea::FramePointAt(QPoint position) const {
  QRectF source(QPointF(0, 0), QSizeF(shownSize_));
  QRectF target(shownDest_);
  if (const std::optional<MagnifiedView> view = Magnified(shownSize_, shownDest_)) {
    source = view->source;
    target = view->target;
  }
  // The middle of the widget pixel pressed.
  const QPointF at = QPointF(position) + QPointF(0.5, 0.5);
  if (target.isEmpty() || !target.contains(at)) return std::nullopt;
  // With a source from 80 of length 160 shown over 0 to 640, a press at pixel 100 counts as 100.5
  // and gives frame position 80 + 100.5 / 4 = 105.125.
  const QPointF point(source.x() + (at.x() - target.x()) * source.width() / target.width(),
                      source.y() + (at.y() - target.y()) * source.height() / target.height());
  if (!QRectF(QPointF(0, 0), QSizeF(shownSize_)).contains(point)) return std::nullopt;
  return point;
}

void PreviewArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const std::optional<QPointF> point = FramePointAt(event->position().toPoint());
  if (magnifier_ != Magnification::kOff) {
    // Switched on: a click chooses the point to look at.
    if (point) focusPoint_ = point;
  } else if (point) {
    // Held: the pressed point magnified until the button is let go.
    heldPoint_ = point;
  }
  update();
}

void PreviewArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  if (heldPoint_) {
    heldPoint_.reset();
    update();
  }
}

void PreviewArea::PaintMagnified(QPainter& painter, const QImage& image, const QRect& fitted) {
  const std::optional<MagnifiedView> view = Magnified(image.size(), fitted);
  if (!view) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(view->target, image, view->source);
  const QString badge = QString::fromStdString(text::MagnifierBadge(static_cast<int>(Magnifying())));
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect box(8, 8, metrics.horizontalAdvance(badge) + 8, metrics.height() + 4);
  painter.fillRect(box, QColor(0, 0, 0, 150));
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignCenter, badge);
}

void PreviewArea::PaintGrid(QPainter& painter, const QRect& picture) const {
  if (picture.isEmpty()) return;
  painter.setPen(QPen(QColor(255, 255, 255, 140), 1));
  for (int third = 1; third <= 2; ++third) {
    // A picture at x 0 and 640 wide gets its vertical lines at 213 and 426; multiplying before
    // dividing keeps the rounding loss below one pixel.
    const int x = picture.x() + picture.width() * third / 3;
    const int y = picture.y() + picture.height() * third / 3;
    painter.drawLine(x, picture.top(), x, picture.bottom());
    painter.drawLine(picture.left(), y, picture.right(), y);
  }
}

void PreviewArea::PaintHistogram(QPainter& painter, const platform::LumaHistogram& histogram) const {
  const QRect plot = HistogramPlot();
  if (plot.left() < kHistogramMargin + kHistogramPadding || plot.bottom() >= height()) return;  // no room
  painter.fillRect(plot.adjusted(-kHistogramPadding, -kHistogramPadding, kHistogramPadding, kHistogramPadding),
                   QColor(0, 0, 0, 150));
  std::uint64_t columns[kHistogramColumns] = {};
  std::uint64_t highest = 0;
  for (int column = 0; column < kHistogramColumns; ++column) {
    // Widened to 64 bits before adding, which also leaves room for the multiplication by the bar
    // height below.
    columns[column] = std::uint64_t{histogram.bins[2 * column]} + histogram.bins[2 * column + 1];
    highest = std::max(highest, columns[column]);
  }
  // An empty histogram leaves just the dark box, and this keeps the division below from dividing
  // by zero.
  if (highest == 0) return;
  const QColor bar(235, 235, 235);
  for (int column = 0; column < kHistogramColumns; ++column) {
    // Bars are scaled to the tallest column and rounded to the nearest pixel. With a highest count
    // of 1000, a count of 500 gives 24 pixels, 11 gives 1 and 10 gives 0, which draws nothing.
    const int barHeight = static_cast<int>((columns[column] * kHistogramHeight + highest / 2) / highest);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a full bar of 48 then
    // starts exactly at the plot's top row.
    if (barHeight > 0) painter.fillRect(plot.left() + column, plot.bottom() + 1 - barHeight, 1, barHeight, bar);
  }
}

void PreviewArea::SetStatusText(const QString& text) {
  if (status_ == text) return;
  status_ = text;
  setToolTip(text);
  update();
}

void PreviewArea::SetNote(const QString& text, std::chrono::milliseconds shownFor) {
  if (noteTimer_ == nullptr) {
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    connect(noteTimer_, &QTimer::timeout, this, [this] { SetNote({}); });
  }
  // Stopped first, so the time left from an earlier note cannot end the new one. The timeout calls
  // back with an empty text, which does not start the timer again.
  noteTimer_->stop();
  note_ = text;
  if (!text.isEmpty() && shownFor.count() > 0) noteTimer_->start(shownFor);
  update();
}

void PreviewArea::PaintNote(QPainter& painter) const {
  if (note_.isEmpty()) return;
  const int margin = std::max(4, height() / 40);
  QRect band = painter.boundingRect(rect().adjusted(margin, margin, -margin, -margin),
                                    Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, note_);
  // The band grows by the margin around the measured text, then is moved to the foot and centred,
  // since the measured rectangle fits the text alone.
  band.adjust(-margin, -margin / 2, margin, margin / 2);
  band.moveBottom(rect().bottom() - margin);
  band.moveLeft(rect().center().x() - band.width() / 2);
  painter.fillRect(band, QColor(0, 0, 0, 170));
  painter.setPen(Qt::white);
  painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, note_);
}

void PreviewArea::PaintStatus(QPainter& painter) const {
  if (status_.isEmpty()) return;
  // The last frame stays visible, dimmed, under a band that says what happened to the camera.
  painter.fillRect(rect(), QColor(0, 0, 0, 110));
  const int margin = std::max(6, width() / 20);
  const QRect room = rect().adjusted(margin, margin, -margin, -margin);
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  QRect band = painter.boundingRect(room, flags, status_).adjusted(-margin / 2, -margin / 2, margin / 2, margin / 2);
  band.moveCenter(rect().center());
  painter.fillRect(band, QColor(0, 0, 0, 190));
  painter.setPen(Qt::white);
  painter.drawText(band, flags, status_);
}

void PreviewArea::paintEvent(QPaintEvent* /*event*/) {
  const PreviewSurface::Frame frame = surface_->Latest();
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
  // Without a frame there is no picture to place, but a status or note must still be readable.
  if (frame.number == 0) {
    PaintStatus(painter);
    PaintNote(painter);
    return;
  }
  // Recorded for both the fitted and the magnified picture, as FramePointAt needs the fitted
  // rectangle in either case.
  shownSize_ = frame.image.size();
  shownDest_ = frame.dest;
  if (Magnifying() != Magnification::kOff) {
    PaintMagnified(painter, frame.image, frame.dest);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame.dest, frame.image);
    if (grid_) PaintGrid(painter, frame.dest);
  }
  // The frame may have been stored while the histogram was still wanted, so the current wish is
  // checked too.
  if (frame.histogram && surface_->WantsHistogram()) PaintHistogram(painter, *frame.histogram);
  PaintStatus(painter);
  PaintNote(painter);
  // Repaints of the same frame, such as after a resize or a new note, are not counted and do not
  // run the hook.
  if (frame.number != lastPainted_) {
    lastPainted_ = frame.number;
    ++painted_;
    if (framePainted_) framePainted_(painted_);
  }
}

}  // namespace lum::ui

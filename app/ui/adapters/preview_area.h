#pragma once
// The live-view preview: a widget that paints the newest frame, and its platform window, into which the
// camera library's live-view worker draws 24-bit bottom-up DIBs from its own thread.
//
// The worker never touches the widget. It copies the pixels (and the frame's luminance histogram, when the
// preview shows one) into an image under a lock, keeps the fitted rectangle it was given and posts a
// repaint request to the window's handle; the user-interface thread then repaints the widget if it still
// exists. The client size is cached on resize, so the worker can ask for it at any time.
//
// Aids over the picture: the histogram in the top right corner, the rule-of-thirds grid, and the magnifier,
// which shows the frame 2 or 4 times as large as it is shown fitted, around a point: the centre, or the
// point last clicked, while switched on; the pressed point, at 2×, while the left button is held. The
// magnified part never passes the frame's edges, so a point near an edge stays in view off the middle.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <chrono>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/view_aids.h"
#include "platform/luma_histogram.h"
#include "platform/mutex.h"
#include "platform/window.h"

class QTimer;

namespace lum::ui {

// What the worker and the widget share; it outlives both.
class PreviewSurface {
 public:
  struct Frame {
    QImage image;
    QRect dest;
    std::uint64_t number = 0;  // 0: nothing drawn yet
    std::optional<platform::LumaHistogram> histogram;
  };

  // Any thread. Copies the picture and the histogram; false for a header that cannot be painted.
  bool Store(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
             const platform::LumaHistogram* histogram);
  Frame Latest() const;

  void SetClientSize(int width, int height);
  RECT ClientRect() const;

  void SetWantsHistogram(bool wanted) { wantsHistogram_.store(wanted); }
  bool WantsHistogram() const { return wantsHistogram_.load(); }

  // A repaint request is outstanding; the first Store after a repaint posts a new one.
  bool TakeRepaintRequest() { return !repaintRequested_.exchange(true); }
  void RepaintDone() { repaintRequested_.store(false); }

 private:
  mutable platform::Mutex mutex_;
  QImage front_ LUM_GUARDED_BY(mutex_);  // the newest complete frame
  QRect dest_ LUM_GUARDED_BY(mutex_);
  std::optional<platform::LumaHistogram> histogram_ LUM_GUARDED_BY(mutex_);
  std::uint64_t frames_ LUM_GUARDED_BY(mutex_) = 0;
  int width_ LUM_GUARDED_BY(mutex_) = 0;
  int height_ LUM_GUARDED_BY(mutex_) = 0;
  // One Store at a time: the view finder has one worker, tests may have more. Taken before mutex_.
  platform::Mutex backMutex_ LUM_ACQUIRED_BEFORE(mutex_);
  QImage back_ LUM_GUARDED_BY(backMutex_);  // filled by the worker outside mutex_
  std::atomic<bool> repaintRequested_{false};
  std::atomic<bool> wantsHistogram_{false};
};

class PreviewArea : public QWidget {
 public:
  explicit PreviewArea(QWidget* parent = nullptr);
  ~PreviewArea() override;

  // The platform handle the camera library paints into (registered at construction).
  HWND Handle() const { return handle_; }
  // Frames painted so far (each new frame counted once).
  std::uint64_t PaintedFrames() const { return painted_; }
  // Runs on the user-interface thread after each newly painted frame.
  void SetFramePaintedHook(std::function<void(std::uint64_t painted)> hook) { framePainted_ = std::move(hook); }

  // The aids. The histogram is asked of the live-view worker only while it is shown.
  void SetHistogramShown(bool shown);
  void SetGridShown(bool shown);
  // Switched on from off, the magnifier looks at the centre first; a change of magnification keeps the point.
  void SetMagnifier(Magnification magnification);
  bool HistogramShown() const { return surface_->WantsHistogram(); }
  bool GridShown() const { return grid_; }
  Magnification Magnifier() const { return magnifier_; }
  // The magnification the picture is shown at now (switched on, or the button held); kOff: fitted.
  Magnification Magnifying() const;
  // Where the histogram's bars are drawn: 128 columns, two levels each, darkest on the left.
  QRect HistogramPlot() const;
  // A status said over the picture (the camera lost); empty: none.
  void SetStatusText(const QString& text);
  const QString& StatusText() const { return status_; }
  // A short note at the foot of the picture (what the camera is doing, how it ended), for `shownFor`, or
  // until the next note when zero; empty: none.
  void SetNote(const QString& text, std::chrono::milliseconds shownFor = std::chrono::milliseconds(0));
  const QString& Note() const { return note_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The part of the frame the magnifier shows (frame pixels) and where it lies in the widget.
  struct MagnifiedView {
    QRectF source;
    QRectF target;
  };
  // The magnified view of a frame of this size shown fitted into `fitted`; none without a picture.
  std::optional<MagnifiedView> Magnified(QSize frame, const QRect& fitted) const;
  // The point the magnifier looks at in a frame of this size (frame pixels).
  QPointF MagnifiedPoint(QSize frame) const;
  // The point of the frame under a widget position, as the frame is shown now (frame pixels).
  std::optional<QPointF> FramePointAt(QPoint position) const;
  void PaintMagnified(QPainter& painter, const QImage& image, const QRect& fitted);
  void PaintGrid(QPainter& painter, const QRect& picture) const;
  void PaintHistogram(QPainter& painter, const platform::LumaHistogram& histogram) const;
  void PaintStatus(QPainter& painter) const;
  void PaintNote(QPainter& painter) const;

  std::shared_ptr<PreviewSurface> surface_;
  HWND handle_ = nullptr;
  std::uint64_t lastPainted_ = 0;
  std::uint64_t painted_ = 0;
  std::function<void(std::uint64_t)> framePainted_;
  bool grid_ = false;
  Magnification magnifier_ = Magnification::kOff;
  std::optional<QPointF> focusPoint_;  // in frame pixels; the centre when none
  std::optional<QPointF> heldPoint_;   // in frame pixels, while the left button is held on the picture
  // Where the last paint put the picture: the frame's size and its fitted rectangle (not the pixels, which
  // the worker's next frame may then reuse).
  QSize shownSize_;
  QRect shownDest_;
  QString status_;
  QString note_;
  QTimer* noteTimer_ = nullptr;  // a child: it ends the note
};

}  // namespace lum::ui

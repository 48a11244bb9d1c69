#pragma once
// The live-view preview: a widget that paints the newest frame, and its platform window, into which the
// camera library's live-view worker draws 24-bit bottom-up DIBs from its own thread.
//
// The worker never touches the widget. It copies the pixels into an image under a lock, keeps the fitted
// rectangle it was given and posts a repaint request to the window's handle; the user-interface thread
// then repaints the widget if it still exists. The client size is cached on resize, so the worker can ask
// for it at any time.

#include <QImage>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/window.h"

namespace lum::ui {

// What the worker and the widget share; it outlives both.
class PreviewSurface {
 public:
  struct Frame {
    QImage image;
    QRect dest;
    std::uint64_t number = 0;  // 0: nothing drawn yet
  };

  // Any thread. Copies the picture; false for a header that cannot be painted.
  bool Store(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest);
  Frame Latest() const;

  void SetClientSize(int width, int height);
  RECT ClientRect() const;

  // A repaint request is outstanding; the first Store after a repaint posts a new one.
  bool TakeRepaintRequest() { return !repaintRequested_.exchange(true); }
  void RepaintDone() { repaintRequested_.store(false); }

 private:
  mutable std::mutex mutex_;
  QImage front_;  // the newest complete frame
  QRect dest_;
  std::uint64_t frames_ = 0;
  int width_ = 0;
  int height_ = 0;
  QImage back_;  // filled by the worker outside the lock (only the worker touches it)
  std::mutex backMutex_;  // one Store at a time: the view finder has one worker, tests may have more
  std::atomic<bool> repaintRequested_{false};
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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::shared_ptr<PreviewSurface> surface_;
  HWND handle_ = nullptr;
  std::uint64_t lastPainted_ = 0;
  std::uint64_t painted_ = 0;
  std::function<void(std::uint64_t)> framePainted_;
};

}  // namespace lum::ui

#include "ui/adapters/preview_area.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <cstring>
#include <utility>

#include "platform/dib.h"
#include "platform/messages.h"
#include "ui/adapters/widget_window.h"

namespace lum::ui {

namespace {

// Posted by the worker to the preview's own handle: repaint on the owner thread.
constexpr UINT kRepaintMessage = 0x000F;

class PreviewWindow final : public platform::Window {
 public:
  PreviewWindow(std::shared_ptr<PreviewSurface> surface, PreviewArea* area)
      : surface_(std::move(surface)), area_(area) {}

  void SetHandle(HWND handle) { handle_.store(handle); }

  LRESULT OnMessage(UINT message, WPARAM, LPARAM) override {
    if (message == kRepaintMessage) {
      surface_->RepaintDone();
      if (area_) area_->update();
    }
    return 0;
  }

  void OnEnable(bool enabled) override {
    if (area_) area_->setEnabled(enabled);
  }

  RECT ClientRect() const override { return surface_->ClientRect(); }

  bool DrawDib(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
               const platform::LumaHistogram* /*histogram*/) override {
    if (!surface_->Store(header, pixels, dest)) return false;
    if (surface_->TakeRepaintRequest()) {
      if (!platform::PostMessage(handle_.load(), kRepaintMessage, 0, 0)) surface_->RepaintDone();
    }
    return true;
  }

 private:
  std::shared_ptr<PreviewSurface> surface_;
  QPointer<PreviewArea> area_;  // read on the owner thread only
  std::atomic<HWND> handle_{nullptr};
};

}  // namespace

bool PreviewSurface::Store(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest) {
  if (pixels == nullptr || platform::PaintableDibBytes(header) == 0) return false;
  const int width = header.biWidth;
  const int height = header.biHeight;
  const std::size_t stride = platform::DibStride(static_cast<std::uint64_t>(width));
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;

  std::lock_guard storing(backMutex_);
  // A buffer the painter may still hold is left to it; a new one is made instead of copying it.
  if (back_.width() != width || back_.height() != height || !back_.isDetached()) {
    back_ = QImage(width, height, QImage::Format_BGR888);
    if (back_.isNull()) return false;
  }
  // DIB rows run bottom-up; the image's rows top-down.
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* source = pixels + static_cast<std::size_t>(height - 1 - row) * stride;
    std::memcpy(back_.scanLine(row), source, rowBytes);
  }
  std::lock_guard lock(mutex_);
  std::swap(front_, back_);
  dest_ = QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
  ++frames_;
  return true;
}

PreviewSurface::Frame PreviewSurface::Latest() const {
  std::lock_guard lock(mutex_);
  return {front_, dest_, frames_};
}

void PreviewSurface::SetClientSize(int width, int height) {
  std::lock_guard lock(mutex_);
  width_ = width;
  height_ = height;
}

RECT PreviewSurface::ClientRect() const {
  std::lock_guard lock(mutex_);
  return {0, 0, width_, height_};
}

PreviewArea::PreviewArea(QWidget* parent) : QWidget(parent), surface_(std::make_shared<PreviewSurface>()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_->SetClientSize(width(), height());
  auto window = std::make_shared<PreviewWindow>(surface_, this);
  handle_ = RegisterWidgetWindow(this, window);
  window->SetHandle(handle_);
}

PreviewArea::~PreviewArea() = default;

void PreviewArea::resizeEvent(QResizeEvent* event) {
  surface_->SetClientSize(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}

void PreviewArea::paintEvent(QPaintEvent* /*event*/) {
  const PreviewSurface::Frame frame = surface_->Latest();
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
  if (frame.number == 0) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(frame.dest, frame.image);
  if (frame.number != lastPainted_) {
    lastPainted_ = frame.number;
    ++painted_;
    if (framePainted_) framePainted_(painted_);
  }
}

}  // namespace lum::ui

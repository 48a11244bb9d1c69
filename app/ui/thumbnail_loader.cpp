#include "ui/thumbnail_loader.h"

#include <QFile>
#include <QImageReader>
#include <QWidget>

#include <utility>

#include "core/exif_summary.h"
#include "platform/mutex.h"
#include "platform/window.h"
#include "ui/adapters/handler_window.h"

namespace lum::ui {

namespace {

constexpr UINT kThumbnailRead = 0x8101;

}  // namespace

QImage ReadThumbnail(const QString& file, QSize box) {
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QSize full = reader.size();
  if (full.isValid() && (full.width() > box.width() || full.height() > box.height())) {
    reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  }
  QImage picture = reader.read();
  // A turned picture (or a reader that cannot scale) may still be larger than the box.
  if (!picture.isNull() && (picture.width() > box.width() || picture.height() > box.height())) {
    picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return picture;
}

ThumbnailLoader::ThumbnailLoader(QWidget* owner, QSize box, std::function<void()> ready) : box_(box) {
  notify_ = HandlerWindow::Register(owner, [ready = std::move(ready)](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == kThumbnailRead && ready) ready();
    return 0;
  });
  worker_.Start([this] { Run(); });
}

ThumbnailLoader::~ThumbnailLoader() {
  {
    platform::MutexLock lock(mutex_);
    stop_ = true;
  }
  wake_.NotifyAll();
  worker_.Join();
  platform::UnregisterWindow(notify_);
}

void ThumbnailLoader::Request(const QString& file) {
  {
    platform::MutexLock lock(mutex_);
    pending_ = file;
  }
  wake_.NotifyAll();
}

std::optional<ThumbnailLoader::Result> ThumbnailLoader::Take() {
  platform::MutexLock lock(mutex_);
  return std::exchange(result_, std::nullopt);
}

void ThumbnailLoader::Run() {
  for (;;) {
    QString file;
    {
      platform::MutexLock lock(mutex_);
      wake_.Wait(mutex_, [this]() LUM_REQUIRES(mutex_) { return stop_ || pending_; });
      if (stop_) return;
      file = *std::exchange(pending_, std::nullopt);
    }
    Result read{file, ReadThumbnail(file, box_),
                QString::fromStdString(DescribeExposure(QFile::encodeName(file).toStdString()))};
    {
      platform::MutexLock lock(mutex_);
      result_ = std::move(read);
    }
    platform::PostMessage(notify_, kThumbnailRead, 0, 0);
  }
}

}  // namespace lum::ui

#pragma once
// Small pictures of saved files, with the exposure their Exif states, read on a thread of their own so that a large picture (a 12-megapixel
// BMP) never holds the window up. Only the newest request counts: one asked for while another is read
// replaces any still waiting. The program's threads: docs/threading.md.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

#include "platform/mutex.h"
#include "platform/win_types.h"
#include "platform/worker_thread.h"

class QWidget;

namespace lum::ui {

class ThumbnailLoader {
 public:
  struct Result {
    QString file;
    QImage picture;    // null when the file could not be read as a picture
    QString exposure;  // what its Exif says of the exposure ("1/250, f/5.6, ISO 200"); empty when nothing
  };

  // `ready` runs on the calling (user-interface) thread after each picture read, while `owner` exists.
  ThumbnailLoader(QWidget* owner, QSize box, std::function<void()> ready);
  ~ThumbnailLoader();  // waits for a read in progress
  ThumbnailLoader(const ThumbnailLoader&) = delete;
  ThumbnailLoader& operator=(const ThumbnailLoader&) = delete;

  void Request(const QString& file);
  // The picture read last, taken once.
  std::optional<Result> Take();

 private:
  void Run();

  const QSize box_;
  HWND notify_ = nullptr;
  platform::Mutex mutex_;
  platform::CondVar wake_;
  std::optional<QString> pending_ LUM_GUARDED_BY(mutex_);
  std::optional<Result> result_ LUM_GUARDED_BY(mutex_);
  bool stop_ LUM_GUARDED_BY(mutex_) = false;
  platform::WorkerThread worker_;
};

// The picture in `file`, scaled down to fit `box` (a JPEG is decoded at the reduced size straight away);
// a null image when the file is no picture.
QImage ReadThumbnail(const QString& file, QSize box);

}  // namespace lum::ui

#pragma once
// Small pictures of saved files, read on a thread of their own so that a large picture (a 12-megapixel
// BMP) never holds the window up. Only the newest request counts: one asked for while another is read
// replaces any still waiting.

#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/win_types.h"
#include "platform/worker_thread.h"

class QWidget;

namespace lum::ui {

class ThumbnailLoader {
 public:
  struct Result {
    QString file;
    QImage picture;  // null when the file could not be read as a picture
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
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<QString> pending_;
  std::optional<Result> result_;
  bool stop_ = false;
  platform::WorkerThread worker_;
};

// The picture in `file`, scaled down to fit `box` (a JPEG is decoded at the reduced size straight away);
// a null image when the file is no picture.
QImage ReadThumbnail(const QString& file, QSize box);

}  // namespace lum::ui

#pragma once
// Small pictures of saved files, with the exposure their Exif states, read on a thread of their own
// (ui/request_worker.h) so that a large picture (a 12-megapixel BMP) never holds the window up. Only the
// newest request counts: one asked for while another is read replaces any still waiting. The program's
// threads: docs/threading.md.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "ui/request_worker.h"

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

  void Request(const QString& file) { worker_.Request(file); }
  // Several pictures, read in this order.
  void Request(std::vector<QString> files) { worker_.Request(std::move(files)); }
  // The oldest picture read and not taken yet, taken once.
  std::optional<Result> Take() { return worker_.Take(); }

 private:
  RequestWorker<QString, Result> worker_;
};

// The picture in `file`, scaled down to fit `box` (a JPEG is decoded at the reduced size straight away);
// a null image when the file is no picture, or one too large to read (ui/picture_decoder.h).
QImage ReadThumbnail(const QString& file, QSize box);

}  // namespace lum::ui

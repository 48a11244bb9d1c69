/*
 * Turns a file into a small picture plus exposure text; the worker runs this for each requested
 * file, and the owner collects the Result through Take().
 */
#include "ui/thumbnail_loader.h"

#include <QFile>
#include <QImageReader>

#include <utility>

#include "core/exif_summary.h"
#include "ui/picture_decoder.h"

namespace lum::ui {

QImage ReadThumbnail(const QString& file, QSize box) {
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QSize full = reader.size();
  if (!AcceptablePictureSize(full)) return {};
  if (full.isValid() && (full.width() > box.width() || full.height() > box.height())) {
    // A 10000x20 picture scaled into 64x48 would come out 64x0, so each side is kept at 1 or more.
    reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  }
  QImage picture = reader.read();
  // A turned picture (or a reader that cannot scale) may still be larger than the box.
  if (!picture.isNull() && (picture.width() > box.width() || picture.height() > box.height())) {
    // The size above is taken before the turn: 4000x3000 is decoded at 64x48, turned to 48x64, and
    // reduced here to 36x48.
    picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return picture;
}

ThumbnailLoader::ThumbnailLoader(QWidget* owner, QSize box, std::function<void()> ready)
    : worker_(
          owner,
          [box](const QString& file) {
            return Result{file, ReadThumbnail(file, box),
                          QString::fromStdString(DescribeExposure(QFile::encodeName(file).toStdString()))};
          },
          std::move(ready)) {}

}  // namespace lum::ui

#include "ui/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <filesystem>
#include <span>

#include "core/picture_check.h"
#include "core/picture_folder.h"
#include "core/review_texts.h"
#include "core/shooting_texts.h"
#include "core/xmp_sidecar.h"

namespace lum::ui {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The bytes of the file, or why not.
std::optional<QByteArray> ReadBytes(const QString& path, QString& message) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    message = !QFile::exists(path) ? Text(text::PictureGone(path.toStdString()))
                                   : Text(text::PictureUnreadable(file.errorString().toStdString()));
    return std::nullopt;
  }
  if (file.size() > kMaxPictureFileBytes) {
    message = Text(text::kPictureFileTooLarge);
    return std::nullopt;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    message = Text(text::PictureUnreadable(file.errorString().toStdString()));
    return std::nullopt;
  }
  return bytes;
}

// The picture the bytes hold, or why there is none.
QImage Decode(const QByteArray& bytes, QString& message) {
  const std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size()));
  const PictureFormat format = FormatOf(raw);
  if (format == PictureFormat::kUnknown) {
    message = Text(text::kNotAPicture);
    return {};
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format == PictureFormat::kJpeg ? "jpeg" : "bmp");
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (!size.isValid()) {
    message = Text(text::kPictureNotDecoded);
    return {};
  }
  if (!AcceptablePictureSize(size)) {
    message = Text(text::PictureTooLarge(size.width(), size.height()));
    return {};
  }
  if (!PictureComplete(raw, format)) {
    message = Text(text::kPictureTruncated);
    return {};
  }
  QImage image = reader.read();
  if (image.isNull()) message = Text(text::kPictureNotDecoded);
  return image;
}

}  // namespace

bool AcceptablePictureSize(QSize size) {
  if (!size.isValid()) return true;
  return size.width() > 0 && size.height() > 0 && qint64{size.width()} * size.height() <= kMaxPicturePixels;
}

DecodedPicture DecodePicture(const DecodeJob& job) {
  DecodedPicture decoded;
  decoded.request = job.request;
  decoded.file = job.file;
  QString read = job.file;
  std::optional<QByteArray> bytes;
  if (!job.source.isEmpty()) {
    QString ignored;
    bytes = ReadBytes(job.source, ignored);
    if (bytes) read = job.source;
  }
  if (!bytes) bytes = ReadBytes(job.file, decoded.message);
  if (bytes) {
    decoded.image = Decode(*bytes, decoded.message);
    bytes.reset();
  }
  const std::string file = job.file.toStdString();
  if (job.describe) {
    std::string description = job.describe(read.toStdString());
    if (description.empty() && read != job.file) description = job.describe(file);
    decoded.description = Text(description);
  }
  decoded.rating = ReadRating(file);
  if (job.listFolder) {
    std::vector<std::string> pictures = PicturesIn(std::filesystem::path(file).parent_path().string());
    InsertPicture(pictures, file);
    decoded.folder = std::move(pictures);
  }
  return decoded;
}

}  // namespace lum::ui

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
#include "ui/tr.h"
#include "core/shooting_texts.h"
#include "core/xmp_sidecar.h"
#include "ui/transfer_feed.h"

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
    message = Tr(text::kPictureFileTooLarge);
    return std::nullopt;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    message = Text(text::PictureUnreadable(file.errorString().toStdString()));
    return std::nullopt;
  }
  return bytes;
}

std::span<const std::uint8_t> Raw(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// The first bytes that tell a JPEG (FF D8 FF) and a BMP ("BM") apart.
constexpr qint64 kSignatureBytes = 3;

struct Decoded {
  QImage image;
  bool sized = false;  // the picture's size was read and taken: the decoder was given the bytes
};

// The picture `device` holds in `format`, of a size the view takes, or why there is none. Whether the file
// is whole is checked afterwards (a growing file is whole only once the decoder has read it).
Decoded Decode(QIODevice& device, PictureFormat format, QString& message) {
  if (format == PictureFormat::kUnknown) {
    message = Tr(text::kNotAPicture);
    return {};
  }
  QImageReader reader(&device, format == PictureFormat::kJpeg ? "jpeg" : "bmp");
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (!size.isValid()) {
    message = Tr(text::kPictureNotDecoded);
    return {};
  }
  if (!AcceptablePictureSize(size)) {
    message = Text(text::PictureTooLarge(size.width(), size.height()));
    return {};
  }
  Decoded decoded{reader.read(), true};
  if (decoded.image.isNull()) message = Tr(text::kPictureNotDecoded);
  return decoded;
}

// A picture cut short is said as such, whatever its decoder made of it (a decoder fills the missing part
// with grey).
QImage UnlessCut(Decoded decoded, const QByteArray& bytes, PictureFormat format, QString& message) {
  if (decoded.sized && !PictureComplete(Raw(bytes), format)) {
    message = Tr(text::kPictureTruncated);
    return {};
  }
  return std::move(decoded.image);
}

// The picture of a whole file's bytes.
QImage DecodeBytes(const QByteArray& bytes, QString& message) {
  const PictureFormat format = FormatOf(Raw(bytes));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return UnlessCut(Decode(buffer, format, message), bytes, format, message);
}

// The picture of a feed's file, decoded as it arrives; none when the file was not there or did not end
// whole (then the saved file is read instead).
std::optional<QImage> DecodeGrowing(const std::shared_ptr<const TransferFeed>& feed, QString& message) {
  GrowingFileDevice device(feed, kMaxPictureFileBytes);
  if (!device.Open()) return std::nullopt;
  device.Await(kSignatureBytes);
  const PictureFormat format = FormatOf(Raw(device.Bytes()));
  QString said;
  Decoded decoded = Decode(device, format, said);
  if (!device.ReadToEnd()) return std::nullopt;
  QImage image = UnlessCut(std::move(decoded), device.Bytes(), format, said);
  message = said;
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
  std::optional<QImage> image;
  if (job.feed) {
    image = DecodeGrowing(job.feed, decoded.message);
    if (image) read = QString::fromStdString(job.feed->Temporary());
  }
  if (!image) {
    decoded.message.clear();
    if (std::optional<QByteArray> bytes = ReadBytes(job.file, decoded.message)) image = DecodeBytes(*bytes, decoded.message);
  }
  decoded.image = std::move(image).value_or(QImage());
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

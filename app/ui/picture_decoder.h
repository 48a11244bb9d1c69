#pragma once
// The review view's reading of a whole picture, on its worker thread (ui/request_worker.h): the file read
// at once and checked before a decoder sees it (a JPEG or a BMP, whole, of a size the view takes), then
// decoded at full size (or decoded as it arrives from the camera, and checked once whole); with it the picture's rating, its description and the pictures of its folder, so
// that the window reads no file itself.

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/picture_describer.h"

namespace lum::ui {

class TransferFeed;

// The largest picture decoded: 64 megapixels (the cameras' largest are 12), 256 MB as 32-bit pixels, which
// is also the allocation limit Qt's readers keep by default; and the largest file read for one.
inline constexpr qint64 kMaxPicturePixels = qint64{64} << 20;
inline constexpr qint64 kMaxPictureFileBytes = qint64{512} << 20;

// A size within kMaxPicturePixels; an unknown (invalid) size too: the reader's allocation limit bounds it.
bool AcceptablePictureSize(QSize size);

struct DecodeJob {
  std::uint64_t request = 0;  // handed back with the result
  QString file;               // the picture
  // When set, the picture is read from its temporary file as the capture writes it, and from `file` when
  // that file is gone or does not end whole.
  std::shared_ptr<const TransferFeed> feed;
  PictureDescriber describe;
  bool listFolder = true;  // also list the pictures of the file's folder
};

struct DecodedPicture {
  std::uint64_t request = 0;
  QString file;
  QImage image;     // null when it could not be shown
  QString message;  // why, when null
  QString description;
  std::optional<int> rating;
  std::optional<std::vector<std::string>> folder;  // the folder's pictures, `file` among them
};

DecodedPicture DecodePicture(const DecodeJob& job);

}  // namespace lum::ui

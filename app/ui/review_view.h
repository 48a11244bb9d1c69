#pragma once
// The review view: a saved picture shown whole, decoded at full size off the window's thread, to judge it
// the moment it is taken (a shot is decoded as it arrives from the camera, ui/transfer_feed.h). Fitted into the view (never enlarged) or at 100 % (one picture pixel on one screen
// pixel), dragged with the mouse at 100 %; while the left button is held on the fitted picture, a square
// over it shows 100 % around that point (the focus check). The caption line names the file, its size, its
// rating and what the describer says of it (its exposure); the strip below shows the folder's pictures
// around it. A picture that cannot be shown (gone, no JPEG or BMP, cut short, too large) is said in its
// place.
//
// Keys: ← and → the previous and next picture of the folder in the natural order of their names, F fitted,
// Z 100 % and back, Delete the picture to the desktop's trash (after a question), 1 to 5 its rating in its
// XMP sidecar, 0 none, Escape back to the live view (the leave hook). A double click switches between
// fitted and 100 % around the point clicked.

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/picture_describer.h"
#include "ui/picture_decoder.h"
#include "ui/request_worker.h"
#include "ui/review_geometry.h"

namespace lum {
class Services;
}

namespace lum::ui {

class ThumbnailStrip;
class TransferFeed;

class ReviewView : public QWidget {
 public:
  enum class Zoom { kFit, kActualSize };
  // The side of the focus check's square, in widget pixels.
  static constexpr int kLoupeSide = 240;

  ReviewView(Services& services, QWidget* parent);
  ~ReviewView() override;

  // Shows the picture in `file`, read anew (a new picture may have been saved under an old name); the
  // zoom stays as it is.
  void Show(const std::string& file);
  // The picture to be saved as `file` is arriving in the feed's temporary file: decoding starts on it now,
  // and the next Show(file) shows its result. A feed no longer wanted is abandoned.
  void Prepare(std::shared_ptr<TransferFeed> feed, const std::string& file);
  // Shows nothing and keeps nothing.
  void Clear();
  void SetDescriber(PictureDescriber describer) { describer_ = std::move(describer); }
  void SetLeaveHook(std::function<void()> leave) { leave_ = std::move(leave); }
  // Runs after the first paint of each picture decoded.
  void SetShownHook(std::function<void(const QString& file)> shown) { shown_ = std::move(shown); }

  void Fit();
  // 100 % around `centre` (picture pixels), the picture's middle when none.
  void ShowActualSize(std::optional<QPointF> centre = std::nullopt);
  // The picture `step` places on in the folder.
  void Step(int step);
  void MoveToTrash();
  void Rate(int rating);

  const std::string& File() const { return file_; }
  const QImage& Picture() const { return picture_; }  // null while it is read, and when it cannot be shown
  const QString& Message() const { return message_; }
  QString Caption() const;
  Zoom CurrentZoom() const { return zoom_; }
  std::optional<int> Rating() const { return rating_; }
  const std::vector<std::string>& FolderPictures() const { return folder_; }
  ThumbnailStrip* Strip() const { return strip_; }
  // The picture's part of the view (between the caption line and the strip), where it is drawn now, and the
  // focus check's square while the button is held.
  QRect PictureArea() const;
  Placement Shown() const;
  std::optional<Placement> Loupe() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  struct HeldPoint {
    QPointF at;     // the pointer, in widget pixels
    QPointF point;  // the picture point under it
  };

  std::uint64_t Request(const std::string& file, std::shared_ptr<const TransferFeed> feed);
  void ForgetPrepared();
  void TakeDecoded();
  void Adopt(DecodedPicture decoded);
  void ShowNothing(const QString& message);
  int CaptionHeight() const;
  void PaintMessage(QPainter& painter) const;
  void PaintCaption(QPainter& painter) const;
  void PaintLoupe(QPainter& painter) const;

  Services& services_;
  PictureDescriber describer_;
  std::function<void()> leave_;
  std::function<void(const QString&)> shown_;
  ThumbnailStrip* strip_ = nullptr;  // a child

  std::string file_;
  QImage picture_;
  QImage fitted_;  // the picture scaled to its fitted size, made at the first paint that needs it
  QString message_;
  QString description_;
  std::optional<int> rating_;
  std::vector<std::string> folder_;

  Zoom zoom_ = Zoom::kFit;
  QPointF centre_;  // at 100 %: the picture point in the middle of the area
  std::optional<HeldPoint> held_;
  std::optional<QPointF> dragFrom_;

  // Requests are numbered: only the result of the one asked for last is shown.
  std::uint64_t requests_ = 0;
  std::uint64_t awaited_ = 0;
  std::uint64_t shownPicture_ = 0;  // the request whose picture was painted (for the shown hook)
  std::uint64_t adopted_ = 0;
  // A picture prepared from its temporary file: its name, its feed, its request and, once read, its result.
  std::string preparedFile_;
  std::shared_ptr<TransferFeed> preparedFeed_;
  std::shared_ptr<TransferFeed> awaitedFeed_;  // the feed of the picture awaited, while it may still grow
  std::uint64_t preparedRequest_ = 0;
  std::optional<DecodedPicture> prepared_;

  std::unique_ptr<RequestWorker<DecodeJob, DecodedPicture>> decoder_;
};

}  // namespace lum::ui

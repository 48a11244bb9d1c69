/*
 * Shows one picture at a time, decoded on a worker thread, between a caption and a strip of small
 * pictures. Show and Prepare send numbered requests; TakeDecoded matches the results by number and
 * either adopts one, keeps it for a later Show, or drops it. Mouse, keys and painting derive the
 * layout anew from the zoom, the centre and the widget's size, through Shown, so there is no
 * stored placement to go stale. The members belong to the user-interface thread; the worker gets
 * its own job and a shared feed.
 */
#include "ui/review_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <filesystem>

#include "core/picture_folder.h"
#include "core/review_texts.h"
#include "ui/tr.h"
#include "core/services.h"
#include "core/xmp_sidecar.h"
#include "ui/thumbnail_strip.h"
#include "ui/transfer_feed.h"

namespace lum::ui {

namespace {

constexpr int kCaptionPadding = 4;
const QColor kBackground(16, 16, 16);

QString Text(const std::string& text) { return QString::fromStdString(text); }

std::string NameOf(const std::string& file) { return std::filesystem::path(file).filename().string(); }

}  // namespace

ReviewView::ReviewView(Services& services, QWidget* parent) : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("ReviewView"));
  // Promises Qt that paintEvent covers the whole widget, which its first fillRect does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(Tr(text::kReviewKeys));
  strip_ = new ThumbnailStrip(this, [this](const std::string& file) { Show(file); });
  // DecodePicture runs on the worker's thread, TakeDecoded on this one.
  decoder_ = std::make_unique<RequestWorker<DecodeJob, DecodedPicture>>(this, DecodePicture, [this] { TakeDecoded(); });
}

ReviewView::~ReviewView() {
  // The decoder's thread may wait for a feed's file to grow: it is let go before it is joined.
  ForgetPrepared();
  if (awaitedFeed_) awaitedFeed_->Abandon();
}

// The new job replaces those still waiting in the worker. The number returned is what ties a later
// result to this call.
std::uint64_t ReviewView::Request(const std::string& file, std::shared_ptr<const TransferFeed> feed) {
  decoder_->Request(DecodeJob{++requests_, Text(file), std::move(feed), describer_, true});
  return requests_;
}

void ReviewView::ForgetPrepared() {
  // Abandoned before it is let go: the worker's job shares the feed, so dropping this reference
  // alone would not end a wait for more bytes.
  if (preparedFeed_) preparedFeed_->Abandon();
  preparedFeed_.reset();
  preparedFile_.clear();
  prepared_.reset();
}

void ReviewView::Show(const std::string& file) {
  file_ = file;
  // The old picture goes at once, so the loading message is painted instead of a picture under the
  // wrong name.
  picture_ = QImage();
  fitted_ = QImage();
  message_ = Tr(text::kPictureLoading);
  description_.clear();
  rating_.reset();
  held_.reset();
  dragFrom_.reset();
  strip_->Forget(file);
  if (awaitedFeed_) awaitedFeed_->Abandon();  // its picture is no longer awaited
  awaitedFeed_.reset();
  if (!preparedFile_.empty() && preparedFile_ == file) {
    // Taking over the number covers both cases: a result already here is adopted below, and one
    // still being decoded is recognised by TakeDecoded when it comes.
    awaited_ = preparedRequest_;
    std::optional<DecodedPicture> ready = std::exchange(prepared_, std::nullopt);
    awaitedFeed_ = std::exchange(preparedFeed_, nullptr);
    preparedFile_.clear();
    if (ready) Adopt(std::move(*ready));
  } else {
    ForgetPrepared();
    awaited_ = Request(file, nullptr);
  }
  update();
}

void ReviewView::Prepare(std::shared_ptr<TransferFeed> feed, const std::string& file) {
  // Must come first, as it clears the very fields set next.
  ForgetPrepared();
  preparedFile_ = file;
  preparedFeed_ = std::move(feed);
  preparedRequest_ = Request(file, preparedFeed_);
}

void ReviewView::Clear() {
  file_.clear();
  ForgetPrepared();
  if (awaitedFeed_) awaitedFeed_->Abandon();
  awaitedFeed_.reset();
  // Requests are numbered by ++requests_, so a result still on its way does not match 0 and is
  // dropped.
  awaited_ = 0;
  folder_.clear();
  strip_->SetPictures({}, {});
  ShowNothing({});
  zoom_ = Zoom::kFit;
}

// Leaves file_, folder_ and the zoom alone; the callers settle those.
void ReviewView::ShowNothing(const QString& message) {
  picture_ = QImage();
  fitted_ = QImage();
  message_ = message;
  description_.clear();
  rating_.reset();
  held_.reset();
  dragFrom_.reset();
  update();
}

void ReviewView::TakeDecoded() {
  // Empties the queue, since several results may be waiting; a notification that then finds
  // nothing does no harm.
  while (std::optional<DecodedPicture> decoded = decoder_->Take()) {
    if (decoded->request == awaited_) {
      Adopt(std::move(*decoded));
    } else if (!preparedFile_.empty() && decoded->request == preparedRequest_) {
      prepared_ = std::move(decoded);
    }
  }
}

void ReviewView::Adopt(DecodedPicture decoded) {
  // Marks a new picture for paintEvent, which reports it after its first painting.
  adopted_ = decoded.request;
  awaitedFeed_.reset();
  picture_ = std::move(decoded.image);
  // paintEvent compares only sizes, so without this a new picture of the same size would be drawn
  // as the previous one.
  fitted_ = QImage();
  message_ = decoded.message;
  description_ = decoded.description;
  rating_ = decoded.rating;
  if (decoded.folder) {
    folder_ = std::move(*decoded.folder);
    strip_->SetPictures(folder_, file_);
  }
  // The zoom and centre carry over from the picture before, so the same spot stays in view; the
  // centre is pulled in where this picture is smaller.
  if (zoom_ == Zoom::kActualSize) centre_ = Shown().source.center();
  update();
}

void ReviewView::Fit() {
  zoom_ = Zoom::kFit;
  unsetCursor();
  update();
}

void ReviewView::ShowActualSize(std::optional<QPointF> centre) {
  zoom_ = Zoom::kActualSize;
  centre_ = centre.value_or(QPointF(picture_.width() / 2.0, picture_.height() / 2.0));
  if (!picture_.isNull()) {
    // Keeps the centre really shown, not the one asked for. With 1000 pixels of room, a centre of
    // 100 is shown as 500; stored as 100, it would make a later drag seem stuck for the first 400
    // pixels.
    centre_ = Shown().source.center();
  }
  setCursor(Qt::OpenHandCursor);
  update();
}

void ReviewView::Step(int step) {
  const std::string next = Neighbour(folder_, file_, step);
  // An empty name means there is no neighbour that way, and the current picture stays.
  if (!next.empty()) Show(next);
}

void ReviewView::MoveToTrash() {
  if (file_.empty()) return;
  if (!services_.AskYesNo(text::TrashQuestion(NameOf(file_)))) return;
  const TrashOutcome outcome = services_.MoveToTrash(file_);
  if (!outcome.moved) {
    services_.MessageBox(text::NotTrashed(file_, outcome.reason));
    return;
  }
  // The rating goes along: left behind, it would be the rating of a later picture saved under the name.
  const std::string sidecar = SidecarPath(file_);
  std::error_code error;
  // symlink_status does not follow links, so a sidecar that is a broken link is moved too; an
  // error counts as no sidecar.
  if (std::filesystem::exists(std::filesystem::symlink_status(sidecar, error))) {
    const TrashOutcome sidecarOutcome = services_.MoveToTrash(sidecar);
    if (!sidecarOutcome.moved) services_.MessageBox(text::SidecarNotTrashed(sidecar, sidecarOutcome.reason));
  }
  // Looked up while file_ is still in the list to count from. Of a, b, c, removing b shows c, and
  // removing c shows b.
  std::string next = Neighbour(folder_, file_, 1);
  if (next.empty()) next = Neighbour(folder_, file_, -1);
  std::erase(folder_, file_);
  if (!next.empty()) {
    Show(next);
    return;
  }
  // With no file, the rating and Delete keys do nothing and the caption is empty.
  file_.clear();
  strip_->SetPictures(folder_, {});
  ShowNothing(Tr(text::kNoPicturesLeft));
}

void ReviewView::Rate(int rating) {
  if (file_.empty()) return;
  // Written before it is shown, so after a failure the caption still has the old stars.
  if (const std::optional<std::string> failed = WriteRating(file_, rating)) {
    services_.MessageBox(text::RatingNotSaved(SidecarPath(file_), *failed));
    return;
  }
  rating_ = rating;
  update();
}

QString ReviewView::Caption() const {
  if (file_.empty()) return {};
  QStringList parts{Text(NameOf(file_))};
  if (!picture_.isNull()) parts << Text(text::PictureSize(picture_.width(), picture_.height()));
  // A rating of 0 looks the same as none.
  if (rating_ && *rating_ > 0) parts << Text(text::kRatingStar).repeated(*rating_);
  if (!description_.isEmpty()) parts << description_;
  return parts.join(QStringLiteral("   "));
}

int ReviewView::CaptionHeight() const { return fontMetrics().height() + 2 * kCaptionPadding; }

// Uses the same strip height as resizeEvent; the two must agree or the picture would run under the
// strip. With a caption of 24 and a strip of 96, a view 600 high leaves 480.
QRect ReviewView::PictureArea() const {
  return rect().adjusted(0, CaptionHeight(), 0, -strip_->sizeHint().height());
}

Placement ReviewView::Shown() const {
  if (zoom_ == Zoom::kActualSize) return ActualSize(picture_.size(), PictureArea(), devicePixelRatioF(), centre_);
  return Fitted(picture_.size(), PictureArea(), devicePixelRatioF());
}

// The square follows the pointer and is pushed inward at the edges, while its content stays
// centred on the held picture point as far as the picture allows.
std::optional<Placement> ReviewView::Loupe() const {
  if (!held_ || picture_.isNull()) return std::nullopt;
  const QRect square = LoupeSquare(PictureArea(), held_->at, kLoupeSide);
  return ActualSize(picture_.size(), square, devicePixelRatioF(), held_->point);
}

void ReviewView::resizeEvent(QResizeEvent* event) {
  const int stripHeight = strip_->sizeHint().height();
  strip_->setGeometry(0, height() - stripHeight, width(), stripHeight);
  QWidget::resizeEvent(event);
}

void ReviewView::keyPressEvent(QKeyEvent* event) {
  // Digits typed on the number pad carry this modifier and must still rate.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return QWidget::keyPressEvent(event);
  const int key = event->key();
  // Qt's digit key codes are consecutive, so the difference is the rating itself.
  if (key >= Qt::Key_0 && key <= Qt::Key_0 + kMaxRating) {
    Rate(key - Qt::Key_0);
    return;
  }
  switch (key) {
    case Qt::Key_Left: Step(-1); break;
    case Qt::Key_Right: Step(1); break;
    case Qt::Key_F: Fit(); break;
    case Qt::Key_Z:
      if (zoom_ == Zoom::kFit) {
        ShowActualSize();
      } else {
        Fit();
      }
      break;
    case Qt::Key_Delete: MoveToTrash(); break;
    case Qt::Key_Escape:
      if (leave_) leave_();
      break;
    // The base class ignores the key, so Qt offers it to the parent widget.
    default: return QWidget::keyPressEvent(event);
  }
}

void ReviewView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || picture_.isNull()) return QWidget::mousePressEvent(event);
  const QPointF at = event->position();
  if (zoom_ == Zoom::kFit) {
    // A press beside the picture gives no point and opens no loupe.
    if (const std::optional<QPointF> point = PicturePointAt(Shown(), at)) held_ = HeldPoint{at, *point};
  } else {
    dragFrom_ = at;
    setCursor(Qt::ClosedHandCursor);
  }
  update();
}

void ReviewView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (held_) {
    // Off the picture there is no point, so the loupe stays at its last place.
    if (const std::optional<QPointF> point = PicturePointAt(Shown(), at)) held_ = HeldPoint{at, *point};
    update();
  } else if (dragFrom_) {
    // The picture follows the pointer: a widget pixel moved is devicePixelRatio picture pixels at 100 %.
    centre_ -= (at - *dragFrom_) * devicePixelRatioF();
    // Held inside the picture, so pulling past an edge builds up no distance to be dragged back.
    centre_ = Shown().source.center();
    dragFrom_ = at;
    update();
  }
}

void ReviewView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  held_.reset();
  if (dragFrom_) {
    dragFrom_.reset();
    setCursor(Qt::OpenHandCursor);
  }
  update();
}

void ReviewView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || picture_.isNull()) return QWidget::mouseDoubleClickEvent(event);
  held_.reset();
  if (zoom_ == Zoom::kFit) {
    // A double click beside the picture gives no point, and ShowActualSize then takes the middle.
    ShowActualSize(PicturePointAt(Shown(), event->position()));
  } else {
    Fit();
  }
}

void ReviewView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  if (picture_.isNull()) {
    PaintMessage(painter);
  } else {
    const Placement shown = Shown();
    if (zoom_ == Zoom::kFit) {
      // Scaled once for its fitted size (smoothly, every picture pixel counted), then drawn 1:1.
      const QSize device = (shown.target.size() * devicePixelRatioF()).toSize();
      // The scaled copy is kept between paintings, as smooth scaling is slow; a resize or another
      // pixel ratio changes the size and makes a new one.
      if (fitted_.size() != device) {
        fitted_ = device == picture_.size() ? picture_
                                            : picture_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      }
      painter.drawImage(shown.target, fitted_);
    } else {
      painter.drawImage(shown.target, picture_, shown.source);
    }
    PaintLoupe(painter);
  }
  PaintCaption(painter);
  // Reported after drawing and once per adopted request: later repaints find the numbers equal,
  // and a picture that failed to decode is not reported.
  if (!picture_.isNull() && shownPicture_ != adopted_) {
    shownPicture_ = adopted_;
    if (shown_) shown_(Text(file_));
  }
}

void ReviewView::PaintLoupe(QPainter& painter) const {
  const std::optional<Placement> loupe = Loupe();
  if (!loupe) return;
  const QRect square = LoupeSquare(PictureArea(), held_->at, kLoupeSide);
  // The picture may be smaller than the square, so the rest is covered first.
  painter.fillRect(square, kBackground);
  painter.drawImage(loupe->target, picture_, loupe->source);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline falls one pixel beyond the rectangle's width and height, so both are
  // reduced to keep it inside.
  painter.drawRect(square.adjusted(0, 0, -1, -1));
}

void ReviewView::PaintMessage(QPainter& painter) const {
  if (message_.isEmpty()) return;
  const QRect area = PictureArea();
  // A twentieth of the width, 50 for 1000, but at least 8 in areas narrower than 160.
  const int margin = std::max(8, area.width() / 20);
  painter.setPen(QColor(230, 230, 230));
  painter.drawText(area.adjusted(margin, margin, -margin, -margin), Qt::AlignCenter | Qt::TextWordWrap, message_);
}

void ReviewView::PaintCaption(QPainter& painter) const {
  const QRect band(0, 0, width(), CaptionHeight());
  painter.fillRect(band, QColor(0, 0, 0));
  painter.setPen(Qt::white);
  const QRect text = band.adjusted(kCaptionPadding * 2, 0, -kCaptionPadding * 2, 0);
  // Cut in the middle, so the start of the name and the end of the description stay readable.
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(Caption(), Qt::ElideMiddle, text.width()));
}

}  // namespace lum::ui

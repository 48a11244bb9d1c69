/*
 * Shows a run of small pictures around the current one and reports clicks on them. SetPictures and
 * a resize both lead to Load, which drops images that left the strip and requests the missing
 * ones; the loader's callback, TakeRead, stores the results and repaints their boxes. Painting and
 * clicking both take their layout from Window and BoxOf, so they agree on where each picture is.
 */
#include "ui/thumbnail_strip.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <set>

#include "ui/thumbnail_loader.h"

namespace lum::ui {

namespace {

constexpr int kGap = 6;
constexpr int kPitch = ThumbnailStrip::kBoxWidth + kGap;

}  // namespace

ThumbnailStrip::ThumbnailStrip(QWidget* parent, std::function<void(const std::string& file)> choose)
    : QWidget(parent), choose_(std::move(choose)) {
  setObjectName(QStringLiteral("ThumbnailStrip"));
  setFocusPolicy(Qt::NoFocus);
  loader_ = std::make_unique<ThumbnailLoader>(this, QSize(kBoxWidth, kBoxHeight), [this] { TakeRead(); });
}

// Defined here, where ThumbnailLoader is a complete type, as the unique_ptr needs to delete it.
ThumbnailStrip::~ThumbnailStrip() = default;

QSize ThumbnailStrip::sizeHint() const { return {kPitch * 7, kBoxHeight + 2 * kGap}; }

void ThumbnailStrip::SetPictures(std::vector<std::string> pictures, const std::string& current) {
  pictures_ = std::move(pictures);
  current_ = current;
  const auto place = std::find(pictures_.begin(), pictures_.end(), current);
  // A current picture missing from the list puts the strip at its start, with nothing framed.
  currentIndex_ = place == pictures_.end() ? 0 : static_cast<std::size_t>(place - pictures_.begin());
  Load();
  update();
}

// Erasing only makes the file count as missing; the next Load requests it again.
void ThumbnailStrip::Forget(const std::string& file) { read_.erase(file); }

std::pair<std::size_t, std::size_t> ThumbnailStrip::Window() const {
  const std::size_t places = static_cast<std::size_t>(std::max(1, (width() - kGap) / kPitch));
  const std::size_t count = std::min(places, pictures_.size());
  // The inner min keeps the unsigned subtraction from going below 0 near the start, the outer one
  // keeps the window full near the end. With 7 places, 20 pictures and index 18: 18 - 3 = 15,
  // capped to 13, so 13 to 19 are shown.
  const std::size_t first = std::min(currentIndex_ - std::min(currentIndex_, places / 2), pictures_.size() - count);
  return {first, count};
}

std::vector<std::string> ThumbnailStrip::Shown() const {
  const auto [first, count] = Window();
  return {pictures_.begin() + static_cast<std::ptrdiff_t>(first),
          pictures_.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

QRect ThumbnailStrip::BoxOf(const std::string& file) const {
  const auto [first, count] = Window();
  // The last picture has no gap after it, hence + kGap: 7 pictures in a width of 500 start at (500
  // - 490 + 6) / 2 = 8.
  const int left = (width() - static_cast<int>(count) * kPitch + kGap) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    if (pictures_[first + i] == file) {
      return QRect(left + static_cast<int>(i) * kPitch, (height() - kBoxHeight) / 2, kBoxWidth, kBoxHeight);
    }
  }
  return {};
}

void ThumbnailStrip::Load() {
  const auto [first, count] = Window();
  const std::vector<std::string> shown = Shown();
  const std::set<std::string> inStrip(shown.begin(), shown.end());
  // Only what the strip shows is kept.
  std::erase_if(read_, [&](const auto& entry) { return inStrip.count(entry.first) == 0; });
  // The current picture first, then outwards from it.
  std::vector<std::pair<std::size_t, QString>> order;
  for (std::size_t i = first; i < first + count; ++i) {
    const std::size_t distance = i > currentIndex_ ? i - currentIndex_ : currentIndex_ - i;
    if (read_.count(pictures_[i]) == 0) order.emplace_back(distance, QString::fromStdString(pictures_[i]));
  }
  // Stable, so of two pictures equally far away the left one is read first: 5, 4, 6, 3, 7 around
  // index 5.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QString> wanted;
  for (auto& [distance, file] : order) wanted.push_back(std::move(file));
  loader_->Request(std::move(wanted));
}

void ThumbnailStrip::TakeRead() {
  while (auto read = loader_->Take()) {
    const std::string file = read->file.toStdString();
    const std::vector<std::string> shown = Shown();
    // The strip may have moved on since the request; Load keeps only images of shown files.
    if (std::find(shown.begin(), shown.end(), file) == shown.end()) continue;
    // A null image is stored too, so that an unreadable file is not requested again at each Load.
    read_[file] = read->picture;
    update(BoxOf(file));
  }
}

void ThumbnailStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Load();
}

void ThumbnailStrip::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(24, 24, 24));
  for (const std::string& file : Shown()) {
    const QRect box = BoxOf(file);
    const auto read = read_.find(file);
    // Pictures still being read and unreadable ones get the same plain box.
    if (read == read_.end() || read->second.isNull()) {
      painter.fillRect(box, QColor(255, 255, 255, 30));
    } else {
      QRect placed(QPoint(0, 0), read->second.size());
      placed.moveCenter(box.center());
      painter.drawImage(placed, read->second);
    }
    if (file == current_) {
      painter.setPen(QPen(QColor(255, 200, 40), 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box.adjusted(-2, -2, 1, 1));
    }
  }
}

void ThumbnailStrip::mousePressEvent(QMouseEvent* event) {
  // The base class ignores the press, so other buttons reach the parent widget.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  for (const std::string& file : Shown()) {
    if (BoxOf(file).contains(event->position().toPoint()) && choose_) {
      const std::string chosen = file;  // the strip changes when the picture is shown
      choose_(chosen);
      return;
    }
  }
}

}  // namespace lum::ui

#pragma once
// The review view's strip of small pictures: the pictures of the folder around the one shown (which is in
// the middle, framed), as many as the strip's width takes, read off the window's thread. A click on one
// shows it.

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lum::ui {

class ThumbnailLoader;

class ThumbnailStrip : public QWidget {
 public:
  static constexpr int kBoxWidth = 64;
  static constexpr int kBoxHeight = 48;

  // `choose` runs with the picture clicked.
  ThumbnailStrip(QWidget* parent, std::function<void(const std::string& file)> choose);
  ~ThumbnailStrip() override;

  // The folder's pictures in their order, `current` among them.
  void SetPictures(std::vector<std::string> pictures, const std::string& current);
  // The small picture of `file` is read again when next shown (the file was replaced).
  void Forget(const std::string& file);
  // The pictures in the strip now, left to right, and the one framed.
  std::vector<std::string> Shown() const;
  const std::string& Current() const { return current_; }
  // Where a picture's box is; an empty rectangle when it is not in the strip.
  QRect BoxOf(const std::string& file) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The first picture in the strip and how many are in it.
  std::pair<std::size_t, std::size_t> Window() const;
  void Load();
  void TakeRead();

  std::function<void(const std::string&)> choose_;
  std::vector<std::string> pictures_;
  std::string current_;
  std::size_t currentIndex_ = 0;
  std::map<std::string, QImage> read_;  // of the pictures in the strip; a null image when unreadable
  std::unique_ptr<ThumbnailLoader> loader_;
};

}  // namespace lum::ui

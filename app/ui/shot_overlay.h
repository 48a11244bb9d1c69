#pragma once
// Over the live view after each saved picture, for a few seconds: a small picture of it, its file name, the
// folder beneath and the exposure the picture's own Exif states (so what is shown is what the camera did,
// not what was asked of it). A click opens the picture with the desktop's viewer; the pointer resting on it
// keeps it shown.

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace lum::ui {

class ThumbnailLoader;

class ShotOverlay : public QWidget {
 public:
  static constexpr int kShownMs = 5000;

  // A child of `preview`, kept in its bottom left corner; `open` opens a picture.
  ShotOverlay(QWidget* preview, std::function<void(const std::string& file)> open);
  ~ShotOverlay() override;

  // Shows the picture saved in `file`, from now on for kShownMs.
  void Show(const std::string& file);

  const QString& File() const { return file_; }
  // The file name as shown (without its folder).
  QString FileName() const;
  bool HasPicture() const { return !picture_.isNull(); }
  // The exposure read from the picture's Exif ("1/250, f/5.6, ISO 200"); empty until read, and for a
  // picture without one (a BMP).
  const QString& Exposure() const { return exposure_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  void TakePicture();

  std::function<void(const std::string&)> open_;
  QString file_;
  QImage picture_;
  QString exposure_;
  QTimer hideTimer_;
  std::unique_ptr<ThumbnailLoader> loader_;
};

}  // namespace lum::ui

#pragma once
// The main window "Korvel Lumetra": the live image, the zoom slider, the Shoot, Settings, Focus and Colour
// buttons and the menu bar. It receives the camera's battery message and the device-change message.
//
// After each saved picture it shows the picture's name and a small picture of it over the live view, and
// offers the picture and its folder in the menu. The review view (ui/review_view.h) shows a picture whole in
// the live view's place, or in a window of its own: "Открыть последний снимок" opens it, and it shows
// every picture saved while it is open, or always with "Показывать каждый снимок" on; Escape returns to
// the live view. The menu "Вид" switches the live-view aids and the review view's choices, kept for the
// user. Keys: Space shoots while this window is active, Ctrl+K (the menu's) from any window of LUM, and
// Ctrl+, shows or hides the settings window.
//
// Closed by the window system while a series runs, it asks whether to stop the series; yes stops it and
// then closes the window as Exit does, once the series window has returned.

#include <QDialog>

#include <memory>
#include <string>

#include "core/last_picture.h"
#include "core/translation.h"
#include "core/picture_describer.h"
#include "core/review_settings.h"
#include "core/view_aids.h"
#include "platform/win_types.h"

class QAction;
class QCloseEvent;
class QMenuBar;
class QSlider;

namespace lum::ui {

class CLUMApp;
class PreviewArea;
class QtShootingWindows;
class ReviewView;
class ReviewWindow;
class ShotOverlay;

class CLUMDlg : public QDialog {
 public:
  explicit CLUMDlg(CLUMApp& app);
  ~CLUMDlg() override;

  // The window's initialisation: registers its handles, creates the hidden settings window with its pages
  // (which connects the first camera) and starts live view.
  void Initialise();

  // Runs a command of the menu or a button.
  void OnCommand(int command);

  HWND Handle() const { return handle_; }
  PreviewArea* Preview() const { return preview_; }
  QSlider* ZoomSlider() const { return zoomSlider_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  ShotOverlay* Overlay() const { return overlay_; }
  // The menu's action for a command; null when the menu has none.
  QAction* MenuAction(int command) const;
  const LastPicture& Last() const { return lastPicture_; }
  const ViewAids& Aids() const { return aids_; }
  const ReviewChoices& Review() const { return review_; }
  // The review view of the current choice: the main window's, or its own window's (made when needed).
  ReviewView* ReviewPane();
  // The review view is on the screen.
  bool Reviewing() const;
  // What the review view says of each picture beside its name (its exposure); none at first.
  void SetPictureDescriber(PictureDescriber describer);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildMenu();
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ToggleSettingsWindow();
  // Shoot, the automatic adjustments and the device report are there only with a camera to ask.
  void SetCameraReady(bool ready);
  // An automatic adjustment of the camera, with a note over the preview while it works and how it ended.
  void AutoAdjust(std::uint32_t flags, text::Text working);
  // Shoot (2104): one picture into its file, or an automatic series.
  void Shoot();
  void AddShortcuts(QWidget* shoot, QWidget* settings);
  void OnPictureSaved(const std::string& file);
  void OpenPicturesFolder();
  // Applies the aids to the preview and the menu; kept for the user when `keep`.
  void ApplyAids(const ViewAids& aids, bool keep);
  void ToggleAid(bool ViewAids::*aid);
  // The magnifier at this magnification, or off when it is at it already.
  void ChooseMagnification(Magnification magnification);
  void ApplyReviewChoices(const ReviewChoices& choices, bool keep);
  void ToggleReviewChoice(bool ReviewChoices::*choice);
  // Shows the picture in the review view, and the review view in place of the live view or in its window.
  void ShowReview(const std::string& file);
  // Back to the live view.
  void LeaveReview();

  CLUMApp& app_;
  QMenuBar* menuBar_ = nullptr;
  PreviewArea* preview_ = nullptr;
  QSlider* zoomSlider_ = nullptr;
  HWND handle_ = nullptr;
  HWND zoomHandle_ = nullptr;
  std::unique_ptr<QtShootingWindows> shooting_;
  ShotOverlay* overlay_ = nullptr;
  QAction* spaceShoot_ = nullptr;
  LastPicture lastPicture_;
  ViewAids aids_;
  ReviewChoices review_;
  PictureDescriber describer_;
  ReviewView* mainReview_ = nullptr;      // in the live view's place, hidden until shown
  ReviewWindow* reviewWindow_ = nullptr;  // a window of this one, made when first needed
  bool closeAfterSeries_ = false;  // the user closed the window during a series and chose to stop it
};

}  // namespace lum::ui

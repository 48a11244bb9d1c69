#pragma once
// The main window "Korvel Lumetra": the live image, the zoom slider, the Shoot, Settings, Focus and Colour
// buttons and the menu bar. It receives the camera's battery message and the device-change message.

#include <QDialog>

#include <memory>

#include "platform/win_types.h"

class QMenuBar;
class QSlider;

namespace lum::ui {

class CLUMApp;
class PreviewArea;
class QtShootingWindows;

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

 private:
  void BuildMenu();
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ToggleSettingsWindow();
  // Shoot (2104): one picture into its file, or an automatic series.
  void Shoot();

  CLUMApp& app_;
  QMenuBar* menuBar_ = nullptr;
  PreviewArea* preview_ = nullptr;
  QSlider* zoomSlider_ = nullptr;
  HWND handle_ = nullptr;
  HWND zoomHandle_ = nullptr;
  std::unique_ptr<QtShootingWindows> shooting_;
};

}  // namespace lum::ui

#pragma once
// The operations that join the program's windows to the camera library: the device list, the current
// camera, the device combo and the preview area. Everything runs on the user-interface thread and works on
// platform window handles, so it is the same for real widgets and for headless controls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/camera_page.h"
#include "platform/win_types.h"

class CamCtrl;
class ListDevices;

namespace lum {

class ProfileStore;
class Services;

class CameraShell {
 public:
  // Creates the camera library's device list; may throw, which counts as a failed creation.
  using DeviceListFactory = std::function<std::unique_ptr<ListDevices>()>;

  CameraShell(Services& services, ProfileStore& profiles, DeviceListFactory makeDevices);
  ~CameraShell();  // destroys the device list: every camera connection is torn down
  CameraShell(const CameraShell&) = delete;
  CameraShell& operator=(const CameraShell&) = delete;

  // The windows the operations work with, set by the views as they come into being.
  void SetMainWindow(HWND window) { mainWindow_ = window; }
  void SetZoomSlider(HWND slider) { zoomSlider_ = slider; }
  void SetCameraPage(ControlHandles page) { cameraPage_ = std::move(page); }
  // True when the main window and the three settings pages exist.
  void SetPagesReady(std::function<bool()> pagesReady) { pagesReady_ = std::move(pagesReady); }

  // The device list, created on the first call. When it cannot be created: the error box, a quit request
  // with exit code 10 and null; the next call tries again.
  ListDevices* Devices();
  void DestroyDevices();

  CamCtrl* CurrentCamera() const { return currentCamera_; }
  HWND DeviceCombo() const { return deviceCombo_; }
  HWND PreviewWindow() const { return previewWindow_; }
  HWND MainWindow() const { return mainWindow_; }

  // Registers the combo as the device combo and lists the cameras into it; true when at least one camera
  // was listed. The camera in use stays selected; one that was lost is connected again as soon as it is
  // listed again (the same model and serial number, any port); otherwise, with no camera in use and none
  // lost, the first is selected and connected. Another camera is never connected in place of a lost one
  // without the user choosing it. Without cameras the combo shows the single item "Нет подключенных камер"
  // and the property controls are disabled.
  bool FillDeviceCombo(HWND combo);
  // The user's choice in the device combo: connects the camera selected there, binds the controls, loads
  // the automatic profile and starts live view; true when it connected. A failed connect shows the error
  // box and quits with 20.
  bool SelectCamera();
  // The camera lost and awaited back (its identity), empty when none.
  const std::u16string& AwaitedCamera() const { return awaited_; }
  // Registers the window as the preview and starts live view there; without a camera, the error box.
  bool StartLiveView(HWND window);
  // Writes the control's value to the current camera and saves the automatic profile.
  bool ApplyControl(HWND control);

  // Messages of the main window.
  void OnDeviceChange(WPARAM event);
  void OnBatteryStatus(WPARAM level);
  // WM_CAMERA_LOST: when the current camera is the one lost (it stopped answering, or went away), its
  // controls are disabled and the status says so, naming it. Another camera's loss changes nothing here.
  void OnCameraLost(WPARAM reason);
  // What the program says over the live image about the current camera: its loss, or "" once a camera
  // is connected.
  void SetStatusHook(std::function<void(const std::string&)> hook) { statusHook_ = std::move(hook); }
  // Whether there is a camera to shoot with: true once one is connected, false when it is lost or none is
  // there (the window's Shoot and the camera's commands follow it).
  void SetCameraReadyHook(std::function<void(bool ready)> hook) { readyHook_ = std::move(hook); }

  // Commands that need a current camera and do nothing without one. Failures raised by the library
  // (a report file that cannot be created) pass to the caller.
  // The automatic adjustments: what became of them (no camera: nothing asked).
  enum class Adjustment { kNoCamera, kDone, kFailed, kNotSupported };
  Adjustment DoAeAfAwb(std::uint32_t flags);
  void PrintDeviceReport(const std::string& path);

  // Opens the camera library's property definitions editor and, once it is closed, binds the current
  // camera's controls again so that they show the names as edited.
  void EditPropertyDefinitions();

  bool SaveAutoProfile();
  bool LoadAutoProfile();

 private:
  void SetCurrentCamera(CamCtrl* camera);
  // Connects the camera selected in the combo (SelectCamera's work). `automatic`: LUM connects a lost camera
  // again by itself; a failure then only keeps waiting for it (no box, no quit).
  bool ConnectSelected(bool automatic);
  // The index in the device list of the camera with this identity; -1 when none is listed.
  int IndexOf(const std::u16string& identity) const;
  // After a refresh of the device list: drops the current camera when the refresh removed it.
  void ForgetCurrentCameraIfRemoved();
  // The current camera is lost (`reason`: WM_CAMERA_LOST's): its controls go grey and the preview names it.
  void ShowCameraLost(WPARAM reason);

  Services& services_;
  ProfileStore& profiles_;
  DeviceListFactory makeDevices_;
  std::unique_ptr<ListDevices> devices_;
  CamCtrl* currentCamera_ = nullptr;  // owned by the device list
  std::u16string currentName_;        // internal name of the current camera: its identity in the list
  std::u16string currentModel_;       // its model, to name it once it is gone
  std::u16string currentIdentity_;    // its model and serial number, to know it again
  std::u16string awaited_;            // the identity of the camera lost, until it is back or another is chosen
  HWND deviceCombo_ = nullptr;
  HWND previewWindow_ = nullptr;
  HWND mainWindow_ = nullptr;
  HWND zoomSlider_ = nullptr;
  ControlHandles cameraPage_;
  std::function<bool()> pagesReady_;
  std::function<void(const std::string&)> statusHook_;
  std::function<void(bool)> readyHook_;
};

// What the preview says when an adjustment ended this way.
std::string AdjustmentText(CameraShell::Adjustment result);

// The status over the live image for a camera lost this way (WM_CAMERA_LOST's reason), naming it.
std::string CameraLostText(WPARAM reason, const char16_t* cameraName);

// The text of the battery warning for a level reported by the camera.
std::string BatteryText(int level);
// The reason shown when connecting fails: what the user can do about a camera that cannot be opened
// (no permission on its device node, held by another program) or that has no remote control; otherwise
// that the device does not answer.
std::string ConnectFailureText(std::uint32_t code, const char16_t* detail);

}  // namespace lum

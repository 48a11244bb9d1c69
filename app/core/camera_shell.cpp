#include "core/camera_shell.h"

#include "camera/camera.h"
#include "core/profile_store.h"
#include "core/services.h"
#include "core/texts.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace lum {

namespace {

constexpr int kExitNoDeviceList = 10;
constexpr int kExitConnectFailed = 20;

bool IsLiveWindow(HWND window) { return window != nullptr && platform::IsWindow(window); }

}  // namespace

CameraShell::CameraShell(Services& services, ProfileStore& profiles, DeviceListFactory makeDevices)
    : services_(services), profiles_(profiles), makeDevices_(std::move(makeDevices)) {}

CameraShell::~CameraShell() { DestroyDevices(); }

ListDevices* CameraShell::Devices() {
  if (devices_) return devices_.get();
  try {
    if (makeDevices_) devices_ = makeDevices_();
  } catch (...) {
    devices_.reset();  // a constructor that raised gives no object, like one that was never made
  }
  if (!devices_) {
    ShowError(services_, Tr(text::kStartFailed), Tr(text::kLibraryInitFailed));
    services_.Quit(kExitNoDeviceList);
  }
  return devices_.get();
}

void CameraShell::DestroyDevices() {
  SetCurrentCamera(nullptr);
  devices_.reset();
}

void CameraShell::SetCurrentCamera(CamCtrl* camera) {
  currentCamera_ = camera;
  const char16_t* name = camera != nullptr ? camera->InternalName() : nullptr;
  currentName_ = name != nullptr ? name : u"";
  const char16_t* model = camera != nullptr ? camera->Name() : nullptr;
  currentModel_ = model != nullptr ? model : u"";
  currentIdentity_ = camera != nullptr ? camera->Identity() : u"";
}

void CameraShell::ForgetCurrentCameraIfRemoved() {
  if (currentCamera_ == nullptr || !devices_) return;
  // Only listed cameras are looked at: a removed camera's object is gone and must not be touched. A refresh
  // keeps a camera's object exactly when its internal name is still attached, so the name finds it.
  for (std::uint32_t i = 0; i < devices_->Count(); ++i) {
    CamCtrl* listed = devices_->Get(i);
    const char16_t* name = listed != nullptr ? listed->InternalName() : nullptr;
    if (name != nullptr && !currentName_.empty() && currentName_ == name) {
      currentCamera_ = listed;
      return;
    }
  }
  SetCurrentCamera(nullptr);
}

bool CameraShell::FillDeviceCombo(HWND combo) {
  if (!IsLiveWindow(combo)) return false;
  deviceCombo_ = combo;
  platform::SendMessage(combo, platform::CB_RESETCONTENT, 0, 0);
  if (ListDevices* devices = Devices()) {
    devices->Refresh();
    ForgetCurrentCameraIfRemoved();
    devices->FillComboDevices(combo);
  }
  if (platform::SendMessage(combo, platform::CB_GETCOUNT, 0, 0) > 0) {
    if (currentCamera_ != nullptr && currentCamera_->IsValid()) {
      // The camera in use is still there: it stays selected and connected.
      platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<WPARAM>(IndexOf(currentIdentity_)), 0);
    } else if (!awaited_.empty()) {
      const int back = IndexOf(awaited_);
      platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<WPARAM>(back), 0);  // -1: none
      if (back >= 0) ConnectSelected(true);
    } else {
      platform::SendMessage(combo, platform::CB_SETCURSEL, 0, 0);
      ConnectSelected(false);
    }
    return true;
  }
  const std::u16string none = platform::Utf8ToUtf16(Tr(text::kNoCameras));
  const LRESULT index = platform::SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
  platform::SendMessage(combo, platform::CB_SETITEMDATA, static_cast<WPARAM>(index), 0);
  platform::SendMessage(combo, platform::CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  DisablePropertyControls(cameraPage_);
  if (readyHook_) readyHook_(false);
  return false;
}

bool CameraShell::SelectCamera() {
  awaited_.clear();  // the user chose: a camera lost before is no longer waited for
  return ConnectSelected(false);
}

int CameraShell::IndexOf(const std::u16string& identity) const {
  if (!devices_ || identity.empty()) return -1;
  for (std::uint32_t i = 0; i < devices_->Count(); ++i) {
    CamCtrl* listed = devices_->Get(i);
    if (listed != nullptr && listed->Identity() == identity) return static_cast<int>(i);
  }
  return -1;
}

bool CameraShell::ConnectSelected(bool automatic) {
  if (!IsLiveWindow(deviceCombo_)) return false;
  CamCtrl* previous = currentCamera_;
  if (previous != nullptr) SaveAutoProfile();  // the settings of the camera being left
  ListDevices* devices = devices_.get();
  SetCurrentCamera(devices != nullptr ? devices->SelectedDevice(deviceCombo_) : nullptr);
  // One camera paints into the preview: the one being left stops its live view (it stays connected).
  if (previous != nullptr && previous != currentCamera_) previous->StopPreview();
  if (currentCamera_ == nullptr) {
    if (readyHook_) readyHook_(false);
    return false;
  }

  CamCtrl& camera = *currentCamera_;
  if (camera.Connect(mainWindow_)) {
    awaited_.clear();
    if (statusHook_) statusHook_("");
    if (readyHook_) readyHook_(true);
    // A camera chosen again is still connected with its controls bound: they are refilled, not bound a
    // second time (each binding is a value in the profile's camera block, which grew at every switch).
    RebindCameraPage(camera, cameraPage_);
    platform::EnableWindow(zoomSlider_, camera.RebindToSlider(kZoomPositionProperty, zoomSlider_));
    if (pagesReady_ && pagesReady_()) LoadAutoProfile();
    if (previewWindow_ != nullptr) StartLiveView(previewWindow_);
    return true;
  }
  camera.Disconnect();
  if (automatic) {
    // The camera came back but does not answer yet: it stays awaited, the next change of the bus tries again.
    awaited_ = currentIdentity_;
    SetCurrentCamera(nullptr);
    return false;
  }
  camera.Connect(mainWindow_);  // one more attempt; its result does not change the outcome
  ShowError(services_, Tr(text::kConnectFailed),
            ConnectFailureText(camera.ConnectFailure(), camera.ConnectFailureDetail()));
  services_.Quit(kExitConnectFailed);
  return false;
}

bool CameraShell::StartLiveView(HWND window) {
  if (!IsLiveWindow(window)) return false;
  previewWindow_ = window;  // also without a camera: the next connect starts live view here
  if (currentCamera_ != nullptr) {
    if (currentCamera_->StartPreview(window)) return true;
    // Everything else works with a camera that sends no live image: the preview says so.
    if (currentCamera_->LastFailure() == CamCtrl::kNotSupported && statusHook_) statusHook_(Tr(text::kNoLiveImage));
    return false;
  }
  ShowError(services_, Tr(text::kCannotStartPreview), Tr(text::kNoCameraConnected));
  return false;
}

bool CameraShell::ApplyControl(HWND control) {
  if (currentCamera_ == nullptr) return false;
  const bool written = currentCamera_->CorrectProperty(control);
  SaveAutoProfile();
  return written;
}

void CameraShell::OnDeviceChange(WPARAM event) {
  if (event != platform::DBT_DEVNODES_CHANGED) return;
  const bool hadCamera = currentCamera_ != nullptr;
  const std::u16string lostModel = currentModel_;
  const std::u16string lostIdentity = currentIdentity_;
  if (currentCamera_ != nullptr && !currentCamera_->IsValid()) SetCurrentCamera(nullptr);
  if (!IsLiveWindow(deviceCombo_)) return;
  if (ListDevices* devices = Devices()) {
    devices->Refresh();
    ForgetCurrentCameraIfRemoved();
  }
  // The camera's own message of its loss may come after this change: the window says it now.
  if (hadCamera && currentCamera_ == nullptr) {
    currentModel_ = lostModel;
    currentIdentity_ = lostIdentity;
    ShowCameraLost(platform::kCameraGone);
    currentIdentity_.clear();
  }
  FillDeviceCombo(deviceCombo_);
}

void CameraShell::OnCameraLost(WPARAM reason) {
  if (currentCamera_ == nullptr || currentCamera_->IsValid()) return;
  ShowCameraLost(reason);
}

void CameraShell::ShowCameraLost(WPARAM reason) {
  if (!currentIdentity_.empty()) awaited_ = currentIdentity_;
  DisablePropertyControls(cameraPage_);
  platform::EnableWindow(zoomSlider_, false);
  if (readyHook_) readyHook_(false);
  if (statusHook_) statusHook_(CameraLostText(reason, currentModel_.c_str()));
}

void CameraShell::OnBatteryStatus(WPARAM level) {
  // The level travels as the camera's 32-bit value and is shown as a signed number.
  services_.MessageBox(BatteryText(static_cast<std::int32_t>(static_cast<std::uint32_t>(level))));
}

CameraShell::Adjustment CameraShell::DoAeAfAwb(std::uint32_t flags) {
  if (currentCamera_ == nullptr) return Adjustment::kNoCamera;
  if (currentCamera_->DoAeAfAwb(flags)) return Adjustment::kDone;
  return currentCamera_->LastFailure() == CamCtrl::kNotSupported ? Adjustment::kNotSupported : Adjustment::kFailed;
}

std::string AdjustmentText(CameraShell::Adjustment result) {
  switch (result) {
    case CameraShell::Adjustment::kDone: return Tr(text::kAdjustmentDone);
    case CameraShell::Adjustment::kFailed: return Tr(text::kAdjustmentFailed);
    case CameraShell::Adjustment::kNotSupported: return Tr(text::kNoAutoAdjust);
    case CameraShell::Adjustment::kNoCamera: break;
  }
  return {};
}

void CameraShell::PrintDeviceReport(const std::string& path) {
  if (currentCamera_ == nullptr) return;
  const std::wstring widePath = platform::Utf8ToWide(path);
  currentCamera_->PrintFullInfo(widePath.c_str());
}

void CameraShell::EditPropertyDefinitions() {
  CamCtrl::CallDialogProperties();
  if (currentCamera_ == nullptr) return;
  RebindCameraPage(*currentCamera_, cameraPage_);
  platform::EnableWindow(zoomSlider_, currentCamera_->RebindToSlider(kZoomPositionProperty, zoomSlider_));
}

bool CameraShell::SaveAutoProfile() { return profiles_.SaveProfile(profiles_.AutoName()); }

bool CameraShell::LoadAutoProfile() { return profiles_.LoadProfile(profiles_.AutoName()); }

std::string ConnectFailureText(std::uint32_t code, const char16_t* detail) {
  const std::string node = detail != nullptr ? platform::Utf16ToUtf8(detail) : std::string();
  switch (code) {
    case CamCtrl::kNoPermission: return Tr(text::kNoDeviceAccess) + node + Tr(text::kNoDeviceAccessFix);
    case CamCtrl::kHeldElsewhere:
      return Tr(text::kDeviceHeldElsewhere) + (node.empty() ? "" : " (" + node + ")") +
             Tr(text::kDeviceHeldElsewhereFix);
    case CamCtrl::kNoRemoteControl: return Tr(text::kNoRemoteControl);
    default: return Tr(text::kDeviceNotResponding);
  }
}

std::string CameraLostText(WPARAM reason, const char16_t* cameraName) {
  const std::string name = cameraName != nullptr ? platform::Utf16ToUtf8(cameraName) : std::string();
  if (reason == platform::kCameraNotAnswering)
    return Tr(text::kCameraNotAnswering) + name + Tr(text::kCameraNotAnsweringFix);
  return Tr(text::kCameraDisconnected) + name;
}

std::string BatteryText(int level) {
  return Tr(text::kBatteryLow) + Tr(text::kBatteryLevel) + std::to_string(level) + ".";
}

}  // namespace lum

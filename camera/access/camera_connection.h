#pragma once
// The library's state for one attached camera: its device table, the SDK camera handle, the parsed device
// information, and its view finder, capturer and property manager. Brings the camera up in five SDK steps
// and down in five; every step is idempotent. Which thread calls what: docs/threading.md.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "access/camera_info.h"
#include "access/connection_state.h"
#include "common/last_error.h"
#include "imaging/img_capturer.h"
#include "imaging/view_finder.h"
#include "platform/mutex.h"
#include "platform/win_types.h"
#include "properties/property_description.h"
#include "properties/property_manager.h"
#include "prsdk/prsdk.h"

namespace camera {

struct ConnectionStepTexts;

class CameraConnection {
 public:
  CameraConnection();
  // The five teardown steps, results ignored; then the SDK objects a shutdown dropped are destroyed and a
  // capture worker is joined, before the members go.
  ~CameraConnection();
  CameraConnection(const CameraConnection&) = delete;
  CameraConnection& operator=(const CameraConnection&) = delete;

  // Copies the device's 1106-byte record; 0, or 0x21 / 0x23 with their reports.
  std::uint32_t SetDeviceTable(const prDeviceInfoTable* table);

  bool Connect(HWND messageWindow);
  bool Disconnect();
  // Why the latest Connect failed: the code of the failed step's report (0 after a Connect that
  // succeeded, or before any), and the SDK's detail for the user (the device node of a USB camera it
  // could not open), empty otherwise.
  std::uint32_t ConnectFailure() const { return connectFailure_; }
  const char16_t* ConnectFailureDetail() const { return connectFailureDetail_.c_str(); }
  bool IsValid() const { return cameraHandle_.load() != 0; }
  const char16_t* Name();
  const char16_t* InternalName();
  bool DoAeAfAwb(std::uint32_t flags);
  bool QueryDeviceInfo();
  bool PrintFullInfo(const std::filesystem::path& path);

  bool StartPreview(HWND window);
  bool StopPreview();
  bool Snapshoot(const wchar_t* fileName, HWND progressWindow, std::uint32_t transferSize);

  bool BindToComboBox(std::uint16_t code, HWND combo);
  bool BindToSlider(std::uint16_t code, HWND slider);
  bool RebindToComboBox(std::uint16_t code, HWND combo);
  bool RebindToSlider(std::uint16_t code, HWND slider);
  bool CorrectProperty(HWND control);
  // Properties without a control (CamCtrl::DescribeProperty, SetProperty).
  std::optional<PropertyDescription> DescribeProperty(std::uint16_t code,
                                                      std::shared_ptr<PropertyDefinition>* fileDefinition);
  bool SetProperty(std::uint16_t code, std::int32_t number);
  // The state blob names the camera (model and serial number) its values are of, and applies only to it.
  bool SaveState(std::uint8_t* data, std::uint32_t& size) { return properties_.SaveState(data, size, Identity()); }
  bool LoadState(const std::uint8_t* data, std::uint32_t size) {
    return properties_.LoadState(data, size, Identity());
  }

  // For tests and the report.
  LastError& Error() { return lastError_; }
  prHandle CameraHandle() const { return cameraHandle_.load(); }
  std::optional<CameraInfo> DeviceInfo() const;
  bool FullyConnected() const;
  ConnectionState State() const { return state_; }

  // Registered with the SDK: camera events arrive here on the SDK's event thread.
  static prResponse EventCallback(prHandle camera, prContext context, void* eventRecord);

 private:
  // The camera's model and serial number from its device information ("model\nserial"); empty when
  // none was read.
  std::string Identity() const;
  // The ladder's steps; each returns whether it succeeded (texts and codes in the .cpp).
  // One step of the ladder that calls the SDK with the camera handle and moves to `target` when it
  // succeeds: already done (a warning, success), a refused move, a zero handle, the SDK's refusal.
  bool RunStep(ConnectionState target, bool alreadyDone, const ConnectionStepTexts& texts,
               const std::function<prResponse(prHandle)>& call);
  // Logs and refuses a move the table does not allow (a programming fault); true when allowed.
  bool MayMoveTo(ConnectionState target) const;
  bool CreateCameraObject();
  bool ConnectCamera();
  bool InitiateReleaseControl();
  bool SetEventCallback();
  bool ClearEventCallback();
  bool TerminateReleaseControl();
  bool DisconnectCamera();
  bool DestroyCameraObject();
  // The checks before a control is bound ("combobox" or "slider"): a camera handle and the device
  // information; each failure is reported with code 0x22.
  bool ReadyToBind(const char* controlName);
  // The camera handle is set and the device information read; otherwise `failed` goes to the log.
  bool ReadyForProperties(const std::string& failed);
  // Stops live view; a failure is reported as a warning with the system's error code.
  bool StopLiveView();
  // The five teardown steps of Disconnect; true when all of them succeeded.
  bool Teardown();
  // Destroys the SDK objects whose handles a shutdown event dropped, so that none of them can call back
  // into this connection after it is gone.
  void DestroyDroppedCameraObjects();
  // The SDK's detail of the camera's latest failed connect (PR_GetLastErrorDetail), empty when none.
  static std::u16string SdkErrorDetail(prHandle handle);
  // The event handling of EventCallback for a record that is there.
  prResponse OnEvent(const std::uint8_t* record);

  LastError lastError_;
  // Written by the UI thread and by the event thread (a shutdown event clears it).
  std::atomic<prHandle> cameraHandle_{0};
  std::unique_ptr<prDeviceInfoTable> deviceTable_;
  // The table's two names, cut at their field's end: Name and InternalName hand out pointers to them.
  std::u16string internalName_;
  std::u16string modelName_;
  mutable platform::Mutex infoMutex_;
  std::optional<CameraInfo> deviceInfo_ LUM_GUARDED_BY(infoMutex_);  // replaced by every query; readers take copies
  std::atomic<HWND> messageWindow_{nullptr};
  ViewFinder viewFinder_;
  ImgCapturer capturer_;
  PropertyManager properties_;
  platform::Mutex droppedMutex_;
  std::vector<prHandle> droppedHandles_ LUM_GUARDED_BY(droppedMutex_);
  std::uint32_t connectFailure_ = 0;
  std::u16string connectFailureDetail_;
  // The ladder's rung, moved only by the steps (on the thread that owns the connection). A shutdown event
  // drops cameraHandle_ without touching the rung: the teardown then meets a zero handle on the rungs
  // above, and destroying moves to kNoObject.
  ConnectionState state_ = ConnectionState::kNoObject;
};

}  // namespace camera

#pragma once
// The list of attached cameras behind ListDevices: starts and finishes the SDK, follows the attached
// devices (a camera's identity is its device internal name) and fills and reads the program's device combo
// box. Used on the user-interface thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "camera/camera.h"
#include "platform/win_types.h"

namespace camera {

class DeviceList {
 public:
  DeviceList() = default;
  ~DeviceList();  // destroys every camera (each torn down), then finishes the SDK
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;

  // Start does nothing when the SDK is started, Finish when it is not; neither reports the SDK's result.
  void StartSdk();
  void FinishSdk();

  std::uint32_t Count() const { return static_cast<std::uint32_t>(cameras_.size()); }
  CamCtrl* Get(std::uint32_t index) const;
  bool FillComboDevices(HWND combo);
  CamCtrl* SelectedDevice(HWND combo);
  // Keeps the cameras still attached (same objects, in their order), drops the others and appends the new
  // ones in the SDK's order. A failing device list query leaves the list as it was.
  void Refresh();
  void ReInitSdk();
  // Destroys every camera, in list order.
  void Clear();

 private:
  bool sdkStarted_ = false;  // set before PR_StartSDK, so it stays set when the start fails
  std::vector<std::unique_ptr<CamCtrl>> cameras_;
};

}  // namespace camera

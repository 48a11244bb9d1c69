// The connection's ladder: five steps up (create, connect, device information, release control, event
// callback) and five down (live view, event callback, release control, disconnect, destroy). A step whose
// work is already done reports a warning and succeeds; a failing step reports its own text with the SDK's
// code (or a library code) and fails. The checks of a step run in this order: already done, camera handle
// (the device table when creating), SDK call.

#include "access/camera_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "access/device_table.h"
#include "common/log_file.h"
#include "common/result_codes.h"
#include "platform/codepage.h"
#include "platform/mutex.h"

namespace camera {

using namespace camera_codes;

// The log texts of one step.
struct ConnectionStepTexts {
  std::uint32_t doneCode;  // code of the warning when the work is already done
  const char* done;
  const char* zeroHandle;
  const char* failed;
};

namespace {

using StepTexts = ConnectionStepTexts;

constexpr StepTexts kConnect{kAlreadyDone, "Attempt to connect camera when it already connected.",
                             "Failed while connect camera. Handle == 0", "Failed while connect camera."};
constexpr StepTexts kInitiateReleaseControl{
    kAlreadyUndone, "Attempt to initiate release control when it already initiated.",
    "Failed initiating release control. Handle == 0", "Failed while initiate release control."};
constexpr StepTexts kClearEventCallback{
    kAlreadyDone, "Attempt to clearing events processing callback function when it already cleared.",
    "Failed clearing events processing callback function. Handle == 0",
    "Failed while clearing events processing callback function."};
constexpr StepTexts kTerminateReleaseControl{
    kAlreadyUndone, "Attempt to terminate camera release control when it already released.",
    "Failed terminating camera release control. Handle == 0", "Failed while terminating camera release control"};
constexpr StepTexts kDisconnect{kAlreadyUndone, "Attempt to disconnect camera when it already disconnected.",
                                "Failed disconnecting camera. Handle == 0", "Failed while disconnecting camera."};

}  // namespace

bool CameraConnection::MayMoveTo(ConnectionState target) const {
  if (ConnectionTransitionAllowed(state_, target)) return true;
  LogError(std::string("Camera connection: refused move from \"") + ConnectionStateName(state_) + "\" to \"" +
           ConnectionStateName(target) + "\".");
  return false;
}

bool CameraConnection::RunStep(ConnectionState target, bool alreadyDone, const StepTexts& texts,
                               const std::function<prResponse(prHandle)>& call) {
  if (alreadyDone) {
    ReportWarning(texts.doneCode, lastError_, texts.done);
    return true;
  }
  if (!MayMoveTo(target)) return false;
  const prHandle handle = cameraHandle_.load();
  if (handle == 0) {
    ReportError(kZeroHandle, lastError_, texts.zeroHandle);
    return false;
  }
  if (const prResponse result = call(handle); result != prOK) {
    ReportError(result, lastError_, texts.failed);
    return false;
  }
  state_ = target;
  return true;
}

CameraConnection::CameraConnection() : viewFinder_(lastError_), capturer_(lastError_), properties_(lastError_) {
  properties_.SetCameraHandle(&cameraHandle_);
}

CameraConnection::~CameraConnection() {
  Teardown();
  DestroyDroppedCameraObjects();
  // The camera object is gone, so a transfer in progress has ended; the worker only has to be joined.
  capturer_.StopWorker();
}

std::uint32_t CameraConnection::SetDeviceTable(const prDeviceInfoTable* table) {
  if (table == nullptr) return ReportError(kMissingPointer, lastError_, "Empty pointer to device information table.");
  if (deviceTable_) {
    return ReportError(kAlreadyDone, lastError_,
                       "Attempt to initialize device information table which already created.");
  }
  auto copy = std::make_unique<prDeviceInfoTable>();
  std::memcpy(copy.get(), table, sizeof(prDeviceInfoTable));
  internalName_ = TableInternalName(*copy);
  modelName_ = TableModelName(*copy);
  deviceTable_ = std::move(copy);
  return 0;
}

bool CameraConnection::Connect(HWND messageWindow) {
  if (FullyConnected()) return true;  // the first message window stays
  messageWindow_.store(messageWindow);
  if (messageWindow == nullptr) {
    ReportWarning(kZeroHandle, lastError_, "Connecting with handle of window-message receiver == 0.");
  }
  connectFailure_ = 0;
  connectFailureDetail_.clear();
  // Nothing done here is undone when a later step fails: the next Connect resumes.
  CreateCameraObject();
  bool done = ConnectCamera();
  if (done) {
    QueryDeviceInfo();
    done = InitiateReleaseControl() && SetEventCallback();
  } else {
    connectFailureDetail_ = SdkErrorDetail(cameraHandle_.load());
  }
  if (!done) connectFailure_ = lastError_.Code();
  return done;
}

bool CameraConnection::Disconnect() { return Teardown(); }

std::u16string CameraConnection::SdkErrorDetail(prHandle handle) {
  // The SDK's detail is UTF-16 with its terminator; anything else is left out.
  std::uint32_t size = 0;
  if (handle == 0 || (PR_GetLastErrorDetail(handle, &size, nullptr) & prSIZE_QUERY_MASK) != prSIZE_QUERY_MASK ||
      size < 2 || size % 2 != 0 || size > 4096) {
    return {};
  }
  std::vector<std::uint8_t> bytes(size);
  if (PR_GetLastErrorDetail(handle, &size, bytes.data()) != prOK || size != bytes.size()) return {};
  std::u16string detail;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (unit == 0) break;
    detail += unit;
  }
  return detail;
}

bool CameraConnection::Teardown() {
  bool all = StopLiveView();
  all &= ClearEventCallback();
  all &= TerminateReleaseControl();
  all &= DisconnectCamera();
  all &= DestroyCameraObject();
  return all;
}

void CameraConnection::DestroyDroppedCameraObjects() {
  std::vector<prHandle> dropped;
  {
    platform::MutexLock lock(droppedMutex_);
    dropped.swap(droppedHandles_);
  }
  // Quietly: the log already told of the shutdown. An object destroyed meanwhile answers an invalid handle.
  for (const prHandle handle : dropped) PR_DestroyCameraObject(handle);
}

bool CameraConnection::StopLiveView() {
  if (viewFinder_.Stop()) return true;
  const int error = errno;
  ReportWarning(static_cast<std::uint32_t>(error), lastError_, "Incorrect stopping view finder thread.");
  return false;
}

bool CameraConnection::CreateCameraObject() {
  if (cameraHandle_.load() != 0) {
    ReportWarning(kAlreadyDone, lastError_, "Attempt to create camera object when it already created");
    return true;
  }
  if (!deviceTable_) {
    ReportError(kNotAvailable, lastError_, "Attempt to create camera object when it has not info table.");
    return false;
  }
  // Without a handle the rung is kNoObject, or one whose object a shutdown event dropped: the new object
  // starts the ladder again.
  if (state_ != ConnectionState::kCreated && !MayMoveTo(ConnectionState::kCreated)) return false;
  prHandle handle = 0;
  if (const prResponse result = PR_CreateCameraObject(deviceTable_.get(), &handle); result != prOK) {
    ReportError(result, lastError_, "Failed while create camera object.");
    return false;
  }
  cameraHandle_.store(handle);
  state_ = ConnectionState::kCreated;
  return true;
}

bool CameraConnection::ConnectCamera() {
  return RunStep(ConnectionState::kConnected, state_ >= ConnectionState::kConnected, kConnect, PR_ConnectCamera);
}

bool CameraConnection::InitiateReleaseControl() {
  return RunStep(ConnectionState::kReleaseControl, state_ >= ConnectionState::kReleaseControl, kInitiateReleaseControl,
                 PR_InitiateReleaseControl);
}

bool CameraConnection::SetEventCallback() {
  constexpr StepTexts kTexts{kAlreadyDone, "Attempt to initiate events callback function when it already initiated.",
                             "Failed setting events processing callback function. Handle == 0",
                             "Failed while set events processing callback function."};
  return RunStep(ConnectionState::kReady, state_ >= ConnectionState::kReady, kTexts,
                 [this](prHandle handle) { return PR_SetEventCallBack(handle, this, &EventCallback); });
}

bool CameraConnection::ClearEventCallback() {
  return RunStep(ConnectionState::kReleaseControl, state_ < ConnectionState::kReady, kClearEventCallback,
                 PR_ClearEventCallBack);
}

bool CameraConnection::TerminateReleaseControl() {
  return RunStep(ConnectionState::kConnected, state_ < ConnectionState::kReleaseControl, kTerminateReleaseControl,
                 PR_TerminateReleaseControl);
}

bool CameraConnection::DisconnectCamera() {
  return RunStep(ConnectionState::kCreated, state_ < ConnectionState::kConnected, kDisconnect, PR_DisconnectCamera);
}

bool CameraConnection::DestroyCameraObject() {
  // Whatever happened to the steps above, the object (or the one a shutdown event dropped) ends every rung.
  if (state_ != ConnectionState::kNoObject && MayMoveTo(ConnectionState::kNoObject)) {
    state_ = ConnectionState::kNoObject;
  }
  const prHandle handle = cameraHandle_.load();
  if (handle == 0) {
    ReportWarning(kAlreadyUndone, lastError_, "Attempt to destroy camera object when it already destroyed.");
    return true;
  }
  const prResponse result = PR_DestroyCameraObject(handle);
  cameraHandle_.store(0);
  if (result != prOK) {
    ReportError(result, lastError_, "Failed while destroying camera object.");
    return false;
  }
  return true;
}

bool CameraConnection::QueryDeviceInfo() {
  const prHandle handle = cameraHandle_.load();
  if (handle == 0) {
    ReportError(kZeroHandle, lastError_, "Failed querying device info. Handle == 0");
    return false;
  }
  std::uint32_t size = 0;
  if (const prResponse result = PR_GetDeviceInfo(handle, &size, nullptr);
      (result & prSIZE_QUERY_MASK) != prSIZE_QUERY_MASK) {
    ReportError(result, lastError_, "Failed while query size of device info.");
    return false;
  }
  std::vector<std::uint8_t> buffer(size, 0);
  std::uint32_t delivered = size;
  if (const prResponse result = PR_GetDeviceInfo(handle, &delivered, buffer.data()); result != prOK) {
    ReportError(result, lastError_, "Failed while query device info.");
    return false;
  }
  // Only the bytes both allocated and delivered are parsed.
  CameraInfo info = ParseCameraInfo(std::span<const std::uint8_t>(buffer).first(std::min(delivered, size)));
  platform::MutexLock lock(infoMutex_);
  deviceInfo_ = std::move(info);
  return true;
}

std::string CameraConnection::Identity() const {
  const std::optional<CameraInfo> info = DeviceInfo();
  if (!info || !info->model) return {};
  return platform::Utf16ToUtf8(*info->model) + "\n" + platform::Utf16ToUtf8(info->serialNumber.value_or(u""));
}

std::optional<CameraInfo> CameraConnection::DeviceInfo() const {
  platform::MutexLock lock(infoMutex_);
  return deviceInfo_;
}

bool CameraConnection::FullyConnected() const {
  if (cameraHandle_.load() == 0 || state_ != ConnectionState::kReady) return false;
  platform::MutexLock lock(infoMutex_);
  return deviceInfo_.has_value();
}

const char16_t* CameraConnection::Name() {
  if (!deviceTable_) {
    ReportError(kNotAvailable, lastError_,
                "Attempt to access pointer to device information table when it isnt initialized.");
    return nullptr;
  }
  return modelName_.c_str();
}

const char16_t* CameraConnection::InternalName() {
  if (!deviceTable_) {
    ReportError(kNotAvailable, lastError_,
                "Attempt to access pointer to device information table when it isnt initialized.");
    return nullptr;
  }
  return internalName_.c_str();
}

// The caller's flags go to the SDK unchanged and no check of the handle; only a camera that has no such
// command is logged (the program tells the user).
bool CameraConnection::DoAeAfAwb(std::uint32_t flags) {
  const prResponse r = PR_RC_DoAeAfAwb(cameraHandle_.load(), flags);
  if (r == prERR_NOT_SUPPORTED) ReportError(r, lastError_, "The camera has no automatic adjustment command.");
  return r == prOK;
}

}  // namespace camera

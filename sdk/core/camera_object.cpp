#include "core/camera_object.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/sdk_settings.h"
#include "platform/mutex.h"
#include "ptp/codes.h"

namespace sdkcore {

prResponse ToResponse(const ptp::Result& result) {
  switch (result.kind) {
    case ptp::Result::Kind::Response:
      if (result.code == ptp::rc::OK) return prOK;
      // 0 is no response code, and passed on it would read as prOK: a malformed answer.
      return result.code == 0 ? prERR_PROTOCOL : static_cast<prResponse>(result.code);
    case ptp::Result::Kind::LinkDown: return prERR_DEVICE_DISCONNECTED;
    case ptp::Result::Kind::Timeout: return prERR_TIMEOUT;
    case ptp::Result::Kind::Protocol: return prERR_PROTOCOL;
    case ptp::Result::Kind::IoError: return prERR_IO;
  }
  return prERR_IO;
}

CameraObject::CameraObject(prHandle handle, DeviceBus& bus, DeviceEntry device)
    : handle_(handle), bus_(bus), device_(std::move(device)) {}

CameraObject::~CameraObject() { Teardown(); }

std::shared_ptr<ptp::Session> CameraObject::CurrentSession() {
  platform::MutexLock lock(stateMutex_);
  return session_;
}

class CameraObject::ForeignCall {
 public:
  explicit ForeignCall(CameraObject& camera) : camera_(camera) { ++camera_.foreignCalls_; }
  ~ForeignCall() {
    camera_.lastForeignCallEnd_ = std::chrono::steady_clock::now().time_since_epoch().count();
    --camera_.foreignCalls_;
    { platform::MutexLock lock(camera_.viewFinderMutex_); }  // the loop is either waiting or will see the update
    camera_.viewFinderWake_.NotifyAll();
  }
  ForeignCall(const ForeignCall&) = delete;
  ForeignCall& operator=(const ForeignCall&) = delete;

 private:
  CameraObject& camera_;
};

prResponse CameraObject::Transact(const Transaction& transaction) {
  ForeignCall call(*this);
  if (!transaction.waitsForRelease && !AwaitRelease()) return prERR_BUSY;
  platform::ServingMutexLock lock(sessionLock_);
  return TransactLocked(transaction);
}

bool CameraObject::AwaitRelease() {
  if (!releaseInFlight_) return true;
  return releaseDone_.WaitFor([this] { return !releaseInFlight_.load(); }, kLongestWaitForRelease);
}

// Marks the release under way for as long as it waits for the camera.
class CameraObject::ReleaseInFlight {
 public:
  explicit ReleaseInFlight(CameraObject& camera) : camera_(camera) { camera_.releaseInFlight_ = true; }
  ~ReleaseInFlight() {
    camera_.releaseInFlight_ = false;
    camera_.releaseDone_.NotifyAll();
  }
  ReleaseInFlight(const ReleaseInFlight&) = delete;
  ReleaseInFlight& operator=(const ReleaseInFlight&) = delete;

 private:
  CameraObject& camera_;
};

prResponse CameraObject::TransactLocked(const Transaction& transaction) {
  const auto session = CurrentSession();
  if (!session) return prERR_NOT_CONNECTED;
  ptp::Result result;
  if (transaction.dataIn != nullptr) {
    transaction.dataIn->clear();
    result = session->RunIn(transaction.code, transaction.params, *transaction.dataIn, transaction.maxIn);
  } else if (transaction.dataOut != nullptr) {
    result = session->RunOut(transaction.code, transaction.params, *transaction.dataOut);
  } else {
    result = session->Run(transaction.code, transaction.params);
  }
  if (transaction.responseParams != nullptr) *transaction.responseParams = result.params;
  lastTransactionEnd_ = std::chrono::steady_clock::now().time_since_epoch().count();
  return ToResponse(result);
}

void CameraObject::HoldAnswer(std::uint32_t request, std::vector<std::uint8_t> bytes) {
  platform::MutexLock lock(heldMutex_);
  held_ = HeldAnswer{request, std::this_thread::get_id(), std::chrono::steady_clock::now(), std::move(bytes)};
}

std::optional<std::vector<std::uint8_t>> CameraObject::TakeHeldAnswer(std::uint32_t request) {
  platform::MutexLock lock(heldMutex_);
  if (!held_) return std::nullopt;
  HeldAnswer held = std::move(*held_);
  held_.reset();
  if (held.request != request || held.thread != std::this_thread::get_id() ||
      std::chrono::steady_clock::now() - held.at > kHeldAnswerLife) {
    return std::nullopt;
  }
  return std::move(held.bytes);
}

std::shared_ptr<Personality> CameraObject::CurrentPersonality() {
  platform::MutexLock lock(stateMutex_);
  return personality_;
}

prResponse CameraObject::RetryWhileBusy(const std::function<prResponse()>& attempt) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + BusyRetryBudget();
  auto pause = 20ms;
  for (;;) {
    const prResponse result = attempt();
    if (result != ptp::rc::DeviceBusy || !connected_ || std::chrono::steady_clock::now() + pause > deadline)
      return result;
    platform::Waitable wait;  // a pause that keeps serving sent messages
    wait.WaitFor([] { return false; }, pause);
    pause = std::min<std::chrono::milliseconds>(pause * 2, 500ms);
  }
}

bool CameraObject::CameraSupports(std::uint16_t operation) {
  platform::MutexLock lock(stateMutex_);
  return deviceInfo_ && deviceInfo_->Supports(operation);
}

prResponse CameraObject::Connect() {
  ForeignCall call(*this);
  platform::ServingMutexLock lock(sessionLock_);
  if (CurrentSession()) return prERR_ALREADY_CONNECTED;
  eventThread_.Join();  // an event thread that ended on its own after a lost link

  OpenError openError = OpenError::None;
  std::u16string detail;
  auto transport = bus_.Open(device_.internalName, openError, detail);
  {
    platform::MutexLock state(stateMutex_);
    lastErrorDetail_.clear();
    if (!transport && (openError == OpenError::AccessDenied || openError == OpenError::InUse))
      lastErrorDetail_ = detail;
  }
  if (!transport) {
    switch (openError) {
      case OpenError::NotFound: return prERR_DEVICE_NOT_FOUND;
      case OpenError::Busy: return prERR_BUSY;
      case OpenError::InUse: return prERR_DEVICE_IN_USE;
      case OpenError::AccessDenied: return prERR_ACCESS_DENIED;
      default: return prERR_IO;
    }
  }
  auto session = std::make_shared<ptp::Session>(std::move(transport), SessionTimeouts());
  if (const auto opened = session->Open(); !opened.ok()) {
    session->CloseLink();
    return ToResponse(opened);
  }
  {
    platform::MutexLock state(stateMutex_);
    session_ = session;
  }
  std::vector<std::uint8_t> dataset;
  std::optional<ptp::DeviceInfo> info;
  if (TransactLocked({.code = ptp::op::GetDeviceInfo, .dataIn = &dataset}) == prOK) info = ptp::ParseDeviceInfo(dataset);
  // How this camera is driven, from what it lists; its operations take their own time-outs from here on.
  std::shared_ptr<Personality> personality = ChoosePersonality(info);
  session->SetWaitOf([personality](std::uint16_t operation) { return personality->WaitOf(operation); });
  {
    platform::MutexLock state(stateMutex_);
    deviceInfo_ = std::move(info);
    personality_ = personality;
  }
  connected_ = true;
  cancelTransfers_ = false;
  eventStop_ = false;
  shutdownDelivered_ = false;
  if (!eventThread_.Start([this] { EventLoop(); })) {
    platform::MutexLock state(stateMutex_);
    session_.reset();
    personality_.reset();
    connected_ = false;
    session->CloseLink();
    return prERR_IO;
  }
  return prOK;
}

std::u16string CameraObject::LastErrorDetail() {
  platform::MutexLock state(stateMutex_);
  return lastErrorDetail_;
}

prResponse CameraObject::Disconnect() {
  if (!connected_) return prERR_NOT_CONNECTED;
  Teardown();
  return prOK;
}

void CameraObject::Teardown() {
  // A release still waiting for the camera (a long exposure, a camera that hung in it) would keep the
  // session for as long as that takes: the link is cut under it, and the goodbye at the end is left out.
  if (releaseInFlight_) {
    if (const auto running = CurrentSession()) running->CloseLink();
  }
  // Frames first: the view finder loop runs transactions of its own.
  if (viewFinderRunning_ || viewFinderThread_.Joinable()) StopViewFinder();

  // Transfers in progress end at their next chunk; wait until their callbacks have returned. A callback
  // may be waiting for its progress message, which this thread may be handling beneath this teardown.
  cancelTransfers_ = true;
  std::vector<std::thread::id> transferring;
  {
    platform::MutexLock lock(transfersMutex_);
    transferring = transferThreads_;
  }
  for (const std::thread::id thread : transferring) platform::ReleaseSender(thread);
  transfersDone_.Wait([this] {
    platform::MutexLock lock(transfersMutex_);
    return transferThreads_.empty();
  });

  eventStop_ = true;
  {
    platform::MutexLock lock(eventWakeMutex_);  // a poll's pause either sees the stop or is woken
  }
  eventWake_.NotifyAll();
  std::shared_ptr<ptp::Session> session;
  {
    platform::ServingMutexLock lock(sessionLock_);
    session = CurrentSession();
    if (session && !session->LinkDown()) {
      if (const auto personality = CurrentPersonality()) personality->Goodbye(*this);
      session->Close();
    }
  }
  if (session) session->CloseLink();  // wakes the event thread's read at once
  if (!eventThread_.IsCurrentThread()) eventThread_.Join();
  eventCallback_.Clear();
  {
    platform::ServingMutexLock lock(sessionLock_);
    platform::MutexLock state(stateMutex_);
    session_.reset();
    personality_.reset();
  }
  connected_ = false;
}

prResponse CameraObject::GetDeviceInfo(std::vector<std::uint8_t>& dataset) {
  if (const auto r = Transact({.code = ptp::op::GetDeviceInfo, .dataIn = &dataset}); r != prOK) return r;
  auto parsed = ptp::ParseDeviceInfo(dataset);
  if (!parsed) return prERR_PROTOCOL;
  if (const auto personality = CurrentPersonality()) personality->NoteDeviceInfo(*parsed);
  platform::MutexLock state(stateMutex_);
  deviceInfo_ = std::move(parsed);
  return prOK;
}

prResponse CameraObject::ReadDeviceInfo() {
  std::vector<std::uint8_t> dataset;
  return GetDeviceInfo(dataset);
}

prResponse CameraObject::InitiateReleaseControl() {
  const auto personality = CurrentPersonality();
  if (!personality) return prERR_NOT_CONNECTED;
  return personality->EnterRemoteControl(*this);
}

prResponse CameraObject::TerminateReleaseControl() {
  // Not in the middle of a picture: a release that still waits for the camera is cut by the teardown.
  if (releaseInFlight_) return prERR_BUSY;
  const auto personality = CurrentPersonality();
  if (!personality) return prERR_NOT_CONNECTED;
  return personality->LeaveRemoteControl(*this);
}

prResponse CameraObject::DoAeAfAwb(std::uint32_t flags) {
  const auto personality = CurrentPersonality();
  if (!personality) return prERR_NOT_CONNECTED;
  const auto request = personality->AutoAdjustRequest(flags);
  return request ? Transact(*request) : prERR_NOT_SUPPORTED;
}

prResponse CameraObject::Release() {
  // The camera takes no picture while its view finder streams: the view finder goes off for the release,
  // holding the session so that the loop cannot ask for a frame in between, and comes on again once the
  // camera has taken the picture (the loop turns it on: camera_viewfinder.cpp).
  ForeignCall call(*this);
  if (!AwaitRelease()) return prERR_BUSY;  // the previous picture's release still waits for the camera
  platform::ServingMutexLock lock(sessionLock_);
  const auto personality = CurrentPersonality();
  if (!personality) return prERR_NOT_CONNECTED;
  const ReleaseInFlight inFlight(*this);
  const bool viewFinder = viewFinderRunning_.load();
  if (viewFinder) {
    TransactLocked(personality->ViewFinderSwitch(false));
    const bool needsCompletion = ListsEvent(ptp::ev::CaptureComplete);
    platform::MutexLock pause(viewFinderMutex_);
    capturePause_ = CapturePause{.resumeBy = std::chrono::steady_clock::now() + kLongestCapturePause,
                                 .needsCompletion = needsCompletion};
  }
  const Transaction release = personality->ReleaseRequest();
  const prResponse result = RetryWhileBusy([&]() LUM_NO_THREAD_SAFETY_ANALYSIS {  // sessionLock_ is held
    return TransactLocked(release);
  });
  if (result == prOK) {
    pictureAwaitedUntil_ = (std::chrono::steady_clock::now() + kLongestCapturePause).time_since_epoch().count();
    pollSoon_ = true;
    { platform::MutexLock wake(eventWakeMutex_); }  // a poll's pause either sees the flag or is woken
    eventWake_.NotifyAll();
  }
  if (viewFinder && result != prOK && viewFinderRunning_) {  // no picture is coming: the view finder comes on now
    {
      platform::MutexLock pause(viewFinderMutex_);
      capturePause_.reset();
    }
    TransactLocked(personality->ViewFinderSwitch(true));
  }
  viewFinderWake_.NotifyAll();
  return result;
}

bool CameraObject::MayHaveProperty(std::uint16_t code) {
  const auto personality = CurrentPersonality();
  return !personality || !personality->ListsEveryProperty() || ListsProperty(code);
}

prResponse CameraObject::GetDevicePropDesc(std::uint16_t code, std::vector<std::uint8_t>& dataset) {
  if (!MayHaveProperty(code)) return static_cast<prResponse>(ptp::rc::DevicePropNotSupported);
  const auto r = RetryWhileBusy(
      [&] { return Transact({.code = ptp::op::GetDevicePropDesc, .params = {code}, .dataIn = &dataset}); });
  if (r != prOK) return r;
  return ptp::ParseDevicePropDesc(dataset) ? prOK : prERR_PROTOCOL;
}

prResponse CameraObject::GetDevicePropValue(std::uint16_t code, std::vector<std::uint8_t>& value) {
  if (!MayHaveProperty(code)) return static_cast<prResponse>(ptp::rc::DevicePropNotSupported);
  return RetryWhileBusy(
      [&] { return Transact({.code = ptp::op::GetDevicePropValue, .params = {code}, .dataIn = &value}); });
}

prResponse CameraObject::SetDevicePropValue(std::uint16_t code, std::span<const std::uint8_t> value) {
  if (!MayHaveProperty(code)) return static_cast<prResponse>(ptp::rc::DevicePropNotSupported);
  const std::vector<std::uint8_t> data(value.begin(), value.end());
  return RetryWhileBusy(
      [&] { return Transact({.code = ptp::op::SetDevicePropValue, .params = {code}, .dataOut = &data}); });
}

prResponse CameraObject::GetChangedReleaseParams(std::vector<std::uint8_t>& list) {
  const auto personality = CurrentPersonality();
  if (!personality) return prERR_NOT_CONNECTED;
  const auto request = personality->ChangedPropertiesRequest(list);
  if (!request) return prERR_NOT_SUPPORTED;  // the caller reads what it needs instead
  if (const auto r = Transact(*request); r != prOK) return r;
  return ptp::ParseCodeList(list) ? prOK : prERR_PROTOCOL;
}

bool CameraObject::ListsProperty(std::uint16_t code) {
  platform::MutexLock state(stateMutex_);
  if (!deviceInfo_) return false;
  const auto& listed = deviceInfo_->deviceProperties;
  return std::find(listed.begin(), listed.end(), code) != listed.end();
}

bool CameraObject::ListsEvent(std::uint16_t code) {
  platform::MutexLock state(stateMutex_);
  if (!deviceInfo_) return false;
  const auto& listed = deviceInfo_->events;
  return std::find(listed.begin(), listed.end(), code) != listed.end();
}

}  // namespace sdkcore

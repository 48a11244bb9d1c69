#pragma once
// One virtual camera: its state, the test API of VirtualCamera, the link a host opens to it with the
// responder thread that serves that link, and the capture worker that turns releases into pictures and
// sends the events the camera sends a while later.
// Both threads are in docs/threading.md.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/device_bus.h"
#include "platform/mutex.h"
#include "platform/worker_thread.h"
#include "virtual/camera_state.h"
#include "virtual/loopback_link.h"
#include "virtual/virtual_camera.h"

namespace vcam {

class CameraDevice final : public VirtualCamera {
 public:
  CameraDevice(CameraSpec spec, std::u16string internalName);
  ~CameraDevice() override;
  CameraDevice(const CameraDevice&) = delete;
  CameraDevice& operator=(const CameraDevice&) = delete;

  // VirtualCamera.
  std::u16string InternalName() const override { return internalName_; }
  const CameraSpec& Spec() const override { return spec_; }
  bool Attached() const override;
  void Unplug() override;
  void InjectResponse(std::uint16_t operation, std::uint16_t responseCode) override;
  void SetDelay(std::uint16_t operation, std::chrono::milliseconds delay) override;
  void CutLinkAfter(std::size_t bytes) override;
  void RefuseProperty(std::uint16_t code) override;
  void Freeze(bool frozen) override;
  void FreezeAt(std::uint16_t operation) override;
  void SendShutdown() override;
  void SendBatteryStatus(std::uint32_t level) override;
  bool ChangeProperty(std::uint16_t code, std::int64_t value) override;
  std::optional<std::int64_t> PropertyValue(std::uint16_t code) const override;
  bool ReleaseControlActive() const override;
  bool ViewFinderActive() const override;
  bool SessionOpen() const override;
  std::vector<std::uint8_t> LastPicture() const override;
  void SetNextPicture(std::vector<std::uint8_t> jpeg) override;
  int OperationCount(std::uint16_t operation) const override;
  std::uint64_t FramesServed() const override;

  // The bus's view.
  sdkcore::DeviceEntry Entry() const;
  // A fresh link with its responder; Busy while the previous link is up, NotFound once unplugged.
  std::unique_ptr<ptp::Transport> Open(sdkcore::OpenError& error);
  // The same link without the host transport around it, for a host that drives the link itself (the USB
  // emulation). Closing it is the caller's: Cut, or Shutdown of the camera.
  std::shared_ptr<LoopbackLink> OpenLink(sdkcore::OpenError& error);
  // Cuts the link and ends the camera's threads (unplug, teardown). Safe to call more than once.
  void Shutdown();

  // For the responder. `f` runs under the camera's lock and must not block.
  template <typename F>
  auto WithState(F&& f) {
    platform::MutexLock lock(mutex_);
    return f(state_);
  }
  template <typename F>
  auto WithState(F&& f) const {
    platform::MutexLock lock(mutex_);
    return f(state_);
  }
  // Sends an event the way the event routing property says: into the check-event queue, and unless the
  // routing keeps them there, on the interrupt endpoint.
  void EmitEvent(std::uint16_t code, std::vector<std::uint32_t> params);
  // The same, `delay` from now (by the capture worker).
  void EmitEventLater(std::uint16_t code, std::vector<std::uint32_t> params, std::chrono::milliseconds delay);
  // Accepts a release (not with a full card, nor while a picture is being taken when the spec says the
  // camera is busy then) and wakes the capture worker. `captureTransaction`: the InitiateCapture that
  // asked for the picture, named by its CaptureComplete.
  enum class ReleaseAnswer { Accepted, Busy, CardFull };
  ReleaseAnswer StartRelease(std::optional<std::uint32_t> captureTransaction = std::nullopt);
  // Whether a release is still being turned into a picture.
  bool TakingPicture() const;
  // The frame clock: frames of the live view since the camera was attached.
  std::uint64_t FrameIndexNow() const;

 private:
  void EmitEventLocked(std::uint16_t code, const std::vector<std::uint32_t>& params) LUM_REQUIRES(mutex_);
  void CaptureLoop();
  void TakePicture() LUM_REQUIRES(mutex_);
  void StorePicture(const PendingRelease& release, std::vector<std::uint8_t> bytes) LUM_REQUIRES(mutex_);

  const CameraSpec spec_;
  const std::u16string internalName_;
  const std::chrono::steady_clock::time_point attachedAt_;

  mutable platform::Mutex mutex_;
  CameraState state_ LUM_GUARDED_BY(mutex_);
  std::shared_ptr<LoopbackLink> link_ LUM_GUARDED_BY(mutex_);
  bool attached_ LUM_GUARDED_BY(mutex_) = true;
  bool stopping_ LUM_GUARDED_BY(mutex_) = false;
  platform::CondVar captureWake_;

  // Serialises Open and Shutdown; never taken by the camera's own threads. Taken before mutex_.
  platform::Mutex openMutex_ LUM_ACQUIRED_BEFORE(mutex_);
  // Neither sends messages, and Shutdown joins them with openMutex_ held: plain joins.
  platform::WorkerThread responder_ LUM_GUARDED_BY(openMutex_){platform::WorkerThread::JoinMode::kPlain};
  // Started by the constructor, joined by Shutdown.
  platform::WorkerThread captureWorker_ LUM_GUARDED_BY(openMutex_){platform::WorkerThread::JoinMode::kPlain};
};

}  // namespace vcam

#pragma once
// The PowerShots of the release-control family: remote control entered with 0x9008 (as real cameras need
// it: powershot_release_control.cpp), the release 0x901A, the view finder 0x900B/0x900C/0x901D, events
// from the interrupt pipe and, once the camera routes them there, from its check-event queue 0x9013,
// keep-alive 0x9003, the changed-settings list 0x9020, AE/AF/AWB 0x900D and chunks with 0x901B.

#include <atomic>
#include <optional>

#include "core/personality.h"
#include "platform/mutex.h"

namespace sdkcore {

class PowerShotPersonality final : public Personality {
 public:
  const char* Name() const override { return "PowerShot release control"; }
  ptp::Wait WaitOf(std::uint16_t operation) const override;

  prResponse EnterRemoteControl(CameraCalls& camera) override;
  prResponse LeaveRemoteControl(CameraCalls& camera) override;
  void Goodbye(CameraCalls& camera) override;

  Transaction ReleaseRequest() const override;
  std::optional<Transaction> AutoAdjustRequest(std::uint32_t flags) const override;
  std::optional<Transaction> ChangedPropertiesRequest(std::vector<std::uint8_t>& list) const override;

  bool HasViewFinder() const override { return true; }
  // A PowerShot lists more properties once in remote control, and not every model is known to list all:
  // it is asked about any property.
  bool ListsEveryProperty() const override { return false; }
  Transaction ViewFinderSwitch(bool on) const override;
  Transaction FrameRequest(std::vector<std::uint8_t>& frame) const override;

  EventSource Events() const override;
  Transaction QueueCheck(std::vector<std::uint8_t>& data, std::size_t maxIn) const override;
  std::optional<Transaction> KeepAliveRequest(std::vector<std::uint8_t>& value) const override;
  std::optional<ptp::Operation> Deliverable(CameraCalls& camera, const ptp::Operation& event) override;

  Transaction ChunkRequest(prObjectHandle object, std::uint32_t offset, std::uint32_t want, std::uint32_t size,
                           std::vector<std::uint8_t>& chunk, std::vector<std::uint32_t>& response) const override;
  void AfterTransfer(CameraCalls&, prObjectHandle) override {}

  // 0x9003 or a read, 0x901B or 0x101B.
  void NoteDeviceInfo(const ptp::DeviceInfo& info) override;

 private:
  // The steps real PowerShots need around 0x9008 (powershot_release_control.cpp).
  void PrepareEventRouting(CameraCalls& camera);
  void AwaitShootingMode(CameraCalls& camera);
  void RouteEventsToQueue(CameraCalls& camera);

  std::atomic<bool> keepDeviceOn_{false};  // the camera lists 0x9003
  std::atomic<bool> changedList_{false};   // ... 0x9020 (the A640 and SX100 IS do not)
  std::atomic<bool> partialEx_{false};     // the camera lists 0x901B
  // Events are taken from the check-event queue rather than the interrupt pipe: set once the camera
  // routes them only there (0xD045 = 7).
  std::atomic<bool> pollEvents_{false};
  // The event routing the camera had before this connection changed it: given back as it ends, so that
  // the next host finds the camera as this one did.
  platform::Mutex routingMutex_;
  std::optional<ptp::PropValue> routingFound_ LUM_GUARDED_BY(routingMutex_);
  prObjectHandle lastReleased_ = 0;  // event thread only: the picture announced last
};

}  // namespace sdkcore

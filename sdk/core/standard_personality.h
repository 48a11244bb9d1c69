#pragma once
// A camera that speaks standard PTP capture (ISO 15740): no remote-control mode to enter, the release is
// InitiateCapture (0x100E, the camera's own storage and format), the picture is announced by ObjectAdded
// (0x4002) on the interrupt pipe and the capture ends with CaptureComplete (0x400D); it is fetched with
// GetPartialObject (or GetObject whole) and deleted from the card afterwards, since LUM keeps the picture
// on the computer only. No view finder, no AE/AF command, no list of changed settings: those calls answer
// "not supported".

#include <atomic>

#include "core/personality.h"

namespace sdkcore {

class StandardPersonality final : public Personality {
 public:
  const char* Name() const override { return "standard PTP"; }
  ptp::Wait WaitOf(std::uint16_t operation) const override { return ptp::StandardWaitOf(operation); }

  prResponse EnterRemoteControl(CameraCalls& camera) override;
  prResponse LeaveRemoteControl(CameraCalls&) override { return prOK; }
  void Goodbye(CameraCalls&) override {}

  Transaction ReleaseRequest() const override;
  std::optional<Transaction> AutoAdjustRequest(std::uint32_t) const override { return std::nullopt; }
  std::optional<Transaction> ChangedPropertiesRequest(std::vector<std::uint8_t>&) const override {
    return std::nullopt;
  }

  bool HasViewFinder() const override { return false; }
  bool ListsEveryProperty() const override { return true; }
  Transaction ViewFinderSwitch(bool) const override { return {}; }
  Transaction FrameRequest(std::vector<std::uint8_t>&) const override { return {}; }

  EventSource Events() const override { return EventSource::InterruptPipe; }
  Transaction QueueCheck(std::vector<std::uint8_t>&, std::size_t) const override { return {}; }
  std::optional<Transaction> KeepAliveRequest(std::vector<std::uint8_t>& value) const override;
  std::optional<ptp::Operation> Deliverable(CameraCalls& camera, const ptp::Operation& event) override;

  Transaction ChunkRequest(prObjectHandle object, std::uint32_t offset, std::uint32_t want, std::uint32_t size,
                           std::vector<std::uint8_t>& chunk, std::vector<std::uint32_t>& response) const override;
  void AfterTransfer(CameraCalls& camera, prObjectHandle object) override;

  void NoteDeviceInfo(const ptp::DeviceInfo& info) override;

 private:
  std::atomic<bool> partial_{false};       // the camera lists GetPartialObject
  std::atomic<bool> deletes_{false};       // ... DeleteObject
  std::atomic<bool> batteryLevel_{false};  // ... the battery level property, a cheap question
  prObjectHandle lastAnnounced_ = 0;       // event thread only
};

}  // namespace sdkcore

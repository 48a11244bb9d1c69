#pragma once
// One camera object of the SDK: the device it stands for, its PTP session while connected, the
// personality that says how this kind of camera is driven (core/personality.h), and the threads that
// deliver its events and view-finder frames (docs/threading.md).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "core/callback_slot.h"
#include "core/device_bus.h"
#include "core/personality.h"
#include "platform/message_loop.h"
#include "platform/mutex.h"
#include "platform/worker_thread.h"
#include "prsdk/prsdk.h"
#include "ptp/datasets.h"
#include "ptp/session.h"

namespace sdkcore {

class CameraObject final : private CameraCalls {
 public:
  CameraObject(prHandle handle, DeviceBus& bus, DeviceEntry device);
  ~CameraObject();  // full teardown
  CameraObject(const CameraObject&) = delete;
  CameraObject& operator=(const CameraObject&) = delete;

  prHandle Handle() const { return handle_; }

  // The size-query protocol asks twice for the same bytes (their size, then the bytes): the bytes a size
  // query fetched are held for the next call of the same request from the same thread, which takes them
  // instead of asking the camera again. `request` names the call and its code.
  void HoldAnswer(std::uint32_t request, std::vector<std::uint8_t> bytes);
  std::optional<std::vector<std::uint8_t>> TakeHeldAnswer(std::uint32_t request);

  prResponse Connect();
  prResponse Disconnect();
  // What the latest failed Connect names for the user (the device node), empty otherwise.
  std::u16string LastErrorDetail();
  // Ends everything: view finder, events, transfers, session. Used by destruction and SDK finish.
  void Teardown();

  prResponse GetDeviceInfo(std::vector<std::uint8_t>& dataset);
  prResponse InitiateReleaseControl();
  prResponse TerminateReleaseControl();
  prResponse Release();
  prResponse DoAeAfAwb(std::uint32_t flags);
  prResponse GetDevicePropDesc(std::uint16_t code, std::vector<std::uint8_t>& dataset);
  prResponse GetDevicePropValue(std::uint16_t code, std::vector<std::uint8_t>& value);
  prResponse SetDevicePropValue(std::uint16_t code, std::span<const std::uint8_t> value);
  prResponse GetChangedReleaseParams(std::vector<std::uint8_t>& list);

  prResponse SetEventCallback(prContext context, prEventCallback callback);
  prResponse ClearEventCallback();

  prResponse StartViewFinder(prContext context, prViewFinderCallback callback);
  prResponse StopViewFinder();

  prResponse GetReleasedData(prObjectHandle object, std::uint32_t transferSize, prContext context,
                             prDataCallback callback);

 private:
  // CameraCalls. A transaction of a caller other than the view-finder loop, which yields to these (see
  // ForeignCall); fails fast when not connected.
  prResponse Transact(const Transaction& transaction) override;
  prResponse TransactLocked(const Transaction& transaction) override LUM_REQUIRES(sessionLock_);
  prResponse RetryWhileBusy(const std::function<prResponse()>& attempt) override;
  bool Supports(std::uint16_t operation) override { return CameraSupports(operation); }
  bool ListsProperty(std::uint16_t code) override;
  bool ListsEvent(std::uint16_t code) override;
  prResponse ReadDeviceInfo() override;

  // This connection's personality; null while not connected.
  std::shared_ptr<Personality> CurrentPersonality();
  // False only for a property that a camera listing every property it has does not list.
  bool MayHaveProperty(std::uint16_t code);
  // A release holds the session for as long as the camera takes the picture (a long exposure, or a camera
  // that hung in it): other callers wait for it a moment only, so that none of them (the program's thread
  // least of all) waits that out. False when the release still runs after kLongestWaitForRelease.
  bool AwaitRelease();
  class ReleaseInFlight;
  bool CameraSupports(std::uint16_t operation);
  std::shared_ptr<ptp::Session> CurrentSession();

  void EventLoop();
  // One event from the camera's event queue; nullopt when it is empty or the call failed.
  std::optional<ptp::Operation> PollEvent(Personality& personality, bool& linkDown);
  // Waits between two polls; false once the event thread is to stop.
  bool WaitBeforeNextPoll();
  // Hands an event to the library as the personality makes it out (announcements, their repeats).
  void DeliverEvent(Personality& personality, const ptp::Operation& event);
  void DeliverShutdown(std::uint32_t reason);
  // Keeps an idle camera from switching itself off (event thread, when events come on the interrupt pipe).
  void KeepAlive(Personality& personality);
  void StopEventThread();

  void ViewFinderLoop();
  // While a released picture is being taken the view finder stays off: true when the loop should wait.
  bool ViewFinderPausedForCapture() LUM_REQUIRES(viewFinderMutex_);
  // Marks the capture's announcement and completion as the events come (event thread).
  void NoteCaptureEvent(std::uint16_t code);
  // Waits, outside the session, while other callers use it or used it a moment ago (bounded).
  void YieldToOtherCallers();
  class ForeignCall;

  prResponse TransferChunks(Personality& personality, prObjectHandle object, std::uint32_t size,
                            std::uint32_t transferSize, prContext context, prDataCallback callback);

  const prHandle handle_;
  DeviceBus& bus_;
  const DeviceEntry device_;

  // The session's lock: its wait serves sent messages, because the user-interface thread runs transactions
  // too. Taken before stateMutex_.
  platform::ServingMutex sessionLock_ LUM_ACQUIRED_BEFORE(stateMutex_);
  // Written with both locks held (the analysis checks stateMutex_ only); the event thread reads it under
  // stateMutex_, transactions under sessionLock_.
  std::shared_ptr<ptp::Session> session_ LUM_GUARDED_BY(stateMutex_);
  // Chosen at connect from the camera's DeviceInfo; set with both locks held, as session_.
  std::shared_ptr<Personality> personality_ LUM_GUARDED_BY(stateMutex_);

  platform::Mutex stateMutex_;
  std::optional<ptp::DeviceInfo> deviceInfo_ LUM_GUARDED_BY(stateMutex_);
  std::u16string lastErrorDetail_ LUM_GUARDED_BY(stateMutex_);
  std::atomic<std::int64_t> lastTransactionEnd_{0};  // steady clock, nanoseconds
  std::atomic<bool> connected_{false};

  // Events.
  CallbackSlot<prEventCallback> eventCallback_;
  platform::WorkerThread eventThread_;
  std::atomic<bool> eventStop_{false};
  platform::Mutex eventWakeMutex_;
  platform::CondVar eventWake_;  // ends the pause between two polls at teardown
  bool shutdownDelivered_ = false;  // event thread only
  // Until when a released picture is awaited (steady clock, nanoseconds; 0: none): the camera's queue is
  // asked more often meanwhile, so that the picture is fetched as soon as the camera has it.
  std::atomic<std::int64_t> pictureAwaitedUntil_{0};
  // Set by a release that the camera took: the pause before the next poll ends at once.
  std::atomic<bool> pollSoon_{false};

  // View finder.
  CallbackSlot<prViewFinderCallback> frameCallback_;
  platform::WorkerThread viewFinderThread_;
  platform::Mutex viewFinderMutex_;
  platform::CondVar viewFinderWake_;
  bool viewFinderStop_ LUM_GUARDED_BY(viewFinderMutex_) = false;
  std::atomic<bool> viewFinderRunning_{false};  // started and not yet stopped
  // A release paused the view finder: it is turned on again once the camera has announced the picture (and
  // reported the capture complete, where it lists that event), or at this time at the latest.
  struct CapturePause {
    std::chrono::steady_clock::time_point resumeBy;
    bool announced = false;
    bool completed = false;
    bool needsCompletion = false;
  };
  std::optional<CapturePause> capturePause_ LUM_GUARDED_BY(viewFinderMutex_);
  // A camera that never announces the picture gets its view finder back after this.
  static constexpr std::chrono::seconds kLongestCapturePause{10};
  // A release waiting for the camera's answer; callers other than the picture's transfer answer busy
  // rather than wait longer than this for it.
  std::atomic<bool> releaseInFlight_{false};
  platform::Waitable releaseDone_;
  static constexpr std::chrono::milliseconds kLongestWaitForRelease{1000};
  // Callers other than the view-finder loop: how many are waiting for or holding the session, and when the
  // last one finished. A frame request can take a whole frame interval, so the loop lets bursts (binding
  // fifteen controls) go first instead of interleaving a frame between every two of their transactions.
  std::atomic<int> foreignCalls_{0};
  std::atomic<std::int64_t> lastForeignCallEnd_{0};  // steady clock, nanoseconds

  struct HeldAnswer {
    std::uint32_t request = 0;
    std::thread::id thread;
    std::chrono::steady_clock::time_point at;
    std::vector<std::uint8_t> bytes;
  };
  platform::Mutex heldMutex_;
  std::optional<HeldAnswer> held_ LUM_GUARDED_BY(heldMutex_);
  // A held answer older than this is asked again: the camera's state may have moved on.
  static constexpr std::chrono::milliseconds kHeldAnswerLife{1000};

  // Released-data transfers in progress (the thread of each: teardown waits for them, and their data
  // callbacks send), and the flag that ends them at teardown.
  class TransferInFlight;
  platform::Mutex transfersMutex_;
  std::vector<std::thread::id> transferThreads_ LUM_GUARDED_BY(transfersMutex_);
  std::atomic<bool> cancelTransfers_{false};
  platform::Waitable transfersDone_;
};

// Maps a PTP result to the SDK's result code.
prResponse ToResponse(const ptp::Result& result);

}  // namespace sdkcore

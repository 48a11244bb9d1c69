#pragma once
// How one kind of camera is driven: entering and leaving remote control, the release, how a picture is
// announced and fetched, the view finder (a camera may have none), where events come from, keep-alive,
// the list of changed settings, and how long each operation may take. One personality per connection,
// chosen from the camera's DeviceInfo (ChoosePersonality); the camera object keeps the session, its lock,
// its threads and the callbacks, and asks its personality for everything that differs between kinds of
// cameras. Nothing outside a personality names the operations of its kind of camera.
//
// A personality describes most of its steps as transactions the camera object runs (with the session held
// or not, as the step needs); the steps that are sequences of their own (entering remote control, an
// announcement that needs a question first) run on the CameraCalls they are given.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "prsdk/prsdk.h"
#include "ptp/container.h"
#include "ptp/datasets.h"
#include "ptp/session.h"

namespace sdkcore {

// One transaction on the camera's session.
struct Transaction {
  std::uint16_t code = 0;
  std::vector<std::uint32_t> params;
  std::vector<std::uint8_t>* dataIn = nullptr;         // a data phase from the camera
  const std::vector<std::uint8_t>* dataOut = nullptr;  // a data phase to the camera
  std::vector<std::uint32_t>* responseParams = nullptr;
  std::size_t maxIn = 64u << 20;  // the longest data phase from the camera taken
  // A picture's transfer waits for a release in progress as long as it takes.
  bool waitsForRelease = false;
};

// What a personality may ask of its camera object.
class CameraCalls {
 public:
  // Waits for the session (a release in progress only a moment, unless the transaction waits for it).
  virtual prResponse Transact(const Transaction& transaction) = 0;
  // With the session held by the caller.
  virtual prResponse TransactLocked(const Transaction& transaction) = 0;
  // Runs `attempt` again while the camera answers "device busy", for a few seconds at most.
  virtual prResponse RetryWhileBusy(const std::function<prResponse()>& attempt) = 0;
  // What the camera's latest DeviceInfo lists.
  virtual bool Supports(std::uint16_t operation) = 0;
  virtual bool ListsProperty(std::uint16_t code) = 0;
  virtual bool ListsEvent(std::uint16_t code) = 0;
  // Reads DeviceInfo again (a camera in remote control lists more).
  virtual prResponse ReadDeviceInfo() = 0;

 protected:
  ~CameraCalls() = default;
};

// Where the event thread takes the camera's events from.
enum class EventSource { InterruptPipe, CheckEventQueue };

class Personality {
 public:
  virtual ~Personality() = default;

  // How the device report and the log name it.
  virtual const char* Name() const = 0;
  // Which time-out an operation takes.
  virtual ptp::Wait WaitOf(std::uint16_t operation) const = 0;
  // Learns what the camera lists, after every DeviceInfo read (which requests it makes).
  virtual void NoteDeviceInfo(const ptp::DeviceInfo& info) = 0;

  // PR_InitiateReleaseControl and PR_TerminateReleaseControl; prERR_NOT_SUPPORTED for a camera that cannot
  // be driven this way at all.
  virtual prResponse EnterRemoteControl(CameraCalls& camera) = 0;
  virtual prResponse LeaveRemoteControl(CameraCalls& camera) = 0;
  // What the connection gives back as it ends, with the session held (the state the camera was found in).
  virtual void Goodbye(CameraCalls& camera) = 0;

  // The release of one picture (run with the session held, retried while the camera is busy).
  virtual Transaction ReleaseRequest() const = 0;
  // PR_RC_DoAeAfAwb; nullopt: the camera has no such command.
  virtual std::optional<Transaction> AutoAdjustRequest(std::uint32_t flags) const = 0;
  // PR_RC_GetChangedReleaseParamesList; nullopt: the camera keeps no such list.
  virtual std::optional<Transaction> ChangedPropertiesRequest(std::vector<std::uint8_t>& list) const = 0;

  // The view finder: none when the camera has no live image (every call answers not supported).
  virtual bool HasViewFinder() const = 0;
  // Whether DeviceInfo lists every property the camera has: then a property it does not list is answered
  // "not supported" without asking (on another maker's camera a code of the vendor range means something
  // else, and each question costs a transaction).
  virtual bool ListsEveryProperty() const = 0;
  virtual Transaction ViewFinderSwitch(bool on) const = 0;
  virtual Transaction FrameRequest(std::vector<std::uint8_t>& frame) const = 0;

  // Events: from the interrupt pipe, or the camera's queue (then QueueCheck asks for the next one).
  virtual EventSource Events() const = 0;
  virtual Transaction QueueCheck(std::vector<std::uint8_t>& data, std::size_t maxIn) const = 0;
  // A question that keeps an idle camera awake (event thread, interrupt pipe only); nullopt: none needed.
  virtual std::optional<Transaction> KeepAliveRequest(std::vector<std::uint8_t>& value) const = 0;
  // What an event from the camera is for the library (event thread): the event to deliver, nullopt to
  // drop it. A released picture is delivered as prEVENT_FULL_VIEW_RELEASED with its handle in P1, once.
  virtual std::optional<ptp::Operation> Deliverable(CameraCalls& camera, const ptp::Operation& event) = 0;

  // One chunk of a released picture: `want` bytes at `offset` of a picture of `size` bytes.
  virtual Transaction ChunkRequest(prObjectHandle object, std::uint32_t offset, std::uint32_t want,
                                   std::uint32_t size, std::vector<std::uint8_t>& chunk,
                                   std::vector<std::uint32_t>& response) const = 0;
  // After a picture is transferred whole: what the camera is told (a standard camera deletes it from the
  // card, where LUM keeps none).
  virtual void AfterTransfer(CameraCalls& camera, prObjectHandle object) = 0;
};

// The personality for a camera from its DeviceInfo (nullopt: it could not be read, and the PowerShot's is
// taken): the PowerShot's release control where the camera lists it; a Canon camera without it is a later
// PowerShot, which the PowerShot's personality refuses remote control to; any other camera is driven by
// standard PTP capture, which refuses remote control to a camera that lists no InitiateCapture.
std::unique_ptr<Personality> ChoosePersonality(const std::optional<ptp::DeviceInfo>& info);

}  // namespace sdkcore

// The SDK's camera object on a hostile camera: a bus whose one device answers from the script, and the
// calls a program makes on a session: connect, device information, release control, property
// descriptions and values, a release, the released picture's object information and partial transfer,
// events through the event callback, disconnect and teardown.
//
// Input: one byte of settings, then records of [kind u8][length u16 LE][bytes]. Settings: bits 0-1 the
// packet size, bit 2 release control entered directly (events stay on the interrupt pipe), bits 3-4 the
// transfer size, bit 5 the data callback cancels at its first chunk. A record's kind: bit 2 sets the lane
// (0 every transaction's answers, 1 the event checks' own), bits 0-1 what it is (0 a bulk IN transfer, 1
// a bulk IN link status instead, 2 a piece on the interrupt endpoint, 3 a bulk IN transfer after whose
// bytes the device is gone), bits 3-7 bits 16 to 20 of the length. A transfer's transaction id counts from
// the command's (0 answers it), so that answers fit whatever transactions the event thread ran between.
//
// Checked: what a call reports as done parses and stays within what the camera sent; events reach the
// callback as event records, each released picture once, and none after the disconnect; the transfer's
// progress is a header, chunks in order within the transfer size, and a termination exactly when the call
// succeeds; connected-only calls fail once disconnected; the threads the object starts end with it.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/camera_object.h"
#include "core/device_bus.h"
#include "core/sdk_settings.h"
#include "platform/mutex.h"
#include "prsdk/prsdk.h"
#include "ptp/bytes.h"
#include "ptp/codes.h"
#include "ptp/datasets.h"
#include "scripted_link.h"

namespace {

using fuzz::Bytes;
using fuzz::Check;
using fuzz::ScriptedLink;
using namespace std::chrono_literals;

// One device, whose link is the script (once: the device is not found again).
class ScriptedBus final : public sdkcore::DeviceBus {
 public:
  explicit ScriptedBus(std::unique_ptr<ptp::Transport> link) : link_(std::move(link)) {}

  std::vector<sdkcore::DeviceEntry> List() override { return {Entry()}; }
  std::unique_ptr<ptp::Transport> Open(const std::u16string& internalName, sdkcore::OpenError& error,
                                       std::u16string&) override {
    Check(internalName == Entry().internalName);
    error = link_ ? sdkcore::OpenError::None : sdkcore::OpenError::NotFound;
    return std::move(link_);
  }

  static sdkcore::DeviceEntry Entry() { return {.internalName = u"scripted:1", .modelName = u"Scripted"}; }

 private:
  std::unique_ptr<ptp::Transport> link_;
};

// What the event callback saw (the object's event thread calls it).
struct Events {
  platform::Mutex mutex;
  std::size_t count LUM_GUARDED_BY(mutex) = 0;
  std::uint32_t lastReleased LUM_GUARDED_BY(mutex) = 0;

  std::size_t Count() {
    platform::MutexLock lock(mutex);
    return count;
  }

  static prResponse Callback(prHandle, prContext context, void* record) {
    auto& events = *static_cast<Events*>(context);
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(record), prEVENT_RECORD_SIZE);
    ptp::ByteReader reader(bytes);
    std::uint32_t length = 0, transactionId = 0, first = 0;
    std::uint16_t type = 0, code = 0;
    Check(reader.U32(length) && reader.U16(type) && reader.U16(code) && reader.U32(transactionId) && reader.U32(first));
    Check(length >= ptp::kContainerHeaderSize && length <= prEVENT_RECORD_SIZE && length % 4 == 0);
    Check(type == static_cast<std::uint16_t>(ptp::ContainerType::Event));
    platform::MutexLock lock(events.mutex);
    ++events.count;
    if (code == ptp::ev::CanonFullViewReleased) {
      // Announced once, with a handle.
      Check(length >= ptp::kContainerHeaderSize + 4 && first != 0 && first != events.lastReleased);
      events.lastReleased = first;
    }
    return prOK;
  }
};

// The progress of one released-data transfer (called on the calling thread).
struct Transfer {
  std::uint32_t transferSize = 0;
  bool cancelAtFirstChunk = false;
  bool headerSeen = false;
  bool terminated = false;
  bool cancelled = false;
  std::uint64_t received = 0;

  static prResponse Callback(prHandle, prObjectHandle, prContext context, prProgress* progress) {
    auto& transfer = *static_cast<Transfer*>(context);
    Check(progress != nullptr && !transfer.terminated && !transfer.cancelled && progress->percent <= 100);
    switch (progress->message) {
      case prPROGRESS_HEADER:
        Check(!transfer.headerSeen && progress->offset == 0 && progress->length == 0);
        transfer.headerSeen = true;
        return 0;
      case prPROGRESS_DATA:
        Check(transfer.headerSeen && progress->offset == transfer.received && progress->length > 0 &&
              progress->length <= transfer.transferSize && progress->data != nullptr);
        transfer.received += progress->length;
        transfer.cancelled = transfer.cancelAtFirstChunk;
        return transfer.cancelled ? 1 : 0;
      case prPROGRESS_TERMINATION:
        Check(transfer.headerSeen && progress->offset == transfer.received && progress->percent == 100);
        transfer.terminated = true;
        return 0;
      default: Check(false);
    }
    return 0;
  }
};

// Descriptions, values and a write of the zoom and of the first properties the camera lists.
void ReadProperties(sdkcore::CameraObject& camera, const std::optional<ptp::DeviceInfo>& info, std::size_t limit) {
  std::vector<std::uint16_t> codes = {ptp::prop::ZoomPosition};
  if (info) {
    for (std::size_t i = 0; i < info->deviceProperties.size() && codes.size() < 4; ++i)
      codes.push_back(info->deviceProperties[i]);
  }
  for (const std::uint16_t code : codes) {
    Bytes dataset;
    std::optional<ptp::DevicePropDesc> desc;
    if (camera.GetDevicePropDesc(code, dataset) == prOK) {
      desc = ptp::ParseDevicePropDesc(dataset);
      Check(desc.has_value() && dataset.size() <= limit);
    }
    Bytes value;
    if (camera.GetDevicePropValue(code, value) == prOK) Check(value.size() <= limit);
    camera.SetDevicePropValue(code, desc ? desc->current.bytes : Bytes{1, 0});
  }
  Bytes list;
  if (camera.GetChangedReleaseParams(list) == prOK) Check(ptp::ParseCodeList(list).has_value() && list.size() <= limit);
}

void TransferPicture(sdkcore::CameraObject& camera, std::uint32_t transferSize, bool cancel, std::size_t limit) {
  Transfer transfer{.transferSize = transferSize, .cancelAtFirstChunk = cancel};
  const prResponse result = camera.GetReleasedData(0x42, transferSize, &transfer, Transfer::Callback);
  // Done exactly when the termination came; a cancel is reported as one; every byte came from the script.
  Check((result == prOK) == transfer.terminated);
  if (transfer.cancelled) Check(result == prERR_CANCELLED);
  Check(transfer.received <= limit);
}

void Run(std::uint8_t settings, ScriptedLink::Script script, std::size_t eventBound) {
  constexpr std::uint32_t kTransferSizes[] = {4096, 61, 512, 65536};
  const std::size_t limit = script.scriptBytes;
  sdkcore::SetReleaseControlStartMode((settings & 4) != 0 ? sdkcore::ReleaseControlStart::kDirect
                                                          : sdkcore::ReleaseControlStart::kAsRealCamerasNeed);
  ScriptedBus bus(std::make_unique<ScriptedLink>(std::move(script)));
  Events events;
  std::size_t eventsAtDisconnect = 0;
  {
    sdkcore::CameraObject camera(1, bus, ScriptedBus::Entry());
    Bytes dataset;
    if (camera.Connect() != prOK) {
      Check(camera.GetDeviceInfo(dataset) == prERR_NOT_CONNECTED);
      Check(camera.Disconnect() == prERR_NOT_CONNECTED);
      return;
    }
    Check(camera.Connect() == prERR_ALREADY_CONNECTED);
    Check(camera.SetEventCallback(&events, Events::Callback) == prOK);

    std::optional<ptp::DeviceInfo> info;
    if (camera.GetDeviceInfo(dataset) == prOK) {
      info = ptp::ParseDeviceInfo(dataset);
      Check(info.has_value() && dataset.size() <= limit);
    }
    camera.InitiateReleaseControl();
    ReadProperties(camera, info, limit);
    camera.DoAeAfAwb(0);
    camera.Release();
    TransferPicture(camera, kTransferSizes[(settings >> 3) & 3], (settings & 0x20) != 0, limit);
    camera.TerminateReleaseControl();

    Check(camera.Disconnect() == prOK);
    eventsAtDisconnect = events.Count();
    Check(camera.GetDeviceInfo(dataset) == prERR_NOT_CONNECTED);
    Check(camera.Disconnect() == prERR_NOT_CONNECTED);
  }
  // No event after the disconnect; each one came from the camera's bytes, besides the one shutdown.
  Check(events.Count() == eventsAtDisconnect && eventsAtDisconnect <= eventBound);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No pause of the object waits on the clock: a camera that is busy is answered at once, the mode change
  // is checked for without pauses, and no keep-alive is due within a run.
  sdkcore::SetBusyRetryBudget(0ms);
  sdkcore::SetModeChangePollInterval(0ms);
  sdkcore::SetKeepAliveInterval(std::chrono::hours(24));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::size_t kPackets[] = {512, 64, 8, 1024};
  ScriptedLink::Script script{.packet = kPackets[data[0] % 4],
                              .ownLaneCode = ptp::op::CanonCheckEvent,
                              .scriptBytes = size,
                              .idleInterruptWaits = true,
                              .relativeTransactionIds = true};
  std::size_t eventBound = 1;  // the shutdown the object reports itself
  std::size_t interruptBytes = 0;
  for (std::size_t at = 1; at + 3 <= size;) {
    const std::uint8_t kind = data[at];
    const std::size_t stated = data[at + 1] | data[at + 2] << 8 | (kind >> 3) << 16;
    const std::size_t length = std::min(stated, size - at - 3);
    const std::span<const std::uint8_t> bytes(data + at + 3, length);
    at += 3 + length;
    auto& lane = (kind & 4) != 0 ? script.ownLane : script.in;
    switch (kind & 3) {
      case 0:
      case 3: lane.push_back({.bytes = Bytes(bytes.begin(), bytes.end()), .cut = (kind & 3) == 3}); break;
      case 1: {
        constexpr ptp::LinkStatus kStatuses[] = {ptp::LinkStatus::Timeout, ptp::LinkStatus::IoError,
                                                 ptp::LinkStatus::Disconnected};
        lane.push_back({.status = kStatuses[length % 3]});
        break;
      }
      case 2: script.interrupt.emplace_back(bytes.begin(), bytes.end()); break;
    }
    // An event check's answer holds one event at most.
    if ((kind & 3) != 2 && (kind & 4) != 0) ++eventBound;
  }
  // The interrupt pipe's events are whole containers, each at least a header.
  for (const Bytes& piece : script.interrupt) interruptBytes += piece.size();
  eventBound += interruptBytes / ptp::kContainerHeaderSize;
  Run(data[0], std::move(script), eventBound);
  return 0;
}

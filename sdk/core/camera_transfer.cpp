// Transfer of a released picture: its size from ObjectInfo, then partial reads of transferSize bytes, each
// handed to the data callback as it arrives; the picture is never held whole in memory.

#include <algorithm>

#include "core/camera_object.h"
#include "ptp/codes.h"

namespace sdkcore {
namespace {

std::uint32_t Percent(std::uint64_t done, std::uint64_t total) {
  return total == 0 ? 100u : static_cast<std::uint32_t>(done * 100 / total);
}

}  // namespace

// Lists the calling thread among the transfers in progress for as long as it transfers.
class CameraObject::TransferInFlight {
 public:
  explicit TransferInFlight(CameraObject& camera) : camera_(camera) {
    platform::MutexLock lock(camera_.transfersMutex_);
    camera_.transferThreads_.push_back(std::this_thread::get_id());
  }
  ~TransferInFlight() {
    {
      platform::MutexLock lock(camera_.transfersMutex_);
      auto& threads = camera_.transferThreads_;
      threads.erase(std::find(threads.begin(), threads.end(), std::this_thread::get_id()));
    }
    camera_.transfersDone_.NotifyAll();
  }
  TransferInFlight(const TransferInFlight&) = delete;
  TransferInFlight& operator=(const TransferInFlight&) = delete;

 private:
  CameraObject& camera_;
};

prResponse CameraObject::GetReleasedData(prObjectHandle object, std::uint32_t transferSize, prContext context,
                                         prDataCallback callback) {
  if (callback == nullptr || transferSize == 0 || object == 0) return prERR_INVALID_PARAMETER;
  const TransferInFlight inFlight(*this);
  if (!connected_) return prERR_NOT_CONNECTED;
  if (cancelTransfers_) return prERR_CANCELLED;

  std::vector<std::uint8_t> dataset;
  // A camera may announce the picture before it answers the release: the transfer waits for that answer.
  if (const auto r = Transact({.code = ptp::op::GetObjectInfo, .params = {object}, .dataIn = &dataset,
                               .waitsForRelease = true});
      r != prOK) {
    return r;
  }
  const auto info = ptp::ParseObjectInfo(dataset);
  if (!info) return prERR_PROTOCOL;
  const auto personality = CurrentPersonality();
  if (!personality) return prERR_NOT_CONNECTED;
  const prResponse r = TransferChunks(*personality, object, info->compressedSize, transferSize, context, callback);
  if (r == prOK) personality->AfterTransfer(*this, object);
  return r;
}

prResponse CameraObject::TransferChunks(Personality& personality, prObjectHandle object, std::uint32_t size,
                                        std::uint32_t transferSize, prContext context, prDataCallback callback) {
  auto report = [&](std::uint32_t message, std::uint32_t percent, std::uint32_t offset, std::uint32_t length,
                    const std::uint8_t* data) {
    prProgress progress{};
    progress.message = message;
    progress.percent = percent;
    progress.offset = offset;
    progress.length = length;
    progress.data = data;
    return callback(handle_, object, context, &progress);
  };

  if (report(prPROGRESS_HEADER, 0, 0, 0, nullptr) != 0) return prERR_CANCELLED;

  std::vector<std::uint8_t> chunk;
  std::vector<std::uint32_t> response;
  std::uint32_t offset = 0;
  while (offset < size) {
    if (cancelTransfers_) return prERR_CANCELLED;
    const std::uint32_t want = std::min(transferSize, size - offset);
    // The request may ask for more than `want` (a camera without partial reads sends the picture whole);
    // it never takes more than it asked for.
    const Transaction transaction = personality.ChunkRequest(object, offset, want, size, chunk, response);
    if (const auto r = Transact(transaction); r != prOK) return r;
    // A camera that sends nothing, or more than was asked, would make the picture wrong: stop.
    if (chunk.empty() || chunk.size() > transaction.maxIn) return prERR_PROTOCOL;
    const auto length = static_cast<std::uint32_t>(chunk.size());
    if (report(prPROGRESS_DATA, Percent(std::uint64_t{offset} + length, size), offset, length, chunk.data()) != 0) {
      return prERR_CANCELLED;
    }
    offset += length;
  }
  if (report(prPROGRESS_TERMINATION, 100, size, 0, nullptr) != 0) return prERR_CANCELLED;
  return prOK;
}

}  // namespace sdkcore

#include "core/standard_personality.h"

#include <algorithm>

#include "ptp/codes.h"

namespace sdkcore {
namespace {

constexpr std::uint16_t kFormatJfif = 0x3808;

// LUM saves JPEG pictures: a camera that stores a raw file beside it announces that one too.
bool IsJpeg(std::uint16_t format) { return format == ptp::kFormatExifJpeg || format == kFormatJfif; }

}  // namespace

void StandardPersonality::NoteDeviceInfo(const ptp::DeviceInfo& info) {
  partial_ = info.Supports(ptp::op::GetPartialObject);
  deletes_ = info.Supports(ptp::op::DeleteObject);
  batteryLevel_ = std::find(info.deviceProperties.begin(), info.deviceProperties.end(), ptp::prop::StdBatteryLevel) !=
                  info.deviceProperties.end();
}

prResponse StandardPersonality::EnterRemoteControl(CameraCalls& camera) {
  // There is no mode to enter; a camera that cannot capture on request cannot be driven.
  return camera.Supports(ptp::op::InitiateCapture) ? prOK : prERR_NOT_SUPPORTED;
}

Transaction StandardPersonality::ReleaseRequest() const {
  // Storage 0 and format 0: where and as what the camera stores pictures itself.
  return {.code = ptp::op::InitiateCapture, .params = {0, 0}};
}

std::optional<Transaction> StandardPersonality::KeepAliveRequest(std::vector<std::uint8_t>& value) const {
  if (!batteryLevel_) return std::nullopt;
  return Transaction{.code = ptp::op::GetDevicePropValue, .params = {ptp::prop::StdBatteryLevel}, .dataIn = &value};
}

std::optional<ptp::Operation> StandardPersonality::Deliverable(CameraCalls& camera, const ptp::Operation& event) {
  if (event.code != ptp::ev::ObjectAdded) return event;
  if (event.params.empty() || event.params[0] == 0 || event.params[0] == lastAnnounced_) return std::nullopt;
  // Only a JPEG is the picture: its object information says what the new object is.
  std::vector<std::uint8_t> dataset;
  if (camera.Transact({.code = ptp::op::GetObjectInfo, .params = {event.params[0]}, .dataIn = &dataset}) != prOK)
    return std::nullopt;
  const auto info = ptp::ParseObjectInfo(dataset);
  if (!info || !IsJpeg(info->format)) return std::nullopt;
  lastAnnounced_ = event.params[0];
  return ptp::Operation{.type = ptp::ContainerType::Event,
                        .code = ptp::ev::CanonFullViewReleased,
                        .transactionId = event.transactionId,
                        .params = {event.params[0]}};
}

Transaction StandardPersonality::ChunkRequest(prObjectHandle object, std::uint32_t offset, std::uint32_t want,
                                              std::uint32_t size, std::vector<std::uint8_t>& chunk,
                                              std::vector<std::uint32_t>& response) const {
  if (partial_) {
    return {.code = ptp::op::GetPartialObject,
            .params = {object, offset, want},
            .dataIn = &chunk,
            .responseParams = &response,
            .maxIn = want,
            .waitsForRelease = true};
  }
  // Without partial reads the picture comes whole, in one chunk of its size.
  return {.code = ptp::op::GetObject,
          .params = {object},
          .dataIn = &chunk,
          .responseParams = &response,
          .maxIn = size - offset,
          .waitsForRelease = true};
}

void StandardPersonality::AfterTransfer(CameraCalls& camera, prObjectHandle object) {
  if (deletes_) camera.Transact({.code = ptp::op::DeleteObject, .params = {object}});
}

}  // namespace sdkcore

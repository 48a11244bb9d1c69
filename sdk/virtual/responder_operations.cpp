// The work of each operation the virtual camera answers.

#include <algorithm>
#include <chrono>

#include "ptp/bytes.h"
#include "ptp/codes.h"
#include "ptp/datasets.h"
#include "virtual/camera_device.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/responder.h"

namespace vcam {

namespace {

namespace op = ptp::op;
namespace rc = ptp::rc;

constexpr int kLiveViewQuality = 75;

// The operations a PowerShot of this family lists. 0x9001 and 0x9002 are real vendor operations the
// virtual camera lists but does not implement, as a host meets them on a real camera.
const std::vector<std::uint16_t> kOperations = {
    op::GetDeviceInfo, op::OpenSession, op::CloseSession, op::GetObjectInfo, op::GetObject,
    op::GetDevicePropDesc, op::GetDevicePropValue, op::SetDevicePropValue, op::GetPartialObject,
    0x9001, 0x9002, op::CanonKeepDeviceOn, op::CanonInitiateReleaseControl, op::CanonTerminateReleaseControl,
    op::CanonViewFinderOn, op::CanonViewFinderOff, op::CanonDoAeAfAwb, op::CanonCheckEvent, op::CanonFocusLock,
    op::CanonFocusUnlock, op::CanonRelease, op::CanonGetPartialObjectEx, op::CanonGetViewFinderImage,
    op::CanonGetChangedReleaseParams};

const std::vector<std::uint16_t> kEvents = {ptp::ev::DevicePropChanged, ptp::ev::CanonFullViewReleased,
                                            ptp::ev::CanonThumbnailReleased, ptp::ev::CanonBatteryStatus,
                                            ptp::ev::CanonRcPropChanged, 0xC00E};

// Operations that only work while release control is on.
bool NeedsReleaseControl(std::uint16_t code) {
  switch (code) {
    case op::CanonViewFinderOn:
    case op::CanonViewFinderOff:
    case op::CanonDoAeAfAwb:
    case op::CanonFocusLock:
    case op::CanonFocusUnlock:
    case op::CanonRelease:
    case op::CanonGetViewFinderImage:
    case op::CanonGetChangedReleaseParams:
      return true;
    default:
      return false;
  }
}

// A property the host may reach now: known, listed in the current DeviceInfo and not refused.
bool Reachable(const CameraState& s, std::uint16_t code) {
  if (s.refusedProperties.count(code) != 0 || !s.properties.Has(code)) return false;
  if (s.releaseControl) return true;
  const auto basic = PropertyModel::BasicCodes();
  return std::find(basic.begin(), basic.end(), code) != basic.end();
}

const StoredPicture* FindPicture(const CameraState& s, std::uint32_t handle) {
  for (const StoredPicture& picture : s.pictures)
    if (picture.handle == handle) return &picture;
  return nullptr;
}

}  // namespace

std::optional<Responder::Reply> Responder::Execute(const ptp::Operation& operation,
                                                    std::span<const std::uint8_t> payload) {
  const std::uint16_t code = operation.code;
  if (NeedsReleaseControl(code) && !camera_.WithState([](CameraState& s) { return s.releaseControl; }))
    return Answer(rc::CanonOperationRefused);

  switch (code) {
    case op::GetDeviceInfo: return GetDeviceInfo();
    case op::OpenSession: return OpenSession(operation);
    case op::CloseSession: return CloseSession();
    case op::GetObjectInfo: return GetObjectInfo(operation);
    case op::GetObject: return GetObject(operation);
    case op::GetPartialObject: return GetPartialObject(operation, 3);
    case op::CanonGetPartialObjectEx: return GetPartialObject(operation, 4);
    case op::GetDevicePropDesc: return GetDevicePropDesc(operation);
    case op::GetDevicePropValue: return GetDevicePropValue(operation);
    case op::SetDevicePropValue: return SetDevicePropValue(operation, payload);
    case op::CanonInitiateReleaseControl:
    case op::CanonTerminateReleaseControl:
    case op::CanonViewFinderOn:
    case op::CanonViewFinderOff: return ReleaseControl(code);
    case op::CanonKeepDeviceOn:
    case op::CanonDoAeAfAwb:  // the virtual scene is always in focus and exposed
    case op::CanonFocusLock:
    case op::CanonFocusUnlock: return Answer(rc::OK);
    case op::CanonCheckEvent: return CheckEvent();
    case op::CanonRelease: return Release();
    case op::CanonGetViewFinderImage: return ViewFinderImage();
    case op::CanonGetChangedReleaseParams: return ChangedReleaseParams();
    default:
      // Vendor operations this camera does not know get Canon's own answer.
      return Answer((code & 0xF000) == 0x9000 ? rc::CanonUnknownCommand : rc::OperationNotSupported);
  }
}

Responder::Reply Responder::GetDeviceInfo() {
  ptp::DeviceInfo info;
  info.standardVersion = 100;
  info.vendorExtensionId = 6;
  info.vendorExtensionVersion = 100;
  info.functionalMode = 0;
  info.operations = kOperations;
  info.events = kEvents;
  info.deviceProperties = camera_.WithState([](CameraState& s) {
    return s.releaseControl ? s.properties.Codes() : PropertyModel::BasicCodes();
  });
  info.captureFormats = {ptp::kFormatExifJpeg};
  info.imageFormats = {ptp::kFormatExifJpeg, ptp::kFormatCanonCrw};
  const CameraSpec& spec = camera_.Spec();
  info.manufacturer = u"Canon Inc.";
  info.model = spec.model;
  info.deviceVersion = spec.deviceVersion;
  info.serialNumber = spec.serial;
  return Data(ptp::EncodeDeviceInfo(info));
}

Responder::Reply Responder::OpenSession(const ptp::Operation& operation) {
  camera_.WithState([&](CameraState& s) {
    s.sessionOpen = true;
    s.sessionId = operation.params[0];  // checked by CheckSession
    s.lastTransactionId = 0;
  });
  return Answer(rc::OK);
}

Responder::Reply Responder::CloseSession() {
  camera_.WithState([](CameraState& s) {
    s.sessionOpen = false;
    s.releaseControl = false;
    s.viewFinder = false;
  });
  return Answer(rc::OK);
}

Responder::Reply Responder::GetObjectInfo(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  return camera_.WithState([&](CameraState& s) {
    const StoredPicture* picture = FindPicture(s, operation.params[0]);
    if (!picture) return Answer(rc::InvalidObjectHandle);
    ptp::ObjectInfo info;
    info.format = ptp::kFormatExifJpeg;
    info.compressedSize = static_cast<std::uint32_t>(picture->bytes->size());
    info.imageWidth = picture->width;
    info.imageHeight = picture->height;
    info.fileName = picture->fileName;
    info.captureDate = picture->captureDate;
    return Data(ptp::EncodeObjectInfo(info));
  });
}

Responder::Reply Responder::GetObject(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  const auto bytes = camera_.WithState([&](CameraState& s) {
    const StoredPicture* picture = FindPicture(s, operation.params[0]);
    return picture ? picture->bytes : nullptr;
  });
  if (!bytes) return Answer(rc::InvalidObjectHandle);
  return Data(*bytes);
}

// GetPartialObject (handle, offset, max) and the extended form (handle, offset, size, position).
Responder::Reply Responder::GetPartialObject(const ptp::Operation& operation, std::size_t parameterCount) {
  if (operation.params.size() < parameterCount) return Answer(rc::InvalidParameter);
  const std::uint32_t handle = operation.params[0], offset = operation.params[1], max = operation.params[2];
  if (parameterCount == 4) {
    const std::uint32_t position = operation.params[3];  // 1 first, 2 middle, 3 last
    if (position < 1 || position > 3) return Answer(rc::InvalidParameter);
  }
  const auto bytes = camera_.WithState([&](CameraState& s) {
    const StoredPicture* picture = FindPicture(s, handle);
    return picture ? picture->bytes : nullptr;
  });
  if (!bytes) return Answer(rc::InvalidObjectHandle);
  if (offset > bytes->size()) return Answer(rc::InvalidParameter);
  const std::size_t count = std::min<std::size_t>(max, bytes->size() - offset);
  const auto first = bytes->begin() + static_cast<std::ptrdiff_t>(offset);
  return Data({first, first + static_cast<std::ptrdiff_t>(count)}, {static_cast<std::uint32_t>(count)});
}

Responder::Reply Responder::GetDevicePropDesc(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  const auto code = static_cast<std::uint16_t>(operation.params[0]);
  const auto desc = camera_.WithState([&](CameraState& s) -> std::optional<ptp::DevicePropDesc> {
    if (operation.params[0] > 0xFFFF || !Reachable(s, code)) return std::nullopt;
    return s.properties.Describe(code);
  });
  if (!desc) return Answer(rc::DevicePropNotSupported);
  return Data(ptp::EncodeDevicePropDesc(*desc));
}

Responder::Reply Responder::GetDevicePropValue(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  const auto code = static_cast<std::uint16_t>(operation.params[0]);
  const auto value = camera_.WithState([&](CameraState& s) -> std::optional<ptp::PropValue> {
    if (operation.params[0] > 0xFFFF || !Reachable(s, code)) return std::nullopt;
    return s.properties.Value(code);
  });
  if (!value) return Answer(rc::DevicePropNotSupported);
  return Data(value->bytes);
}

Responder::Reply Responder::SetDevicePropValue(const ptp::Operation& operation,
                                               std::span<const std::uint8_t> payload) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  const auto code = static_cast<std::uint16_t>(operation.params[0]);
  return Answer(camera_.WithState([&](CameraState& s) -> std::uint16_t {
    if (operation.params[0] > 0xFFFF || !Reachable(s, code)) return rc::DevicePropNotSupported;
    return s.properties.Set(code, payload);
  }));
}

Responder::Reply Responder::ReleaseControl(std::uint16_t code) {
  camera_.WithState([&](CameraState& s) {
    switch (code) {
      case op::CanonInitiateReleaseControl:
        s.releaseControl = true;
        break;
      case op::CanonTerminateReleaseControl:
        s.releaseControl = false;
        s.viewFinder = false;
        break;
      case op::CanonViewFinderOn:
        s.viewFinder = true;
        break;
      default:
        s.viewFinder = false;
        break;
    }
  });
  return Answer(rc::OK);
}

Responder::Reply Responder::CheckEvent() {
  return Data(camera_.WithState([](CameraState& s) {
    std::vector<std::uint8_t> event;
    if (!s.checkEventQueue.empty()) {
      event = std::move(s.checkEventQueue.front());
      s.checkEventQueue.pop_front();
    }
    return event;
  }));
}

Responder::Reply Responder::Release() {
  return Answer(camera_.StartRelease() ? rc::OK : rc::DeviceBusy);
}

// One live-view frame, paced to the camera's frame rate: a host that asks as fast as it can gets
// framesPerSecond frames a second.
std::optional<Responder::Reply> Responder::ViewFinderImage() {
  using Clock = std::chrono::steady_clock;
  const CameraSpec& spec = camera_.Spec();
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
      spec.framesPerSecond > 0 ? 1.0 / spec.framesPerSecond : 0.0));

  std::optional<Clock::time_point> previous;
  if (!camera_.WithState([&](CameraState& s) {
        previous = s.lastFrameAt;
        return s.viewFinder;
      }))
    return Answer(rc::CanonNotReady);

  Clock::time_point frameAt = Clock::now();
  if (previous && frameAt < *previous + interval) {
    if (!link_->DeviceSleep(*previous + interval - frameAt)) return std::nullopt;
    frameAt = *previous + interval;  // on schedule, so waking late does not slow the rate down
  }
  const SceneSettings scene = camera_.WithState([&](CameraState& s) {
    s.lastFrameAt = frameAt;
    return s.Scene(spec.zoomMax);
  });

  auto jpeg = EncodeJpeg(RenderScene(spec.frameWidth, spec.frameHeight, camera_.FrameIndexNow(), scene),
                         kLiveViewQuality);
  if (!jpeg) return Answer(rc::GeneralError);
  camera_.WithState([](CameraState& s) { ++s.framesServed; });
  const auto size = static_cast<std::uint32_t>(jpeg->size());
  return Data(std::move(*jpeg), {size});
}

Responder::Reply Responder::ChangedReleaseParams() {
  const auto changed = camera_.WithState([](CameraState& s) { return s.properties.TakeChanged(); });
  ptp::ByteWriter writer;
  writer.U16Array(changed);
  return Data(writer.Take());
}

}  // namespace vcam

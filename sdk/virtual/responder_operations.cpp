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

// clang-format off
// Canon's vendor operations, the release-control extension among them: what later models lack.
bool IsVendorOperation(std::uint16_t code) { return (code & 0xF000) == 0x9000; }

// Operations that only work while release control is on.
bool NeedsReleaseControl(std::uint16_t code) {
  // CanonInitiateReleaseControl must stay out of this list, or release control could never be
  // turned on. CanonTerminateReleaseControl, CanonCheckEvent and CanonKeepDeviceOn are left out
  // too and run in either state.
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
// clang-format on

// The operations the camera's DeviceInfo lists: its model's, without the vendor ones on a PowerShot that
// lacks the extension.
bool Lists(const CameraSpec& spec, std::uint16_t code) {
  // GetDeviceInfo filters its operation list by the same rule; the two must agree, or the host
  // would be told of operations that Execute turns down.
  return spec.modelData->Lists(code) && (spec.releaseControl || !IsVendorOperation(code));
}

// The properties the current DeviceInfo lists: a camera without release control has one list.
const std::vector<std::uint16_t>& ListedProperties(const CameraModel& model, const CameraState& s) {
  return s.releaseControl || !model.HasReleaseControl() ? model.properties : model.propertiesBefore;
}

// The response to a property request the camera cannot serve now; nullopt when it can. A property the
// current DeviceInfo does not list gets the model's answer; a refused one (a scripted fault) "property not
// supported".
std::optional<std::uint16_t> PropertyRefusal(const CameraModel& model, const CameraState& s, std::uint32_t code) {
  if (code > 0xFFFF) return model.unlistedPropertyAnswer;
  const auto property = static_cast<std::uint16_t>(code);
  if (s.refusedProperties.count(property) != 0) return rc::DevicePropNotSupported;
  const auto& listed = ListedProperties(model, s);
  if (std::find(listed.begin(), listed.end(), property) == listed.end()) return model.unlistedPropertyAnswer;
  if (const auto unanswered = model.unansweredProperties.find(property); unanswered != model.unansweredProperties.end())
    return unanswered->second;
  if (!s.properties.Has(property)) return model.unlistedPropertyAnswer;
  return std::nullopt;
}

// The pointer leads into s.pictures and holds only until that list changes, so callers take what
// they need inside the same WithState call. Pictures that are not on the card are found as well.
const StoredPicture* FindPicture(const CameraState& s, std::uint32_t handle) {
  for (const StoredPicture& picture : s.pictures)
    if (picture.handle == handle) return &picture;
  return nullptr;
}

// The response to a release or a capture the camera accepted or refused.
std::uint16_t ReleaseResponse(CameraDevice::ReleaseAnswer answer) {
  switch (answer) {
    case CameraDevice::ReleaseAnswer::Accepted: return rc::OK;
    case CameraDevice::ReleaseAnswer::CardFull: return rc::StoreFull;
    case CameraDevice::ReleaseAnswer::Busy: break;
  }
  return rc::DeviceBusy;
}

}  // namespace

std::optional<Responder::Reply> Responder::Execute(const ptp::Operation& operation,
                                                   std::span<const std::uint8_t> payload) {
  const std::uint16_t code = operation.code;
  // What the camera does not list it does not know: a PowerShot gives Canon's own answer for a vendor
  // code. Another camera's vendor operations are its vendor's, which the virtual camera does not make.
  const bool canonVendor = camera_.Spec().modelData->HasReleaseControl();
  if (!Lists(camera_.Spec(), code))
    return Answer(IsVendorOperation(code) && canonVendor ? rc::CanonUnknownCommand : rc::OperationNotSupported);
  if (IsVendorOperation(code) && !canonVendor) return Answer(rc::OperationNotSupported);
  if (NeedsReleaseControl(code) && !camera_.WithState([](CameraState& s) { return s.releaseControl; }))
    return Answer(rc::CanonOperationRefused);

  switch (code) {
    case op::GetDeviceInfo: return GetDeviceInfo();
    case op::OpenSession: return OpenSession(operation);
    case op::CloseSession: return CloseSession();
    case op::GetStorageIds: return GetStorageIds();
    case op::GetStorageInfo: return GetStorageInfo(operation);
    case op::GetNumObjects: return CardObjects(operation, false);
    case op::GetObjectHandles: return CardObjects(operation, true);
    case op::DeleteObject: return DeleteObject(operation);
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
    case op::InitiateCapture:
      // PowerShots list it too; what they do with it is not published, so they answer it as they did.
      return canonVendor ? Answer(rc::OperationNotSupported) : InitiateCapture(operation);
    case op::CanonGetViewFinderImage: return ViewFinderImage();
    case op::CanonGetChangedReleaseParams: return ChangedReleaseParams();
    default:
      // Listed, but not made by the virtual camera: answered as a code the camera does not know.
      return Answer(IsVendorOperation(code) ? rc::CanonUnknownCommand : rc::OperationNotSupported);
  }
}

Responder::Reply Responder::GetDeviceInfo() {
  const CameraSpec& spec = camera_.Spec();
  const CameraModel& model = *spec.modelData;
  ptp::DeviceInfo info;
  info.standardVersion = model.standardVersion;
  info.vendorExtensionId = model.vendorExtensionId;
  info.vendorExtensionVersion = model.vendorExtensionVersion;
  info.vendorExtensionDesc = model.vendorExtensionDesc;
  info.functionalMode = model.functionalMode;
  info.operations = model.operations;
  if (!spec.releaseControl) std::erase_if(info.operations, IsVendorOperation);
  info.events = model.events;
  info.deviceProperties = camera_.WithState([&](CameraState& s) { return ListedProperties(model, s); });
  info.captureFormats = model.captureFormats;
  info.imageFormats = model.imageFormats;
  info.manufacturer = model.manufacturer;
  info.model = spec.model;
  info.deviceVersion = spec.deviceVersion;
  info.serialNumber = spec.serial;
  return Data(ptp::EncodeDeviceInfo(info));
}

Responder::Reply Responder::OpenSession(const ptp::Operation& operation) {
  camera_.WithState([&](CameraState& s) {
    s.sessionOpen = true;
    s.sessionId = operation.params[0];  // checked by CheckSession
    // OpenSession itself carries id 0 and CheckSession wants each later id above the last one, so
    // the first operation in the session may use 1.
    s.lastTransactionId = 0;
  });
  return Answer(rc::OK);
}

Responder::Reply Responder::CloseSession() {
  camera_.WithState([](CameraState& s) {
    s.sessionOpen = false;
    // Release control ends with the session: the next one starts with the shorter rights of a
    // fresh connection and has to initiate it again.
    s.releaseControl = false;
    s.viewFinder = false;
  });
  return Answer(rc::OK);
}

Responder::Reply Responder::GetStorageIds() {
  ptp::ByteWriter writer;
  // A PTP array is its element count followed by the elements, here one storage id.
  writer.U32(1);
  writer.U32(ptp::kCardStorageId);
  return Data(writer.Take());
}

// StorageInfo of the card: removable RAM with a DCF file system, read-write.
Responder::Reply Responder::GetStorageInfo(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  if (operation.params[0] != ptp::kCardStorageId) return Answer(rc::InvalidStorageId);
  const std::uint64_t capacity = camera_.Spec().cardCapacity;
  const std::uint64_t used = camera_.WithState([](CameraState& s) { return CardBytesUsed(s); });
  const std::uint64_t free = capacity > used ? capacity - used : 0;
  constexpr std::uint64_t kTypicalPicture = 2u << 20;
  const CameraModel& model = *camera_.Spec().modelData;
  ptp::ByteWriter writer;
  writer.U16(0x0004);  // removable RAM
  writer.U16(0x0003);  // DCF
  writer.U16(0x0000);  // read-write
  writer.U64(capacity);
  writer.U64(free);
  writer.U32(static_cast<std::uint32_t>(std::min<std::uint64_t>(free / kTypicalPicture, 0xFFFFFFFE)));
  writer.String(model.storageDescription);
  writer.String(model.volumeLabel);
  return Data(writer.Take());
}

// GetNumObjects and GetObjectHandles (storage, format, parent): the pictures on the card, all in one
// folder-less level (parent 0 or 0xFFFFFFFF).
Responder::Reply Responder::CardObjects(const ptp::Operation& operation, bool handles) {
  // Parameters a host leaves out count as all storages, any format and the top level.
  const std::uint32_t storage = operation.params.size() > 0 ? operation.params[0] : 0xFFFFFFFF;
  const std::uint32_t format = operation.params.size() > 1 ? operation.params[1] : 0;
  const std::uint32_t parent = operation.params.size() > 2 ? operation.params[2] : 0;
  if (storage != 0xFFFFFFFF && storage != ptp::kCardStorageId) return Answer(rc::InvalidStorageId);
  if (parent != 0 && parent != 0xFFFFFFFF) {
    // A picture cannot be a parent, so a known handle gets a different error from one that does
    // not exist.
    const bool known = camera_.WithState([&](CameraState& s) { return FindPicture(s, parent) != nullptr; });
    return Answer(known ? rc::InvalidParentObject : rc::InvalidObjectHandle);
  }
  const auto found = camera_.WithState([&](CameraState& s) {
    std::vector<std::uint32_t> list;
    for (const StoredPicture& picture : s.pictures) {
      // A format other than Exif JPEG is no error; it just matches nothing and gives a count of 0
      // or an empty list.
      if (picture.onCard && (format == 0 || format == ptp::kFormatExifJpeg)) list.push_back(picture.handle);
    }
    return list;
  });
  // GetNumObjects has no data phase: its count travels as a response parameter.
  if (!handles) return Answer(rc::OK, {static_cast<std::uint32_t>(found.size())});
  ptp::ByteWriter writer;
  writer.U32(static_cast<std::uint32_t>(found.size()));
  for (std::uint32_t handle : found) writer.U32(handle);
  return Data(writer.Take());
}

// DeleteObject (handle, format): one picture, or every picture on the card for 0xFFFFFFFF.
Responder::Reply Responder::DeleteObject(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  const std::uint32_t handle = operation.params[0];
  const std::uint32_t format = operation.params.size() > 1 ? operation.params[1] : 0;
  return Answer(camera_.WithState([&](CameraState& s) -> std::uint16_t {
    if (handle == 0xFFFFFFFF) {
      // The format is looked at only when everything is deleted; with a single handle it is
      // ignored.
      if (format != 0 && format != ptp::kFormatExifJpeg) return rc::SpecificationByFormatUnsupported;
      // Pictures that are not on the card survive a delete of everything, but can still be deleted
      // by their own handle below.
      std::erase_if(s.pictures, [](const StoredPicture& p) { return p.onCard; });
      return rc::OK;
    }
    const auto erased = std::erase_if(s.pictures, [&](const StoredPicture& p) { return p.handle == handle; });
    return erased > 0 ? rc::OK : rc::InvalidObjectHandle;
  }));
}

Responder::Reply Responder::GetObjectInfo(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  // The whole dataset is built inside the state call because `picture` points into the state's
  // list.
  return camera_.WithState([&](CameraState& s) {
    const StoredPicture* picture = FindPicture(s, operation.params[0]);
    if (!picture) return Answer(rc::InvalidObjectHandle);
    ptp::ObjectInfo info;
    info.storageId = ptp::kCardStorageId;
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
  // Only the pointer to the bytes leaves the state call; the picture itself is copied afterwards,
  // when the reply is made. Null stands for an unknown handle.
  const auto bytes = camera_.WithState([&](CameraState& s) {
    const StoredPicture* picture = FindPicture(s, operation.params[0]);
    return picture ? picture->bytes : nullptr;
  });
  if (!bytes) return Answer(rc::InvalidObjectHandle);
  return Data(*bytes);
}

// GetPartialObject (handle, offset, max) and the extended form (handle, offset, size, position).
Responder::Reply Responder::GetPartialObject(const ptp::Operation& operation, std::size_t parameterCount) {
  // Guards each index read below: params[0] to params[2] in both forms, and params[3] when the
  // count is 4.
  if (operation.params.size() < parameterCount) return Answer(rc::InvalidParameter);
  const std::uint32_t handle = operation.params[0], offset = operation.params[1], max = operation.params[2];
  if (parameterCount == 4) {
    const std::uint32_t position = operation.params[3];  // 1 first, 2 middle, 3 last
    // The position is checked but has no effect on the bytes returned.
    if (position < 1 || position > 3) return Answer(rc::InvalidParameter);
  }
  const auto bytes = camera_.WithState([&](CameraState& s) {
    const StoredPicture* picture = FindPicture(s, handle);
    return picture ? picture->bytes : nullptr;
  });
  if (!bytes) return Answer(rc::InvalidObjectHandle);
  // An offset equal to the size is allowed and gives an empty part with OK. A larger one must stop
  // here, since the subtraction below would wrap.
  if (offset > bytes->size()) return Answer(rc::InvalidParameter);
  // With 1000 bytes, offset 900 and max 200, the host gets the last 100 bytes, and the response
  // parameter says 100.
  const std::size_t count = std::min<std::size_t>(max, bytes->size() - offset);
  const auto first = bytes->begin() + static_cast<std::ptrdiff_t>(offset);
  return Data({first, first + static_cast<std::ptrdiff_t>(count)}, {static_cast<std::uint32_t>(count)});
}

Responder::Reply Responder::GetDevicePropDesc(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  const CameraModel& model = *camera_.Spec().modelData;
  // Carries the reason out of the lambda, whose nullopt alone cannot tell a refusal from a
  // property without a description. If it is still OK afterwards, nothing was refused and the
  // description was missing.
  std::uint16_t refusal = rc::OK;
  const auto desc = camera_.WithState([&](CameraState& s) -> std::optional<ptp::DevicePropDesc> {
    if (const auto refused = PropertyRefusal(model, s, operation.params[0])) {
      refusal = *refused;
      return std::nullopt;
    }
    // The cast loses nothing: PropertyRefusal has already turned away codes above 0xFFFF.
    return s.properties.Describe(static_cast<std::uint16_t>(operation.params[0]));
  });
  if (!desc) return Answer(refusal == rc::OK ? rc::DevicePropNotSupported : refusal);
  return Data(ptp::EncodeDevicePropDesc(*desc));
}

Responder::Reply Responder::GetDevicePropValue(const ptp::Operation& operation) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  const CameraModel& model = *camera_.Spec().modelData;
  std::uint16_t refusal = rc::OK;
  const auto value = camera_.WithState([&](CameraState& s) -> std::optional<ptp::PropValue> {
    if (const auto refused = PropertyRefusal(model, s, operation.params[0])) {
      refusal = *refused;
      return std::nullopt;
    }
    return s.properties.Value(static_cast<std::uint16_t>(operation.params[0]));
  });
  if (!value) return Answer(refusal == rc::OK ? rc::DevicePropNotSupported : refusal);
  // The data phase is the bare value, without type or code; the host needs the description to read
  // it.
  return Data(value->bytes);
}

Responder::Reply Responder::SetDevicePropValue(const ptp::Operation& operation, std::span<const std::uint8_t> payload) {
  if (operation.params.empty()) return Answer(rc::InvalidParameter);
  const CameraSpec& spec = camera_.Spec();
  return Answer(camera_.WithState([&](CameraState& s) -> std::uint16_t {
    // The refusal comes first, so an unlisted property gets its own answer even during a capture.
    // The tests and the write share one state call, so the write acts on the state that was
    // tested.
    if (const auto refused = PropertyRefusal(*spec.modelData, s, operation.params[0])) return *refused;
    // Only a spec with busyWhileCapturing turns writes away while a release is pending; otherwise
    // they reach PropertyModel::Set as usual.
    if (spec.busyWhileCapturing && !s.pendingReleases.empty()) return rc::DeviceBusy;
    return s.properties.Set(static_cast<std::uint16_t>(operation.params[0]), payload);
  }));
}

// Release control on (0x9008: refused while it is on already; the camera announces its new mode a moment
// later with StorageInfoChanged for its card) and off, the view finder on and off.
Responder::Reply Responder::ReleaseControl(std::uint16_t code) {
  const bool started = camera_.WithState([&](CameraState& s) {
    switch (code) {
      case op::CanonInitiateReleaseControl:
        // The one path that returns false, which becomes CanonAlreadyInReleaseControl below.
        // Nothing has changed by then and no event is sent.
        if (s.releaseControl) return false;
        s.releaseControl = true;
        return true;
      case op::CanonTerminateReleaseControl:
        s.releaseControl = false;
        // ViewFinderOff can no longer be called once release control is off, so the view finder
        // has to go off here.
        s.viewFinder = false;
        break;
      case op::CanonViewFinderOn: s.viewFinder = true; break;
      // Execute passes four codes to this method, so what is left here is CanonViewFinderOff.
      default: s.viewFinder = false; break;
    }
    return true;
  });
  if (!started) return Answer(rc::CanonAlreadyInReleaseControl);
  // Reached only after the mode really changed, so a refused second request does not announce it
  // again.
  if (code == op::CanonInitiateReleaseControl)
    camera_.EmitEventLater(ptp::ev::StorageInfoChanged, {ptp::kCardStorageId}, camera_.Spec().modeChangeDelay);
  return Answer(rc::OK);
}

Responder::Reply Responder::CheckEvent() {
  return Data(camera_.WithState([](CameraState& s) {
    std::vector<std::uint8_t> event;
    // Each call hands out one event, oldest first. With nothing queued the host still gets OK and
    // a data phase, only an empty one, so a polling host does not see an error.
    if (!s.checkEventQueue.empty()) {
      event = std::move(s.checkEventQueue.front());
      s.checkEventQueue.pop_front();
    }
    return event;
  }));
}

Responder::Reply Responder::Release() { return Answer(ReleaseResponse(camera_.StartRelease())); }

// InitiateCapture (storage, format): 0 and 0 are the camera's card and its first capture format; a store
// or a format it does not have is refused. The picture follows on the interrupt endpoint: ObjectAdded
// with its handle, then CaptureComplete with this transaction's id.
Responder::Reply Responder::InitiateCapture(const ptp::Operation& operation) {
  const std::uint32_t storage = operation.params.size() > 0 ? operation.params[0] : 0;
  const std::uint32_t format = operation.params.size() > 1 ? operation.params[1] : 0;
  const std::vector<std::uint16_t>& formats = camera_.Spec().modelData->captureFormats;
  if (storage != 0 && storage != ptp::kCardStorageId) return Answer(rc::InvalidStorageId);
  if (format != 0 && std::find(formats.begin(), formats.end(), format) == formats.end())
    return Answer(rc::InvalidObjectFormatCode);
  return Answer(ReleaseResponse(camera_.StartRelease(operation.transactionId)));
}

// One live-view frame, paced to the camera's frame rate: a host that asks as fast as it can gets
// framesPerSecond frames a second.
std::optional<Responder::Reply> Responder::ViewFinderImage() {
  using Clock = std::chrono::steady_clock;
  const CameraSpec& spec = camera_.Spec();
  // A rate of 25 gives 40 ms between frames. A rate of zero or less gives an interval of zero, so
  // frames are not held back.
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(spec.framesPerSecond > 0 ? 1.0 / spec.framesPerSecond : 0.0));

  std::optional<Clock::time_point> previous;
  // The view finder flag and the time of the last frame are read together. The time is empty until
  // a first frame was made, and that one is never delayed.
  if (!camera_.WithState([&](CameraState& s) {
        previous = s.lastFrameAt;
        return s.viewFinder;
      }))
    return Answer(rc::CanonNotReady);

  Clock::time_point frameAt = Clock::now();
  // With 40 ms between frames and the last one at 1000, a request at 1010 sleeps 30 ms. Waking at
  // 1043 still records 1040, so the next frame is due at 1080. A request that comes after the due
  // time starts a new schedule from now, with no burst to catch up.
  if (previous && frameAt < *previous + interval) {
    // The sleep was cut short, so there is no one to answer; nullopt makes Serve send nothing.
    if (!link_->DeviceSleep(*previous + interval - frameAt)) return std::nullopt;
    frameAt = *previous + interval;  // on schedule, so waking late does not slow the rate down
  }
  const SceneSettings scene = camera_.WithState([&](CameraState& s) {
    // Stored before the picture is rendered, so the time spent on rendering and encoding counts
    // toward the interval and does not lengthen it.
    s.lastFrameAt = frameAt;
    return s.Scene(spec.zoomMax);
  });

  // Rendering runs outside the state call, on the copy of the scene settings taken above.
  auto jpeg =
      EncodeJpeg(RenderScene(spec.frameWidth, spec.frameHeight, camera_.FrameIndexNow(), scene), kLiveViewQuality);
  if (!jpeg) return Answer(rc::GeneralError);
  // Counts encoded frames only; a failed encoding has returned already, though it used up its
  // place in the schedule.
  camera_.WithState([](CameraState& s) { ++s.framesServed; });
  // Has to be read before the move below empties the vector.
  const auto size = static_cast<std::uint32_t>(jpeg->size());
  return Data(std::move(*jpeg), {size});
}

Responder::Reply Responder::ChangedReleaseParams() {
  // Taking the list also clears it, so each change is reported in one reply and the next call
  // starts afresh. No changes give an empty array, not an error.
  const auto changed = camera_.WithState([](CameraState& s) { return s.properties.TakeChanged(); });
  ptp::ByteWriter writer;
  writer.U16Array(changed);
  return Data(writer.Take());
}

}  // namespace vcam

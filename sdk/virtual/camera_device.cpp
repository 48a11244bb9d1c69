/*
 * Plays one camera on the virtual bus: it accepts a host link, keeps the state that operations act
 * on, and makes pictures and events in its own time. OpenLink starts a responder thread for each
 * connection, while one capture worker runs CaptureLoop for the whole life of the device.
 * StartRelease only queues a release; the worker later encodes the picture, stores it and emits
 * its events. mutex_ guards the shared state, and openMutex_, taken before it, keeps opening and
 * shutting down apart. Neither thread is joined with mutex_ held, since the capture worker needs
 * it to finish.
 */
#include "virtual/camera_device.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "platform/mutex.h"
#include "ptp/container.h"
#include "virtual/exif_segment.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/picture_exif.h"
#include "virtual/picture_settings.h"
#include "virtual/responder.h"
#include "virtual/virtual_bus.h"

namespace vcam {

namespace {

// Turns each byte into one UTF-16 unit, which is right for ASCII only.
std::u16string Widen(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// Local time as date, T and time without separators: five past two in the afternoon ends in
// T140500.
std::u16string CaptureDate(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
  return Widen(text);
}

}  // namespace

CameraDevice::CameraDevice(CameraSpec spec, std::u16string internalName)
    : spec_(std::move(spec)),
      internalName_(std::move(internalName)),
      attachedAt_(std::chrono::steady_clock::now()),
      state_(spec_.modelData, spec_.zoomMax) {
  state_.properties.NameModel(spec_.model);
  // Started last, because the loop uses the mutex and the state at once and they must be complete
  // by then. Without this worker no release would ever end, so a failure to start it fails the
  // construction.
  if (!captureWorker_.Start([this] { CaptureLoop(); })) throw std::runtime_error("no capture worker thread");
}

CameraDevice::~CameraDevice() { Shutdown(); }

bool CameraDevice::Attached() const {
  platform::MutexLock lock(mutex_);
  return attached_;
}

void CameraDevice::Unplug() {
  // Holding this reference keeps the device from being destroyed before Shutdown and the
  // announcement are over. When it is null, no bus change is announced.
  const std::shared_ptr<CameraDevice> keepAlive = DetachFromBus(*this);
  Shutdown();
  if (keepAlive) AnnounceBusChange();
}

// Runs again from the destructor after an Unplug, so its steps must bear repeating. openMutex_ is
// held through the joins, so OpenLink cannot start a new responder meanwhile; afterwards it finds
// attached_ false and answers NotFound.
void CameraDevice::Shutdown() {
  platform::MutexLock openLock(openMutex_);
  std::shared_ptr<LoopbackLink> link;
  {
    platform::MutexLock lock(mutex_);
    attached_ = false;
    // Set under mutex_, which CaptureLoop holds from its test of stopping_ until it waits, so the
    // wake-up below cannot be missed.
    stopping_ = true;
    link = link_;
    state_.sessionOpen = false;
    state_.releaseControl = false;
    state_.viewFinder = false;
  }
  captureWake_.NotifyAll();
  if (link) link->Cut();  // ends the responder's waits and every host call in progress
  responder_.Join();
  captureWorker_.Join();
}

std::shared_ptr<LoopbackLink> CameraDevice::OpenLink(sdkcore::OpenError& error) {
  // Held to the end, so two hosts cannot both pass the Busy test, and attached_, which only
  // Shutdown clears, cannot change between the two locked blocks.
  platform::MutexLock openLock(openMutex_);
  std::shared_ptr<LoopbackLink> link;
  {
    platform::MutexLock lock(mutex_);
    if (!attached_) {
      error = sdkcore::OpenError::NotFound;
      return nullptr;
    }
    if (link_ && !link_->Down()) {
      error = sdkcore::OpenError::Busy;
      return nullptr;
    }
  }
  // The previous link is down, so its responder is on its way out.
  responder_.Join();
  link = std::make_shared<LoopbackLink>();
  {
    platform::MutexLock lock(mutex_);
    link->SetFrozen(state_.frozen);  // a hung camera stays hung for the next host
    link_ = link;
    // A new connection starts without a session, as after plugging the cable in again.
    state_.sessionOpen = false;
    // Only what belongs to a connection is cleared. Pictures and pending releases stay, so a
    // picture started under the previous link is still made.
    state_.sessionId = 0;
    state_.lastTransactionId = 0;
    state_.releaseControl = false;
    state_.viewFinder = false;
    state_.lastFrameAt.reset();
    state_.checkEventQueue.clear();
    state_.timedEvents.clear();
  }
  if (!responder_.Start([this, link] { Responder(*this, link).Run(); })) {
    // link_ already points to this link; cutting it keeps a link without a responder from making
    // the next OpenLink answer Busy.
    link->Cut();
    error = sdkcore::OpenError::Failed;
    return nullptr;
  }
  error = sdkcore::OpenError::None;
  return link;
}

std::unique_ptr<ptp::Transport> CameraDevice::Open(sdkcore::OpenError& error) {
  auto link = OpenLink(error);
  return link ? MakeHostTransport(std::move(link)) : nullptr;
}

sdkcore::DeviceEntry CameraDevice::Entry() const {
  sdkcore::DeviceEntry entry;
  entry.internalName = internalName_;
  // Longer names are cut to their first 31 characters.
  entry.modelName = spec_.model.substr(0, 31);
  entry.generation = 1;
  entry.modelId = spec_.modelId;
  entry.portType = 2;
  return entry;
}

void CameraDevice::InjectResponse(std::uint16_t operation, std::uint16_t responseCode) {
  platform::MutexLock lock(mutex_);
  state_.injectedResponses[operation] = responseCode;
}

void CameraDevice::SetDelay(std::uint16_t operation, std::chrono::milliseconds delay) {
  platform::MutexLock lock(mutex_);
  // A delay of zero or less removes the entry, so the operation is back to having no delay of its
  // own.
  if (delay.count() <= 0)
    state_.delays.erase(operation);
  else
    state_.delays[operation] = delay;
}

void CameraDevice::Freeze(bool frozen) {
  std::shared_ptr<LoopbackLink> link;
  {
    platform::MutexLock lock(mutex_);
    state_.frozen = frozen;
    // Either value of frozen also drops a freeze that FreezeAt had armed.
    state_.freezeAt.reset();
    link = link_;
  }
  if (link) link->SetFrozen(frozen);
}

void CameraDevice::FreezeAt(std::uint16_t operation) {
  platform::MutexLock lock(mutex_);
  state_.freezeAt = operation;
}

void CameraDevice::CutLinkAfter(std::size_t bytes) {
  platform::MutexLock lock(mutex_);
  state_.cutAfter = bytes;
}

void CameraDevice::RefuseProperty(std::uint16_t code) {
  platform::MutexLock lock(mutex_);
  state_.refusedProperties.insert(code);
}

void CameraDevice::SendShutdown() { EmitEvent(ptp::ev::Shutdown, {}); }

// A camera of standard capture has no battery event: its battery level property changes.
void CameraDevice::SendBatteryStatus(std::uint32_t level) {
  // Both branches take mutex_ themselves, so it must not be held here.
  if (spec_.modelData->HasReleaseControl())
    EmitEvent(ptp::ev::CanonBatteryStatus, {0, 0, level});
  else
    ChangeProperty(ptp::prop::StdBatteryLevel, level);
}

// A PowerShot reports the change with its release-control event, a camera of standard capture with
// DevicePropChanged.
bool CameraDevice::ChangeProperty(std::uint16_t code, std::int64_t value) {
  platform::MutexLock lock(mutex_);
  // A change the properties refuse sends no event, and the caller gets false.
  if (!state_.properties.ChangeByCamera(code, value)) return false;
  const bool powerShot = spec_.modelData->HasReleaseControl();
  EmitEventLocked(powerShot ? ptp::ev::CanonRcPropChanged : ptp::ev::DevicePropChanged, {code});
  return true;
}

std::optional<std::int64_t> CameraDevice::PropertyValue(std::uint16_t code) const {
  platform::MutexLock lock(mutex_);
  return state_.properties.Number(code);
}

bool CameraDevice::ReleaseControlActive() const {
  platform::MutexLock lock(mutex_);
  return state_.releaseControl;
}

bool CameraDevice::ViewFinderActive() const {
  platform::MutexLock lock(mutex_);
  return state_.viewFinder;
}

bool CameraDevice::SessionOpen() const {
  platform::MutexLock lock(mutex_);
  return state_.sessionOpen;
}

std::vector<std::uint8_t> CameraDevice::LastPicture() const {
  platform::MutexLock lock(mutex_);
  return state_.lastPicture ? *state_.lastPicture : std::vector<std::uint8_t>{};
}

void CameraDevice::SetNextPicture(std::vector<std::uint8_t> jpeg) {
  platform::MutexLock lock(mutex_);
  // Serves one release: StartRelease takes it out when it accepts one. A second call before that
  // replaces the first picture.
  state_.nextPicture = std::move(jpeg);
}

int CameraDevice::OperationCount(std::uint16_t operation) const {
  platform::MutexLock lock(mutex_);
  const auto found = state_.operationCounts.find(operation);
  return found == state_.operationCounts.end() ? 0 : found->second;
}

std::uint64_t CameraDevice::FramesServed() const {
  platform::MutexLock lock(mutex_);
  return state_.framesServed;
}

void CameraDevice::EmitEvent(std::uint16_t code, std::vector<std::uint32_t> params) {
  platform::MutexLock lock(mutex_);
  EmitEventLocked(code, params);
}

// Needs mutex_ held by the caller; EmitEvent is the form that takes it. Events go out with
// transaction 0.
void CameraDevice::EmitEventLocked(std::uint16_t code, const std::vector<std::uint32_t>& params) {
  ptp::Operation event;
  event.type = ptp::ContainerType::Event;
  event.code = code;
  event.transactionId = 0;
  event.params = params;
  std::vector<std::uint8_t> bytes = ptp::EncodeOperation(event);
  // Event routing (0xD045): 7 keeps events for the check-event operation only; every other value sends
  // them on the interrupt endpoint as well.
  constexpr std::int64_t kCheckEventOnly = 7;
  // Number gives an empty optional for a camera without the routing property. That compares
  // unequal to 7, so its events go to the interrupt endpoint.
  if (link_ && state_.properties.Number(ptp::prop::EventRouting) != kCheckEventOnly) link_->DeviceWriteEvent(bytes);
  // Only a camera with the check-event operation keeps them for it.
  if (!spec_.modelData->Lists(ptp::op::CanonCheckEvent)) return;
  // A host that never asks cannot make the queue grow without end: at the limit the oldest event
  // gives way to the new one.
  if (state_.checkEventQueue.size() >= kCheckEventQueueLimit) state_.checkEventQueue.pop_front();
  state_.checkEventQueue.push_back(std::move(bytes));
}

void CameraDevice::EmitEventLater(std::uint16_t code, std::vector<std::uint32_t> params,
                                  std::chrono::milliseconds delay) {
  platform::MutexLock lock(mutex_);
  TimedEvent event{std::chrono::steady_clock::now() + delay, code, std::move(params)};
  // Keeps the queue sorted by due time, as CaptureLoop looks only at its front. upper_bound places
  // an event behind those due at the same moment, so they go out in the order they were queued.
  const auto later = std::upper_bound(state_.timedEvents.begin(), state_.timedEvents.end(), event.dueAt,
                                      [](auto dueAt, const TimedEvent& queued) { return dueAt < queued.dueAt; });
  state_.timedEvents.insert(later, std::move(event));
  captureWake_.NotifyAll();
}

bool CameraDevice::TakingPicture() const {
  platform::MutexLock lock(mutex_);
  return !state_.pendingReleases.empty();
}

std::uint64_t CameraDevice::FrameIndexNow() const {
  const auto elapsed = std::chrono::steady_clock::now() - attachedAt_;
  const int fps = std::max(spec_.framesPerSecond, 1);
  // Multiplies before dividing to keep the fraction: at 30 frames per second, 2,500 ms gives
  // 75,000 / 1000, frame 75. A rate below 1 counts as 1.
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) *
         static_cast<std::uint64_t>(fps) / 1000;
}

CameraDevice::ReleaseAnswer CameraDevice::StartRelease(std::optional<std::uint32_t> captureTransaction) {
  // Taken before the lock, so waiting for mutex_ does not move the picture to a later frame.
  const std::uint64_t frameIndex = FrameIndexNow();
  platform::MutexLock lock(mutex_);
  if (spec_.busyWhileCapturing && !state_.pendingReleases.empty()) return ReleaseAnswer::Busy;
  constexpr std::int64_t kKeepOnCamera = 0x0008;
  // A transfer mode of 0x000A has the 0x0008 bit and keeps the picture on the card, 0x0002 does
  // not. A camera without the property keeps it.
  const bool keepOnCard =
      (state_.properties.Number(ptp::prop::CaptureTransferMode).value_or(kKeepOnCamera) & kKeepOnCamera) != 0;
  // Compares what is stored already, since the size of the new picture is not known yet. A picture
  // meant only for the host is not held back by a full card.
  if (keepOnCard && CardBytesUsed(state_) >= spec_.cardCapacity) return ReleaseAnswer::CardFull;
  PendingRelease release;
  release.keepOnCard = keepOnCard;
  release.dueAt = std::chrono::steady_clock::now() + spec_.releaseDelay;
  // Size, quality, scene and Exif are fixed now, so a property the host changes during the delay
  // does not alter this picture.
  const PictureSettings picture = PictureSettingsFor(spec_, state_.properties);
  release.width = picture.width;
  release.height = picture.height;
  release.quality = picture.quality;
  release.captureTransaction = captureTransaction;
  release.scene = state_.Scene(spec_.zoomMax);
  release.frameIndex = frameIndex;
  // Comes after the Busy and CardFull returns, so a refused release leaves the scripted picture
  // for the next one.
  release.scriptedBytes = std::exchange(state_.nextPicture, std::nullopt);
  release.takenAt = std::time(nullptr);
  if (!release.scriptedBytes) {
    release.exif =
        EncodeExifSegment(PictureExifOf(spec_, state_.properties, release.takenAt, release.width, release.height));
  }
  // Each release waits the same releaseDelay, so adding at the back keeps the queue ordered by due
  // time.
  state_.pendingReleases.push_back(std::move(release));
  captureWake_.NotifyAll();
  return ReleaseAnswer::Accepted;
}

// Sends the delayed events that are due and makes the pictures of the releases, oldest first, each when
// its time comes.
void CameraDevice::CaptureLoop() {
  platform::MutexLock lock(mutex_);
  while (!stopping_) {
    const auto now = std::chrono::steady_clock::now();
    if (!state_.timedEvents.empty() && state_.timedEvents.front().dueAt <= now) {
      const TimedEvent event = std::move(state_.timedEvents.front());
      state_.timedEvents.pop_front();
      EmitEventLocked(event.code, event.params);
      // Each pass does one thing and then reads the clock and both queues again. Due events go
      // before due pictures, and after TakePicture this is needed because the lock was released in
      // between.
      continue;
    }
    std::optional<std::chrono::steady_clock::time_point> wakeAt;
    if (!state_.timedEvents.empty()) wakeAt = state_.timedEvents.front().dueAt;
    if (!state_.pendingReleases.empty()) {
      const auto dueAt = state_.pendingReleases.front().dueAt;
      if (dueAt <= now) {
        TakePicture();
        continue;
      }
      // Sleeps until the earlier of the two: an event due in 300 ms and a picture due in 200 ms
      // give 200 ms. With nothing queued it waits for a notification; an early wake-up only costs
      // another pass.
      wakeAt = wakeAt ? std::min(*wakeAt, dueAt) : dueAt;
    }
    if (wakeAt)
      captureWake_.WaitUntil(mutex_, *wakeAt);
    else
      captureWake_.Wait(mutex_);
  }
}

// Encodes the oldest release's picture outside the lock and stores it. The release stays pending (the
// camera is busy) until the picture is stored.
void CameraDevice::TakePicture() {
  // Called with mutex_ held and returns with it held. The release is copied, because the queue may
  // change while the lock is open for the encoding.
  PendingRelease release = state_.pendingReleases.front();
  mutex_.Unlock();
  std::optional<std::vector<std::uint8_t>> bytes = std::move(release.scriptedBytes);
  if (!bytes)
    bytes = EncodeJpeg(RenderScene(release.width, release.height, release.frameIndex, release.scene), release.quality,
                       release.exif);
  mutex_.Lock();
  // Removed under the same lock that stores the picture, so no other thread sees the camera idle
  // with the picture still missing. A release whose encoding gave nothing, or that ends during a
  // shutdown, is dropped without events.
  if (!state_.pendingReleases.empty()) state_.pendingReleases.pop_front();
  if (bytes && !stopping_) StorePicture(release, std::move(*bytes));
}

void CameraDevice::StorePicture(const PendingRelease& release, std::vector<std::uint8_t> bytes) {
  StoredPicture picture;
  picture.handle = state_.nextHandle++;
  // PTP gives 0 and 0xFFFFFFFF special meanings, so neither may name a picture: after 0xFFFFFFFE
  // the next handle is 1.
  if (state_.nextHandle == 0 || state_.nextHandle == 0xFFFFFFFF) state_.nextHandle = 1;
  picture.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  picture.width = release.width;
  picture.height = release.height;
  char name[16] = {};
  // At most four characters of prefix, four digits and .JPG make 12 characters, which fit with
  // their end mark. Prefix IMG_ and number 7 give IMG_0007.JPG.
  std::snprintf(name, sizeof name, "%.4s%04u.JPG", spec_.modelData->filePrefix.c_str(),
                static_cast<unsigned>(state_.nextFileNumber % 10000));
  // Counts 1 to 9999 and starts over: 9998 % 9999 + 1 is 9999, and 9999 % 9999 + 1 is 1.
  state_.nextFileNumber = state_.nextFileNumber % 9999 + 1;
  picture.fileName = Widen(name);
  picture.captureDate = CaptureDate(release.takenAt);
  picture.onCard = release.keepOnCard;
  // Shares the bytes with the stored picture, so LastPicture still works after that entry is
  // erased.
  state_.lastPicture = picture.bytes;
  const std::uint32_t handle = picture.handle;
  state_.pictures.push_back(std::move(picture));
  // The camera's memory keeps the latest few pictures that were only for the host.
  std::size_t forHost = 0;
  for (auto it = state_.pictures.rbegin(); it != state_.pictures.rend(); ++it) forHost += !it->onCard;
  // New pictures are added at the back, so walking from the front erases the oldest host-only ones
  // first. Pictures on the card are passed over and do not count towards the limit.
  for (auto it = state_.pictures.begin(); forHost > kPicturesKept && it != state_.pictures.end();) {
    if (it->onCard) {
      ++it;
    } else {
      it = state_.pictures.erase(it);
      --forHost;
    }
  }
  // Sent after the picture is in the list, so a host that asks for this handle at once can find
  // it.
  for (const std::uint16_t event : spec_.releasedEvents) EmitEventLocked(event, {handle});
  if (!spec_.captureCompleteEvent) return;
  // After InitiateCapture, CaptureComplete names the capture's transaction.
  std::vector<std::uint32_t> complete;
  // A release without a capture transaction sends CaptureComplete with no parameters.
  if (release.captureTransaction) complete.push_back(*release.captureTransaction);
  EmitEventLocked(ptp::ev::CaptureComplete, complete);
}

}  // namespace vcam

// The process-wide virtual bus: the cameras attached by tests, by LUM_VIRTUAL_CAMERAS or by
// --virtual-camera, as the SDK lists and opens them.

#include "virtual/virtual_bus.h"

#include <algorithm>
#include <string>

#include "platform/mutex.h"
#include "virtual/camera_device.h"
#include "virtual/jpeg_encoder.h"
#include "virtual/virtual_camera.h"

namespace vcam {

namespace {

// The mutex covers the list and the attach counter. Calls that list or open a camera work on
// shared_ptr copies after it is released, so a camera detached meanwhile stays alive until they
// finish.
class VirtualBus final : public sdkcore::DeviceBus {
 public:
  std::vector<sdkcore::DeviceEntry> List() override {
    std::vector<sdkcore::DeviceEntry> entries;
    for (const auto& camera : Cameras()) entries.push_back(camera->Entry());
    return entries;
  }

  using sdkcore::DeviceBus::Open;
  std::unique_ptr<ptp::Transport> Open(const std::u16string& internalName, sdkcore::OpenError& error,
                                       std::u16string&) override {
    std::shared_ptr<CameraDevice> camera;
    {
      platform::MutexLock lock(mutex_);
      const auto found = std::find_if(cameras_.begin(), cameras_.end(),
                                      [&](const auto& c) { return c->InternalName() == internalName; });
      if (found != cameras_.end()) camera = *found;
    }
    // Past this point the mutex is free, so a slow open does not block other users of the bus.
    if (!camera) {
      error = sdkcore::OpenError::NotFound;
      return nullptr;
    }
    return camera->Open(error);
  }

  std::shared_ptr<CameraDevice> Attach(CameraSpec spec) {
    platform::MutexLock lock(mutex_);
    // Counts every attach, even one with a given serial, and never goes down on detach, so numbers
    // are not reused. A first attach with an empty serial gets VC100000001.
    const unsigned number = ++attachCount_;
    if (spec.serial.empty()) {
      const std::string serial = "VC" + std::to_string(100000000u + number);
      spec.serial.assign(serial.begin(), serial.end());
    }
    std::u16string name = u"virtual:powershot-" + spec.serial;
    // Two cameras given the same serial still get names of their own.
    if (std::any_of(cameras_.begin(), cameras_.end(), [&](const auto& c) { return c->InternalName() == name; })) {
      // If serial A is already attached, a second A arriving as attach number 3 is named
      // virtual:powershot-A-3; its serial stays A.
      const std::string suffix = "-" + std::to_string(number);
      name.append(suffix.begin(), suffix.end());
    }
    auto camera = std::make_shared<CameraDevice>(std::move(spec), std::move(name));
    cameras_.push_back(camera);
    return camera;
  }

  // Matches by address, not by name. The reference is moved out before the erase, so the camera
  // cannot be destroyed while the mutex is held.
  std::shared_ptr<CameraDevice> Detach(const CameraDevice& camera) {
    platform::MutexLock lock(mutex_);
    const auto found =
        std::find_if(cameras_.begin(), cameras_.end(), [&](const auto& c) { return c.get() == &camera; });
    if (found == cameras_.end()) return nullptr;
    std::shared_ptr<CameraDevice> removed = std::move(*found);
    cameras_.erase(found);
    return removed;
  }

  // Takes no lock, and Attach calls it only after the mutex is released, so a listener may list
  // the bus in response.
  void AnnounceChange() { NotifyChanged(); }

  std::vector<std::shared_ptr<CameraDevice>> Cameras() {
    platform::MutexLock lock(mutex_);
    return cameras_;
  }

 private:
  platform::Mutex mutex_;
  std::vector<std::shared_ptr<CameraDevice>> cameras_ LUM_GUARDED_BY(mutex_);  // in attach order
  unsigned attachCount_ LUM_GUARDED_BY(mutex_) = 0;
};

VirtualBus& TheBus() {
  static VirtualBus bus;
  return bus;
}

}  // namespace

std::shared_ptr<CameraDevice> DetachFromBus(const CameraDevice& camera) { return TheBus().Detach(camera); }

void AnnounceBusChange() { TheBus().AnnounceChange(); }

// The bus receives a copy of the spec, so a generated serial appears in the camera's Spec(), not
// in the caller's.
std::shared_ptr<VirtualCamera> Attach(const CameraSpec& spec) {
  auto camera = TheBus().Attach(spec);
  TheBus().AnnounceChange();
  return camera;
}

std::vector<std::shared_ptr<VirtualCamera>> AttachedCameras() {
  const auto cameras = TheBus().Cameras();
  return {cameras.begin(), cameras.end()};
}

void UnplugAll() {
  // Loops over a snapshot, because unplugging removes cameras from the bus's own list.
  for (const auto& camera : TheBus().Cameras()) camera->Unplug();
}

sdkcore::DeviceBus& Bus() { return TheBus(); }

// Uses default settings: zoom 0, no tint and 0 EV. If encoding yields no value, the result is an
// empty vector.
std::vector<std::uint8_t> RenderFrameJpeg(std::uint32_t width, std::uint32_t height, std::uint64_t frameIndex,
                                          int quality) {
  return EncodeJpeg(RenderScene(width, height, frameIndex, SceneSettings{}), quality)
      .value_or(std::vector<std::uint8_t>{});
}

}  // namespace vcam

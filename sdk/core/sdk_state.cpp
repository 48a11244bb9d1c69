#include "core/sdk_state.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/at_exit.h"
#include "platform/mutex.h"
#include "virtual/virtual_camera.h"

namespace sdkcore {
namespace {

constexpr int kMaxEnvironmentCameras = 16;

void CopyField(const std::u16string& text, char16_t* field, std::size_t capacity) {
  const std::size_t count = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), count, field);
  std::fill(field + count, field + capacity, u'\0');
}

prDeviceInfoTable MakeTable(const DeviceEntry& entry) {
  prDeviceInfoTable table{};
  CopyField(entry.internalName, table.internalName, std::size(table.internalName));
  CopyField(entry.modelName, table.modelName, std::size(table.modelName));
  table.generation = entry.generation;
  table.modelId = entry.modelId;
  table.portType = entry.portType;
  return table;
}

}  // namespace

std::optional<std::u16string> FixedField(const char16_t* field, std::size_t capacity) {
  const auto* end = std::find(field, field + capacity, u'\0');
  if (end == field + capacity) return std::nullopt;
  return std::u16string(field, end);
}

// The bus registry builds the buses first, so that they outlive the SDK's cameras at process exit.
Sdk::Sdk() = default;

Sdk& Sdk::Instance() {
  // Never destroyed: a program or a library may still call the SDK from its own static destructors, which
  // run before or after this point in whatever order they were built. For a program that never finished
  // the SDK the cameras are torn down at exit all the same, so that no camera thread runs on while the rest
  // of the process goes (built after the buses, so before they go); later calls find a finished SDK.
  static Sdk& sdk = *new Sdk;
  static const platform::AtExit finishAtExit([] { sdk.FinishForExit(); });
  return sdk;
}

void Sdk::FinishForExit() {
  {
    platform::MutexLock lock(mutex_);
    exited_ = true;
  }
  Finish();
}

std::vector<DeviceBus*> Sdk::Buses() const { return buses_.Active(); }

void Sdk::AttachCamerasFromEnvironment() {
  // LUM_VIRTUAL_CAMERAS=N attaches N virtual cameras once per process, at the first start.
  if (environmentCamerasAttached_) return;
  environmentCamerasAttached_ = true;
  const char* value = std::getenv("LUM_VIRTUAL_CAMERAS");
  if (value == nullptr) return;
  const std::string_view text(value);
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc{} || end != text.data() + text.size()) return;
  count = std::clamp(count, 0, kMaxEnvironmentCameras);
  const auto models = vcam::ModelSpecs();
  for (int i = 0; i < count; ++i) vcam::Attach(models[static_cast<std::size_t>(i) % models.size()]);
}

prResponse Sdk::Start() {
  platform::MutexLock lock(mutex_);
  if (exited_) return prERR_NOT_STARTED;  // the buses may be gone
  if (started_) return prOK;
  started_ = true;
  buses_.Start();
  AttachCamerasFromEnvironment();
  return prOK;
}

prResponse Sdk::Finish() {
  std::map<prHandle, std::shared_ptr<CameraObject>> cameras;
  {
    platform::MutexLock lock(mutex_);
    if (!started_) return prERR_NOT_STARTED;
    started_ = false;
    cameras.swap(cameras_);
  }
  for (auto& [handle, camera] : cameras) camera->Teardown();
  cameras.clear();
  buses_.Stop();
  return prOK;
}

bool Sdk::Started() const {
  platform::MutexLock lock(mutex_);
  return started_;
}

prResponse Sdk::DeviceList(std::vector<std::uint8_t>& buffer) {
  if (!Started()) return prERR_NOT_STARTED;
  std::vector<DeviceEntry> devices;
  for (DeviceBus* bus : Buses()) {
    auto listed = bus->List();
    devices.insert(devices.end(), listed.begin(), listed.end());
  }
  buffer.assign(4 + devices.size() * sizeof(prDeviceInfoTable), 0);
  const auto count = static_cast<std::uint32_t>(devices.size());
  for (int i = 0; i < 4; ++i) buffer[i] = static_cast<std::uint8_t>(count >> (8 * i));
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const auto table = MakeTable(devices[i]);
    std::memcpy(buffer.data() + 4 + i * sizeof(table), &table, sizeof(table));
  }
  return prOK;
}

prResponse Sdk::CreateCamera(const prDeviceInfoTable& device, prHandle& handle) {
  const auto name = FixedField(device.internalName, std::size(device.internalName));
  if (!name || name->empty()) return prERR_INVALID_PARAMETER;
  if (!Started()) return prERR_NOT_STARTED;
  for (DeviceBus* bus : Buses()) {
    for (const auto& entry : bus->List()) {
      if (entry.internalName != *name) continue;
      platform::MutexLock lock(mutex_);
      if (!started_) return prERR_NOT_STARTED;
      const prHandle newHandle = nextHandle_++;
      if (nextHandle_ == 0) nextHandle_ = 1;  // 0 is never a handle
      cameras_[newHandle] = std::make_shared<CameraObject>(newHandle, *bus, entry);
      handle = newHandle;
      return prOK;
    }
  }
  return prERR_DEVICE_NOT_FOUND;
}

prResponse Sdk::DestroyCamera(prHandle handle) {
  std::shared_ptr<CameraObject> camera;
  {
    platform::MutexLock lock(mutex_);
    const auto found = cameras_.find(handle);
    if (found == cameras_.end()) return started_ ? prERR_INVALID_HANDLE : prERR_NOT_STARTED;
    camera = std::move(found->second);
    cameras_.erase(found);
  }
  camera->Teardown();
  return prOK;
}

std::shared_ptr<CameraObject> Sdk::Find(prHandle handle) const {
  platform::MutexLock lock(mutex_);
  const auto found = cameras_.find(handle);
  return found == cameras_.end() ? nullptr : found->second;
}

}  // namespace sdkcore

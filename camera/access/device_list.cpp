#include "access/device_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "access/camera_connection.h"
#include "access/device_label.h"
#include "access/device_table.h"
#include "common/little_endian.h"
#include "common/log_file.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "prsdk/prsdk.h"

namespace camera {

namespace {

constexpr std::size_t kCountSize = 4;

// The device tables of PR_GetDeviceList: a 32-bit count, then that many tables back to back. Empty
// (nullopt) when either call fails or the buffer does not hold what its count claims.
std::optional<std::vector<prDeviceInfoTable>> AttachedDevices() {
  std::uint32_t size = 0;
  if ((PR_GetDeviceList(&size, nullptr) & prSIZE_QUERY_MASK) != prSIZE_QUERY_MASK) return std::nullopt;
  std::vector<std::uint8_t> buffer(size, 0);
  std::uint32_t delivered = size;
  if (PR_GetDeviceList(&delivered, buffer.data()) != prOK) return std::nullopt;
  const std::size_t length = std::min(delivered, size);
  if (length < kCountSize) return std::nullopt;
  const std::uint32_t count = U32At(buffer.data());
  if ((length - kCountSize) / sizeof(prDeviceInfoTable) < count) return std::nullopt;
  std::vector<prDeviceInfoTable> tables(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::memcpy(&tables[i], buffer.data() + kCountSize + i * sizeof(prDeviceInfoTable), sizeof(prDeviceInfoTable));
  }
  return tables;
}

}  // namespace

DeviceList::~DeviceList() {
  Clear();
  FinishSdk();
}

void DeviceList::StartSdk() {
  if (sdkStarted_) return;
  sdkStarted_ = true;
  LogInfo("Start Canon SDK");
  PR_StartSDK();
}

void DeviceList::FinishSdk() {
  if (!sdkStarted_) return;
  sdkStarted_ = false;
  LogInfo("Finish Canon SDK");
  PR_FinishSDK();
}

void DeviceList::ReInitSdk() {
  FinishSdk();
  StartSdk();
}

void DeviceList::Clear() {
  // One by one from the front, so that the cameras are torn down in list order.
  while (!cameras_.empty()) cameras_.erase(cameras_.begin());
}

CamCtrl* DeviceList::Get(std::uint32_t index) const {
  return index < cameras_.size() ? cameras_[index].get() : nullptr;
}

void DeviceList::Refresh() {
  const auto devices = AttachedDevices();
  if (!devices) return;
  std::vector<std::u16string> attached;
  attached.reserve(devices->size());
  for (const auto& table : *devices) attached.push_back(TableInternalName(table));

  const auto listed = [&](const std::u16string& name) {
    return std::find(attached.begin(), attached.end(), name) != attached.end();
  };
  // Keep: a camera stays when some attached device has its internal name.
  for (auto it = cameras_.begin(); it != cameras_.end();) {
    const char16_t* name = (*it)->connection().InternalName();
    if (name != nullptr && listed(name)) {
      ++it;
    } else {
      it = cameras_.erase(it);  // destroyed with its connection torn down
    }
  }
  // Add: every attached device no camera of the list stands for, in the SDK's order.
  for (std::size_t i = 0; i < devices->size(); ++i) {
    const bool known = std::any_of(cameras_.begin(), cameras_.end(), [&](const auto& camera) {
      const char16_t* name = camera->connection().InternalName();
      return name != nullptr && attached[i] == name;
    });
    if (known) continue;
    auto camera = std::unique_ptr<CamCtrl>(new CamCtrl());
    camera->connection().SetDeviceTable(&(*devices)[i]);
    cameras_.push_back(std::move(camera));
  }
}

bool DeviceList::FillComboDevices(HWND combo) {
  if (combo == nullptr) return false;
  // Two cameras of one model are told apart by their serial numbers or places on the bus.
  std::vector<std::u16string> models;
  for (const auto& camera : cameras_) {
    const char16_t* model = camera->Name();
    models.emplace_back(model != nullptr ? model : u"");
  }
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    const auto& camera = cameras_[i];
    const char16_t* internalName = camera->InternalName();
    const bool sameModel = std::count(models.begin(), models.end(), models[i]) > 1;
    const std::u16string label = DeviceLabel(models[i], internalName != nullptr ? internalName : u"", sameModel);
    const LRESULT index =
        platform::SendMessage(combo, platform::CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    platform::SendMessage(combo, platform::CB_SETITEMDATA, static_cast<WPARAM>(index),
                          reinterpret_cast<LPARAM>(camera.get()));
  }
  return true;
}

CamCtrl* DeviceList::SelectedDevice(HWND combo) {
  if (combo == nullptr) return nullptr;
  const LRESULT selected = platform::SendMessage(combo, platform::CB_GETCURSEL, 0, 0);
  if (selected < 0) return nullptr;
  const LRESULT data = platform::SendMessage(combo, platform::CB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
  // The item's data is trusted only when it names a camera of this list: an item left over from before a
  // Refresh would otherwise hand out a camera that no longer exists.
  const auto found = std::find_if(cameras_.begin(), cameras_.end(), [data](const auto& camera) {
    return reinterpret_cast<LPARAM>(camera.get()) == data;
  });
  return found == cameras_.end() ? nullptr : found->get();
}

}  // namespace camera

// A camera state blob from a profile, loaded into controls bound to a virtual camera: three combo boxes and
// a slider (the headless reference controls), bound once for the whole run. The load succeeds exactly when
// the blob is whole; afterwards the saved state still has one entry of its bound size per binding, in
// binding order, and loads again.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "catalog/properties.h"
#include "common/last_error.h"
#include "platform/reference_controls.h"
#include "platform/window.h"
#include "properties/data_type.h"
#include "properties/def_map.h"
#include "properties/property_definition.h"
#include "properties/property_manager.h"
#include "properties/state_blob.h"
#include "prsdk/prsdk.h"
#include "virtual/virtual_camera.h"

using camera::BlobEntry;
using camera::Code;
using camera::DataType;
using camera::DefinitionMap;
using camera::defMap;
using camera::LastError;
using camera::PropertyDefinition;
using camera::PropertyDefinitionEnum;
using camera::PropertyDefinitionRange;
using camera::PropertyManager;
using camera::PropertyValue;
using camera::StateBlobReader;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

constexpr std::uint16_t kImageSize = catalog::prop::ImageSize;
constexpr std::uint16_t kWhiteBalance = catalog::prop::WhiteBalance;
constexpr std::uint16_t kIso = catalog::prop::Iso;
constexpr std::uint16_t kZoom = catalog::prop::ZoomPosition;

std::shared_ptr<PropertyDefinition> Named(DataType type, std::initializer_list<std::pair<int, const wchar_t*>> values) {
  auto list = std::make_shared<PropertyDefinitionEnum>();
  list->m_dataType = Code(type);
  for (const auto& [value, name] : values) {
    PropertyValue named;
    named.SetFromInteger(Code(type), value, name);
    list->m_availProps.push_back(named);
  }
  return list;
}

// A property manager whose controls are bound to the camera (three combo boxes and a slider), with the
// bindings' saved state as it was right after binding.
class Bindings {
 public:
  explicit Bindings(const std::atomic<prHandle>& handle) {
    manager_.SetCameraHandle(&handle);
    const std::pair<std::uint16_t, HWND> combos[] = {{kImageSize, Register<platform::ReferenceComboBox>()},
                                                     {kWhiteBalance, Register<platform::ReferenceComboBox>()},
                                                     {kIso, Register<platform::ReferenceComboBox>()}};
    for (const auto& [code, control] : combos) {
      if (!manager_.BindToComboBox(code, control)) std::abort();
    }
    if (!manager_.BindToSlider(kZoom, Register<platform::ReferenceTrackbar>())) std::abort();
    initial_ = Save();
  }

  std::vector<std::uint8_t> Save() {
    std::uint32_t size = 0;
    Check(!manager_.SaveState(nullptr, size));
    std::vector<std::uint8_t> blob(size);
    Check(manager_.SaveState(blob.data(), size));
    return blob;
  }

  // Loads the blob; checks that the load succeeds exactly for a whole blob and that every binding keeps
  // its value's size and place; when `again`, that the saved state loads back.
  void Load(std::span<const std::uint8_t> blob, bool again) {
    StateBlobReader walk(blob);
    BlobEntry entry;
    while (walk.Next(entry)) Check(entry.value.data() + entry.value.size() <= blob.data() + blob.size());
    const std::uint8_t* data = blob.empty() ? nullptr : blob.data();
    Check(manager_.LoadState(data, static_cast<std::uint32_t>(blob.size())) == walk.Complete());

    const std::vector<std::uint8_t> saved = Save();
    StateBlobReader reader(saved);
    StateBlobReader initial(initial_);
    BlobEntry before;
    std::size_t count = 0;
    for (; reader.Next(entry); ++count) {
      Check(initial.Next(before) && entry.code == before.code && entry.value.size() == before.value.size());
    }
    Check(reader.Complete() && initial.Complete() && count == 4);
    if (again) Check(manager_.LoadState(saved.data(), static_cast<std::uint32_t>(saved.size())));
  }

 private:
  template <typename Control>
  static HWND Register() {
    return platform::RegisterWindow(std::make_shared<Control>());
  }

  LastError lastError_;
  PropertyManager manager_{lastError_};
  std::vector<std::uint8_t> initial_;
};

// The camera and two sets of bindings, made once: connecting and binding take far longer than a load. The
// first set writes to the camera itself, a transaction with its responder thread per value. The second was
// bound the same way and then moved to a camera object of the same camera that is not connected, so its
// writes fail at once (and disable their controls); it keeps most runs quick.
class BoundCamera {
 public:
  BoundCamera() {
    if (PR_StartSDK() != prOK) std::abort();
    camera_ = vcam::Attach();
    const prDeviceInfoTable table = FirstDevice();
    live_.store(Create(table));
    if (PR_ConnectCamera(live_.load()) != prOK || PR_InitiateReleaseControl(live_.load()) != prOK) std::abort();
    defMap.Edit([](DefinitionMap& map) {
      map[kImageSize] = Named(DataType::UInt8, {{0, L"Большой"}, {1, L"Средний 1"}, {2, L"Маленький"}});
      map[kWhiteBalance] = Named(DataType::UInt8, {{0, L"Авто"}, {1, L"Дневной свет"}, {2, L"Облачно"}});
      map[kIso] = Named(DataType::UInt16, {{0, L"Авто"}, {0x48, L"100"}, {0x50, L"200"}, {0x58, L"400"}});
      auto zoom = std::make_shared<PropertyDefinitionRange>();
      zoom->m_dataType = Code(DataType::UInt16);
      map[kZoom] = zoom;
    });
    camera = std::make_unique<Bindings>(live_);
    detached_.store(live_.load());
    offline = std::make_unique<Bindings>(detached_);
    detached_.store(Create(table));
  }

  std::unique_ptr<Bindings> camera;
  std::unique_ptr<Bindings> offline;

 private:
  static prDeviceInfoTable FirstDevice() {
    std::uint32_t size = 0;
    PR_GetDeviceList(&size, nullptr);
    std::vector<std::uint8_t> list(size);
    if (size < 4 + sizeof(prDeviceInfoTable) || PR_GetDeviceList(&size, list.data()) != prOK) std::abort();
    prDeviceInfoTable table{};
    std::memcpy(&table, list.data() + 4, sizeof table);
    return table;
  }

  static prHandle Create(const prDeviceInfoTable& table) {
    prHandle handle = 0;
    if (PR_CreateCameraObject(&table, &handle) != prOK) std::abort();
    return handle;
  }

  std::shared_ptr<vcam::VirtualCamera> camera_;
  std::atomic<prHandle> live_{0};
  std::atomic<prHandle> detached_{0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static BoundCamera bound;
  if (size > UINT32_MAX) return 0;
  const std::span<const std::uint8_t> blob(data, size);
  bound.offline->Load(blob, true);
  // One input in sixteen, chosen by its bytes so that a run can be repeated, also reaches the camera.
  unsigned sum = 0;
  for (const std::uint8_t byte : blob) sum += byte;
  if (sum % 16 == 0) bound.camera->Load(blob, false);
  return 0;
}

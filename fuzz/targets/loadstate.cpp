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

#include "access/last_error.h"
#include "platform/reference_controls.h"
#include "platform/window.h"
#include "properties/data_type.h"
#include "properties/def_map.h"
#include "properties/property_definition.h"
#include "properties/property_manager.h"
#include "properties/state_blob.h"
#include "prsdk/prsdk.h"
#include "virtual/virtual_camera.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

constexpr std::uint16_t kImageSize = 0xD008;
constexpr std::uint16_t kWhiteBalance = 0xD013;
constexpr std::uint16_t kIso = 0xD01C;
constexpr std::uint16_t kZoom = 0xD02A;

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

// The camera, its bindings and their saved state, made once: connecting a camera takes far longer than a
// load.
class BoundCamera {
 public:
  BoundCamera() {
    if (PR_StartSDK() != prOK) std::abort();
    camera_ = vcam::Attach();
    handle_.store(Connect());
    if (handle_.load() == 0 || PR_InitiateReleaseControl(handle_.load()) != prOK) std::abort();
    manager_.SetCameraHandle(&handle_);
    defMap.Edit([](DefinitionMap& map) {
      map[kImageSize] = Named(DataType::UInt8, {{0, L"Большой"}, {1, L"Средний 1"}, {2, L"Маленький"}});
      map[kWhiteBalance] = Named(DataType::UInt8, {{0, L"Авто"}, {1, L"Дневной свет"}, {2, L"Облачно"}});
      map[kIso] = Named(DataType::UInt16, {{0, L"Авто"}, {0x48, L"100"}, {0x50, L"200"}, {0x58, L"400"}});
      auto zoom = std::make_shared<PropertyDefinitionRange>();
      zoom->m_dataType = Code(DataType::UInt16);
      map[kZoom] = zoom;
    });
    const std::pair<std::uint16_t, HWND> combos[] = {{kImageSize, Register<platform::ReferenceComboBox>()},
                                                     {kWhiteBalance, Register<platform::ReferenceComboBox>()},
                                                     {kIso, Register<platform::ReferenceComboBox>()}};
    for (const auto& [code, control] : combos) {
      if (!manager_.BindToComboBox(code, control)) std::abort();
      codes_.push_back(code);
    }
    if (!manager_.BindToSlider(kZoom, Register<platform::ReferenceTrackbar>())) std::abort();
    codes_.push_back(kZoom);
    initial_ = Save();
  }

  PropertyManager& manager() { return manager_; }
  const std::vector<std::uint16_t>& codes() const { return codes_; }
  const std::vector<std::uint8_t>& initial() const { return initial_; }

  std::vector<std::uint8_t> Save() {
    std::uint32_t size = 0;
    Check(!manager_.SaveState(nullptr, size));
    std::vector<std::uint8_t> blob(size);
    Check(manager_.SaveState(blob.data(), size));
    return blob;
  }

 private:
  template <typename Control>
  HWND Register() {
    return platform::RegisterWindow(std::make_shared<Control>());
  }

  prHandle Connect() const {
    std::uint32_t size = 0;
    PR_GetDeviceList(&size, nullptr);
    std::vector<std::uint8_t> list(size);
    if (size < 4 + sizeof(prDeviceInfoTable) || PR_GetDeviceList(&size, list.data()) != prOK) return 0;
    prDeviceInfoTable table{};
    std::memcpy(&table, list.data() + 4, sizeof table);
    prHandle handle = 0;
    if (PR_CreateCameraObject(&table, &handle) != prOK || PR_ConnectCamera(handle) != prOK) return 0;
    return handle;
  }

  std::shared_ptr<vcam::VirtualCamera> camera_;
  std::atomic<prHandle> handle_{0};
  LastError lastError_;
  PropertyManager manager_{lastError_};
  std::vector<std::uint16_t> codes_;
  std::vector<std::uint8_t> initial_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static BoundCamera bound;
  if (size > UINT32_MAX) return 0;

  StateBlobReader walk(std::span(data, size));
  BlobEntry entry;
  while (walk.Next(entry)) Check(entry.value.data() + entry.value.size() <= data + size);
  Check(bound.manager().LoadState(size == 0 ? nullptr : data, static_cast<std::uint32_t>(size)) == walk.Complete());

  // Whatever was loaded, each binding keeps its value's size and place.
  const std::vector<std::uint8_t> saved = bound.Save();
  StateBlobReader reader(saved);
  StateBlobReader initial(bound.initial());
  BlobEntry before;
  std::size_t index = 0;
  for (; reader.Next(entry); ++index) {
    Check(initial.Next(before) && entry.code == before.code && entry.value.size() == before.value.size());
  }
  Check(reader.Complete() && initial.Complete() && index == bound.codes().size());
  Check(bound.manager().LoadState(saved.data(), static_cast<std::uint32_t>(saved.size())));
  return 0;
}

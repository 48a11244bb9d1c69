#pragma once
// Shared pieces of the camera-properties tests: a temporary folder, the library log of a test, registered
// controls that log what they are told, definitions and hand-built camera descriptions, and a connected
// virtual camera with a property manager.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalog/properties.h"
#include "common/last_error.h"
#include "common/log_file.h"
#include "core/sdk_settings.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/reference_controls.h"
#include "platform/window.h"
#include "properties/data_type.h"
#include "properties/def_map.h"
#include "properties/property_definition.h"
#include "properties/property_manager.h"
#include "prsdk/prsdk.h"
#include "ptp/codes.h"
#include "support/test_cameras.h"
#include "virtual/virtual_camera.h"

namespace camera::proptest {

inline constexpr auto kSafety = std::chrono::seconds(10);  // a net against hangs, never reached when right

inline constexpr std::int32_t kInt8 = Code(DataType::Int8);
inline constexpr std::int32_t kUInt8 = Code(DataType::UInt8);
inline constexpr std::int32_t kUInt16 = Code(DataType::UInt16);
inline constexpr std::int32_t kString = Code(DataType::WString);

// The default definitions file as it is kept with the sources.
inline std::filesystem::path ShippedDefinitionsFile() {
  return std::filesystem::path(LUM_SOURCE_DIR) / "camera/properties/props.xml";
}

// How many definitions it holds: one for each property the table of the camera properties names.
inline std::size_t ShippedDefinitionCount() {
  return static_cast<std::size_t>(std::count_if(std::begin(catalog::kProperties), std::end(catalog::kProperties),
                                                [](const catalog::Property& p) { return p.name != nullptr; }));
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lum-props-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The library log of one test, in its own folder; Text() gives what was written so far (UTF-8).
class CapturedLog {
 public:
  CapturedLog() { LogFile::Instance().Open(folder_.path() / "main.log", 0); }
  ~CapturedLog() { LogFile::Instance().Close(); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  std::string Text() const { return platform::Cp1251ToUtf8(ReadFile(folder_.path() / "main.log")); }

 private:
  TempFolder folder_;
};

// A reference control registered on the calling thread that also logs, in order, the messages it is sent
// and its enabling ("enable 1"); added strings and slider value names are logged as their text.
template <typename Reference>
class LoggingControl : public Reference {
 public:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    std::ostringstream entry;
    entry << std::hex << "0x" << message << std::dec << ' ' << static_cast<std::intptr_t>(wParam) << ' ';
    if (message == platform::CB_ADDSTRING) {
      entry << platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(lParam));
    } else if (message == platform::TBM_SETVALUENAMES) {
      const auto* names = reinterpret_cast<const std::u16string*>(lParam);
      for (WPARAM i = 0; i < wParam; ++i) entry << (i > 0 ? "|" : "") << platform::Utf16ToUtf8(names[i]);
    } else {
      entry << lParam;
    }
    Append(entry.str());
    return Reference::OnMessage(message, wParam, lParam);
  }
  void OnEnable(bool enabled) override {
    Append(enabled ? "enable 1" : "enable 0");
    Reference::OnEnable(enabled);
  }
  std::vector<std::string> Log() const {
    std::lock_guard lock(mutex_);
    return log_;
  }
  void ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
  }

 private:
  void Append(std::string entry) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(entry));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> log_;
};

template <typename Reference>
struct Control {
  Control() : control(std::make_shared<LoggingControl<Reference>>()), handle(platform::RegisterWindow(control)) {}
  ~Control() { platform::UnregisterWindow(handle); }
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  LoggingControl<Reference>* operator->() const { return control.get(); }

  std::shared_ptr<LoggingControl<Reference>> control;
  HWND handle;
};
using Combo = Control<platform::ReferenceComboBox>;
using Slider = Control<platform::ReferenceTrackbar>;

inline std::vector<std::u16string> ItemTexts(const Combo& combo) {
  std::vector<std::u16string> texts;
  for (const auto& item : combo->Items()) texts.push_back(item.text);
  return texts;
}

// Definitions as a test writes them.
struct Named {
  std::int32_t value;
  std::wstring name;
};

inline PropertyValue Value(std::int32_t type, std::int32_t number, const std::wstring& name = {}) {
  PropertyValue value;
  value.SetFromInteger(type, number, name);
  return value;
}

inline PropertyValue StringValue(const std::u16string& text, const std::wstring& name = {}) {
  std::vector<std::uint8_t> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  PropertyValue value;
  static const std::uint8_t kNone = 0;
  value.SetFromBytes(kString, bytes.empty() ? &kNone : bytes.data(), name, static_cast<std::int32_t>(bytes.size()));
  return value;
}

inline std::shared_ptr<PropertyDefinitionEnum> NamedList(std::int32_t type, std::initializer_list<Named> values,
                                                         const std::wstring& name = L"property") {
  auto list = std::make_shared<PropertyDefinitionEnum>();
  list->m_name = name;
  list->m_dataType = type;
  for (const auto& entry : values) list->m_availProps.push_back(Value(type, entry.value, entry.name));
  return list;
}

inline std::shared_ptr<PropertyDefinitionRange> NamedRange(std::int32_t type, const std::wstring& name = L"range") {
  auto range = std::make_shared<PropertyDefinitionRange>();
  range->m_name = name;
  range->m_dataType = type;
  return range;
}

inline void SetDefinitions(DefinitionMap definitions) {
  defMap.Edit([&](DefinitionMap& map) { map = std::move(definitions); });
}

// A camera description of a numeric property, little-endian, as PR_GetDevicePropDesc delivers it.
class Description {
 public:
  Description(std::uint16_t code, std::uint16_t type) : type_(type) {
    U16(code);
    U16(type);
    bytes_.push_back(1);  // get/set
  }
  Description& Number(std::int64_t value) {
    for (std::size_t i = 0; i < Width(type_); ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  Description& Text(const std::u16string& text) {
    bytes_.push_back(static_cast<std::uint8_t>(text.size()));
    for (const char16_t unit : text) U16(unit);
    return *this;
  }
  Description& Byte(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  Description& Count(std::uint16_t count) {
    U16(count);
    return *this;
  }
  // default, current, form 2, count, values
  Description& List(std::int64_t factoryDefault, std::int64_t current, std::initializer_list<std::int64_t> values) {
    Number(factoryDefault).Number(current).Byte(2).Count(static_cast<std::uint16_t>(values.size()));
    for (const auto value : values) Number(value);
    return *this;
  }
  // default, current, form 1, minimum, maximum, step
  Description& Range(std::int64_t factoryDefault, std::int64_t current, std::int64_t min, std::int64_t max,
                     std::int64_t step) {
    return Number(factoryDefault).Number(current).Byte(1).Number(min).Number(max).Number(step);
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void U16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  std::uint16_t type_;
  std::vector<std::uint8_t> bytes_;
};

// A started SDK with one connected virtual camera under release control (the SX100 IS unless a fixture
// chooses another model), and a property manager that follows its handle. The manager's definitions are
// whatever the test puts into defMap.
class CameraTest : public ::testing::Test {
 protected:
  virtual vcam::CameraSpec Model() const { return {}; }

  void SetUp() override {
    LoadDefinitions();  // the process's one load happens now, not inside a test's definitions
    sdkcore::SetSessionTimeouts({std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
    ASSERT_EQ(PR_StartSDK(), prOK);
    vcam::CameraSpec spec = Model();
    for (auto& entry : spec.pictureSizes) entry.second = {320, 240};
    camera_ = testcams::Attach(spec);
    handle_.store(Connect(*camera_));
    ASSERT_NE(handle_.load(), 0u);
    ASSERT_EQ(PR_InitiateReleaseControl(handle_.load()), prOK);
    manager_.SetCameraHandle(&handle_);
  }

  void TearDown() override {
    if (eventsOn_) PR_ClearEventCallBack(handle_.load());
    PR_FinishSDK();
    testcams::UnplugAll();
    SetDefinitions({});
  }

  // Camera events reach the manager on the SDK's event thread, as the connection passes them on.
  void ForwardPropertyEvents(PropertyManager& manager) {
    ASSERT_EQ(PR_SetEventCallBack(handle_.load(), &manager, &ForwardEvent), prOK);
    eventsOn_ = true;
  }

  bool SetOnCamera(std::uint16_t code, std::vector<std::uint8_t> bytes) {
    return PR_SetDevicePropValue(handle_.load(), code, static_cast<std::uint32_t>(bytes.size()), bytes.data()) == prOK;
  }

  static prHandle Connect(const vcam::VirtualCamera& camera) {
    std::vector<std::uint8_t> list;
    std::uint32_t size = 0;
    if ((PR_GetDeviceList(&size, nullptr) & prSIZE_QUERY_MASK) != prSIZE_QUERY_MASK) return 0;
    list.resize(size);
    if (PR_GetDeviceList(&size, list.data()) != prOK) return 0;
    for (std::size_t at = 4; at + sizeof(prDeviceInfoTable) <= list.size(); at += sizeof(prDeviceInfoTable)) {
      prDeviceInfoTable table;
      std::memcpy(&table, list.data() + at, sizeof table);
      if (std::u16string(table.internalName) != camera.InternalName()) continue;
      prHandle handle = 0;
      if (PR_CreateCameraObject(&table, &handle) != prOK || PR_ConnectCamera(handle) != prOK) return 0;
      return handle;
    }
    return 0;
  }

  std::shared_ptr<vcam::VirtualCamera> camera_;
  std::atomic<prHandle> handle_{0};
  LastError lastError_;
  PropertyManager manager_{lastError_};

 private:
  static prResponse ForwardEvent(prHandle, prContext context, void* record) {
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    const auto event = static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8);
    if (event == prEVENT_DEVICE_PROP_CHANGED || event == prEVENT_RC_PROP_CHANGED)
      static_cast<PropertyManager*>(context)->OnPropertyChanged(static_cast<std::uint16_t>(bytes[12] | bytes[13] << 8));
    return 0;
  }

  bool eventsOn_ = false;
};

}  // namespace camera::proptest

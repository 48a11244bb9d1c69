// The exported CamCtrl: writes the action of each operation to the log where it has one, then hands the
// work to its CameraConnection and returns its result unchanged.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "access/camera_connection.h"
#include "access/device_label.h"
#include "camera/camera.h"
#include "catalog/settings.h"
#include "common/log_file.h"
#include "imaging/img_capturer.h"
#include "platform/codepage.h"
#include "properties/data_type.h"
#include "properties/def_map.h"
#include "properties/editor_host.h"
#include "properties/value_meaning.h"

using camera::CameraConnection;
using camera::CameraInfo;
using camera::defMap;
using camera::ImgCapturer;
using camera::LoadDefinitions;
using camera::LogInfo;
using camera::PropertyDefinition;
using camera::PropertyDefinitionEnum;
using camera::PropertyDefinitionRange;
using camera::PropertyValue;
using camera::RunDefinitionsEditor;
using camera::ShownText;

// Forwards a caller's requests to one owned CameraConnection, which keeps the connection state and
// the last error; the work done here is mostly text conversion and choosing how a property is
// presented. Property listing and the definitions editor use the shared definitions instead, so
// they need no connected camera, and each loads them first. The assertion ties the public failure
// constants to the SDK codes: ConnectFailure passes on a failed SDK call's code untranslated, so a
// mismatch would make callers misread the reason.
static_assert(CamCtrl::kNoPermission == prERR_ACCESS_DENIED && CamCtrl::kHeldElsewhere == prERR_DEVICE_IN_USE &&
              CamCtrl::kNoRemoteControl == prERR_NOT_SUPPORTED);

namespace {

// The pointer must not be null; PrintFullInfo checks its argument before coming here.
std::filesystem::path PathOf(const wchar_t* path) { return std::filesystem::path(platform::WideToUtf8(path)); }

// A camera value of the property `code` with its name: the one it carries, else that of the first entry of
// the definitions file's list it matches (a range names none; the current value may be one the camera does
// not offer, and still named there); and what a control shows for it.
CamCtrl::PropertyValueText ValueText(std::uint16_t code, const PropertyValue& value,
                                     const PropertyDefinition& definition) {
  CamCtrl::PropertyValueText text;
  text.number = value.AsInteger();
  const std::u16string report = platform::WideToUtf16(value.ValueText());
  text.text = report.substr(0, report.find(u'\0'));  // a string's terminating zero is no part of it
  if (!value.Name().empty()) {
    text.name = platform::WideToUtf16(value.Name());
  } else if (definition.Kind() == 1) {
    for (const PropertyValue& entry : static_cast<const PropertyDefinitionEnum&>(definition).m_availProps) {
      if (PropertyValue::Matches(value, entry)) {
        text.name = platform::WideToUtf16(entry.Name());
        break;
      }
    }
  }
  text.shown = text.name.empty() ? platform::WideToUtf16(ShownText(code, value)) : text.name;
  return text;
}

// The code this camera uses for the setting `code` stands for, by the device information the connection
// read last; nothing more is asked of the camera. Each binding reads it again after this choice, so the
// first one after a connect sees the list from before release control: a PowerShot lists none of its
// settings there and never a standard code, which gives back `code` itself, as it should.
std::uint16_t CodeThisCameraUses(const CameraConnection& connection, std::uint16_t code) {
  const std::optional<CameraInfo> info = connection.DeviceInfo();
  if (!info) return code;
  const auto& listed = info->deviceProperties;
  return catalog::CodeFor(
      code, [&listed](std::uint16_t c) { return std::find(listed.begin(), listed.end(), c) != listed.end(); });
}

}  // namespace

std::vector<std::uint16_t> CamCtrl::DefinedProperties() {
  LoadDefinitions();
  return camera::DefinedCodes();
}

std::u16string CamCtrl::TellByMeaning(std::uint16_t propertyCode, double amount) {
  return platform::Utf8ToUtf16(camera::AmountText(camera::MeaningOf(propertyCode), amount));
}

bool CamCtrl::DescribeProperty(std::uint16_t propertyCode, PropertyText& property) {
  std::shared_ptr<PropertyDefinition> named;
  const auto description = connection_->DescribeProperty(propertyCode, &named);
  if (!description) return false;
  const PropertyDefinition& definition = *description->definition;
  property = PropertyText{};
  property.name = platform::WideToUtf16(named->m_name);
  property.current = ValueText(propertyCode, description->current, *named);
  property.settable = description->settable;
  if (definition.Kind() == 2) {
    const auto& range = static_cast<const PropertyDefinitionRange&>(definition);
    property.range = true;
    for (const PropertyValue* value : {&range.m_min, &range.m_max, &range.m_step})
      property.values.push_back(ValueText(propertyCode, *value, definition));
  } else if (definition.Kind() == 1) {
    const auto& offered = static_cast<const PropertyDefinitionEnum&>(definition).m_availProps;
    for (const PropertyValue& value : offered) property.values.push_back(ValueText(propertyCode, value, definition));
    // A string has no number: its place in the list stands for it (SetProperty takes it back).
    if (description->current.Type() == camera::Code(camera::DataType::WString)) {
      property.current.number = -1;
      for (std::size_t i = 0; i < offered.size(); ++i) {
        property.values[i].number = static_cast<std::int32_t>(i);
        if (PropertyValue::Matches(offered[i], description->current))
          property.current.number = static_cast<std::int32_t>(i);
      }
    }
  }
  return true;
}

bool CamCtrl::SetProperty(std::uint16_t propertyCode, std::int32_t number) {
  LogInfo("Setting property");
  return connection_->SetProperty(propertyCode, number);
}

CamCtrl::CamCtrl() : connection_(std::make_unique<CameraConnection>()) {}

// Destroying the connection runs its teardown and joins the capture worker, so an explicit
// Disconnect beforehand is optional.
CamCtrl::~CamCtrl() = default;

// After a failure, calling again resumes from the steps already completed. When fully connected it
// returns true and ignores a new window.
bool CamCtrl::Connect(HWND messageWindow) {
  LogInfo("Connecting camera");
  return connection_->Connect(messageWindow);
}

// Every teardown step is attempted even if an earlier one fails, and one failure makes the result
// false. Steps already undone count as successes.
bool CamCtrl::Disconnect() {
  LogInfo("Disconnecting camera");
  return connection_->Disconnect();
}

std::uint32_t CamCtrl::ConnectFailure() const { return connection_->ConnectFailure(); }

std::uint32_t CamCtrl::LastFailure() const { return connection_->Error().Code(); }

bool CamCtrl::Responds() { return connection_->IsValid() && connection_->QueryDeviceInfo(); }

// The pointer refers to text owned by the connection, which a later Connect can clear, so copy it
// if it must be kept.
const char16_t* CamCtrl::ConnectFailureDetail() const { return connection_->ConnectFailureDetail(); }

bool CamCtrl::IsValid() const { return connection_->IsValid(); }

// Null until the device table has been set, and that case is also reported as an error. Otherwise
// the text belongs to the connection and must not be used after this object is destroyed.
const char16_t* CamCtrl::Name() { return connection_->Name(); }

const char16_t* CamCtrl::InternalName() { return connection_->InternalName(); }

std::u16string CamCtrl::Identity() {
  const char16_t* model = connection_->Name();
  const char16_t* internal = connection_->InternalName();
  if (model == nullptr || internal == nullptr) return {};
  return std::u16string(model) + u"\n" + camera::DistinguishingMark(internal);
}

bool CamCtrl::DoAeAfAwb(std::uint32_t flags) { return connection_->DoAeAfAwb(flags); }

bool CamCtrl::PrintFullInfo(const wchar_t* path) {
  // No file can be created without a name: raised like any other report file that cannot be created.
  if (path == nullptr) throw std::system_error(EINVAL, std::generic_category(), "No device report file name");
  return connection_->PrintFullInfo(PathOf(path));
}

bool CamCtrl::StartPreview(HWND window) {
  LogInfo("Starting preview");
  return connection_->StartPreview(window);
}

bool CamCtrl::StopPreview() {
  LogInfo("Terminating preview");
  return connection_->StopPreview();
}

bool CamCtrl::Snapshoot(const wchar_t* fileName, HWND progressWindow, std::uint32_t transferSize) {
  LogInfo("Making snapshot");
  return connection_->Snapshoot(fileName, progressWindow, transferSize);
}

// Target comes before source. The call goes straight to the capturer class, so it works without a
// connected camera.
bool CamCtrl::MoveFileW(const wchar_t* target, const wchar_t* source) { return ImgCapturer::MoveFile(target, source); }

bool CamCtrl::BindToComboBox(std::uint16_t propertyCode, HWND combo) {
  return connection_->BindToComboBox(CodeThisCameraUses(*connection_, propertyCode), combo);
}

bool CamCtrl::BindToSlider(std::uint16_t propertyCode, HWND slider) {
  return connection_->BindToSlider(CodeThisCameraUses(*connection_, propertyCode), slider);
}

bool CamCtrl::RebindToComboBox(std::uint16_t propertyCode, HWND combo) {
  return connection_->RebindToComboBox(CodeThisCameraUses(*connection_, propertyCode), combo);
}

bool CamCtrl::RebindToSlider(std::uint16_t propertyCode, HWND slider) {
  return connection_->RebindToSlider(CodeThisCameraUses(*connection_, propertyCode), slider);
}

bool CamCtrl::CorrectProperty(HWND control) { return connection_->CorrectProperty(control); }

bool CamCtrl::SaveState(std::uint8_t* data, std::uint32_t& size) { return connection_->SaveState(data, size); }

bool CamCtrl::LoadState(const std::uint8_t* data, std::uint32_t size) { return connection_->LoadState(data, size); }

void CamCtrl::CallDialogProperties() {
  // The definitions are loaded before the editor runs, so it does not depend on an earlier
  // property call having loaded them.
  LoadDefinitions();
  RunDefinitionsEditor();
}

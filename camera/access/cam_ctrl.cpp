// The exported CamCtrl: writes the action of each operation to the log where it has one, then hands the
// work to its CameraConnection and returns its result unchanged.

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "access/camera_connection.h"
#include "access/log_file.h"
#include "camera/camera.h"
#include "imaging/img_capturer.h"
#include "platform/codepage.h"
#include "properties/def_map.h"
#include "properties/editor_host.h"

static_assert(CamCtrl::kNoPermission == prERR_ACCESS_DENIED && CamCtrl::kHeldElsewhere == prERR_DEVICE_IN_USE &&
              CamCtrl::kNoRemoteControl == prERR_NOT_SUPPORTED);

namespace {

std::filesystem::path PathOf(const wchar_t* path) { return std::filesystem::path(platform::WideToUtf8(path)); }

}  // namespace

CamCtrl::CamCtrl() : connection_(std::make_unique<CameraConnection>()) {}

CamCtrl::~CamCtrl() = default;

bool CamCtrl::Connect(HWND messageWindow) {
  LogInfo("Connecting camera");
  return connection_->Connect(messageWindow);
}

bool CamCtrl::Disconnect() {
  LogInfo("Disconnecting camera");
  return connection_->Disconnect();
}

std::uint32_t CamCtrl::ConnectFailure() const { return connection_->ConnectFailure(); }

const char16_t* CamCtrl::ConnectFailureDetail() const { return connection_->ConnectFailureDetail(); }

bool CamCtrl::IsValid() const { return connection_->IsValid(); }

const char16_t* CamCtrl::Name() { return connection_->Name(); }

const char16_t* CamCtrl::InternalName() { return connection_->InternalName(); }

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

bool CamCtrl::MoveFileW(const wchar_t* target, const wchar_t* source) { return ImgCapturer::MoveFile(target, source); }

bool CamCtrl::BindToComboBox(std::uint16_t propertyCode, HWND combo) {
  return connection_->BindToComboBox(propertyCode, combo);
}

bool CamCtrl::BindToSlider(std::uint16_t propertyCode, HWND slider) {
  return connection_->BindToSlider(propertyCode, slider);
}

bool CamCtrl::RebindToComboBox(std::uint16_t propertyCode, HWND combo) {
  return connection_->RebindToComboBox(propertyCode, combo);
}

bool CamCtrl::RebindToSlider(std::uint16_t propertyCode, HWND slider) {
  return connection_->RebindToSlider(propertyCode, slider);
}

bool CamCtrl::CorrectProperty(HWND control) { return connection_->CorrectProperty(control); }

bool CamCtrl::SaveState(std::uint8_t* data, std::uint32_t& size) { return connection_->SaveState(data, size); }

bool CamCtrl::LoadState(const std::uint8_t* data, std::uint32_t size) { return connection_->LoadState(data, size); }

void CamCtrl::CallDialogProperties() {
  LoadDefinitions();
  RunDefinitionsEditor();
}

// The exported ListDevices: writes the action of each operation to the log, then hands the work to its
// DeviceList.

#include <filesystem>

#include "access/device_list.h"
#include "camera/camera.h"
#include "common/log_file.h"
#include "platform/codepage.h"

using camera::DeviceList;
using camera::LogFile;
using camera::LogInfo;

ListDevices::ListDevices(const wchar_t* logFileName, std::uint64_t logHalfSize) {
  if (logFileName != nullptr) {
    LogFile::Instance().Open(std::filesystem::path(platform::WideToUtf8(logFileName)), logHalfSize);
  }
  list_ = std::make_unique<DeviceList>();
  list_->StartSdk();
}

ListDevices::~ListDevices() {
  list_.reset();  // every camera torn down, then the SDK finished
  LogFile::Instance().Close();
}

void ListDevices::LogWarning(const char* text) {
  if (text != nullptr) camera::LogWarning(text);
}

std::uint32_t ListDevices::Count() const { return list_->Count(); }

CamCtrl* ListDevices::Get(std::uint32_t index) const { return list_->Get(index); }

bool ListDevices::FillComboDevices(HWND combo) {
  LogInfo("Filling combo with names of devices");
  return list_->FillComboDevices(combo);
}

CamCtrl* ListDevices::SelectedDevice(HWND combo) {
  LogInfo("Getting selected device from combo");
  return list_->SelectedDevice(combo);
}

void ListDevices::Refresh() {
  LogInfo("Refreshing list of devices");
  list_->Refresh();
}

void ListDevices::ReInitSDK() {
  LogInfo("Reinitializing Canon's SDK");
  list_->ReInitSdk();
}

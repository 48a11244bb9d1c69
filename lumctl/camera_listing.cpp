// list and info.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "camera/camera.h"
#include "commands.h"
#include "platform/codepage.h"
#include "platform/reference_controls.h"

namespace lumctl {

int RunList(Session& session) {
  ListDevices& devices = session.Devices();
  if (devices.Count() == 0) {
    Complain(LUM_TEXT("no camera attached"));
    return kExitNoCamera;
  }
  // The names LUM's camera list shows: two cameras of one model are told apart there.
  auto combo = std::make_shared<platform::ReferenceComboBox>();
  const HWND handle = platform::RegisterWindow(combo);
  devices.FillComboDevices(handle);
  platform::UnregisterWindow(handle);
  const auto items = combo->Items();
  for (std::uint32_t i = 0; i < devices.Count(); ++i) {
    CamCtrl* camera = devices.Get(i);
    const std::string name = i < items.size() ? platform::Utf16ToUtf8(items[i].text) : std::string();
    std::printf("%u\t%s\t%s\n", i, name.c_str(), BusOf(camera != nullptr ? camera->InternalName() : nullptr).c_str());
  }
  return kExitOk;
}

int RunInfo(Session& session) {
  if (const int status = session.Connect(); status != kExitOk) return status;
  // The library writes the report as a file (code page 1251, CR LF); it is printed as UTF-8 lines.
  std::string pattern = (std::filesystem::temp_directory_path() / "lumctl-info-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    Complain(LUM_TEXT("no temporary file for the device report: %1"), std::generic_category().message(errno));
    return kExitFailed;
  }
  ::close(fd);
  bool written = false;
  try {
    written = session.Camera().PrintFullInfo(platform::Utf8ToWide(pattern).c_str());
  } catch (const std::exception& failure) {
    Complain(LUM_TEXT("the device report could not be written: %1"), failure.what());
  }
  std::string report;
  if (written) {
    std::ifstream file(pattern, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    report = bytes.str();
  }
  std::error_code ignored;
  std::filesystem::remove(pattern, ignored);
  // A camera lost during the report leaves it with the description read at connect, not what the camera
  // would say now: no report at all. One more question tells: a camera that is lost answers none.
  if (const std::string lost = session.CameraLost(); !lost.empty()) {
    Complain(LUM_TEXT("%1 during the device report"), lost);
    return kExitCaptureFailed;
  }
  if (!written) {
    Complain(LUM_TEXT("the camera gave no device report"));
    return kExitFailed;
  }
  std::string text = platform::Cp1251ToUtf8(report);
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  // The report file writes a text the camera left out as "(null)"; on the terminal it reads as what it is.
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
  constexpr std::string_view kAbsent = ": (null)\n";
  for (auto at = text.find(kAbsent); at != std::string::npos; at = text.find(kAbsent, at)) {
    text.replace(at, kAbsent.size(), ": " + lum::Tr(LUM_TEXT("(none given)")) + "\n");
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kExitOk;
}

}  // namespace lumctl

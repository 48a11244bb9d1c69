#pragma once
// Shared set-up of the camera access tests: a temporary program folder per test, virtual cameras with
// fixed serial numbers, and readers of the log that mask its time stamps.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/sdk_settings.h"
#include "platform/codepage.h"
#include "platform/window.h"
#include "support/test_cameras.h"
#include "virtual/virtual_camera.h"

namespace camera::accesstest {

inline constexpr auto kSafety = std::chrono::seconds(10);  // a net against hangs, never reached when right

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every time stamp of the library's files ("Date: dd:mm:yyyy, time: hh:mm:ss") replaced by "<stamp>".
inline std::string MaskStamps(const std::string& bytes) {
  const std::string_view shape = "Date: ##:##:####, time: ##:##:##";
  const auto isStamp = [&](std::size_t at) {
    if (bytes.size() - at < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      const char c = bytes[at + i];
      if (shape[i] == '#' ? (c < '0' || c > '9') : c != shape[i]) return false;
    }
    return true;
  };
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    if (isStamp(at)) {
      out += "<stamp>";
      at += shape.size();
    } else {
      out += bytes[at++];
    }
  }
  return out;
}

// The entries of a masked log after its last start banner, as "I text", "W text" or "E text" (information,
// warning, error); the finish banner is left out.
inline std::vector<std::string> Entries(const std::string& masked) {
  const std::string start = "Starting logging. <stamp>";
  const std::size_t begin = masked.rfind(start);
  if (begin == std::string::npos) return {};
  std::vector<std::string> entries;
  std::size_t at = begin + start.size();
  const std::string end = "\t<stamp>";
  for (std::size_t next; (next = masked.find(end, at)) != std::string::npos; at = next + end.size()) {
    const std::string piece = masked.substr(at, next - at);
    if (piece.rfind("\r\n\r\nWarning: ", 0) == 0) {
      entries.push_back("W " + piece.substr(13));
    } else if (piece.rfind("\r\n\r\n!!!Error: ", 0) == 0) {
      entries.push_back("E " + piece.substr(14));
    } else if (piece.rfind("\r\n", 0) == 0) {
      entries.push_back("I " + piece.substr(2));
    } else {
      entries.push_back("? " + piece);
    }
  }
  return entries;
}

// A window of type T registered on the constructing thread for the object's lifetime.
template <typename T>
struct Registered {
  std::shared_ptr<T> window = std::make_shared<T>();
  HWND handle = platform::RegisterWindow(window);
  Registered() = default;
  ~Registered() { platform::UnregisterWindow(handle); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
};

class AccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lum-access-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // Whatever looks for the program folder finds this test's folder.
    setenv("LUM_HOME", folder_.c_str(), 1);
    sdkcore::SetSessionTimeouts({std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
  }
  void TearDown() override {
    testcams::UnplugAll();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A camera of the given model (one the virtual cameras know) with small pictures and a fixed serial
  // number, on the bus of this run.
  static std::shared_ptr<vcam::VirtualCamera> Attach(const std::u16string& serial,
                                                     const std::u16string& model = u"Canon PowerShot SX100 IS") {
    vcam::CameraSpec spec;
    for (const auto& known : vcam::ModelSpecs()) {
      if (known.model == model) spec = known;
    }
    spec.serial = serial;
    spec.model = model;
    for (auto& [code, size] : spec.pictureSizes) size = {320, 240};
    spec.releaseDelay = std::chrono::milliseconds(5);
    // The camera announces release control's new mode a moment after it starts; these tests compare the
    // log line by line, where that event would land anywhere: it stays away.
    spec.modeChangeDelay = std::chrono::hours(1);
    return testcams::Attach(spec);
  }

  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }
  std::wstring WidePath(const std::string& name) const { return platform::Utf8ToWide(Path(name).string()); }
  std::filesystem::path LogPath() const { return Path("main.log"); }
  std::wstring WideLogPath() const { return WidePath("main.log"); }
  std::vector<std::string> LogEntries() const { return Entries(MaskStamps(ReadBytes(LogPath()))); }
  // The log entries written since the last call. The code of the live-view stop warning is the system's
  // last error, whatever it was: it reads "<errno>".
  std::vector<std::string> NewEntries() {
    const std::string stopWarning = "W Incorrect stopping view finder thread. Error code: ";
    const auto all = LogEntries();
    std::vector<std::string> fresh;
    for (std::size_t i = seen_; i < all.size(); ++i) {
      const bool stop = all[i].rfind(stopWarning + "0x", 0) == 0;
      fresh.push_back(stop ? stopWarning + "<errno>" : all[i]);
    }
    seen_ = all.size();
    return fresh;
  }

  std::filesystem::path folder_;
  std::size_t seen_ = 0;
};

}  // namespace camera::accesstest

// The test program of LUM: GoogleTest with a QApplication on the offscreen platform, whose event loop also
// runs the platform messages of the user-interface thread, as in the program.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/test_cameras.h"
#include "ui/message_pump.h"

#if defined(LUM_HAVE_USB_EMULATOR)
#include "usb/emulator/emulated_camera.h"
#endif

#if defined(__SANITIZE_THREAD__)
// Qt is not instrumented, and its raster engine hands painting work to Qt's own thread pool, whose locks
// ThreadSanitizer cannot see. Interceptors called from uninstrumented libraries (Qt's allocations, copies
// and lock objects) stay out of the analysis; every access made by our code is still checked, and the
// synchronisation of those libraries' lock calls is still followed. TSAN_OPTIONS adds to this.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif

namespace {

// A runtime folder of this process's own: the per-user lock of the single-instance guard lives there, so
// test programs running side by side never see each other as a running LUM.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lum-app-runtime-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    // The per-user settings and the Pictures folder of the tests are theirs too, never the user's.
    const std::filesystem::path config = path_ / "config";
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Temporary files too: a test can tell that none was left behind.
    std::filesystem::create_directories(path_ / "tmp");
    ::setenv("TMPDIR", (path_ / "tmp").c_str(), 1);
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (path_ / "Pictures").string() << "\"\n";
  }
  const std::filesystem::path& path() const { return path_; }
  ~PrivateRuntimeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace

namespace testcams {
void InstallSettleHook();
}

int main(int argc, char** argv) {
  testcams::ChooseBus(argc, argv);
#if defined(LUM_HAVE_USB_EMULATOR)
  // The USB run (--lum-test-bus=usb): umockdev's preload from the start, the testbed before libusb starts.
  if (testcams::OverUsb()) {
    usbemu::RestartWithPreload(argv);
    usbemu::ProcessTestbed();
    testcams::InstallSettleHook();
  }
#endif
  // Every test chooses its own program folder and cameras.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::unsetenv("LUM_HOME");
  ::unsetenv("LUM_VIRTUAL_CAMERAS");
  PrivateRuntimeFolder runtime;
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  lum::ui::QtMessagePump pump;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

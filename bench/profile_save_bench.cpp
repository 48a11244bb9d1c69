// Saving the automatic profile as every camera setting change does: SaveProfile with the fifteen bound
// properties of a virtual camera (the save page, the main window, the camera's state; a temporary file
// written, flushed to disk and renamed over the profile), against writing and flushing the same bytes to
// a file directly, measured alternately in the same run; medians and their ratio printed.
//
//   profile_save_bench [runs (200)] [folder for the files (a new one under the current folder)]

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "bench_util.h"
#include "camera/camera.h"
#include "core/camera_page.h"
#include "core/profile/camera_state.h"
#include "core/profile/profile_parts.h"
#include "core/profile_store.h"
#include "platform/reference_controls.h"
#include "platform/window.h"
#include "ui/qt_services.h"
#include "virtual/virtual_camera.h"

namespace {

constexpr std::uint16_t kZoomPosition = lum::kZoomPositionProperty;

class IgnoringWindow : public platform::Window {
 public:
  LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

// The windows as they are while the program runs: the save page at its opening state, a main window.
class BenchWindows : public lum::ProfileWindows {
 public:
  std::optional<lum::SavePageState> SavePage() const override { return page_; }
  void ApplySavePage(const lum::SavePageState& state, bool) override { page_ = state; }
  std::string DefaultSaveFolder() const override { return "/home/user/Pictures/"; }
  std::optional<lum::WindowRect> MainWindowRect() const override { return lum::WindowRect{100, 80, 900, 680}; }
  void PlaceMainWindow(const lum::WindowRect&) override {}

 private:
  lum::SavePageState page_ = lum::OpeningSaveState("/home/user/Pictures/");
};

// Writes and flushes `bytes` to `path` directly: the least a durable save costs.
bool WriteDirectly(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

int Fail(const char* what) {
  std::fprintf(stderr, "profile_save_bench: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 200;
  std::string base =
      argc > 2 ? std::string(argv[2]) : (std::filesystem::current_path() / "lum-profile-bench-XXXXXX").string();
  if (argc <= 2 && ::mkdtemp(base.data()) == nullptr) return Fail("cannot make a folder for the files");
  const std::filesystem::path folder(base);
  std::filesystem::create_directories(folder / "Profiles");

  vcam::Attach();
  ListDevices devices;
  devices.Refresh();
  const HWND window = platform::RegisterWindow(std::make_shared<IgnoringWindow>());
  CamCtrl* camera = devices.Count() > 0 ? devices.Get(0) : nullptr;
  if (camera == nullptr || !camera->Connect(window)) return Fail("cannot connect the virtual camera");

  // The fourteen controls of the camera page and the zoom slider, as headless controls.
  std::vector<HWND> controls;
  int bound = 0;
  auto bind = [&](lum::ControlKind kind, std::uint16_t code) {
    const HWND control = kind == lum::ControlKind::ComboBox
                             ? platform::RegisterWindow(std::make_shared<platform::ReferenceComboBox>())
                             : platform::RegisterWindow(std::make_shared<platform::ReferenceTrackbar>());
    controls.push_back(control);
    const bool done = kind == lum::ControlKind::ComboBox ? camera->BindToComboBox(code, control)
                                                         : camera->BindToSlider(code, control);
    if (done) ++bound;
  };
  for (const lum::PropertyControl& control : lum::kCameraPageControls) bind(control.kind, control.propertyCode);
  bind(lum::ControlKind::Slider, kZoomPosition);
  if (bound != 15) return Fail("not all fifteen properties could be bound");

  lum::ui::QtServices services;  // never asked: a save shows nothing
  lum::ProfileStore store(services);
  BenchWindows windows;
  lum::CurrentCameraState state([camera] { return camera; });
  store.SetUp((folder / "Profiles").string() + "/", "lmp", "Авто");
  store.Attach(&windows, &state);
  store.Rescan();
  if (!store.SaveProfile("Авто")) return Fail("the automatic profile cannot be saved");
  const std::string profile = store.PathFor("Авто");
  std::ifstream in(profile, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::filesystem::path direct = folder / "direct.lmp";

  std::vector<double> saves;
  std::vector<double> writes;
  for (int run = 0; run < runs; ++run) {
    double start = bench::WallSeconds();
    if (!store.SaveProfile("Авто")) return Fail("a save failed");
    saves.push_back(bench::WallSeconds() - start);
    start = bench::WallSeconds();
    if (!WriteDirectly(direct, bytes)) return Fail("the direct write failed");
    writes.push_back(bench::WallSeconds() - start);
  }
  for (const HWND control : controls) platform::UnregisterWindow(control);
  camera->Disconnect();
  if (argc <= 2) std::filesystem::remove_all(folder);

  const double save = bench::Median(saves);
  const double write = bench::Median(writes);
  std::printf("Automatic profile of %zu bytes with 15 bound properties, median of %d runs each, alternately:\n",
              bytes.size(), runs);
  std::printf("  SaveProfile (state, encoding, temporary file, flush, rename): %.3f ms\n", save * 1e3);
  std::printf("  reference, the same bytes written and flushed directly:      %.3f ms\n", write * 1e3);
  std::printf("  ratio: %.2f (goal: at most 1.5)\n", save / write);
  return 0;
}

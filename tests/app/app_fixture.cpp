#include "app_fixture.h"

#include <QComboBox>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/adapters/preview_area.h"
#include "ui/dlg_camera.h"
#include "ui/lum_dlg.h"

namespace lum::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lum-app-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void TempFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

AppTest::~AppTest() {
  Stop();
  vcam::UnplugAll();
}

bool AppTest::Start() {
  options_.home = folder_.path().string();
  app_ = std::make_unique<ui::CLUMApp>(services_, options_);
  return app_->InitInstance();
}

void AppTest::Stop() {
  if (!app_) return;
  app_->ExitInstance();
  app_.reset();
}

QWidget* AppTest::MainWindow() const { return app_ ? app_->MainWindow() : nullptr; }

QWidget* AppTest::CameraPage() const { return app_ ? app_->CameraPage() : nullptr; }

bool AppTest::PageControlEnabled(int id) const {
  const QWidget* control = Control<QWidget>(CameraPage(), id);
  if (control == nullptr) {
    ADD_FAILURE() << "no control " << id << " on the camera page";
    return false;
  }
  return control->isEnabled();
}

std::vector<std::string> AppTest::Items(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  return items;
}

bool AppTest::WaitForPaintedFrames(std::uint64_t frames) {
  ui::PreviewArea* preview = app_->MainWindow()->Preview();
  return WaitFor([&] { return preview->PaintedFrames() >= frames; });
}

}  // namespace lum::test

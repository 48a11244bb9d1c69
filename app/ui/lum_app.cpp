#include "ui/lum_app.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>

#include "camera/camera.h"
#include "core/default_definitions.h"
#include "core/guarded_call.h"
#include "core/program_folder.h"
#include "core/services.h"
#include "core/texts.h"
#include "platform/codepage.h"
#include "ui/dlg_camera.h"
#include "ui/dlg_props.h"
#include "ui/dlg_save.h"
#include "ui/lum_dlg.h"
#include "ui/settings_pages.h"

namespace lum::ui {

CLUMApp::CLUMApp(Services& services, Options options)
    : services_(services),
      options_(std::move(options)),
      profileStore_(services),
      shell_(services, profileStore_, [this] { return MakeDeviceList(); }),
      profileWindows_(*this),
      profileCamera_([this] { return shell_.CurrentCamera(); }) {
  profileStore_.Attach(&profileWindows_, &profileCamera_);
  // What a profile could not give (cut short, a value refused) goes to the log as well as to the terminal.
  profileStore_.SetLog([](const std::string& line) {
    std::cerr << "LUM: " << line << '\n';
    ListDevices::LogWarning(line.c_str());
  });
}

CLUMApp::~CLUMApp() {
  ReleaseWindows();
  shell_.DestroyDevices();
}

bool CLUMApp::PrepareProgramFolder() {
  std::optional<std::filesystem::path> home;
  if (options_.home) home = std::filesystem::path(*options_.home);
  const std::filesystem::path folder = ChooseProgramFolder(CurrentFolderSources(home));
  std::string error;
  if (!lum::PrepareProgramFolder(folder, &error)) return FailStart(lum::Tr(text::kProgramFolderUnusable) + error);
  paths_.emplace(folder);
  // The camera library looks for props.xml in the same folder.
  ::setenv("LUM_HOME", folder.c_str(), 1);
  if (options_.virtualCamera) {
    const char* cameras = std::getenv("LUM_VIRTUAL_CAMERAS");
    if (cameras == nullptr || *cameras == '\0') ::setenv("LUM_VIRTUAL_CAMERAS", "1", 1);
  }
  EnsureDefinitionsFile(folder, DefaultDefinitionsCandidates(CurrentFolderSources(std::nullopt).executableFolder));
  return true;
}

std::unique_ptr<ListDevices> CLUMApp::MakeDeviceList() {
  const std::wstring logFile = platform::Utf8ToWide(paths_->LogFilePath(config_.logFileName));
  // A negative half size in config.ini is no size at all: the library's default is used instead.
  const std::uint64_t halfSize = config_.logHalfSize > 0 ? static_cast<std::uint64_t>(config_.logHalfSize) : 0;
  auto devices = std::make_unique<ListDevices>(logFile.c_str(), halfSize);
  for (const std::string& refusal : config_.refused) ListDevices::LogWarning(refusal.c_str());
  if (leftoverTemporaries_ > 0) {
    const std::string removed = "Removed " + std::to_string(leftoverTemporaries_) +
                                " temporary file(s) that an interrupted write of config.ini or props.xml left";
    ListDevices::LogWarning(removed.c_str());
  }
  return devices;
}

bool CLUMApp::FailStart(const std::string& reason) {
  ShowError(services_, lum::Tr(text::kStartFailed), reason);
  startExitCode_ = kExitStartFailed;
  return false;
}

bool CLUMApp::InitInstance() {
  if (!PrepareProgramFolder()) return false;
  // Whatever is in a file of that size is not a configuration: it is neither read nor written back.
  if (ConfigFileTooLarge(paths_->ConfigFilePath()))
    return FailStart(paths_->ConfigFilePath() + lum::Tr(text::kConfigTooLarge));
  config_ = ReadConfig(paths_->ConfigFilePath());
  configRead_ = true;

  std::string error;
  switch (instanceGuard_.Acquire(&error)) {
    case InstanceGuard::Result::Acquired: break;
    case InstanceGuard::Result::AnotherInstance: services_.MessageBox(lum::Tr(text::kAlreadyRunning)); return false;
    case InstanceGuard::Result::Failed: return FailStart(lum::Tr(text::kInstanceCheckFailed) + " " + error);
  }
  // Only this instance writes these files: what a killed writer left is removed (and logged once the log is).
  leftoverTemporaries_ = RemoveLeftoverTemporaries(paths_->ProgramFolder());
  // A folder that can be read but not written: the program runs, and says now, once, what it cannot keep.
  if (!FolderWritable(paths_->ProgramFolder(), &error)) {
    folderReadOnly_ = true;
    ShowError(services_, text::NothingWillBeSaved(config_.logFileName),
              lum::Tr(text::kProgramFolderReadOnly) + paths_->ProgramFolder() + " (" + error + ")");
  }

  const std::string& profiles = paths_->ProfilesFolder();
  if (!profiles.empty()) {
    profileStore_.SetUp(profiles, config_.profileExtension, config_.autoProfileName);
    profileStore_.Rescan();
  }
  QCoreApplication::setOrganizationName(QStringLiteral("Korvel Lumetra"));

  mainWindow_ = std::make_unique<CLUMDlg>(*this);
  shell_.SetPagesReady([this] { return PagesReady(); });
  mainWindow_->Initialise();
  mainWindow_->show();
  return true;
}

bool CLUMApp::EnsureSettingsWindow() {
  if (settingsWindow_) return false;
  settingsWindow_ = new DlgProps(mainWindow_.get());
  cameraPage_ = new DlgCamera(shell_, services_, settingsWindow_->Container());
  // The camera page lists and connects the first camera while it initialises; the other pages do not
  // exist yet, so no profile is loaded before all of them are there.
  cameraPage_->Initialise();
  settingsWindow_->AddPage(cameraPage_);
  profilesPage_ = new DlgProfiles(
      profileStore_, services_, [this] { return shell_.CurrentCamera() != nullptr; }, settingsWindow_->Container());
  profilesPage_->Initialise();
  settingsWindow_->AddPage(profilesPage_);
  savePage_ = new DlgSave(services_, settingsWindow_->Container());
  settingsWindow_->AddPage(savePage_);
  settingsWindow_->hide();
  shell_.LoadAutoProfile();
  return true;
}

void CLUMApp::ShowSettingsPage(QWidget* page) {
  EnsureSettingsWindow();
  if (!settingsWindow_ || page == nullptr) return;
  settingsWindow_->SelectPage(page);
  settingsWindow_->showNormal();
  settingsWindow_->raise();
  settingsWindow_->activateWindow();
}

DlgProps* CLUMApp::SettingsWindow() const { return settingsWindow_.data(); }
DlgCamera* CLUMApp::CameraPage() const { return cameraPage_.data(); }
DlgProfiles* CLUMApp::ProfilesPage() const { return profilesPage_.data(); }
DlgSave* CLUMApp::SavePage() const { return savePage_.data(); }

bool CLUMApp::PagesReady() const { return mainWindow_ && cameraPage_ && profilesPage_ && savePage_; }

void CLUMApp::ReleaseWindows() {
  if (!mainWindow_) return;
  // The settings window goes with the main window; it leaves the automatic profile of the current camera.
  if (settingsWindow_ && shell_.CurrentCamera() != nullptr) {
    GuardedCall(services_, lum::Tr(text::kSettingNotApplied), [this] { shell_.SaveAutoProfile(); });
  }
  mainWindow_.reset();
}

int CLUMApp::ExitInstance(int exitCode) {
  ReleaseWindows();
  // Tried also in a folder found read-only at start (it may have become writable); that one was told already.
  if (configRead_ && !WriteConfig(paths_->ConfigFilePath(), config_) && !folderReadOnly_) {
    ShowError(services_, lum::Tr(text::kConfigNotSaved), paths_->ConfigFilePath() + lum::Tr(text::kFileNotWritable));
  }
  return exitCode;
}

int CLUMApp::Run() {
  int exitCode = 0;
  if (InitInstance()) {
    if (started_) started_();
    QObject::connect(mainWindow_.get(), &QDialog::finished, [] { QCoreApplication::exit(0); });
    exitCode = QApplication::exec();
  } else {
    exitCode = startExitCode_;
  }
  return ExitInstance(exitCode);
}

}  // namespace lum::ui

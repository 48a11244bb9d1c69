// shoot and series: the names, folders, capture and series of LUM's Shoot command, with the progress
// window and the series window replaced by the terminal.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "camera/camera.h"
#include "commands.h"
#include "console_services.h"
#include "core/bracketing.h"
#include "core/bracketing_texts.h"
#include "core/capture_controller.h"
#include "core/file_naming.h"
#include "core/program_folder.h"
#include "core/save_page_state.h"
#include "core/series.h"
#include "core/shoot_command.h"
#include "platform/messages.h"
#include "stop_signal.h"

namespace lumctl {

namespace {

namespace fs = std::filesystem;

// The save page's state for the command line's folder, prefix, date placement and order, counter width and
// format.
lum::SavePageState NamingState(const CommandLine& line) {
  std::error_code error;
  fs::path folder = fs::absolute(line.folder, error);
  if (error) folder = line.folder;
  lum::SavePageState state = lum::OpeningSaveState(lum::FolderWithSlash(folder.lexically_normal()));
  state.useSaveDialog = lum::kUnchecked;
  state.autoShoot = lum::kUnchecked;
  state.prefix = line.prefix;
  state.format = line.bmp ? lum::kFormatBmp : lum::kFormatJpeg;
  const bool dated = line.date != DatePlacement::None;
  state.day = state.month = state.year = dated ? lum::kChecked : lum::kUnchecked;
  state.dateInFile = line.date == DatePlacement::File ? lum::kChecked : lum::kUnchecked;
  state.dateInFolder = line.date == DatePlacement::File ? lum::kUnchecked : lum::kChecked;
  state.separate = line.date == DatePlacement::Split ? lum::kChecked : lum::kUnchecked;
  state.naming.counterWidth = line.counterWidth;
  state.naming.dateOrder = line.yearFirst ? lum::DateOrder::kYearFirst : lum::DateOrder::kDayFirst;
  state.bracketing = {.on = line.bracket != 0, .frames = line.bracket, .stepThirds = line.bracketStep};
  return state;
}

class CaptureProgress : public lum::CaptureView {
 public:
  void ShowWaiting() override {}
  void ShowProgress(int) override {}
  void End(int result) override { result_ = result; }
  int Result() const { return result_; }

 private:
  int result_ = 0;
};

// What the terminal shows of a series: each picture as it is saved, and on a terminal the countdown.
class SeriesProgress : public lum::SeriesView {
 public:
  explicit SeriesProgress(std::int32_t frames) : frames_(frames), live_(::isatty(STDERR_FILENO) == 1) {}
  void ShowValues(std::int32_t framesLeft, std::uint32_t countdown) override {
    if (!live_ || framesLeft <= 0 || framesLeft == frames_) return;
    const std::string line =
        lum::Tr(LUM_TEXT("next picture in %1, %2 left"), lum::CountdownText(countdown), framesLeft);
    std::fprintf(stderr, "\r%s ", line.c_str());
    std::fflush(stderr);
    countingDown_ = true;
  }
  void End(int result) override { result_ = result; }
  void Saved(std::int32_t taken) {
    EndCountdownLine();
    Complain(LUM_TEXT("picture %1 of %2 saved"), taken, frames_);
  }
  void EndCountdownLine() {
    if (countingDown_) std::fputc('\n', stderr);
    countingDown_ = false;
  }
  int Result() const { return result_; }

 private:
  const std::int32_t frames_;
  const bool live_;
  bool countingDown_ = false;
  int result_ = 0;
};

// The modal windows of shooting on a terminal: the capture runs in this thread's loop, and a stop
// request lets the picture in progress finish (its time-out bounds the wait), so it is never lost.
class TerminalShooting : public lum::ShootingWindows {
 public:
  explicit TerminalShooting(ConsoleServices& services) : services_(services) {}

  int RunCapture(const lum::CameraSource& camera, const std::string& finalName, lum::CaptureFor) override {
    // A series here never waits for its camera: a failure is told on standard error as it is.
    CaptureProgress progress;
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    // No window to show first: the release goes out at once.
    lum::CaptureController controller(services_, camera, progress, finalName, false,
                                      error ? std::string("/tmp") : temporary.string(), std::chrono::milliseconds(0));
    MessageWindow window([&controller](UINT message, WPARAM wParam, LPARAM lParam) {
      if (message == platform::WM_CAPTURE_PROGRESS) controller.OnProgress(wParam, lParam);
    });
    controller.Open(window.Handle());
    services_.RunUntil([&] { return progress.Result() != 0; }, false);
    lastSaved_ = controller.SavedName();
    if (!lastSaved_.empty()) {
      std::printf("%s\n", lastSaved_.c_str());
      std::fflush(stdout);
    }
    return progress.Result();
  }

  void RunSeries(const lum::SeriesParameters&, const std::function<lum::FrameResult()>&) override {}

 private:
  ConsoleServices& services_;
  std::string lastSaved_;
};

int StatusOf(lum::FrameResult result) {
  switch (result) {
    case lum::FrameResult::kCaptured: return kExitOk;
    case lum::FrameResult::kFailed:
    case lum::FrameResult::kNoCamera: return kExitCaptureFailed;
    case lum::FrameResult::kStopped:
    case lum::FrameResult::kNotSaved: return kExitNotSaved;
  }
  return kExitFailed;
}

// The Shoot command's parts for one camera: the names of the command line's folder and prefix, and the
// capture of each picture into the next free name.
class Shooter {
 public:
  explicit Shooter(const CommandLine& line)
      : state_(NamingState(line)), shooting_(services_), command_(services_, shooting_) {}

  // The save folder is made and the camera connected: kExitOk, or the exit status with the reason printed.
  int Prepare(Session& session) {
    if (const int status = session.Connect(); status != kExitOk) return status;
    if (!FolderUsable(state_.folder, LUM_TEXT("the folder %1 cannot be used for pictures: %2"))) return kExitNotSaved;
    camera_ = &session.Camera();
    namer_.Compose(state_);
    return kExitOk;
  }
  lum::FrameResult ShootFrame() {
    return command_.ShootFrame([this] { return camera_; }, state_, namer_);
  }
  // A bracket the camera cannot take (its compensation fixed in this mode, a step beyond its values) is
  // refused before the first picture: kExitOk, or kExitFailed with the reason printed.
  int CheckBracket() {
    if (!state_.bracketing.on) return kExitOk;
    const lum::BracketPlan plan = lum::PlanBracket(*camera_, state_.bracketing);
    if (plan) return kExitOk;
    std::fprintf(stderr, "lumctl: %s: %s\n", lum::Tr(lum::text::kCannotBracket).c_str(), plan.error.c_str());
    return kExitFailed;
  }
  ConsoleServices& Services() { return services_; }
  const std::string& Folder() const { return state_.folder; }

 private:
  lum::SavePageState state_;
  ConsoleServices services_;
  TerminalShooting shooting_;
  lum::ShootCommand command_;
  lum::FileNamer namer_;
  CamCtrl* camera_ = nullptr;
};

}  // namespace

int RunShoot(Session& session, const CommandLine& line) {
  Shooter shooter(line);
  if (const int status = shooter.Prepare(session); status != kExitOk) return status;
  const int status = StatusOf(shooter.ShootFrame());
  return status == kExitOk && StopRequested() ? kExitInterrupted : status;
}

int RunSeries(Session& session, const CommandLine& line) {
  Shooter shooter(line);
  if (const int status = shooter.Prepare(session); status != kExitOk) return status;
  if (const int status = shooter.CheckBracket(); status != kExitOk) return status;
  ConsoleServices& services = shooter.Services();
  lum::SeriesParameters parameters;
  parameters.frames = line.frames;
  parameters.interval = line.interval;
  parameters.folder = shooter.Folder();
  parameters.cameraWait = 0;  // this process connects its camera once: a camera gone ends the series
  SeriesProgress progress(line.frames);
  lum::FrameResult last = lum::FrameResult::kCaptured;
  std::int32_t taken = 0;
  lum::Series series(
      services, parameters,
      [&] {
        last = shooter.ShootFrame();
        if (last == lum::FrameResult::kCaptured) progress.Saved(++taken);
        return last;
      },
      progress);
  series.Open();
  services.RunUntil([&] { return series.Ended(); });
  if (!series.Ended()) {
    series.Cancel();
    progress.EndCountdownLine();
    Complain(LUM_TEXT("stopped; %1 of %2 pictures taken"), taken, line.frames);
    return kExitInterrupted;
  }
  if (last != lum::FrameResult::kCaptured) return StatusOf(last);
  return StopRequested() ? kExitInterrupted : kExitOk;
}

}  // namespace lumctl

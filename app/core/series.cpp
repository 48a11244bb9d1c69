#include "core/series.h"

#include "core/last_picture.h"
#include "core/services.h"
#include "core/shooting_texts.h"

namespace lum {

namespace {

constexpr std::chrono::milliseconds kTick{1000};
// Interval 0: the next frame starts as soon as the window's loop has run (a Cancel in between is heard).
constexpr std::chrono::milliseconds kNoPause{0};
// While the camera is gone the series looks for it four times a second, so that the frame follows soon
// after the camera is connected again.
constexpr std::chrono::milliseconds kCameraLook{250};
constexpr std::uint64_t kLooksPerSecond = 4;

}  // namespace

Series::Series(Services& services, SeriesParameters parameters, std::function<FrameResult()> shootFrame,
               SeriesView& view)
    : services_(services), parameters_(std::move(parameters)), shootFrame_(std::move(shootFrame)), view_(view) {
  timer_ = services_.MakeTimer([this] { OnTick(); });
}

Series::~Series() = default;

void Series::Open() {
  countdown_ = parameters_.interval;
  if (parameters_.frames == 0) {
    End(kSeriesCancelled);
    return;
  }
  inhibitor_ = services_.InhibitSleep(text::kSleepInhibitReason);
  view_.ShowValues(parameters_.frames, countdown_);
  ShootAndContinue();
}

void Series::OnTick() {
  if (ended_) return;
  if (held_) {
    timer_->Stop();
    tickHeld_ = true;
    return;
  }
  if (waiting_) {
    timer_->Stop();  // the frame's capture runs a loop of its own: no look may come in between
    if (looksLeft_ > 0) --looksLeft_;
    ShootAndContinue();
    return;
  }
  if (countdown_ > 0) --countdown_;
  if (countdown_ == 0) {
    timer_->Stop();
    ShootAndContinue();
    return;
  }
  view_.ShowValues(parameters_.frames, countdown_);
}

void Series::ShootAndContinue() {
  const FrameResult result = shootFrame_();
  if (ended_) {
    // Stopped while the frame was taken: its picture is kept and nothing follows, but a picture left in
    // its temporary file is still told.
    if (result == FrameResult::kCaptured) ++saved_;
    if (result == FrameResult::kNotSaved) services_.MessageBox(text::SeriesStoppedUnsaved(saved_, parameters_.folder));
    return;
  }
  if (result == FrameResult::kNoCamera && parameters_.cameraWait > 0) {
    AwaitCamera();
    return;
  }
  waiting_ = false;
  --parameters_.frames;
  if (result == FrameResult::kCaptured) ++saved_;
  if (result == FrameResult::kNotSaved) {
    // The frame's own box named the file and the temporary one; the series says what it has kept.
    services_.MessageBox(text::SeriesStoppedUnsaved(saved_, parameters_.folder));
  }
  if (result != FrameResult::kCaptured) {
    const bool wasLast = parameters_.frames <= 0;
    End(kSeriesFrameFailed);
    // A capture that failed on the last frame still counts as the end of the series; a picture that could
    // not be saved does not.
    if ((result == FrameResult::kFailed || result == FrameResult::kNoCamera) && wasLast) AfterSeries();
    return;
  }
  if (parameters_.frames > 0) {
    countdown_ = parameters_.interval;
    view_.ShowValues(parameters_.frames, countdown_);
    timer_->Start(countdown_ == 0 ? kNoPause : kTick);
    return;
  }
  view_.ShowValues(parameters_.frames, countdown_);
  if (held_) {
    finishHeld_ = true;
    return;
  }
  Finish();
}

void Series::Finish() {
  AfterSeries();
  End(kSeriesDone);
}

void Series::Hold() { held_ = true; }

void Series::Resume() {
  if (!held_) return;
  held_ = false;
  if (ended_) return;
  if (finishHeld_) {
    finishHeld_ = false;
    Finish();
  } else if (tickHeld_) {
    tickHeld_ = false;
    timer_->Start(waiting_ ? kCameraLook : countdown_ == 0 ? kNoPause : kTick);
  }
}

void Series::AwaitCamera() {
  if (!waiting_) {
    waiting_ = true;
    looksLeft_ = std::uint64_t{parameters_.cameraWait} * kLooksPerSecond;
  } else if (looksLeft_ == 0) {
    services_.MessageBox(text::SeriesStoppedNoCamera(saved_, parameters_.folder, parameters_.cameraWait));
    End(kSeriesFrameFailed);
    return;
  }
  view_.ShowWaitingForCamera(parameters_.frames,
                             static_cast<std::uint32_t>((looksLeft_ + kLooksPerSecond - 1) / kLooksPerSecond));
  timer_->Start(kCameraLook);
}

void Series::AfterSeries() {
  if (parameters_.shutDown) services_.PowerOff();  // a refusal leaves the computer on (and is logged)
  if (parameters_.openFolder) OpenPicturesFolder(services_, parameters_.folder);
  if (parameters_.exitProgram) services_.Quit(0);
}

void Series::Cancel() { End(kSeriesCancelled); }

void Series::End(int result) {
  timer_->Stop();
  inhibitor_.reset();
  if (ended_) return;
  ended_ = true;
  view_.End(result);
}

}  // namespace lum

#include "core/shoot_command.h"

#include "camera/camera.h"
#include "core/bracketing.h"
#include "core/bracketing_texts.h"
#include "core/capture_controller.h"
#include "core/file_naming.h"
#include "core/save_page_state.h"
#include "core/services.h"
#include "core/shooting_texts.h"
#include "core/texts.h"

namespace lum {

void ShootCommand::Run(const CameraSource& camera, SavePageState& state, FileNamer& namer, const std::string& preview) {
  if (!camera || camera() == nullptr) {
    ShowError(services_, Tr(text::kCannotShoot), Tr(text::kNoCameraConnected));
    return;
  }
  if (const std::optional<SeriesParameters> series = FillSeriesParameters(state, preview)) {
    // A bracket the camera cannot take is told before the first picture.
    bracketBase_.reset();
    if (state.bracketing.on) {
      if (const BracketPlan plan = PlanBracket(*camera(), state.bracketing); !plan) {
        ShowError(services_, Tr(text::kCannotBracket), plan.error);
        return;
      }
    }
    windows_.RunSeries(*series, [this, camera, &state, &namer] { return ShootFrame(camera, state, namer); });
    return;
  }
  // The name is taken, and its folder made, also when the Save As dialog will offer another.
  const std::string name = NextName(state, namer);
  if (name.empty()) return;
  windows_.RunCapture(camera, name, Checked(state.useSaveDialog) ? CaptureFor::kPictureAskingName : CaptureFor::kPicture);
}

FrameResult ShootCommand::ShootFrame(const CameraSource& camera, SavePageState& state, FileNamer& namer) {
  const CamCtrl* current = camera ? camera() : nullptr;
  if (current == nullptr || !current->IsValid()) return FrameResult::kNoCamera;
  if (state.bracketing.on) return ShootBracket(camera, state, namer);
  // The frame taken again after its camera was lost keeps the name it had, while that is still free: the
  // series' numbers have no gap.
  const std::string name = !retakeName_.empty() && !NameExists(retakeName_) ? retakeName_ : NextName(state, namer);
  retakeName_.clear();
  if (name.empty()) return FrameResult::kStopped;
  const FrameResult result = TakeFrame(camera, name);
  if (result == FrameResult::kNoCamera) retakeName_ = name;
  return result;
}

FrameResult ShootCommand::TakeFrame(const CameraSource& camera, const std::string& name) {
  switch (windows_.RunCapture(camera, name, CaptureFor::kSeriesFrame)) {
    case kCaptureSaved: return FrameResult::kCaptured;
    case kCaptureNotSaved: return FrameResult::kNotSaved;
    case kCaptureNotWritten: return FrameResult::kStopped;  // the box said why; nothing of it is kept
    case kCaptureCameraLost: return FrameResult::kNoCamera;
    default: return FrameResult::kFailed;
  }
}

FrameResult ShootCommand::ShootBracket(const CameraSource& camera, SavePageState& state, FileNamer& namer) {
  // The camera holds the value the plan read from it, unless the plan is around a bracket's value of before.
  std::optional<std::int32_t> held;
  const BracketPlan plan = PlanBracket(*camera(), state.bracketing, bracketBase_);
  if (!bracketBase_) held = plan.restore;
  if (!plan) {
    ShowError(services_, Tr(text::kCannotBracket), plan.error);
    return FrameResult::kFailed;
  }
  std::vector<std::string> tails;
  for (const BracketShot& shot : plan.shots) tails.push_back(shot.tail);
  const std::string name = NextName(state, namer, tails);
  if (name.empty()) return FrameResult::kStopped;
  FrameResult result = FrameResult::kCaptured;
  for (const BracketShot& shot : plan.shots) {
    CamCtrl* current = camera();
    if (current == nullptr || !current->IsValid()) {
      result = FrameResult::kNoCamera;
      break;
    }
    if (held != shot.number) {
      if (!current->SetProperty(plan.code, shot.number)) {
        ShowError(services_, Tr(text::kCannotBracket),
                  text::CompensationRefused(StepText(plan.baseThirds + shot.thirds)));
        result = FrameResult::kFailed;
        break;
      }
      held = shot.number;
    }
    result = TakeFrame(camera, WithTail(name, shot.tail));
    if (result != FrameResult::kCaptured) break;
  }
  // The user's compensation comes back however the bracket ended; a camera that is gone gets it when the
  // bracket is taken again.
  if (held == plan.restore) {
    bracketBase_.reset();
    return result;
  }
  CamCtrl* current = camera();
  if (current == nullptr || !current->IsValid()) {
    bracketBase_ = plan.restore;
    return result;
  }
  bracketBase_.reset();
  if (!current->SetProperty(plan.code, plan.restore)) {
    ShowError(services_, Tr(text::kCannotBracket), Tr(text::kCompensationNotRestored) + StepText(plan.baseThirds));
    return result == FrameResult::kCaptured ? FrameResult::kFailed : result;
  }
  return result;
}

std::string ShootCommand::NextName(SavePageState& state, FileNamer& namer, const std::vector<std::string>& tails) {
  const FreeName next = namer.NextFreeFileName(state, tails);
  if (next) return next.name;
  if (next.error == std::errc::file_exists && next.folder.empty()) {
    ShowError(services_, Tr(text::kCannotShoot), Tr(text::kNoFreeName));
  } else {
    ShowError(services_, Tr(text::kFolderNotCreated) + next.folder, next.error.message());
  }
  return {};
}

}  // namespace lum

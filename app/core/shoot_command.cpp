#include "core/shoot_command.h"

#include "camera/camera.h"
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
  // The frame taken again after its camera was lost keeps the name it had, while that is still free: the
  // series' numbers have no gap.
  const std::string name = !retakeName_.empty() && !NameExists(retakeName_) ? retakeName_ : NextName(state, namer);
  retakeName_.clear();
  if (name.empty()) return FrameResult::kStopped;
  switch (windows_.RunCapture(camera, name, CaptureFor::kSeriesFrame)) {
    case kCaptureSaved: return FrameResult::kCaptured;
    case kCaptureNotSaved: return FrameResult::kNotSaved;
    case kCaptureNotWritten: return FrameResult::kStopped;  // the box said why; nothing of it is kept
    case kCaptureCameraLost: retakeName_ = name; return FrameResult::kNoCamera;
    default: return FrameResult::kFailed;
  }
}

std::string ShootCommand::NextName(SavePageState& state, FileNamer& namer) {
  const FreeName next = namer.NextFreeFileName(state);
  if (next) return next.name;
  if (next.error == std::errc::file_exists && next.folder.empty()) {
    ShowError(services_, Tr(text::kCannotShoot), Tr(text::kNoFreeName));
  } else {
    ShowError(services_, Tr(text::kFolderNotCreated) + next.folder, next.error.message());
  }
  return {};
}

}  // namespace lum

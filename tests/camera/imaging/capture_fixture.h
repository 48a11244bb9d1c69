#pragma once
// Captures from virtual cameras: a connected camera whose full-view-released events reach an
// ImgCapturerImpl, as the connection's event callback does, and a progress window owned by the test's
// thread, which pumps while it waits because the progress messages are sent.

#include <atomic>
#include <functional>
#include <memory>

#include "imaging/img_capturer_impl.h"
#include "imaging_support.h"
#include "platform/messages.h"
#include "platform/recording_window.h"
#include "sdk/sdk_fixture.h"
#include "support/test_cameras.h"

namespace camera::imaging_test {

// Hands the released picture of each full-view-released event to the capturer.
struct EventRouter {
  std::atomic<ImgCapturerImpl*> capturer{nullptr};

  static prResponse Callback(prHandle, prContext context, void* record) {
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    auto& self = *static_cast<EventRouter*>(context);
    if (sdktest::U16At(bytes + 6) != prEVENT_FULL_VIEW_RELEASED) return 0;
    if (ImgCapturerImpl* capturer = self.capturer.load()) capturer->FetchReleasedData(sdktest::U32At(bytes + 12));
    return 0;
  }
};

// A recording window that can also act when a message arrives (on the test's thread).
class ProgressWindow : public platform::RecordingWindow {
 public:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (onMessage) onMessage(message, wParam);
    return RecordingWindow::OnMessage(message, wParam, lParam);
  }
  std::function<void(UINT, WPARAM)> onMessage;

  std::vector<WPARAM> Stages() const {
    std::vector<WPARAM> stages;
    for (const auto& m : MessagesOf(platform::WM_CAPTURE_PROGRESS)) stages.push_back(m.wParam);
    return stages;
  }
  // Pumps until the capture completed (3) or failed (4).
  bool WaitForEnd() {
    return WaitUntil(
        [](const std::vector<Message>& messages) {
          for (const auto& m : messages) {
            if (m.message == platform::WM_CAPTURE_PROGRESS && (m.wParam == 3 || m.wParam == 4)) return true;
          }
          return false;
        },
        kSafety);
  }
};

// A camera connected with release control and the event router, and its capturer.
struct CaptureCamera {
  explicit CaptureCamera(LastError& lastError) : capturer(std::make_unique<ImgCapturerImpl>(lastError)) {
    vcam::CameraSpec spec;
    for (auto& [code, size] : spec.pictureSizes) size = {320, 240};
    spec.releaseDelay = std::chrono::milliseconds(5);
    camera = testcams::Attach(spec);
    for (const auto& table : sdktest::ListDevices()) {
      if (std::u16string(table.internalName) != camera->InternalName()) continue;
      if (PR_CreateCameraObject(&table, &handle) != prOK || PR_ConnectCamera(handle) != prOK) handle = 0;
    }
    if (handle == 0 || PR_InitiateReleaseControl(handle) != prOK ||
        PR_SetEventCallBack(handle, &events, EventRouter::Callback) != prOK) {
      ADD_FAILURE() << "camera not connected";
      return;
    }
    events.capturer.store(capturer.get());
  }
  // Events stop before the capturer goes; the capturer goes (joining its worker) before the camera.
  ~CaptureCamera() {
    DropCapturer();
    PR_DestroyCameraObject(handle);
  }
  void DropCapturer() {
    PR_ClearEventCallBack(handle);
    events.capturer.store(nullptr);
    capturer.reset();
  }

  std::shared_ptr<vcam::VirtualCamera> camera;
  prHandle handle = 0;
  EventRouter events;
  std::unique_ptr<ImgCapturerImpl> capturer;
};

}  // namespace camera::imaging_test

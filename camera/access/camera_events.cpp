// Camera events, delivered by the SDK on the camera's event thread. They become work for the property
// manager and the capturer and a posted message for the program's window; nothing here blocks on the
// user-interface thread.

#include "access/camera_connection.h"
#include "common/little_endian.h"
#include "common/log_file.h"
#include "common/result_codes.h"
#include "platform/messages.h"
#include "platform/mutex.h"
#include "platform/window.h"

namespace camera {

namespace {

// The record is laid out as a PTP event container: code at byte 6, parameters at 12, 16 and 20.
constexpr std::size_t kCodeOffset = 6;
constexpr std::size_t kFirstParameterOffset = 12;
constexpr std::size_t kThirdParameterOffset = 20;

}  // namespace

prResponse CameraConnection::EventCallback(prHandle, prContext context, void* eventRecord) {
  if (eventRecord == nullptr || context == nullptr) return camera_codes::kMissingPointer;
  return static_cast<CameraConnection*>(context)->OnEvent(static_cast<const std::uint8_t*>(eventRecord));
}

prResponse CameraConnection::OnEvent(const std::uint8_t* record) {
  LogInfo("New event arrived");
  const HWND window = messageWindow_.load();
  if (window == nullptr) return prOK;  // no one to tell: every event is dropped

  switch (U16At(record + kCodeOffset)) {
    case prEVENT_DEVICE_PROP_CHANGED:
    case prEVENT_RC_PROP_CHANGED:
      properties_.OnPropertyChanged(static_cast<std::uint16_t>(U32At(record + kFirstParameterOffset) & 0xFFFF));
      break;
    case prEVENT_FULL_VIEW_RELEASED: capturer_.FetchReleasedData(U32At(record + kFirstParameterOffset)); break;
    case prEVENT_CHANGE_BATTERY_STATUS:
      platform::PostMessage(window, platform::WM_BATTERY_STATUS, U32At(record + kThirdParameterOffset), 0);
      break;
    case prEVENT_SHUTDOWN: {
      // The camera is gone: drop the handle without an SDK call. The object behind it is destroyed with
      // this connection, so that it never calls back into a connection that no longer exists.
      const prHandle dropped = cameraHandle_.exchange(0);
      if (dropped != 0) {
        {
          platform::MutexLock lock(droppedMutex_);
          droppedHandles_.push_back(dropped);
        }
        const bool notAnswering = U32At(record + kFirstParameterOffset) == prSHUTDOWN_NOT_ANSWERING;
        LogWarning(notAnswering ? "The camera stopped answering and was given up." : "The camera was disconnected.");
        platform::PostMessage(window, platform::WM_CAMERA_LOST,
                              notAnswering ? platform::kCameraNotAnswering : platform::kCameraGone, 0);
      }
      break;
    }
    default: break;
  }
  return prOK;
}

}  // namespace camera

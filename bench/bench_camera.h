#pragma once
// Connecting a virtual camera through the SDK, as every camera benchmark starts.

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "prsdk/prsdk.h"
#include "virtual/virtual_camera.h"

namespace bench {

// Creates, connects and takes over the release control of `camera`; 0 when any step fails.
inline prHandle ConnectVirtualCamera(const vcam::VirtualCamera& camera) {
  std::uint32_t size = 0;
  PR_GetDeviceList(&size, nullptr);
  std::vector<std::uint8_t> list(size);
  if (size < 4 || PR_GetDeviceList(&size, list.data()) != prOK) return 0;
  for (std::size_t offset = 4; offset + sizeof(prDeviceInfoTable) <= list.size(); offset += sizeof(prDeviceInfoTable)) {
    prDeviceInfoTable table{};
    std::memcpy(&table, list.data() + offset, sizeof table);
    if (std::u16string(table.internalName) != camera.InternalName()) continue;
    prHandle handle = 0;
    if (PR_CreateCameraObject(&table, &handle) != prOK) return 0;
    if (PR_ConnectCamera(handle) != prOK || PR_InitiateReleaseControl(handle) != prOK) {
      PR_DestroyCameraObject(handle);
      return 0;
    }
    return handle;
  }
  return 0;
}

// The object handle of the latest released picture, set by OnReleaseEvent (the SDK's event callback, with
// a Released as its context).
struct Released {
  std::mutex mutex;
  std::condition_variable arrived;
  prObjectHandle object = 0;

  // Waits up to ten seconds for a release; 0 when none came.
  prObjectHandle Wait() {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(10), [&] { return object != 0; });
    return object;
  }
};

inline prResponse OnReleaseEvent(prHandle, prContext context, void* record) {
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  if ((bytes[6] | bytes[7] << 8) != prEVENT_FULL_VIEW_RELEASED) return 0;
  auto& released = *static_cast<Released*>(context);
  std::lock_guard lock(released.mutex);
  std::memcpy(&released.object, bytes + 12, 4);
  released.arrived.notify_all();
  return 0;
}

// The data callback of PR_RC_GetReleasedData writing each chunk at its offset into the file whose
// descriptor is the context.
inline prResponse WriteChunk(prHandle, prObjectHandle, prContext context, prProgress* progress) {
  const int fd = *static_cast<int*>(context);
  if (progress->message == prPROGRESS_DATA &&
      pwrite(fd, progress->data, progress->length, progress->offset) != static_cast<ssize_t>(progress->length)) {
    return 8;
  }
  return 0;
}

}  // namespace bench

#pragma once
// Connecting a virtual camera through the SDK, as every camera benchmark starts.

#include <cstring>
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

}  // namespace bench

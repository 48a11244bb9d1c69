#pragma once
// The camera SDK: PowerShot cameras over PTP, on USB or as in-process virtual cameras.
//
// Every function returns a prResponse: 0 is success. A size query passes a null buffer and answers
// prSIZE_QUERY_ANSWER (all bits of 0x63 set) with the needed size in *size. Other failures are PTP response
// codes (0x2xxx, Canon 0xAxxx) or the SDK's own codes below (0x0100xxxx).

#include <cstddef>
#include <cstdint>

using prResponse = std::uint32_t;
using prHandle = std::uint32_t;        // camera object; 0 is never a valid handle
using prObjectHandle = std::uint32_t;  // object on the camera (a released picture)
using prContext = void*;               // the caller's context, handed back to its callbacks

inline constexpr prResponse prOK = 0;
// Answer of a size query; callers test that all bits of 0x63 are set.
inline constexpr prResponse prSIZE_QUERY_ANSWER = 0x00000063;
inline constexpr prResponse prSIZE_QUERY_MASK = 0x00000063;

// The SDK's own failures.
inline constexpr prResponse prERR_NOT_STARTED = 0x01000001;
inline constexpr prResponse prERR_INVALID_HANDLE = 0x01000002;
inline constexpr prResponse prERR_INVALID_PARAMETER = 0x01000004;
inline constexpr prResponse prERR_DEVICE_NOT_FOUND = 0x01000005;
inline constexpr prResponse prERR_DEVICE_DISCONNECTED = 0x01000006;
inline constexpr prResponse prERR_NOT_CONNECTED = 0x01000007;
inline constexpr prResponse prERR_ALREADY_CONNECTED = 0x01000008;
inline constexpr prResponse prERR_BUFFER_TOO_SMALL = 0x01000009;
inline constexpr prResponse prERR_TIMEOUT = 0x0100000A;
inline constexpr prResponse prERR_PROTOCOL = 0x0100000C;       // malformed data from the camera
inline constexpr prResponse prERR_IO = 0x0100000D;             // transport failure other than a disconnect
inline constexpr prResponse prERR_BUSY = 0x0100000E;           // the operation is already running
inline constexpr prResponse prERR_CANCELLED = 0x01000010;      // a callback asked to stop, or teardown cut it
inline constexpr prResponse prERR_NOT_SUPPORTED = 0x01000011;  // the camera lacks the operation
inline constexpr prResponse prERR_OUT_OF_MEMORY = 0x01000012;
// Connecting to a USB camera: no permission on its device node, or another program holds its interface.
// PR_GetLastErrorDetail names the device node.
inline constexpr prResponse prERR_ACCESS_DENIED = 0x01000013;
inline constexpr prResponse prERR_DEVICE_IN_USE = 0x01000014;

// prDeviceInfoTable: one attached device, little-endian, no padding, 1106 bytes.
inline constexpr std::size_t prDEVICE_INFO_TABLE_SIZE = 1106;
#pragma pack(push, 1)
struct prDeviceInfoTable {
  char16_t internalName[512];  // zero-terminated; the device's identity
  char16_t modelName[32];      // zero-terminated
  std::uint16_t generation;
  std::uint32_t reserved1;
  std::uint32_t modelId;
  std::uint16_t reserved2;
  std::uint16_t portType;  // 1 WIA, 2 STI
  std::uint32_t reserved3;
};
#pragma pack(pop)
static_assert(sizeof(prDeviceInfoTable) == prDEVICE_INFO_TABLE_SIZE);
inline constexpr std::uint16_t prPORT_TYPE_WIA = 1;
inline constexpr std::uint16_t prPORT_TYPE_STI = 2;

// Progress record of a released-data transfer.
struct prProgress {
  std::uint32_t message;  // prPROGRESS_*
  std::uint32_t status;   // 0 while the transfer goes on
  std::uint32_t percent;  // 0 to 100
  std::uint32_t offset;   // of this chunk in the image
  std::uint32_t length;   // bytes in this chunk
  std::uint32_t reserved1;
  std::uint32_t reserved2;
  const std::uint8_t* data;  // this chunk's bytes (chunk messages only)
};
static_assert(offsetof(prProgress, percent) == 8 && offsetof(prProgress, offset) == 12 &&
              offsetof(prProgress, length) == 16);
inline constexpr std::uint32_t prPROGRESS_HEADER = 1;
inline constexpr std::uint32_t prPROGRESS_DATA = 2;
inline constexpr std::uint32_t prPROGRESS_TERMINATION = 4;

// Event record handed to the event callback: laid out as a PTP event container (24 bytes):
// u32 length, u16 type (4), u16 event code at byte 6, u32 transaction id, u32 parameters at 12, 16, 20.
inline constexpr std::size_t prEVENT_RECORD_SIZE = 24;
inline constexpr std::uint16_t prEVENT_DEVICE_PROP_CHANGED = 0x4006;
inline constexpr std::uint16_t prEVENT_FULL_VIEW_RELEASED = 0xC008;
inline constexpr std::uint16_t prEVENT_THUMBNAIL_RELEASED = 0xC009;
inline constexpr std::uint16_t prEVENT_CHANGE_BATTERY_STATUS = 0xC00A;
inline constexpr std::uint16_t prEVENT_RC_PROP_CHANGED = 0xC00C;
inline constexpr std::uint16_t prEVENT_SHUTDOWN = 0xD001;
// P1 of a shutdown event the SDK delivers itself: the camera stopped answering and was given up (it may
// still be on the bus); 0 when the link went away or the camera ended the connection.
inline constexpr std::uint32_t prSHUTDOWN_NOT_ANSWERING = 1;

// PR_RC_DoAeAfAwb flags.
inline constexpr std::uint32_t prAE = 0x1;
inline constexpr std::uint32_t prAF = 0x2;
inline constexpr std::uint32_t prAWB = 0x4;

// Callbacks return 0 when handled. A data callback that returns anything else ends the transfer.
using prEventCallback = prResponse (*)(prHandle camera, prContext context, void* eventRecord);
using prViewFinderCallback = prResponse (*)(prHandle camera, prContext context, std::uint32_t size, void* frame);
using prDataCallback = prResponse (*)(prHandle camera, prObjectHandle object, prContext context, prProgress* progress);

// SDK lifetime. Cameras come from USB (always; LUM_USB=0 in the environment leaves USB alone, for tests)
// and from the virtual bus when LUM_VIRTUAL_CAMERAS is set or virtual cameras are attached; with
// LUM_VIRTUAL_CAMERAS=N, N virtual cameras of different models join at the first start.
prResponse PR_StartSDK();
prResponse PR_FinishSDK();

// A 32-bit count, then that many prDeviceInfoTable records.
prResponse PR_GetDeviceList(std::uint32_t* size, void* buffer);

prResponse PR_CreateCameraObject(const prDeviceInfoTable* device, prHandle* camera);
prResponse PR_DestroyCameraObject(prHandle camera);
prResponse PR_ConnectCamera(prHandle camera);
prResponse PR_DisconnectCamera(prHandle camera);
// What the latest failed PR_ConnectCamera of this camera leaves for the user to act on, as zero-terminated
// UTF-16: the device node for prERR_ACCESS_DENIED and prERR_DEVICE_IN_USE; empty (just the terminator)
// otherwise.
prResponse PR_GetLastErrorDetail(prHandle camera, std::uint32_t* size, void* buffer);
// The camera's PTP DeviceInfo dataset.
prResponse PR_GetDeviceInfo(prHandle camera, std::uint32_t* size, void* buffer);

// Events arrive on the camera's event thread until cleared. Clearing waits for a callback in progress,
// unless called from inside it.
prResponse PR_SetEventCallBack(prHandle camera, prContext context, prEventCallback callback);
prResponse PR_ClearEventCallBack(prHandle camera);

prResponse PR_InitiateReleaseControl(prHandle camera);
prResponse PR_TerminateReleaseControl(prHandle camera);
prResponse PR_RC_Release(prHandle camera);
prResponse PR_RC_DoAeAfAwb(prHandle camera, std::uint32_t flags);

// Frames arrive on the camera's view-finder thread until stopped. Stopping waits for a callback in
// progress, unless called from inside it.
prResponse PR_RC_StartViewFinder(prHandle camera, prContext context, prViewFinderCallback callback);
prResponse PR_RC_TermViewFinder(prHandle camera);

// The PTP DevicePropDesc dataset of a property.
prResponse PR_GetDevicePropDesc(prHandle camera, std::uint16_t property, std::uint32_t* size, void* buffer);
// The current value's bytes; *size must be the value's size on entry and holds the size delivered on return.
prResponse PR_GetDevicePropValue(prHandle camera, std::uint16_t property, std::uint32_t* size, void* buffer);
prResponse PR_SetDevicePropValue(prHandle camera, std::uint16_t property, std::uint32_t size, const void* data);
// A 32-bit count, then that many 16-bit property codes changed since the last call.
prResponse PR_RC_GetChangedReleaseParamesList(prHandle camera, std::uint32_t* size, void* buffer);

// Transfers a released object in chunks of transferSize bytes: the data callback runs on the calling thread
// for the header, every chunk and the termination before this call returns.
prResponse PR_RC_GetReleasedData(prHandle camera, prObjectHandle object, std::uint16_t eventCode,
                                 std::uint32_t transferSize, prContext context, prDataCallback callback);

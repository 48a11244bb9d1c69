#pragma once
// PTP (ISO 15740) and PowerShot release-control numbers.

#include <cstddef>
#include <cstdint>

#include "catalog/properties.h"

namespace ptp {

enum class ContainerType : std::uint16_t { Command = 1, Data = 2, Response = 3, Event = 4 };

inline constexpr std::size_t kContainerHeaderSize = 12;
inline constexpr std::size_t kMaxParameters = 5;
inline constexpr std::size_t kMaxEventParameters = 3;

namespace op {
inline constexpr std::uint16_t GetDeviceInfo = 0x1001;
inline constexpr std::uint16_t OpenSession = 0x1002;
inline constexpr std::uint16_t CloseSession = 0x1003;
inline constexpr std::uint16_t GetStorageIds = 0x1004;
inline constexpr std::uint16_t GetStorageInfo = 0x1005;
inline constexpr std::uint16_t GetNumObjects = 0x1006;
inline constexpr std::uint16_t GetObjectHandles = 0x1007;
inline constexpr std::uint16_t GetObjectInfo = 0x1008;
inline constexpr std::uint16_t GetObject = 0x1009;
inline constexpr std::uint16_t GetThumb = 0x100A;
inline constexpr std::uint16_t DeleteObject = 0x100B;
inline constexpr std::uint16_t InitiateCapture = 0x100E;  // storage id, object format (0 and 0: the camera's own)
inline constexpr std::uint16_t GetDevicePropDesc = 0x1014;
inline constexpr std::uint16_t GetDevicePropValue = 0x1015;
inline constexpr std::uint16_t SetDevicePropValue = 0x1016;
inline constexpr std::uint16_t GetPartialObject = 0x101B;
inline constexpr std::uint16_t CanonKeepDeviceOn = 0x9003;
inline constexpr std::uint16_t CanonInitiateReleaseControl = 0x9008;
inline constexpr std::uint16_t CanonTerminateReleaseControl = 0x9009;
inline constexpr std::uint16_t CanonViewFinderOn = 0x900B;
inline constexpr std::uint16_t CanonViewFinderOff = 0x900C;
inline constexpr std::uint16_t CanonDoAeAfAwb = 0x900D;
inline constexpr std::uint16_t CanonCheckEvent = 0x9013;
inline constexpr std::uint16_t CanonFocusLock = 0x9014;
inline constexpr std::uint16_t CanonFocusUnlock = 0x9015;
inline constexpr std::uint16_t CanonRelease = 0x901A;
inline constexpr std::uint16_t CanonGetPartialObjectEx = 0x901B;
inline constexpr std::uint16_t CanonGetViewFinderImage = 0x901D;
inline constexpr std::uint16_t CanonGetChangedReleaseParams = 0x9020;
}  // namespace op

namespace rc {
inline constexpr std::uint16_t OK = 0x2001;
inline constexpr std::uint16_t GeneralError = 0x2002;
inline constexpr std::uint16_t SessionNotOpen = 0x2003;
inline constexpr std::uint16_t InvalidTransactionId = 0x2004;
inline constexpr std::uint16_t OperationNotSupported = 0x2005;
inline constexpr std::uint16_t ParameterNotSupported = 0x2006;
inline constexpr std::uint16_t IncompleteTransfer = 0x2007;
inline constexpr std::uint16_t InvalidStorageId = 0x2008;
inline constexpr std::uint16_t InvalidObjectFormatCode = 0x200B;
inline constexpr std::uint16_t InvalidObjectHandle = 0x2009;
inline constexpr std::uint16_t DevicePropNotSupported = 0x200A;
inline constexpr std::uint16_t StoreFull = 0x200C;
inline constexpr std::uint16_t AccessDenied = 0x200F;
inline constexpr std::uint16_t SpecificationByFormatUnsupported = 0x2014;
inline constexpr std::uint16_t DeviceBusy = 0x2019;
inline constexpr std::uint16_t InvalidParentObject = 0x201A;
inline constexpr std::uint16_t InvalidDevicePropFormat = 0x201B;
inline constexpr std::uint16_t InvalidDevicePropValue = 0x201C;
inline constexpr std::uint16_t InvalidParameter = 0x201D;
inline constexpr std::uint16_t SessionAlreadyOpen = 0x201E;
inline constexpr std::uint16_t TransactionCancelled = 0x201F;
inline constexpr std::uint16_t CanonUnknownCommand = 0xA001;
inline constexpr std::uint16_t CanonOperationRefused = 0xA005;
// 0x9008 answered while the camera is still in release-control mode (a host that ended without leaving it).
inline constexpr std::uint16_t CanonAlreadyInReleaseControl = 0xA009;
inline constexpr std::uint16_t CanonLensCoverClosed = 0xA006;
inline constexpr std::uint16_t CanonBatteryLow = 0xA101;
inline constexpr std::uint16_t CanonNotReady = 0xA102;
}  // namespace rc

namespace ev {
inline constexpr std::uint16_t CancelTransaction = 0x4001;
inline constexpr std::uint16_t ObjectAdded = 0x4002;  // P1 the new object's handle
inline constexpr std::uint16_t StoreFull = 0x400A;
inline constexpr std::uint16_t DevicePropChanged = 0x4006;
// PowerShots send it when they have entered release-control (shooting) mode.
inline constexpr std::uint16_t StorageInfoChanged = 0x400C;
inline constexpr std::uint16_t CaptureComplete = 0x400D;
inline constexpr std::uint16_t CanonFullViewReleased = 0xC008;
inline constexpr std::uint16_t CanonThumbnailReleased = 0xC009;
// The same code as PowerShots send it: a picture is stored and waits for the host, its handle in P1 (the
// SDK delivers it as the full-view-released event).
inline constexpr std::uint16_t CanonRequestObjectTransfer = 0xC009;
inline constexpr std::uint16_t CanonBatteryStatus = 0xC00A;
inline constexpr std::uint16_t CanonRcPropChanged = 0xC00C;
inline constexpr std::uint16_t Shutdown = 0xD001;  // delivered by the SDK when a connection ends
}  // namespace ev

// Property codes and PTP data types come from the table of the camera properties.
namespace prop = catalog::prop;
using DataType = catalog::DataType;

inline constexpr std::uint16_t kFormatExifJpeg = 0x3801;
inline constexpr std::uint32_t kCardStorageId = 0x00010001;  // the camera's memory card
inline constexpr std::uint16_t kFormatCanonCrw = 0xB101;

// The standard's device friendly name; PowerShots give their model string there.
inline constexpr std::uint16_t kPropDeviceFriendlyName = 0xD402;

}  // namespace ptp

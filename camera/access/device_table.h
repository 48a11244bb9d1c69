#pragma once
// Reading the texts of a device's prDeviceInfoTable. The table is packed and comes from the SDK, so its
// fields are copied out by value and a name that fills its field without a terminating zero ends at the
// field's end.

#include <string>

#include "prsdk/prsdk.h"

namespace camera {

// The device internal name: the camera's identity.
std::u16string TableInternalName(const prDeviceInfoTable& table);
std::u16string TableModelName(const prDeviceInfoTable& table);

}  // namespace camera

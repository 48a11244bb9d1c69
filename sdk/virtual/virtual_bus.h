#pragma once
// The process-wide virtual bus (internal side): cameras leave it when they are unplugged.

#include <memory>

namespace vcam {

class CameraDevice;

// Takes the camera off the bus; returns the bus's reference (null when it was not on the bus), which
// keeps the camera alive while the caller finishes unplugging it.
std::shared_ptr<CameraDevice> DetachFromBus(const CameraDevice& camera);
// Raises the bus's change signal (a camera came or went).
void AnnounceBusChange();

}  // namespace vcam

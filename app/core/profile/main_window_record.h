#pragma once
// The main window's record in a profile: the flag "window present" and, when it is set, the window's
// outer rectangle (left, top, right, bottom).

#include <optional>

#include "core/profile/window_rect.h"

namespace lum {

class ArchiveReader;
class ArchiveWriter;

// Writes the record (without its class preamble); nothing after the flag when there is no window.
void WriteMainWindowRecord(ArchiveWriter& out, const std::optional<WindowRect>& window);
// The stored rectangle, or nothing when the flag is clear.
std::optional<WindowRect> ReadMainWindowRecord(ArchiveReader& in);

// Whether a stored rectangle is restored: only one wider than 320 and higher than 340 pixels.
bool RestorableMainWindowRect(const WindowRect& rect);

}  // namespace lum

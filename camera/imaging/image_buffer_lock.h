#pragma once
// The one lock shared by every live view and every capture: frame copies, frame decodes and capture-file
// writes exclude each other. Each object opens its own platform::NamedMutex of this name.

#include <string_view>

namespace camera {

inline constexpr std::string_view kImageBufferLockName = "View Finder Image Buffer Mutex";

}  // namespace camera

#pragma once
// The 8-bit text of the library's files (the log and the device report): code page 1251, every "\n" stored
// as CR LF. The library converts explicitly and never changes the process locale.

#include <string>
#include <string_view>

namespace camera {

// `utf8` in code page 1251 with CR LF line ends; characters the code page lacks become '?'.
std::string ToFileText(std::string_view utf8);

}  // namespace camera

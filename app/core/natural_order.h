#pragma once
// The order people expect of file names: runs of digits compare by their value, so "Img#2.jpg" comes
// before "Img#10.jpg"; letters compare without regard to ASCII case.

#include <string_view>

namespace lum {

// True when `a` sorts before `b`. A strict weak order: names that differ only in case or in leading zeros
// still get a fixed order (by their bytes), so no two different names compare equal.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace lum

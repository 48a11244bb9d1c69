#pragma once
// Profile names: the name of a profile file, and which names a profile may have.

#include <string>
#include <string_view>

namespace lum {

// The file name of `path` without its folder and without everything from its last "." on.
std::string ProfileName(std::string_view path);

// A plain file name, which stays inside the folder it is joined to: not empty, not "." or "..", without
// "/" or NUL.
bool IsPlainFileName(std::string_view name);

// A name whose file stays inside the profiles folder: a plain file name.
inline bool IsSafeProfileName(std::string_view name) { return IsPlainFileName(name); }

// A name the profiles page saves under: safe, and a plain file name on any system (no ":" or "\").
bool IsValidProfileName(std::string_view name);

}  // namespace lum

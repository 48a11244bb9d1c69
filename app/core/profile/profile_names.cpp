/*
 * Cuts profile names out of paths and checks whether a name can serve as a file name.
 */
#include "core/profile/profile_names.h"

namespace lum {

std::string ProfileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Searched after the folder is cut off, so a dot in a folder name does not count: "/a.b/c.d.e"
  // gives "c.d" and "/a.b/c" gives "c".
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool IsValidProfileName(std::string_view name) {
  return IsSafeProfileName(name) && name.find(':') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace lum

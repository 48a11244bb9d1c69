/*
 * Converts to code page 1251, then puts CR before every LF; input lines must end in LF alone.
 */
#include "common/file_text.h"

#include "platform/codepage.h"

namespace camera {

std::string ToFileText(std::string_view utf8) {
  const std::string cp1251 = platform::Utf8ToCp1251(utf8);
  std::string out;
  out.reserve(cp1251.size() + cp1251.size() / 16 + 2);
  for (const char c : cp1251) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace camera

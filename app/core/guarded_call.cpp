/*
 * Turns whatever an action throws into an error box and a false result. Descriptions are checked
 * for UTF-8 form first, since that decides whether they are converted.
 */
#include "core/guarded_call.h"

#include <cstdint>
#include <string_view>

#include "core/services.h"
#include "core/texts.h"
#include "platform/codepage.h"

namespace lum {

namespace {

// Checks lead bytes and the count of continuation bytes, not the code points. The code page 1251
// bytes CD E5 fail: CD announces two bytes, but E5 is no continuation byte.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string ExceptionReason(const std::exception& failure) {
  const std::string_view description = failure.what() != nullptr ? failure.what() : "";
  if (description.empty()) return Tr(text::kUnknownReason);
  return IsUtf8(description) ? std::string(description) : platform::Cp1251ToUtf8(description);
}

bool GuardedCall(Services& services, const std::string& what, const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& failure) {
    ShowError(services, what, ExceptionReason(failure));
  } catch (...) {
    // Something not derived from std::exception carries no description to read, so the general
    // reason is shown.
    ShowError(services, what, Tr(text::kUnknownReason));
  }
  return false;
}

}  // namespace lum

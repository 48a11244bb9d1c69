// Code page conversions over arbitrary bytes, read as UTF-8, code page 1251, UTF-16 units and wide
// characters. What a conversion produces is well formed, so converting it on and back gives it again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  std::wstring wide(size / 4, L'\0');
  if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * 4);

  const std::string utf8 = platform::Utf16ToUtf8(platform::Utf8ToUtf16(bytes));
  const std::string fromUnits = platform::Utf16ToUtf8(units);
  const std::string fromWide = platform::WideToUtf8(wide);
  const std::string fromCp1251 = platform::Cp1251ToUtf8(bytes);
  for (const std::string* wellFormed : {&utf8, &fromUnits, &fromWide, &fromCp1251}) {
    if (platform::Utf16ToUtf8(platform::Utf8ToUtf16(*wellFormed)) != *wellFormed) std::abort();
    if (platform::WideToUtf8(platform::Utf8ToWide(*wellFormed)) != *wellFormed) std::abort();
  }
  // Code page 1251 text that came from code page 1251 survives the way through UTF-16 and wide strings.
  const std::string cp1251 = platform::Utf8ToCp1251(fromCp1251);
  if (platform::Utf16ToCp1251(platform::Cp1251ToUtf16(cp1251)) != cp1251) std::abort();
  if (platform::WideToCp1251(platform::Cp1251ToWide(cp1251)) != cp1251) std::abort();
  (void)platform::Utf16ToCp1251(units);
  (void)platform::WideToCp1251(wide);
  (void)platform::WideToUtf16(wide);
  (void)platform::Utf16ToWide(units);
  return 0;
}

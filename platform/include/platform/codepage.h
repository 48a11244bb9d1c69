#pragma once
// Text conversions between UTF-16, UTF-8, wide strings (UTF-32 on Linux) and code page 1251.
// Characters that code page 1251 cannot represent become '?'; malformed input units become U+FFFD
// (or '?' in code page 1251).

#include <string>
#include <string_view>

namespace platform {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToCp1251(std::u16string_view text);
std::u16string Cp1251ToUtf16(std::string_view text);
std::string Utf8ToCp1251(std::string_view text);
std::string Cp1251ToUtf8(std::string_view text);

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);
std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view text);
std::string WideToCp1251(std::wstring_view text);
std::wstring Cp1251ToWide(std::string_view text);

}  // namespace platform

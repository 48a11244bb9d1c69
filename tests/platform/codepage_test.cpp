/*
 * Converts fixed samples between UTF-8, UTF-16, wide strings and CP1251 and compares each result
 * with a literal or with another conversion. Well-formed text must survive in both directions,
 * while characters with no CP1251 byte become question marks. Malformed input never fails a call
 * here: it turns into U+FFFD in Unicode output and into a question mark in CP1251.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace platform {
namespace {

using namespace std::string_literals;

// One text in every encoding, checked in every direction.
struct Sample {
  const char* what;
  std::string utf8;
  std::u16string utf16;
  std::string cp1251;
};

TEST(Codepage, RepresentableTextConvertsInEveryDirection) {
  // The s suffix matters in the embedded nul row: a bare literal would reach the string
  // constructor as a pointer and end at the zero, leaving just "a". In the russian row the digit 5
  // is written \x35 because a hex escape would swallow a plain 5 after \xB9.
  const Sample samples[] = {
      {"ascii with controls", "Tab\tCR\r\nLF"s, u"Tab\tCR\r\nLF"s, "Tab\tCR\r\nLF"s},
      {"short", "Авто", u"Авто", "\xC0\xE2\xF2\xEE"},
      {"message", "Программа Korvel Lumetra уже запущена.", u"Программа Korvel Lumetra уже запущена.",
       "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 Korvel Lumetra \xF3\xE6\xE5 \xE7\xE0\xEF\xF3\xF9\xE5\xED\xE0."},
      {"russian", "Привет, Ёж №5 €", u"Привет, Ёж №5 €", "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6 \xB9\x35 \x88"},
      {"embedded nul", "a\0б"s, u"a\0б"s, "a\0\xE1"s},
      {"empty", "", u"", ""},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.what);
    // The wide form has no literal in the table, so it is derived here and then proved by
    // converting it back to the UTF-16 and UTF-8 columns.
    const std::wstring wide = Utf16ToWide(s.utf16);
    EXPECT_EQ(Utf8ToUtf16(s.utf8), s.utf16);
    EXPECT_EQ(Utf16ToUtf8(s.utf16), s.utf8);
    EXPECT_EQ(Utf16ToCp1251(s.utf16), s.cp1251);
    EXPECT_EQ(Cp1251ToUtf16(s.cp1251), s.utf16);
    EXPECT_EQ(Utf8ToCp1251(s.utf8), s.cp1251);
    EXPECT_EQ(Cp1251ToUtf8(s.cp1251), s.utf8);
    EXPECT_EQ(Utf8ToWide(s.utf8), wide);
    EXPECT_EQ(WideToUtf8(wide), s.utf8);
    EXPECT_EQ(WideToUtf16(wide), s.utf16);
    EXPECT_EQ(WideToCp1251(wide), s.cp1251);
    EXPECT_EQ(Cp1251ToWide(s.cp1251), wide);
  }
}

TEST(Codepage, EveryDefinedCp1251ByteRoundTrips) {
  // An int counter is needed, since an unsigned char could never exceed 0xFF and the loop would
  // not end.
  for (int b = 1; b <= 0xFF; ++b) {
    if (b == 0x98) continue;  // the one byte the code page leaves undefined
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(byte)), byte) << "byte " << b;
    EXPECT_EQ(Cp1251ToUtf16(byte).size(), 1u) << "byte " << b;
  }
  EXPECT_EQ(Cp1251ToUtf16("\x98"), u"\uFFFD");
  EXPECT_EQ(Cp1251ToUtf16("\xC0\xFF\xA8\xB8"), u"АяЁё");
}

TEST(Codepage, CharactersOutsideCp1251BecomeQuestionMarks) {
  // One mark stands for one character, not one UTF-16 unit: the emoji takes two units yet gives a
  // single mark.
  EXPECT_EQ(Utf16ToCp1251(u"日本 😀 ĳ ↑"), "?? ? ? ?");
  EXPECT_EQ(Utf8ToCp1251("x\xEF\xBF\xBDy"), "x?y");  // a genuine U+FFFD has no byte either
}

TEST(Codepage, AstralCharactersUseSurrogatePairs) {
  // U+1F600 minus 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\xD83D\xDE00");
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
  // A single element is expected because wchar_t is 32 bits wide on this platform.
  EXPECT_EQ(Utf16ToWide(u"\xD83D\xDE00"), std::wstring(1, static_cast<wchar_t>(0x1F600)));
  EXPECT_EQ(Utf8ToUtf16("\xF4\x8F\xBF\xBF"), u"\xDBFF\xDFFF");  // U+10FFFF, the last one
}

TEST(Codepage, MalformedUtf8BecomesOneReplacementPerMaximalPart) {
  // E2 82 begins a valid sequence, so both bytes share one replacement. E0 cannot be followed by
  // 80, so E0 80 80 yields three.
  struct Case {
    std::string input;
    std::u16string expected;
  };
  // clang-format off
  const Case cases[] = {
      {"\x80", u"\uFFFD"},                                     // stray trail byte
      {"\xFF", u"\uFFFD"},                                     // never a lead byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                           // overlong two-byte form
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},                 // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},                 // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},       // above U+10FFFF
      {"a\xE2\x82", u"a\uFFFD"},                               // cut short at the end
      {"\xE2\x82" "b", u"\uFFFD" "b"},                         // cut short before ASCII, which survives
      {"\xF0\x9F\x98" "\xD0\x96", u"\uFFFD" "Ж"},              // cut short before a valid sequence
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << testing::PrintToString(c.input);
    // Going straight to CP1251 must match going through UTF-16, so "a\xE2\x82" ends as "a?".
    EXPECT_EQ(Utf8ToCp1251(c.input), Utf16ToCp1251(c.expected)) << testing::PrintToString(c.input);
  }
}

TEST(Codepage, MalformedUtf16AndWideUnitsAreReplaced) {
  // The literal is split because b is a hex digit and would otherwise join the \xD800 escape.
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800"
                        "b"),
            "a\xEF\xBF\xBD"
            "b");                                                       // lone high surrogate
  EXPECT_EQ(Utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // reversed pair
  EXPECT_EQ(Utf16ToCp1251(u"\xD800"
                          "Я"),
            "?\xDF");
  const std::wstring badWide{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'ы'};
  EXPECT_EQ(WideToUtf16(badWide), u"\uFFFD\uFFFDы");
  EXPECT_EQ(WideToCp1251(badWide), "??\xFB");
}

}  // namespace
}  // namespace platform

/*
 * Converts text between UTF-8, UTF-16, UTF-32 wide strings and code page 1251 by way of single
 * code points, so no pair of encodings needs a converter of its own. A decoder walks the input and
 * hands code points to a sink; ToUtf8, ToUtf16, ToWide and ToCp1251 supply a sink that appends
 * them to the result in the target encoding. The public functions pair one decoder with one of
 * these. Malformed input does not stop a conversion: it becomes U+FFFD, or '?' when the target is
 * 1251. The only shared state is the 1251 table, built on first use and constant afterwards.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates and values above U+10FFFF are refused. A negative wchar_t fails too, since its cast
// to char32_t gives a huge number.
bool IsScalar(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

// ---- decoders: each calls sink(code point) with malformed units replaced by U+FFFD ----

template <typename Sink>
void DecodeUtf8(std::string_view text, Sink&& sink) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      sink(lead);
      ++i;
      continue;
    }
    // `trail` counts the continuation bytes to read and `c` collects the payload bits. For E2 82
    // AC the lead gives 2, the next byte makes it 82 hex and the last one 20AC.
    int trail = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the first trail byte
    // C0 and C1 could only begin overlong forms of ASCII, and F5 upwards would pass U+10FFFF. They
    // end in the last branch, as does a continuation byte without a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2, c = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3, c = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      sink(kReplacement);
      ++i;
      continue;
    }
    // A malformed sequence is replaced by one U+FFFD per maximal valid prefix; the offending byte starts over.
    std::size_t j = i + 1;
    bool complete = true;
    for (int n = 0; n < trail; ++n, ++j) {
      const unsigned char lo = n == 0 ? low : 0x80, hi = n == 0 ? high : 0xBF;
      if (j >= text.size() || byte(j) < lo || byte(j) > hi) {
        complete = false;
        break;
      }
      c = (c << 6) | (byte(j) & 0x3F);
    }
    sink(complete ? c : kReplacement);
    // After a failure j stands on the offending byte, so E2 82 41 gives one U+FFFD and then 'A'. j
    // is at least i + 1, so the loop always advances.
    i = j;
  }
}

template <typename Sink>
void DecodeUtf16(std::u16string_view text, Sink&& sink) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // The bound on i + 1 is tested before the next unit is read; a high surrogate at the very end
    // therefore falls to the next branch.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // In hex, D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600.
      sink(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      sink(kReplacement);  // a surrogate without its partner
    } else {
      sink(unit);
    }
  }
}

template <typename Sink>
void DecodeWide(std::wstring_view text, Sink&& sink) {
  static_assert(sizeof(wchar_t) == 4, "wide strings hold UTF-32 here");
  for (wchar_t unit : text) {
    const auto c = static_cast<char32_t>(unit);
    sink(IsScalar(c) ? c : kReplacement);
  }
}

// ---- encoders ----

void AppendUtf8(std::string& out, char32_t c) {
  // Expects a scalar value and checks nothing: the decoders replace everything else before calling
  // the sink.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // Reverses the arithmetic of DecodeUtf16: 1F600 - 10000 = F600 hex, whose upper part 3D makes
    // D83D and whose low ten bits 200 make DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

// ---- code page 1251: its upper half read once from iconv ----

class Cp1251Table {
 public:
  Cp1251Table() {
    iconv_t converter = ::iconv_open("WCHAR_T", "CP1251");
    // If this throws, the static in Cp1251() stays uninitialized and the next conversion tries
    // again.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
      throw std::system_error(errno, std::generic_category(), "iconv cannot convert from CP1251");
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
      char in = static_cast<char>(b);
      wchar_t out = 0;
      char* inPtr = &in;
      char* outPtr = reinterpret_cast<char*>(&out);
      // iconv advances the pointers and lowers the counts, so they are set anew for each byte. The
      // call with null buffers resets the converter, so that a failed byte leaves no state to the
      // next.
      std::size_t inLeft = 1, outLeft = sizeof out;
      ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
      const bool converted = ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                             outLeft == 0 && IsScalar(static_cast<char32_t>(out));
      // A byte the code page leaves undefined is malformed input.
      upper_[b - 0x80] = converted ? static_cast<char32_t>(out) : kReplacement;
      // Only defined bytes get a reverse entry. The slots from reverseCount_ on stay zero and must
      // be kept out of the sort and the search.
      if (converted) reverse_[reverseCount_++] = {static_cast<char32_t>(out), static_cast<char>(b)};
    }
    ::iconv_close(converter);
    // FromUnicode searches by halves and relies on this order by code point.
    std::sort(reverse_.begin(), reverse_.begin() + reverseCount_);
  }

  char32_t ToUnicode(unsigned char b) const { return b < 0x80 ? b : upper_[b - 0x80]; }

  char FromUnicode(char32_t c) const {
    if (c < 0x80) return static_cast<char>(c);
    const auto end = reverse_.begin() + reverseCount_;
    const auto it = std::lower_bound(reverse_.begin(), end, std::pair<char32_t, char>{c, '\0'},
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // lower_bound stops at the first entry not below c, which may be a different code point, hence
    // the equality test.
    return it != end && it->first == c ? it->second : '?';
  }

 private:
  std::array<char32_t, 128> upper_{};
  std::array<std::pair<char32_t, char>, 128> reverse_{};
  std::size_t reverseCount_ = 0;
};

// The language runs the initialization once even when several threads make the first call
// together; after that the table is only read.
const Cp1251Table& Cp1251() {
  static const Cp1251Table table;
  return table;
}

template <typename Decode, typename Input>
std::string ToUtf8(Decode decode, Input text) {
  std::string out;
  // Only a starting size: a Cyrillic letter is one unit in UTF-16 but two bytes here, and the
  // string grows when needed.
  out.reserve(text.size());
  decode(text, [&](char32_t c) { AppendUtf8(out, c); });
  return out;
}

template <typename Decode, typename Input>
std::u16string ToUtf16(Decode decode, Input text) {
  std::u16string out;
  out.reserve(text.size());
  decode(text, [&](char32_t c) { AppendUtf16(out, c); });
  return out;
}

template <typename Decode, typename Input>
std::wstring ToWide(Decode decode, Input text) {
  std::wstring out;
  out.reserve(text.size());
  decode(text, [&](char32_t c) { out += static_cast<wchar_t>(c); });
  return out;
}

template <typename Decode, typename Input>
std::string ToCp1251(Decode decode, Input text) {
  const Cp1251Table& table = Cp1251();
  std::string out;
  out.reserve(text.size());
  // U+FFFD stands for malformed input here and has no byte in the code page either: both become '?'.
  decode(text, [&](char32_t c) { out += table.FromUnicode(c); });
  return out;
}

void DecodeCp1251(std::string_view text, const auto& sink) {
  const Cp1251Table& table = Cp1251();
  for (char b : text) sink(table.ToUnicode(static_cast<unsigned char>(b)));
}

// A function template cannot be passed as an argument while its Sink is open, so each decoder is
// wrapped in an object that can.
constexpr auto kUtf8 = [](std::string_view t, const auto& s) { DecodeUtf8(t, s); };
constexpr auto kUtf16 = [](std::u16string_view t, const auto& s) { DecodeUtf16(t, s); };
constexpr auto kWide = [](std::wstring_view t, const auto& s) { DecodeWide(t, s); };
constexpr auto kCp1251 = [](std::string_view t, const auto& s) { DecodeCp1251(t, s); };

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) { return ToUtf8(kUtf16, text); }
std::u16string Utf8ToUtf16(std::string_view text) { return ToUtf16(kUtf8, text); }
std::string Utf16ToCp1251(std::u16string_view text) { return ToCp1251(kUtf16, text); }
std::u16string Cp1251ToUtf16(std::string_view text) { return ToUtf16(kCp1251, text); }
// Conversions to 1251 lose what the code page lacks: such a code point becomes a single '?',
// however many bytes it took in the source.
std::string Utf8ToCp1251(std::string_view text) { return ToCp1251(kUtf8, text); }
std::string Cp1251ToUtf8(std::string_view text) { return ToUtf8(kCp1251, text); }

std::string WideToUtf8(std::wstring_view text) { return ToUtf8(kWide, text); }
std::wstring Utf8ToWide(std::string_view text) { return ToWide(kUtf8, text); }
std::u16string WideToUtf16(std::wstring_view text) { return ToUtf16(kWide, text); }
std::wstring Utf16ToWide(std::u16string_view text) { return ToWide(kUtf16, text); }
std::string WideToCp1251(std::wstring_view text) { return ToCp1251(kWide, text); }
std::wstring Cp1251ToWide(std::string_view text) { return ToWide(kCp1251, text); }

}  // namespace platform

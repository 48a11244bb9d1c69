#include "core/natural_order.h"

#include <cstddef>

namespace lum {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The run of digits starting at `at`.
std::string_view DigitRun(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return text.substr(at, end - at);
}

// <0, 0, >0 as the values of two digit runs compare; any length, no overflow.
int CompareNumbers(std::string_view a, std::string_view b) {
  const std::size_t zerosA = a.find_first_not_of('0');
  const std::size_t zerosB = b.find_first_not_of('0');
  a.remove_prefix(zerosA == std::string_view::npos ? a.size() : zerosA);
  b.remove_prefix(zerosB == std::string_view::npos ? b.size() : zerosB);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::string_view numberA = DigitRun(a, i);
      const std::string_view numberB = DigitRun(b, j);
      if (const int order = CompareNumbers(numberA, numberB); order != 0) return order < 0;
      i += numberA.size();
      j += numberB.size();
      continue;
    }
    const char x = Lower(a[i]);
    const char y = Lower(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    ++i;
    ++j;
  }
  // One ran out first: the shorter, a prefix of the other, comes first.
  if (i == a.size() && j < b.size()) return true;
  if (j == b.size() && i < a.size()) return false;
  // Alike but for case or leading zeros: the bytes decide.
  return a < b;
}

}  // namespace lum

#pragma once
// Reads C++ sources for the program's texts: every string literal, with whether it is a text marked with
// LUM_TEXT (the translation list) or one that is not (a text Tr would never see). Comments, character
// literals and raw strings are read as C++ reads them, so that nothing inside them counts.

#include <string>
#include <string_view>
#include <vector>

namespace lum::texts {

struct Literal {
  int line = 0;          // where it starts
  std::string spelling;  // as written: the literal, or the adjacent literals of one marked text
  std::string value;     // what the program gets: escapes resolved, adjacent literals joined
  bool marked = false;   // the whole argument of LUM_TEXT(...)
};

struct ScannedSource {
  std::vector<Literal> literals;
  std::vector<std::string> errors;  // "line N: what", for what C++ would not accept either
};

ScannedSource ScanSource(std::string_view source);

// Whether UTF-8 text holds a Cyrillic letter (U+0400 to U+04FF).
bool HasCyrillic(std::string_view text);

}  // namespace lum::texts

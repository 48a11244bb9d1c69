// The reader of the sources' texts: what C++ takes for a string literal is one, and nothing else is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner/text_scanner.h"

namespace {

using lum::texts::Literal;
using lum::texts::ScanSource;

struct Found {
  std::string value;
  bool marked;
  int line;
  // Compares value, marked and line, so comparing two vectors of Found also checks the order and
  // number of the literals.
  bool operator==(const Found&) const = default;
};

std::vector<Found> Scan(const std::string& source) {
  std::vector<Found> found;
  for (const Literal& literal : ScanSource(source).literals)
    found.push_back({literal.value, literal.marked, literal.line});
  return found;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Found.
void PrintTo(const Found& found, std::ostream* out) {
  *out << "{\"" << found.value << "\", " << found.marked << ", line " << found.line << "}";
}

TEST(TextScanner, ReadsLiteralsAsCppDoes) {
  const struct {
    const char* name;
    std::string source;
    std::vector<Found> literals;
  } cases[] = {
      {"marked, adjacent literals joined", "f(LUM_TEXT(\"Раз \"\n  \"два\"));", {{"Раз два", true, 1}}},
      {"unmarked beside marked", "g(\"да\", LUM_TEXT(\"нет\"));", {{"да", false, 1}, {"нет", true, 1}}},
      {"comments hold no texts", "// \"один\"\n/* \"два\"\n */ x = \"три\";", {{"три", false, 3}}},
      {"a quote in a character literal", "c = '\"'; s = \"а\";", {{"а", false, 1}}},
      {"digit separators are no character literals", "n = 1'000'000; s = \"б\";", {{"б", false, 1}}},
      {"escapes resolved", R"(s = "a\tb\n\x41\101\"";)", {{"a\tb\nAA\"", false, 1}}},
      {"raw string, with what would end a plain one", "s = R\"x(a \" // b)x\";", {{"a \" // b", false, 1}}},
      {"prefixed literal", "s = u8\"в\";", {{"в", false, 1}}},
      {"the macro's own definition is no text", "#define LUM_TEXT(source) (Text{source})", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.source), c.literals) << c.name;
}

// Each source stops inside an open construct: a string cut by a line break, a block comment, a raw
// string, a character literal.
TEST(TextScanner, SaysWhatItCannotRead) {
  for (const char* source : {"s = \"no end\n", "/* no end", "s = R\"x(no end", "c = 'x"}) {
    EXPECT_FALSE(ScanSource(source).errors.empty()) << source;
  }
  EXPECT_TRUE(ScanSource("s = \"fine\";").errors.empty());
}

TEST(TextScanner, FindsCyrillic) {
  EXPECT_TRUE(lum::texts::HasCyrillic("Снять"));
  // ё is U+0451, outside the run а to я (U+0430 to U+044F), so a check of that run alone would
  // miss it.
  EXPECT_TRUE(lum::texts::HasCyrillic("ISO ё"));
  // ×, — and € take several bytes in UTF-8, so finding non-ASCII bytes is not enough to call a
  // text Cyrillic.
  EXPECT_FALSE(lum::texts::HasCyrillic("Shoot × 2 — €"));
  EXPECT_FALSE(lum::texts::HasCyrillic(""));
}

}  // namespace

/*
 * Turns C++ source text into a flat list of tokens and picks the string literals out of it. A
 * lexer walks the text once from front to back, dropping spaces, comments, numbers and character
 * literals; its position and line counter are the state its methods share, each picking up where
 * the last one stopped. The scan then looks for LUM_TEXT in the token list, so a marker inside a
 * comment or a string is not taken for one. The first lexical error ends the walk, and the tokens
 * read before it are still scanned.
 */
#include "scanner/text_scanner.h"

#include <cctype>
#include <optional>

namespace lum::texts {

namespace {

// The cast keeps a byte of 0x80 and up from reaching isalnum as a negative value, which is
// undefined. Digits count too, so numbers enter the lexer by the same branch as words.
bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

struct Token {
  enum class Kind { kIdentifier, kString, kOther } kind;
  int line;
  // A string keeps its prefix, quotes and escapes here; a kOther token is one character, so ::
  // makes two tokens.
  std::string spelling;
  std::string value;  // of a string
};

// Holds only a view of the source, so that buffer must outlive it; the tokens own copies of their
// text. One object serves one pass, as pos_ is not reset.
class Lexer {
 public:
  explicit Lexer(std::string_view source) : source_(source) {}

  std::vector<Token> Tokens(std::vector<std::string>& errors) {
    std::vector<Token> tokens;
    while (pos_ < source_.size()) {
      const char c = source_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
        ++pos_;
      } else if (Starts("//")) {
        while (pos_ < source_.size() && source_[pos_] != '\n') ++pos_;
      } else if (Starts("/*")) {
        const std::size_t end = source_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) return Fail(errors, "a comment that does not end"), tokens;
        Advance(end + 2);
      } else if (c == '"') {
        if (!String(tokens, "", errors)) return tokens;
      } else if (c == '\'') {
        if (!CharacterLiteral(errors)) return tokens;
      } else if (IdentifierChar(c)) {
        const std::size_t start = pos_;
        while (pos_ < source_.size() && IdentifierChar(source_[pos_])) ++pos_;
        const std::string_view word = source_.substr(start, pos_ - start);
        // An encoding or raw prefix belongs to the literal that follows it at once.
        const bool prefix = word == "R" || word == "u8" || word == "u" || word == "U" || word == "L" || word == "u8R" ||
                            word == "uR" || word == "UR" || word == "LR";
        if (prefix && pos_ < source_.size() && source_[pos_] == '"') {
          if (!String(tokens, word, errors)) return tokens;
        } else if (std::isdigit(static_cast<unsigned char>(word.front())) != 0) {
          // A number: digit separators (1'000) are no character literals.
          while (pos_ < source_.size() &&
                 (IdentifierChar(source_[pos_]) || source_[pos_] == '\'' || source_[pos_] == '.'))
            ++pos_;
        } else {
          tokens.push_back({Token::Kind::kIdentifier, line_, std::string(word), {}});
        }
      } else {
        tokens.push_back({Token::Kind::kOther, line_, std::string(1, c), {}});
        ++pos_;
      }
    }
    return tokens;
  }

 private:
  bool Starts(std::string_view text) const { return source_.substr(pos_, text.size()) == text; }

  // Counts the newlines it passes, which a plain assignment to pos_ would lose; block comments and
  // raw strings need this because they can span lines.
  void Advance(std::size_t to) {
    for (; pos_ < to; ++pos_) {
      if (source_[pos_] == '\n') ++line_;
    }
  }

  void Fail(std::vector<std::string>& errors, const std::string& what) const {
    errors.push_back("line " + std::to_string(line_) + ": " + what);
  }

  // The literal at pos_ (its opening quote), with its prefix already read.
  bool String(std::vector<Token>& tokens, std::string_view prefix, std::vector<std::string>& errors) {
    // Taken before the body is read, because Advance moves line_ when a raw string spans lines.
    const int line = line_;
    const std::size_t start = pos_ - prefix.size();
    if (prefix.find('R') != std::string_view::npos) {
      const std::size_t open = source_.find('(', pos_ + 1);
      if (open == std::string_view::npos) return Fail(errors, "a raw string without its '('"), false;
      // The closing text includes the delimiter: for R"x(a)x" it is )x", so a lone parenthesis or
      // quote in the body does not end the string.
      const std::string close = ")" + std::string(source_.substr(pos_ + 1, open - pos_ - 1)) + "\"";
      const std::size_t end = source_.find(close, open + 1);
      if (end == std::string_view::npos) return Fail(errors, "a raw string that does not end"), false;
      const std::string value(source_.substr(open + 1, end - open - 1));
      Advance(end + close.size());
      tokens.push_back({Token::Kind::kString, line, std::string(source_.substr(start, pos_ - start)), value});
      return true;
    }
    std::string value;
    ++pos_;
    while (true) {
      if (pos_ >= source_.size() || source_[pos_] == '\n') return Fail(errors, "a string that does not end"), false;
      const char c = source_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        value += c;
        continue;
      }
      // Escape consumes the character after the backslash, so the quote of \" never reaches the
      // test for the closing quote.
      const std::optional<std::string> escaped = Escape();
      if (!escaped) return Fail(errors, "an escape sequence this scanner does not know"), false;
      value += *escaped;
    }
    tokens.push_back({Token::Kind::kString, line, std::string(source_.substr(start, pos_ - start)), value});
    return true;
  }

  // The character of the escape sequence after a backslash.
  std::optional<std::string> Escape() {
    if (pos_ >= source_.size()) return std::nullopt;
    const char c = source_[pos_++];
    switch (c) {
      case 'n': return "\n";
      case 't': return "\t";
      case 'r': return "\r";
      case 'a': return "\a";
      case 'b': return "\b";
      case 'f': return "\f";
      case 'v': return "\v";
      case '\\':
      case '"':
      case '\'':
      case '?': return std::string(1, c);
      // Takes hex digits for as long as they follow, as C++ does: \x41 gives 4, then 4 * 16 + 1 =
      // 65, the letter A. A value that does not fit one byte is refused, and so is \x without a
      // digit.
      case 'x': {
        unsigned value = 0;
        int digits = 0;
        for (; pos_ < source_.size() && std::isxdigit(static_cast<unsigned char>(source_[pos_])) != 0; ++digits) {
          const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(source_[pos_++])));
          value = value * 16 + static_cast<unsigned>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
          if (value > 0xFF) return std::nullopt;
        }
        if (digits == 0) return std::nullopt;
        return std::string(1, static_cast<char>(value));
      }
      default:
        // One to three octal digits: \101 gives 1, 8, then 65, and a fourth digit would be an
        // ordinary character.
        if (c >= '0' && c <= '7') {
          unsigned value = static_cast<unsigned>(c - '0');
          for (int digits = 1; digits < 3 && pos_ < source_.size() && source_[pos_] >= '0' && source_[pos_] <= '7';
               ++digits)
            value = value * 8 + static_cast<unsigned>(source_[pos_++] - '0');
          return std::string(1, static_cast<char>(value));
        }
        return std::nullopt;
    }
  }

  // Starts at the opening quote and adds no token. Skipping the literal as a whole keeps the quote
  // in '"' from opening a string.
  bool CharacterLiteral(std::vector<std::string>& errors) {
    ++pos_;
    while (pos_ < source_.size() && source_[pos_] != '\'' && source_[pos_] != '\n') {
      // A backslash takes the next character with it, so '\'' ends at its last quote. This step
      // can carry pos_ one past the end of the source, which is why the check below uses >=.
      pos_ += source_[pos_] == '\\' ? 2 : 1;
    }
    if (pos_ >= source_.size() || source_[pos_] != '\'')
      return Fail(errors, "a character literal that does not end"), false;
    ++pos_;
    return true;
  }

  std::string_view source_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// An empty spelling matches every token of the kind.
bool Is(const Token& token, Token::Kind kind, std::string_view spelling = {}) {
  return token.kind == kind && (spelling.empty() || token.spelling == spelling);
}

}  // namespace

ScannedSource ScanSource(std::string_view source) {
  ScannedSource scanned;
  const std::vector<Token> tokens = Lexer(source).Tokens(scanned.errors);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (Is(tokens[i], Token::Kind::kIdentifier, "LUM_TEXT") && i + 1 < tokens.size() &&
        Is(tokens[i + 1], Token::Kind::kOther, "(")) {
      // LUM_TEXT("..." "...") marks the text its literals make; anything else between the parentheses (the
      // macro's own definition) is no text.
      std::size_t end = i + 2;
      while (end < tokens.size() && Is(tokens[end], Token::Kind::kString)) ++end;
      // At least one literal is required, directly followed by the closing parenthesis. Otherwise
      // the scan goes on with the next token, and strings further on are still found, as unmarked
      // ones.
      if (end > i + 2 && end < tokens.size() && Is(tokens[end], Token::Kind::kOther, ")")) {
        Literal text{tokens[i + 2].line, {}, {}, true};
        for (std::size_t k = i + 2; k < end; ++k) {
          text.spelling += (k == i + 2 ? "" : " ") + tokens[k].spelling;
          // Escapes were resolved literal by literal before this join, so "\x4" "1" stays two
          // characters and does not become \x41.
          text.value += tokens[k].value;
        }
        scanned.literals.push_back(std::move(text));
        // Continues behind the closing parenthesis, so the joined literals are not recorded again
        // as unmarked. For LUM_TEXT("a" "b") at token 0, end is 4 and the next token looked at is
        // 5.
        i = end;
        continue;
      }
    }
    // Adjacent literals are not joined here; each gets its own entry. The quoted path of an
    // #include counts as one too.
    if (Is(tokens[i], Token::Kind::kString))
      scanned.literals.push_back({tokens[i].line, tokens[i].spelling, tokens[i].value, false});
  }
  return scanned;
}

bool HasCyrillic(std::string_view text) {
  // U+0400 to U+04FF are the two-byte sequences D0 80 to D3 BF.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // Without the cast a signed char would be negative here and never reach 0xD0. In valid UTF-8 a
    // lead byte cannot be mistaken for a continuation byte, so stepping byte by byte is enough:
    // U+0416 is D0 96, and 96 & C0 is 80.
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (lead >= 0xD0 && lead <= 0xD3 && (next & 0xC0) == 0x80) return true;
  }
  return false;
}

}  // namespace lum::texts

/*
 * Keeps an INI document as its raw text plus marked_, the ascending start offsets of section and
 * key lines, so lookups skip blank lines and comments. Lines are not stored parsed: Get, Set and
 * Text run Classify on them again each time. Set edits the text in place and must keep marked_ in
 * step, which Splice does for the lines behind the edit. Save writes the tidied form that Text
 * builds, not the raw text. ReadProfileString and ReadProfileInt sit on top of Get and add
 * fallbacks, unquoting, length limits and number parsing.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/replace_file.h"

namespace platform {
namespace {

// Only ASCII letters are folded, independent of the locale; other bytes, such as those of Cyrillic
// names in UTF-8, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view Trim(std::string_view text) {
  // The carriage return counts as blank, which makes CRLF and LF files read alike. Text of blanks
  // alone becomes empty.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Number of UTF-8 bytes that hold the first `count` characters of `text`.
std::size_t BytesOfCharacters(std::string_view text, std::size_t count) {
  // Each step takes one lead byte and the continuation bytes (10xxxxxx) behind it, so a cut at the
  // result never splits a character. For D1 8F 62 and a count of 1 the answer is 2.
  std::size_t bytes = 0;
  for (std::size_t seen = 0; bytes < text.size() && seen < count; ++seen) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  return bytes;
}

// A line of the document, classified as the reading and the writing of INI files see it.
struct LineParts {
  // The views point into the text that was classified and dangle once that text changes.
  enum class Kind { Other, Section, Key } kind = Kind::Other;
  std::string_view trimmed;  // the whole line without surrounding blanks
  std::string_view name;     // section name or key, trimmed
  std::string_view value;    // key lines: the value, trimmed
};

LineParts Classify(std::string_view raw) {
  LineParts parts;
  const std::string_view trimmed = Trim(raw);
  parts.trimmed = trimmed;
  // Tested before the key form, so "[a=b]" is a section. "[a=b" has no closing bracket and becomes
  // a key line named "[a".
  if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
    parts.kind = LineParts::Kind::Section;
    // The name ends at the first ']': in "[Main] x" it is found at 5, and substr(1, 4) gives
    // "Main".
    parts.name = Trim(trimmed.substr(1, trimmed.find(']') - 1));
  } else if (const auto equals = trimmed.find('='); equals != std::string_view::npos && trimmed.front() != ';') {
    // Only the first '=' separates, so "a=b=c" has the value "b=c". A line starting with ';' is a
    // comment even when it contains '='.
    parts.kind = LineParts::Kind::Key;
    parts.name = Trim(trimmed.substr(0, equals));
    parts.value = Trim(trimmed.substr(equals + 1));
  }
  return parts;
}

// Names and values are single lines: what follows a line feed is not part of them. (A carriage return is
// part of a line, as the reading sees it.)
std::string_view OneLine(std::string_view text) { return text.substr(0, text.find('\n')); }

// marked_ holds 32-bit offsets; this limit lets every line start fit into one.
void CheckOffsetRange(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("INI text of 4 GiB or more");
}

}  // namespace

IniFile::IniFile(std::string text) : text_(std::move(text)) {
  CheckOffsetRange(text_.size());
  // Counted first, so that the index takes exactly what it needs.
  std::size_t count = 0;
  for (std::size_t start = 0; start < text_.size(); start = NextLineStart(start)) {
    if (Classify(LineAt(start)).kind != LineParts::Kind::Other) ++count;
  }
  marked_.reserve(count);
  for (std::size_t start = 0; start < text_.size(); start = NextLineStart(start)) {
    if (Classify(LineAt(start)).kind != LineParts::Kind::Other) marked_.push_back(static_cast<std::uint32_t>(start));
  }
}

IniFile IniFile::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text;
  std::error_code error;
  // The size serves only to reserve memory and to refuse a huge file early. If it cannot be had,
  // or the file grows meanwhile, the loop below still reads to the end.
  if (const auto size = std::filesystem::file_size(path, error); !error) {
    CheckOffsetRange(size);
    text.reserve(size);
  }
  char chunk[64 * 1024];
  // The last, partial chunk makes read fail but leaves gcount above 0, so it is still appended;
  // the read after it yields 0 and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    CheckOffsetRange(text.size());
  }
  return IniFile(std::move(text));
}

IniFile IniFile::Parse(std::string_view text) {
  CheckOffsetRange(text.size());
  return IniFile(std::string(text));
}

std::string_view IniFile::LineAt(std::size_t start) const {
  const std::string_view rest = std::string_view(text_).substr(start);
  return rest.substr(0, rest.find('\n'));
}

std::size_t IniFile::NextLineStart(std::size_t start) const {
  const std::size_t end = text_.find('\n', start);
  return end == std::string::npos ? text_.size() : end + 1;
}

void IniFile::Splice(std::size_t at, std::size_t length, std::string_view bytes) {
  // Runs before the text is touched, so an edit that is too long leaves text and offsets as they
  // were.
  CheckOffsetRange(text_.size() - length + bytes.size());
  text_.replace(at, length, bytes);
  // Lines that started at or after the replaced bytes move with them; the line the bytes belong to stays.
  const std::size_t from = at + (length == 0 ? 0 : 1);
  for (std::uint32_t& start : marked_) {
    if (start >= from) start = static_cast<std::uint32_t>(start - length + bytes.size());
  }
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  std::string_view current;  // the section of the lines that follow; keys before any section have none
  for (const std::uint32_t start : marked_) {
    const LineParts line = Classify(LineAt(start));
    if (line.kind == LineParts::Kind::Section) {
      // Sections of the same name act as one, and the first matching key among them wins. An empty
      // section name finds the keys above the first header.
      current = line.name;
    } else if (SameName(current, section) && SameName(line.name, key)) {
      return std::string(line.value);
    }
  }
  return std::nullopt;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = OneLine(section);
  key = OneLine(key);
  value = OneLine(value);
  std::optional<std::size_t> lastOfSection;  // the section's last line: its header or its last key
  std::string_view current;
  for (std::size_t i = 0; i < marked_.size(); ++i) {
    const LineParts line = Classify(LineAt(marked_[i]));
    if (line.kind == LineParts::Kind::Section) {
      current = line.name;
      // Updated by every matching header and key, so a new key goes into the last block of that
      // name, ahead of any blank lines or comments that follow its last key.
      if (SameName(current, section)) lastOfSection = i;
      continue;
    }
    if (!SameName(current, section)) continue;
    lastOfSection = i;
    if (SameName(line.name, key)) {
      // The key keeps its own spelling; the line is written as "key=value".
      const std::string replaced = std::string(line.name) + "=" + std::string(value);
      // `replaced` is a copy because line.name points into text_, which Splice changes. The line
      // feed lies outside the replaced range and stays; indentation and a carriage return are
      // dropped.
      Splice(marked_[i], LineAt(marked_[i]).size(), replaced);
      return;
    }
  }
  const std::string added = std::string(key) + "=" + std::string(value) + "\n";
  if (lastOfSection) {
    std::size_t at = NextLineStart(marked_[*lastOfSection]);
    // The last line may lack its line feed; without one the new key would be glued onto it.
    if (at == text_.size() && text_.back() != '\n') {
      text_ += '\n';
      ++at;
    }
    Splice(at, 0, added);
    // Entered after Splice, which would otherwise shift the new offset too. In
    // "[a]\nx=1\n\n[b]\n", adding y=2 to a puts it at 8, moves [b] from 9 to 13 and inserts 8
    // between 4 and 13.
    marked_.insert(marked_.begin() + static_cast<std::ptrdiff_t>(*lastOfSection + 1), static_cast<std::uint32_t>(at));
    return;
  }
  std::string appended;
  if (!text_.empty() && text_.back() != '\n') appended += '\n';
  // Both offsets are taken while `appended` grows. For the text "x=1" and section "s" the line
  // feed comes first, the header starts at 4 and the key at 8.
  const std::size_t sectionStart = text_.size() + appended.size();
  appended += "[" + std::string(section) + "]\n";
  const std::size_t keyStart = text_.size() + appended.size();
  appended += added;
  CheckOffsetRange(text_.size() + appended.size());
  text_ += appended;
  marked_.push_back(static_cast<std::uint32_t>(sectionStart));
  marked_.push_back(static_cast<std::uint32_t>(keyStart));
}

std::string IniFile::Text() const {
  std::string text;
  // Trimming never lengthens a line; the extra byte is for a last line that had no line feed.
  text.reserve(text_.size() + 1);
  for (std::size_t start = 0; start < text_.size(); start = NextLineStart(start)) {
    const LineParts line = Classify(LineAt(start));
    switch (line.kind) {
      case LineParts::Kind::Section: text.append("[").append(line.name).append("]"); break;
      case LineParts::Kind::Key: text.append(line.name).append("=").append(line.value); break;
      case LineParts::Kind::Other: text.append(line.trimmed); break;
    }
    text += '\n';
  }
  return text;
}

bool IniFile::Save(const std::filesystem::path& path) const { return ReplaceFile(path, Text()); }

std::string ReadProfileString(const IniFile& file, std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t bufferChars) {
  // The fallback is unquoted and shortened just like a stored value.
  std::string value = file.Get(section, key).value_or(std::string(fallback));
  // Quotes around the whole value are not part of it.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (bufferChars == 0) return {};
  // At most bufferChars - 1 characters are kept, counted as UTF-8 characters, not bytes. Zero was
  // handled above because the subtraction would wrap around.
  value.resize(BytesOfCharacters(value, bufferChars - 1));
  return value;
}

int ReadProfileInt(const IniFile& file, std::string_view section, std::string_view key, int fallback) {
  const auto stored = file.Get(section, key);
  if (!stored) return fallback;
  std::string_view text = Trim(*stored);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long long number = 0;
  for (const char c : text) {
    // Parsing stops at the first other character: "12abc" gives 12, and a stored value without
    // leading digits gives 0, not the fallback.
    if (c < '0' || c > '9') break;
    // Capped at INT_MAX + 1, so long digit strings cannot overflow, yet "-2147483648" still comes
    // out exactly. A positive value at the cap is clamped to INT_MAX below.
    number = std::min<long long>(number * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) number = -number;
  return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

}  // namespace platform

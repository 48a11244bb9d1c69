#include "platform/ini_file.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "platform/replace_file.h"

namespace platform {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Number of UTF-8 bytes that hold the first `count` characters of `text`.
std::size_t BytesOfCharacters(std::string_view text, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t seen = 0; bytes < text.size() && seen < count; ++seen) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  return bytes;
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  std::string current;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    Line line;
    line.text = std::string(Trim(raw));
    const std::string_view trimmed = Trim(raw);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
      line.kind = Line::Kind::Section;
      line.section = std::string(Trim(trimmed.substr(1, trimmed.find(']') - 1)));
      current = line.section;
    } else if (const auto equals = trimmed.find('='); equals != std::string_view::npos && trimmed.front() != ';') {
      line.kind = Line::Kind::Key;
      line.section = current;
      line.key = std::string(Trim(trimmed.substr(0, equals)));
      line.value = std::string(Trim(trimmed.substr(equals + 1)));
    }
    file.lines_.push_back(std::move(line));
  }
  return file;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  for (const auto& line : lines_) {
    if (line.kind == Line::Kind::Key && SameName(line.section, section) && SameName(line.key, key)) {
      return line.value;
    }
  }
  return std::nullopt;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::optional<std::size_t> lastOfSection;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    if (line.kind == Line::Kind::Section && SameName(line.section, section)) lastOfSection = i;
    if (line.kind != Line::Kind::Key || !SameName(line.section, section)) continue;
    lastOfSection = i;
    if (SameName(line.key, key)) {
      line.value = std::string(value);
      return;
    }
  }
  Line added{.section = std::string(section), .key = std::string(key), .value = std::string(value),
             .kind = Line::Kind::Key};
  if (lastOfSection) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*lastOfSection + 1), std::move(added));
    return;
  }
  lines_.push_back(Line{.section = std::string(section), .kind = Line::Kind::Section});
  lines_.push_back(std::move(added));
}

std::string IniFile::Text() const {
  std::string text;
  for (const auto& line : lines_) {
    switch (line.kind) {
      case Line::Kind::Section: text += "[" + line.section + "]"; break;
      case Line::Kind::Key: text += line.key + "=" + line.value; break;
      case Line::Kind::Other: text += line.text; break;
    }
    text += "\n";
  }
  return text;
}

bool IniFile::Save(const std::filesystem::path& path) const { return ReplaceFile(path, Text()); }

std::string ReadProfileString(const IniFile& file, std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t bufferChars) {
  std::string value = file.Get(section, key).value_or(std::string(fallback));
  // Quotes around the whole value are not part of it.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (bufferChars == 0) return {};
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
    if (c < '0' || c > '9') break;
    number = std::min<long long>(number * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) number = -number;
  return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

}  // namespace platform

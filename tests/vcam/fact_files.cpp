/*
 * Parses a markdown fact file in one pass over its lines and answers lookups in the result.
 * ReadFactFile sorts each line into a heading, a table row, an entry or the continuation of one,
 * always adding to the last section, so order in the file decides where text lands. Section and
 * Entry then return the first match by prefix, and LeadingCodes turns an entry's text into
 * numbers.
 */
#include "vcam/fact_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace vcam::test {

namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// A cell is closed by the bar after it: "| a | b |" gives "a" and "b", and text behind the last
// bar is dropped. The row must not be empty.
std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  row = row.substr(1);  // the leading "|"
  while (!row.empty()) {
    const auto bar = row.find('|');
    if (bar == std::string_view::npos) break;
    cells.push_back(Trim(row.substr(0, bar)));
    row.remove_prefix(bar + 1);
  }
  return cells;
}

// True for the line under a table's header, such as "| --- | :-: |"; blank cells pass too.
bool IsSeparator(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    if (cell.find_first_not_of("-: ") != std::string::npos) return false;
  }
  return !cells.empty();
}

}  // namespace

const FactSection* FactFile::Section(std::string_view heading) const {
  for (const FactSection& section : sections) {
    if (section.heading.starts_with(heading)) return &section;
  }
  return nullptr;
}

FactFile ReadFactFile(const std::string& name) {
  FactFile file;
  std::ifstream in(std::string(LUM_SOURCE_DIR) + "/docs/cameras/" + name + ".md");
  std::string line;
  bool inTable = false;
  std::string* openValue = nullptr;  // the entry the lines below may continue
  bool openIsParagraph = false;
  // Takes the text above the first heading and keeps back() valid; a file that cannot be opened
  // yields just this one section.
  file.sections.emplace_back();
  while (std::getline(in, line)) {
    FactSection& section = file.sections.back();
    if (line.starts_with("#")) {
      FactSection next;
      next.heading = Trim(line.substr(line.find_first_not_of('#')));
      file.sections.push_back(std::move(next));
      inTable = false;
      openValue = nullptr;
      continue;
    }
    if (line.starts_with("|")) {
      auto cells = Cells(line);
      if (!inTable) section.tables.push_back({});
      inTable = true;
      openValue = nullptr;
      // With the separator dropped, row 0 is the header and row 1 the first data row.
      if (!IsSeparator(cells)) section.tables.back().push_back(std::move(cells));
      continue;
    }
    inTable = false;
    // A "- " entry runs on over indented lines; a paragraph entry over every line up to the next blank one.
    const bool continues = openIsParagraph ? !Trim(line).empty() && !line.starts_with("- ") : line.starts_with("  ");
    if (continues && openValue != nullptr) {
      *openValue += " " + Trim(line);
      continue;
    }
    openValue = nullptr;
    std::string_view text(line);
    openIsParagraph = !text.starts_with("- ");
    if (!openIsParagraph) text.remove_prefix(2);
    const auto colon = text.find(": ");
    // Without a key openValue stays null, so the next line is tried as an entry itself.
    if (colon == std::string_view::npos || text.empty() || text.front() == ' ') continue;
    section.entries.emplace_back(Trim(text.substr(0, colon)), Trim(text.substr(colon + 2)));
    openValue = &section.entries.back().second;
  }
  return file;
}

std::optional<std::string> Entry(const FactSection& section, std::string_view key) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  for (const auto& [entryKey, value] : section.entries) {
    // The size test keeps std::equal from reading past a shorter entryKey.
    if (entryKey.size() >= key.size() &&
        std::equal(key.begin(), key.end(), entryKey.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
      return value;
  }
  return std::nullopt;
}

std::vector<std::uint16_t> LeadingCodes(std::string_view value) {
  std::vector<std::uint16_t> codes;
  std::istringstream words{std::string(value)};
  std::string word;
  while (words >> word) {
    if (!word.starts_with("0x") || word.size() < 3) break;
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(word.data() + 2, word.data() + word.size(), code, 16);
    // The whole word must be hex: "0xd001 0xd002, 0xd003" stops at the comma and gives only
    // 0xd001.
    if (error != std::errc() || end != word.data() + word.size() || code > 0xFFFF) break;
    codes.push_back(static_cast<std::uint16_t>(code));
  }
  return codes;
}

}  // namespace vcam::test

#pragma once
// The published facts of real PowerShots as docs/cameras/*.md lays them out, read for the conformance test:
// sections by their headings, and in each its markdown tables and its "key: value" entries ("- key: value"
// runs on over the indented lines below it, a paragraph "Key: value" up to the next blank line). The test
// picks sections and keys by the start of their text.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcam::test {

struct FactSection {
  std::string heading;
  std::vector<std::pair<std::string, std::string>> entries;  // "- key: value", and "Key: value" lines
  // Each table: its header cells, then its rows of cells.
  std::vector<std::vector<std::vector<std::string>>> tables;
};

struct FactFile {
  std::vector<FactSection> sections;

  // The first section whose heading starts with `heading`; null when there is none.
  const FactSection* Section(std::string_view heading) const;
};

// Reads docs/cameras/<name>.md of the source tree; an empty FactFile when it cannot be read.
FactFile ReadFactFile(const std::string& name);

// The value of the section's first entry whose key starts with `key` (in either case).
std::optional<std::string> Entry(const FactSection& section, std::string_view key);

// The codes a value starts with (0x... words, up to the first word that is none).
std::vector<std::uint16_t> LeadingCodes(std::string_view value);

}  // namespace vcam::test

#pragma once
// INI files read and written the way the program's configuration expects: sections in square brackets,
// "key=value" lines, names matched without regard to ASCII case. Text is UTF-8. Saving writes a temporary
// file beside the target and renames it into place, so a crash never leaves a half-written file.
//
// The document is kept as its text with the offsets of its section and key lines, so it takes little more
// memory than the file: a blank line or a comment costs its bytes, a section or key line four more.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
 public:
  IniFile() = default;  // an empty document
  // A missing or unreadable file gives an empty document.
  static IniFile Load(const std::filesystem::path& path);
  // Throws std::length_error for a text of 4 GiB or more.
  static IniFile Parse(std::string_view text);

  // The value as stored (surrounding blanks removed), or nullopt when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the key's value in place, or appends the key after the last line of its section (and the
  // section at the end when missing). Names and values are single lines: a line feed ends them.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The document as it is written: every line with its surrounding blanks removed and a line feed after
  // it, sections as "[name]", keys as "key=value".
  std::string Text() const;
  // False when the file could not be written completely; the old file is then left as it was.
  bool Save(const std::filesystem::path& path) const;

 private:
  explicit IniFile(std::string text);
  // The line that starts at `start`, without its line feed.
  std::string_view LineAt(std::size_t start) const;
  // Where the line that starts at `start` ends, past its line feed (the end of the text for the last line).
  std::size_t NextLineStart(std::size_t start) const;
  // Replaces `length` bytes at `at` with `bytes`, keeping the offsets of the lines after them.
  void Splice(std::size_t at, std::size_t length, std::string_view bytes);

  std::string text_;
  std::vector<std::uint32_t> marked_;  // start of every section and key line, in order
};

// The string value of a key read into a buffer of `bufferChars` characters, as the profile-string reading
// of the configuration does: a longer value arrives cut to bufferChars - 1 characters.
std::string ReadProfileString(const IniFile& file, std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t bufferChars = 255);
// The decimal number at the start of the value (after blanks, with an optional sign); 0 when it starts
// with no digit; `fallback` when the key is missing. Values beyond the 32-bit range are clamped.
int ReadProfileInt(const IniFile& file, std::string_view section, std::string_view key, int fallback);

}  // namespace platform

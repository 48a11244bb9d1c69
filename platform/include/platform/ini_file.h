#pragma once
// INI files read and written the way the program's configuration expects: sections in square brackets,
// "key=value" lines, names matched without regard to ASCII case. Text is UTF-8. Saving writes a temporary
// file beside the target and renames it into place, so a crash never leaves a half-written file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
 public:
  // A missing or unreadable file gives an empty document.
  static IniFile Load(const std::filesystem::path& path);
  static IniFile Parse(std::string_view text);

  // The value as stored (surrounding blanks removed), or nullopt when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the key's value in place, or appends the key (and the section) when missing.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;
  // False when the file could not be written completely; the old file is then left as it was.
  bool Save(const std::filesystem::path& path) const;

 private:
  struct Line {
    std::string text;  // the line as read, for lines that are neither sections nor keys
    std::string section;  // set on section lines
    std::string key;      // set on key lines
    std::string value;
    enum class Kind { Other, Section, Key } kind = Kind::Other;
  };
  std::vector<Line> lines_;
};

// The string value of a key read into a buffer of `bufferChars` characters, as the profile-string reading
// of the configuration does: a longer value arrives cut to bufferChars - 1 characters.
std::string ReadProfileString(const IniFile& file, std::string_view section, std::string_view key,
                              std::string_view fallback, std::size_t bufferChars = 255);
// The decimal number at the start of the value (after blanks, with an optional sign); 0 when it starts
// with no digit; `fallback` when the key is missing. Values beyond the 32-bit range are clamped.
int ReadProfileInt(const IniFile& file, std::string_view section, std::string_view key, int fallback);

}  // namespace platform

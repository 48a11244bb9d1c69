// config.ini as the program reads and writes it: any bytes parsed as an INI document, the five keys read
// with the configuration's rules and written back. What is read stays within the document, what is
// written reads back as written, and the text a document is saved as is stable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/config.h"
#include "platform/ini_file.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

std::size_t Characters(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::IniFile ini = platform::IniFile::Parse(bytes);
  const lum::AppConfig config = lum::ReadConfig(ini);
  for (const std::string* text : {&config.logFileName, &config.profileExtension, &config.autoProfileName}) {
    Check(Characters(*text) <= 254);
    Check(text->size() <= size || *text == "main.log" || *text == "lmp" || *text == "Авто");
  }

  // The text of a document parses into the same text.
  const std::string text = ini.Text();
  Check(platform::IniFile::Parse(text).Text() == text);

  // The exit routine's write-back: every key reads back as written, whatever surrounded it.
  const std::string values[] = {std::to_string(config.transferBufferSize == 0 ? 1048576 : config.transferBufferSize),
                                std::to_string(config.logHalfSize == 0 ? 65536 : config.logHalfSize),
                                config.logFileName, config.profileExtension, config.autoProfileName};
  const char* const keys[] = {"Transfer buffer size", "Log file half size", "Log file name", "Profiles extension",
                              "Auto save name"};
  for (std::size_t i = 0; i < 5; ++i) ini.Set(lum::kConfigSection, keys[i], values[i]);
  const platform::IniFile written = platform::IniFile::Parse(ini.Text());
  for (std::size_t i = 0; i < 5; ++i) {
    const auto read = written.Get(lum::kConfigSection, keys[i]);
    // A value's surrounding blanks are not kept by the file format.
    const std::string_view value = values[i];
    const auto first = value.find_first_not_of(" \t\r");
    const std::string_view trimmed = first == std::string_view::npos
                                         ? std::string_view{}
                                         : value.substr(first, value.find_last_not_of(" \t\r") - first + 1);
    Check(read.has_value() && *read == trimmed);
  }
  return 0;
}

/*
 * Reads the message locale from the environment, reduces it to a language, and lists where
 * translations may lie.
 */
#include "core/language.h"

#include <cstdlib>
#include <string_view>

namespace lum {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty variables both become "", so LanguageOf passes over either alike.
  return value != nullptr ? value : "";
}

}  // namespace

LocaleVariables CurrentLocaleVariables() { return {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")}; }

Language LanguageOf(const LocaleVariables& variables) {
  const std::string& locale = !variables.lcAll.empty()        ? variables.lcAll
                              : !variables.lcMessages.empty() ? variables.lcMessages
                                                              : variables.lang;
  // language[_territory][.codeset][@modifier]
  const std::string_view code = std::string_view(locale).substr(0, locale.find_first_of("_.@"));
  if (code == "en") return Language::kEnglish;
  if (code == "ru") return Language::kRussian;
  return Language::kOther;
}

std::vector<std::filesystem::path> TranslationFolders(const std::filesystem::path& executableFolder) {
  // An empty path would yield folders relative to the working directory.
  if (executableFolder.empty()) return {};
  // "/opt/bin" gives "/opt/bin/translations" and "/opt/share/lum/translations". A trailing slash
  // would make parent_path() remove just that slash.
  return {executableFolder / "translations", executableFolder.parent_path() / "share" / "lum" / "translations"};
}

}  // namespace lum

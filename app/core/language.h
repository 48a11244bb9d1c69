#pragma once
// Which language the programs speak, from the user's locale, and where their compiled translations are.

#include <filesystem>
#include <string>
#include <vector>

namespace lum {

enum class Language {
  kEnglish,
  kRussian,
  kOther,  // any other locale, or none: LUM and lumctl speak Russian
};

// The locale variables that name the language of messages, as the environment gives them.
struct LocaleVariables {
  std::string lcAll;
  std::string lcMessages;
  std::string lang;
};

LocaleVariables CurrentLocaleVariables();

// The language of messages as POSIX chooses it: LC_ALL, else LC_MESSAGES, else LANG (the first that is set and
// not empty); its language code ("en" of "en_GB.UTF-8") says which.
Language LanguageOf(const LocaleVariables& variables);

// The folders that may hold the compiled translations, in order: translations/ beside the executable (a build
// tree), then <prefix>/share/lum/translations (an installed program).
std::vector<std::filesystem::path> TranslationFolders(const std::filesystem::path& executableFolder);

// The compiled translations: the program's texts in English, and lumctl's own messages in Russian.
inline constexpr const char* kEnglishTranslation = "lum_en.qm";
inline constexpr const char* kLumctlRussianTranslation = "lumctl_ru.qm";

}  // namespace lum

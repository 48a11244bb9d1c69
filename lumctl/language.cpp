#include "language.h"

namespace lumctl {

Language::Language(lum::Language language, const std::vector<std::filesystem::path>& folders) {
  // As LUM: English under an English locale, Russian under any other and by default.
  const char* file = language == lum::Language::kEnglish ? lum::kEnglishTranslation : lum::kLumctlRussianTranslation;
  // Without its file the texts stay as written: a message is never lost to a missing translation.
  if (file != nullptr && catalog_.Load(file, folders)) binding_.emplace(catalog_);
}

}  // namespace lumctl

#include "language.h"

namespace lumctl {

Language::Language(lum::Language language, const std::vector<std::filesystem::path>& folders) {
  const char* file = language == lum::Language::kEnglish   ? lum::kEnglishTranslation
                     : language == lum::Language::kRussian ? lum::kLumctlRussianTranslation
                                                           : nullptr;
  // Without its file the texts stay as written: a message is never lost to a missing translation.
  if (file != nullptr && catalog_.Load(file, folders)) binding_.emplace(catalog_);
}

}  // namespace lumctl

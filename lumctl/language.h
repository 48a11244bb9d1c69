#pragma once
// lumctl's language, by LUM's rule: English under an English locale, Russian under any other and by default.
// Its own messages are written in English and the program's texts it prints (a failed connect, a series
// stopped) in Russian: in English the program's texts come from their English translation, otherwise its own
// messages from their Russian one.

#include <filesystem>
#include <optional>
#include <vector>

#include "core/language.h"
#include "core/translation.h"
#include "translation/qm_catalog.h"

namespace lumctl {

class Language {
 public:
  // `folders`: where the translations may be (lum::TranslationFolders).
  Language(lum::Language language, const std::vector<std::filesystem::path>& folders);
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;

 private:
  lum::QmCatalog catalog_;
  std::optional<lum::TextCatalogBinding> binding_;
};

}  // namespace lumctl

#pragma once
// LUM's language for as long as the object lives: in English its texts come from the English translation, and
// Qt's own texts (file dialogs, Yes and No, context menus) from Qt's translations for the same language, so
// that a window never mixes two languages. Any locale but English: Russian, the language LUM is written in.

#include <QTranslator>

#include <filesystem>
#include <optional>
#include <vector>

#include "core/language.h"
#include "translation/qm_catalog.h"

namespace lum::ui {

class Translations {
 public:
  // `folders`: where the program's translations may be (TranslationFolders). Needs the QCoreApplication.
  Translations(Language language, const std::vector<std::filesystem::path>& folders);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  // The language LUM speaks: English, or Russian for every other locale.
  Language Spoken() const { return spoken_; }

 private:
  Language spoken_;
  QmCatalog texts_;
  std::optional<TextCatalogBinding> binding_;
  QTranslator qt_;
  bool qtInstalled_ = false;
};

}  // namespace lum::ui

#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace lum::ui {

Translations::Translations(Language language, const std::vector<std::filesystem::path>& folders)
    : spoken_(language == Language::kEnglish ? Language::kEnglish : Language::kRussian) {
  // Without its translation LUM stays in Russian; Qt's texts then follow that, not the locale.
  if (spoken_ == Language::kEnglish && !texts_.Load(kEnglishTranslation, folders)) spoken_ = Language::kRussian;
  if (spoken_ == Language::kEnglish) binding_.emplace(texts_);
  // Qt's texts are written in English; its English file only says so, its Russian one translates them.
  const QString qtFile = spoken_ == Language::kEnglish ? QStringLiteral("qtbase_en") : QStringLiteral("qtbase_ru");
  if (qt_.load(qtFile, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    qtInstalled_ = QCoreApplication::installTranslator(&qt_);
  }
}

Translations::~Translations() {
  if (qtInstalled_) QCoreApplication::removeTranslator(&qt_);
}

}  // namespace lum::ui

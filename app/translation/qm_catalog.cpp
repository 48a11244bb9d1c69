/*
 * Load picks the catalog file and fills the translator; Find then answers lookups from it, so
 * texts are found only after a successful Load.
 */
#include "translation/qm_catalog.h"

#include <QFile>
#include <QString>

#include <system_error>

namespace lum {

bool QmCatalog::Load(const std::string& fileName, const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path file = folder / fileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    // The first existing file decides: when it fails to load, later folders are not tried.
    return translator_.load(QFile::decodeName(QByteArray::fromStdString(file.string())));
  }
  return false;
}

std::optional<std::string> QmCatalog::Find(const char* source) const {
  const QString translated = translator_.translate(kTranslationContext, source);
  if (translated.isNull()) return std::nullopt;
  return translated.toStdString();
}

}  // namespace lum

#pragma once
// A catalog of the program's texts read from a compiled Qt translation (.qm), for LUM and for lumctl: Qt Core
// only, no widgets and no display.

#include <QTranslator>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/translation.h"

namespace lum {

class QmCatalog final : public TextCatalog {
 public:
  // Loads `fileName` from the first of `folders` that has it; false when none does, or the file is no
  // translation (the catalog then finds nothing).
  bool Load(const std::string& fileName, const std::vector<std::filesystem::path>& folders);

  std::optional<std::string> Find(const char* source) const override;

 private:
  QTranslator translator_;
};

}  // namespace lum

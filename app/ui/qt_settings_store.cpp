/*
 * Maps each section and key to one QSettings entry and converts its value to and from a UTF-8
 * string.
 */
#include "ui/qt_settings_store.h"

namespace lum::ui {

namespace {

// Section "A" and key "b" give "A/b", which the INI file holds as b under [A].
QString Path(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvel Lumetra"), QStringLiteral("LUM")) {}

std::optional<std::string> QtSettingsStore::Read(const std::string& section, const std::string& key) const {
  const QVariant value = settings_.value(Path(section, key));
  // Only a missing entry gives nullopt; one stored as empty text gives an empty string.
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void QtSettingsStore::Write(const std::string& section, const std::string& key, const std::string& value) {
  settings_.setValue(Path(section, key), QString::fromStdString(value));
}

void QtSettingsStore::Remove(const std::string& section, const std::string& key) {
  settings_.remove(Path(section, key));
}

}  // namespace lum::ui

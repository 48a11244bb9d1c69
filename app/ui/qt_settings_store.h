#pragma once
// The per-user settings in QSettings: an INI file in the XDG config folder, organisation "Korvel Lumetra",
// application "LUM".

#include <QSettings>

#include "core/settings_store.h"

namespace lum::ui {

class QtSettingsStore : public SettingsStore {
 public:
  QtSettingsStore();
  std::optional<std::string> Read(const std::string& section, const std::string& key) const override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  void Remove(const std::string& section, const std::string& key) override;

 private:
  mutable QSettings settings_;
};

}  // namespace lum::ui

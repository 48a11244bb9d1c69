#pragma once
// The per-user settings as the program's logic sees them: text values by section and key. The program
// binds it to QSettings; tests keep it in memory.

#include <optional>
#include <string>

namespace lum {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> Read(const std::string& section, const std::string& key) const = 0;
  virtual void Write(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void Remove(const std::string& section, const std::string& key) = 0;
};

// A choice kept as "1" or "0" ("true" reads as on too); anything else, or nothing, reads as off.
inline bool ReadFlag(const SettingsStore& store, const std::string& section, const std::string& key) {
  const auto value = store.Read(section, key);
  return value && (*value == "1" || *value == "true");
}

inline void WriteFlag(SettingsStore& store, const std::string& section, const std::string& key, bool on) {
  store.Write(section, key, on ? "1" : "0");
}

}  // namespace lum

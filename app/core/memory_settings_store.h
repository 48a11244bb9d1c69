#pragma once
// Per-user settings kept in memory only: for runs that must leave the user's settings alone (tests,
// benchmarks).

#include <map>
#include <optional>
#include <string>

#include "core/settings_store.h"

namespace lum {

class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> Read(const std::string& section, const std::string& key) const override {
    const auto found = values.find(section + "/" + key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  void Write(const std::string& section, const std::string& key, const std::string& value) override {
    values[section + "/" + key] = value;
  }
  void Remove(const std::string& section, const std::string& key) override { values.erase(section + "/" + key); }

  // "section/key" to value.
  std::map<std::string, std::string> values;
};

}  // namespace lum

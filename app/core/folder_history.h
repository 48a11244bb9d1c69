#pragma once
// The list of folders chosen before, as the folder chooser's combo keeps it: newest first, no entry twice,
// at most a maximum of entries, stored in a settings section as numbered keys (prefix and four digits) plus
// one key for the text shown when the list was last saved. Entries are compared exactly: file names are
// case-sensitive, so "/Photos" and "/photos" are two folders.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/settings_store.h"

namespace lum {

class FolderHistory {
 public:
  struct Options {
    std::string section;     // empty: no history is kept, strings are only appended
    std::string keyPrefix;   // the numbered keys are prefix + "%04d"
    std::string currentKey;  // empty: the prefix, or "Last" without a prefix
    bool keepCurrent = true;
    std::size_t maxItems = 100;
    bool checkExistence = false;
  };
  // `exists` tells whether a stored path still exists (used when checkExistence is on).
  FolderHistory(Options options, std::function<bool(const std::string&)> exists);

  // Lowers or raises the limit; entries beyond it are dropped.
  void SetMaximum(std::size_t maxItems);
  void SetCheckExistence(bool check) { options_.checkExistence = check; }

  // Reads the entries (stopping at a missing or empty key or at the maximum; paths that no longer exist are
  // left out when checked) and, when keeping the current text, the text of the current-item key into
  // Current().
  void Load(const SettingsStore& store);
  // Blanks at both ends are trimmed; an empty text adds nothing. With a section the text goes to the top,
  // an equal entry further down goes, and the list is cut to the maximum; without one it is appended.
  void Add(const std::string& text);
  // Adds `shown` (the combo's text), writes the entries from key 0000 on, deletes the numbered keys after
  // them up to the first missing one and, when keeping the current text, writes `shown` to the current key.
  void Save(SettingsStore& store, const std::string& shown);

  const std::vector<std::string>& Entries() const { return entries_; }
  // The text the combo shows: the top entry after Add, the stored current text after Load.
  const std::string& Current() const { return current_; }
  std::string NumberedKey(std::size_t index) const;
  std::string CurrentKey() const;

 private:
  Options options_;
  std::function<bool(const std::string&)> exists_;
  std::vector<std::string> entries_;
  std::string current_;
};

}  // namespace lum

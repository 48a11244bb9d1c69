/*
 * Keeps the folder list in memory and moves it to and from the settings store. Load fills the list
 * from consecutive numbered keys, Add reorders it, and Save calls Add first and then rewrites the
 * keys from 0000. The options decide the section, the key names and the limit for all three.
 */
#include "core/folder_history.h"

#include <algorithm>
#include <cstdio>

namespace lum {

namespace {

// Numbered keys have four digits; a store with more keys than that is not read further.
constexpr std::size_t kLastNumberedKey = 9999;
// Saving deletes stale numbered keys up to this index.
constexpr std::size_t kLastDeletedKey = 999;

std::string Trimmed(const std::string& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

FolderHistory::FolderHistory(Options options, std::function<bool(const std::string&)> exists)
    : options_(std::move(options)), exists_(std::move(exists)) {}

void FolderHistory::SetMaximum(std::size_t maxItems) {
  options_.maxItems = maxItems;
  if (entries_.size() > maxItems) entries_.resize(maxItems);
}

// Prefix "Dir" and index 7 give "Dir0007".
std::string FolderHistory::NumberedKey(std::size_t index) const {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04zu", index);
  return options_.keyPrefix + digits;
}

std::string FolderHistory::CurrentKey() const {
  if (!options_.currentKey.empty()) return options_.currentKey;
  return options_.keyPrefix.empty() ? "Last" : options_.keyPrefix;
}

void FolderHistory::Load(const SettingsStore& store) {
  entries_.clear();
  current_.clear();
  // The limit counts accepted entries, not keys, so paths skipped by the existence check leave
  // room for later ones.
  for (std::size_t i = 0; i <= kLastNumberedKey && entries_.size() < options_.maxItems; ++i) {
    const std::optional<std::string> value = store.Read(options_.section, NumberedKey(i));
    if (!value || value->empty()) break;
    // With checking on but no test function, every stored path is skipped.
    if (options_.checkExistence && !(exists_ && exists_(*value))) continue;
    entries_.push_back(*value);
  }
  if (options_.keepCurrent) current_ = store.Read(options_.section, CurrentKey()).value_or("");
}

void FolderHistory::Add(const std::string& text) {
  // A trimmed copy, so the text may itself be an element of entries_, which is changed below.
  const std::string entry = Trimmed(text);
  if (entry.empty()) return;
  if (options_.section.empty()) {
    entries_.push_back(entry);
    return;
  }
  entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
  entries_.insert(entries_.begin(), entry);
  if (entries_.size() > options_.maxItems) entries_.resize(options_.maxItems);
  current_ = entries_.front();
}

void FolderHistory::Save(SettingsStore& store, const std::string& shown) {
  Add(shown);
  std::size_t index = 0;
  for (; index < entries_.size(); ++index) store.Write(options_.section, NumberedKey(index), entries_[index]);
  // Continues from the first unused index. After a list shrinks from 5 to 3 entries, this removes
  // 0003 and 0004 and stops at the missing 0005, so Load cannot pick up old entries.
  for (; index <= kLastDeletedKey; ++index) {
    if (!store.Read(options_.section, NumberedKey(index))) break;
    store.Remove(options_.section, NumberedKey(index));
  }
  if (options_.keepCurrent) store.Write(options_.section, CurrentKey(), shown);
}

}  // namespace lum

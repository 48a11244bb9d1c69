/*
 * Loads and stores the naming options as text in one settings section, and formats the counter.
 * Loading starts from the defaults and replaces just what it recognises.
 */
#include "core/naming_options.h"

#include <cstdint>

#include "core/settings_store.h"

namespace lum {

namespace {

constexpr const char* kSection = "Naming";
constexpr const char* kCounterWidth = "CounterWidth";
constexpr const char* kDateOrder = "DateOrder";
constexpr const char* kYearFirst = "ymd";
constexpr const char* kDayFirst = "dmy";

}  // namespace

NamingOptions LoadNamingOptions(const SettingsStore& store) {
  NamingOptions options;
  // Exactly one digit is accepted, so "12", "-1" and an empty value all leave the width at 0.
  if (const auto width = store.Read(kSection, kCounterWidth);
      width && width->size() == 1 && (*width)[0] >= '0' && (*width)[0] - '0' <= kMaxCounterWidth) {
    options.counterWidth = (*width)[0] - '0';
  }
  // A missing key compares unequal to the text, so it means day first, as does any unknown value.
  if (store.Read(kSection, kDateOrder) == kYearFirst) options.dateOrder = DateOrder::kYearFirst;
  return options;
}

void SaveNamingOptions(SettingsStore& store, const NamingOptions& options) {
  store.Write(kSection, kCounterWidth, std::to_string(options.counterWidth));
  store.Write(kSection, kDateOrder, options.dateOrder == DateOrder::kYearFirst ? kYearFirst : kDayFirst);
}

std::string CounterText(std::int32_t number, int width) {
  std::string digits = std::to_string(number);
  // The size is cast to int so that a negative width adds nothing; compared as unsigned it would
  // be huge.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

}  // namespace lum

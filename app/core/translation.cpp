/*
 * Looks texts up through one process-wide catalog pointer and fills numbered placeholders.
 * Bindings swap that pointer and put the old one back, so nested ones must end in reverse order.
 * The catalog is not owned and must outlive its binding.
 */
#include "core/translation.h"

#include <atomic>

namespace lum {

namespace {

// The catalog of the process's language: bound at start, read by every thread that shows a text.
std::atomic<const TextCatalog*> boundCatalog{nullptr};

}  // namespace

TextCatalogBinding::TextCatalogBinding(const TextCatalog& catalog) : previous_(boundCatalog.exchange(&catalog)) {}

TextCatalogBinding::~TextCatalogBinding() { boundCatalog.store(previous_); }

std::string Tr(text::Text text) {
  const char* source = text.source != nullptr ? text.source : "";
  if (const TextCatalog* catalog = boundCatalog.load(); catalog != nullptr && *source != '\0') {
    if (std::optional<std::string> translated = catalog->Find(source)) return *std::move(translated);
  }
  return source;
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string> arguments) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // A character other than 1 to 9 gets arguments.size(), which fails the test below. With one
    // argument, "%1" gives 0 and is replaced; "%2" gives 1 and stays.
    const std::size_t index = next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '1') : arguments.size();
    if (pattern[i] == '%' && index < arguments.size()) {
      out += *(arguments.begin() + index);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace lum

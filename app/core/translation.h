#pragma once
// The program's texts in the user's language. A text is written once, in the language of its source (the
// program's texts in Russian, lumctl's own messages in English), marked with LUM_TEXT so that the translation
// tools list it (translations/), and shown through Tr: the translation of the catalog bound at start, else
// the text as written. Toolkit-free; the catalog behind it is the program's (Qt's compiled translations).

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace lum::text {

// A text as it is written in the source. Made by LUM_TEXT alone, so that every text Tr is given is one the
// translation list has; it does not turn into a string by itself, so no text is shown untranslated.
struct Text {
  const char* source;
};

}  // namespace lum::text

// Marks a program text (a string literal, or adjacent literals) for the translation list.
#define LUM_TEXT(source) (::lum::text::Text{source})

namespace lum {

// The context of the program's texts in the translation files.
inline constexpr const char* kTranslationContext = "LUM";

// Where translations come from.
class TextCatalog {
 public:
  virtual ~TextCatalog() = default;
  // The translation of `source`; nothing when the catalog has none.
  virtual std::optional<std::string> Find(const char* source) const = 0;
};

// Binds a catalog for Tr while it lives; the one bound before comes back afterwards. Made once at start, before
// other threads run (and by tests around what they check), so that every text of the process speaks one
// language.
class TextCatalogBinding {
 public:
  explicit TextCatalogBinding(const TextCatalog& catalog);
  ~TextCatalogBinding();
  TextCatalogBinding(const TextCatalogBinding&) = delete;
  TextCatalogBinding& operator=(const TextCatalogBinding&) = delete;

 private:
  const TextCatalog* previous_;
};

// The text in the bound catalog's language, or as written.
std::string Tr(text::Text text);

// `pattern` with %1 ... %9 replaced by the arguments, in one pass: what an argument brings (a folder named
// "%2") stays as it is. A placeholder without its argument stays too.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string> arguments);

namespace detail {
inline std::string ArgumentText(std::string_view value) { return std::string(value); }
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
std::string ArgumentText(Number value) {
  return std::to_string(value);
}
}  // namespace detail

// The translated text with its %1, %2, ... filled in: numbers and names go into the sentence where the
// language puts them.
template <typename... Arguments>
std::string Tr(text::Text text, const Arguments&... arguments) {
  return FormatText(Tr(text), {detail::ArgumentText(arguments)...});
}

}  // namespace lum

/*
 * Carries out list messages on an item vector and a selection index that belong to the caller and
 * are held by reference, so both must outlive the object. Arguments arrive as raw WPARAM and
 * LPARAM values; they are narrowed and checked before an item is touched. A selection of -1 means
 * none, and edits adjust the index so that it stays on the same item.
 */
#include "list_items.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/messages.h"

namespace platform::detail {

namespace {

constexpr LRESULT kError = CB_ERR;
static_assert(CB_ERR == LB_ERR);

// The text must end with a zero unit, since its length is found by scanning. Callers test for null
// first.
const char16_t* TextPointer(LPARAM value) { return reinterpret_cast<const char16_t*>(value); }

// Letter case for the exact search: ASCII, Latin-1 and Cyrillic letters, the scripts of this program's texts.
char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 0x20;
  // D7 is the multiplication sign, which sits among the letters but has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
  // This block lies 50 hex below its small letters, not 20: U+0401 becomes U+0451.
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
  return c;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Given both ends, equal also answers false for different lengths.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

LRESULT ListItems::Insert(WPARAM index, LPARAM text) {
  const int at = Index(index) == -1 ? static_cast<int>(items_.size()) : Index(index);
  if (text == 0 || at < 0 || static_cast<std::size_t>(at) > items_.size()) return kError;
  try {
    items_.insert(items_.begin() + at, ListItem{std::u16string(TextPointer(text)), 0});
  } catch (const std::bad_alloc&) {
    return CB_ERRSPACE;
  }
  // Reached only after a successful insertion. With item 2 selected, inserting at 1 makes it 3; -1
  // is below every position and stays.
  if (selection_ >= at) ++selection_;
  return at;
}

LRESULT ListItems::Delete(WPARAM index) {
  const int at = Index(index);
  if (!Valid(at)) return kError;
  items_.erase(items_.begin() + at);
  if (selection_ == at) {
    selection_ = -1;
  } else if (selection_ > at) {
    --selection_;
  }
  return Count();
}

LRESULT ListItems::Reset() {
  items_.clear();
  selection_ = -1;
  return 0;
}

LRESULT ListItems::Count() const { return static_cast<LRESULT>(items_.size()); }

LRESULT ListItems::Text(WPARAM index, LPARAM buffer) const {
  const int at = Index(index);
  if (!Valid(at) || buffer == 0) return kError;
  const std::u16string& text = items_[at].text;
  auto* out = reinterpret_cast<char16_t*>(buffer);
  // The buffer needs room for TextLength plus one unit, as the terminator is written too.
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = u'\0';
  return static_cast<LRESULT>(text.size());
}

LRESULT ListItems::TextLength(WPARAM index) const {
  const int at = Index(index);
  return Valid(at) ? static_cast<LRESULT>(items_[at].text.size()) : kError;
}

LRESULT ListItems::FindExact(WPARAM start, LPARAM text) const {
  if (text == 0 || items_.empty()) return kError;
  const std::u16string_view wanted(TextPointer(text));
  const int count = static_cast<int>(items_.size());
  // The search begins after `start`, wraps around and tests `start` last: with 3 items and start 1
  // the order is 2, 0, 1. An invalid start begins at 0.
  const int first = Valid(Index(start)) ? Index(start) + 1 : 0;
  for (int n = 0; n < count; ++n) {
    const int at = (first + n) % count;
    if (EqualIgnoringCase(items_[at].text, wanted)) return at;
  }
  return kError;
}

LRESULT ListItems::Data(WPARAM index) const {
  const int at = Index(index);
  return Valid(at) ? items_[at].data : kError;
}

LRESULT ListItems::SetData(WPARAM index, LPARAM data) {
  const int at = Index(index);
  if (!Valid(at)) return kError;
  items_[at].data = data;
  return 0;
}

LRESULT ListItems::Selection() const { return selection_ >= 0 ? selection_ : kError; }

LRESULT ListItems::Select(WPARAM index, bool clearOnBadIndex) {
  const int at = Index(index);
  if (Valid(at)) {
    selection_ = at;
    return at;
  }
  // Clearing answers kError as well, even when -1 was asked for.
  if (at == -1 || clearOnBadIndex) selection_ = -1;
  return kError;
}

}  // namespace platform::detail

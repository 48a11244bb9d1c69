/*
 * Answers the list messages of combo boxes and list boxes with one set of rules. AnswerListMessage
 * compares the message with the numbers in the given set and calls the matching rule, which checks
 * its arguments and works on the widget through ListItemsAccess. The rules hold no list state of
 * their own; they read count and selection afresh and put the selection back after each change of
 * the items.
 */
#include "ui/adapters/list_rules.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/messages.h"

namespace lum::ui {

// The values are positional: their order must follow the fields of ListMessageSet and match the
// list box set below entry by entry.
const ListMessageSet kComboBoxMessages{
    platform::CB_ADDSTRING,   platform::CB_INSERTSTRING, platform::CB_DELETESTRING, platform::CB_RESETCONTENT,
    platform::CB_GETCOUNT,    platform::CB_GETLBTEXT,    platform::CB_GETLBTEXTLEN, platform::CB_FINDSTRINGEXACT,
    platform::CB_GETITEMDATA, platform::CB_SETITEMDATA,  platform::CB_GETCURSEL,    platform::CB_SETCURSEL};
const ListMessageSet kListBoxMessages{
    platform::LB_ADDSTRING,   platform::LB_INSERTSTRING, platform::LB_DELETESTRING, platform::LB_RESETCONTENT,
    platform::LB_GETCOUNT,    platform::LB_GETTEXT,      platform::LB_GETTEXTLEN,   platform::LB_FINDSTRINGEXACT,
    platform::LB_GETITEMDATA, platform::LB_SETITEMDATA,  platform::LB_GETCURSEL,    platform::LB_SETCURSEL};

namespace {

constexpr LRESULT kError = platform::CB_ERR;
// One error value serves both kinds of list, so the build stops if the two ever differ.
static_assert(platform::CB_ERR == platform::LB_ERR);

// Keeps the low 32 bits as a signed number, so -1 is recognised both as 0xFFFFFFFF and at the full
// width of WPARAM.
int Index(WPARAM value) { return static_cast<std::int32_t>(value); }

const char16_t* TextPointer(LPARAM value) { return reinterpret_cast<const char16_t*>(value); }

class Rules {
 public:
  Rules(ListItemsAccess& items, bool clearOnBadSelect) : items_(items), clearOnBadSelect_(clearOnBadSelect) {}

  bool Valid(int at) const { return at >= 0 && at < items_.Count(); }

  // Index -1 appends, and so does an index equal to the count. The selection stays with its item:
  // with item 2 selected, inserting at 1 selects 3, while inserting at 3 leaves 2. No selection
  // stays -1, as it is below any valid position.
  LRESULT Insert(WPARAM index, LPARAM text) {
    const int count = items_.Count();
    const int at = Index(index) == -1 ? count : Index(index);
    if (text == 0 || at < 0 || at > count) return kError;
    const int selected = items_.Current();
    items_.Insert(at, QString::fromUtf16(TextPointer(text)));
    // The widget may select or move on its own when items come; the selection follows its item only.
    items_.SetCurrent(selected >= at ? selected + 1 : selected);
    return at;
  }

  // Returns the number of items left. With item 4 selected, removing 1 selects 3, and removing 4
  // itself leaves nothing selected.
  LRESULT Remove(WPARAM index) {
    const int at = Index(index);
    if (!Valid(at)) return kError;
    const int selected = items_.Current();
    items_.Remove(at);
    items_.SetCurrent(selected == at ? -1 : selected > at ? selected - 1 : selected);
    return items_.Count();
  }

  LRESULT Reset() {
    items_.Clear();
    items_.SetCurrent(-1);
    return 0;
  }

  // The buffer's size is not passed, so it must have room for the text and a closing zero. The
  // result counts UTF-16 units without that zero, the same number TextLength gives.
  LRESULT Text(WPARAM index, LPARAM buffer) const {
    const int at = Index(index);
    if (!Valid(at) || buffer == 0) return kError;
    const std::u16string text = items_.Text(at).toStdU16String();
    auto* out = reinterpret_cast<char16_t*>(buffer);
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = u'\0';
    return static_cast<LRESULT>(text.size());
  }

  LRESULT TextLength(WPARAM index) const {
    const int at = Index(index);
    return Valid(at) ? static_cast<LRESULT>(items_.Text(at).size()) : kError;
  }

  // Searches from the item after `start`, wraps around and tries `start` itself last: with 4 items
  // and start 1 the order is 2, 3, 0, 1. An invalid start, such as -1, begins at 0. Case is
  // ignored, but the whole text must match.
  LRESULT FindExact(WPARAM start, LPARAM text) const {
    const int count = items_.Count();
    if (text == 0 || count == 0) return kError;
    const QString wanted = QString::fromUtf16(TextPointer(text));
    const int first = Valid(Index(start)) ? Index(start) + 1 : 0;
    for (int n = 0; n < count; ++n) {
      const int at = (first + n) % count;
      if (QString::compare(items_.Text(at), wanted, Qt::CaseInsensitive) == 0) return at;
    }
    return kError;
  }

  LRESULT Data(WPARAM index) const {
    const int at = Index(index);
    return Valid(at) ? items_.Data(at) : kError;
  }

  LRESULT SetData(WPARAM index, LPARAM data) {
    const int at = Index(index);
    if (!Valid(at)) return kError;
    items_.SetData(at, data);
    return 0;
  }

  LRESULT Selection() const {
    const int selected = items_.Current();
    return selected >= 0 ? selected : kError;
  }

  LRESULT Select(WPARAM index) {
    const int at = Index(index);
    if (Valid(at)) {
      items_.SetCurrent(at);
      return at;
    }
    // Index -1 clears the selection in either kind of list and still returns the error value;
    // other bad indexes clear it only when clearOnBadSelect_ is set.
    if (at == -1 || clearOnBadSelect_) items_.SetCurrent(-1);
    return kError;
  }

 private:
  ListItemsAccess& items_;
  const bool clearOnBadSelect_;
};

}  // namespace

LRESULT AnswerListMessage(ListItemsAccess& items, const ListMessageSet& set, bool clearOnBadSelect, UINT message,
                          WPARAM wParam, LPARAM lParam, bool& handled) {
  Rules rules(items, clearOnBadSelect);
  // Set first and withdrawn only when no message matches, so a rule's error result still counts as
  // an answer.
  handled = true;
  if (message == set.add) return rules.Insert(static_cast<WPARAM>(-1), lParam);
  if (message == set.insert) return rules.Insert(wParam, lParam);
  if (message == set.remove) return rules.Remove(wParam);
  if (message == set.reset) return rules.Reset();
  if (message == set.count) return items.Count();
  if (message == set.text) return rules.Text(wParam, lParam);
  if (message == set.textLength) return rules.TextLength(wParam);
  if (message == set.find) return rules.FindExact(wParam, lParam);
  if (message == set.data) return rules.Data(wParam);
  if (message == set.setData) return rules.SetData(wParam, lParam);
  if (message == set.selection) return rules.Selection();
  if (message == set.select) return rules.Select(wParam);
  handled = false;
  return 0;
}

}  // namespace lum::ui

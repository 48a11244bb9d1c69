/*
 * Answers combo box and list box messages from an item list and a selection kept in memory. Both
 * controls translate their own message numbers into calls on the same ListItems helper, made anew
 * for each message over the control's two members. The control's mutex is held for the whole
 * message, so the accessors never see a half-made change.
 */
#include "list_items.h"
#include "platform/messages.h"
#include "platform/mutex.h"
#include "platform/reference_controls.h"

namespace platform {

namespace {
// The index -1 in an unsigned WPARAM. An insert message sent with -1 reaches Insert with this same
// value, so it is handled just like an add.
constexpr WPARAM kAppend = static_cast<WPARAM>(-1);
}  // namespace

LRESULT ReferenceComboBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  MutexLock lock(mutex_);
  detail::ListItems list(items_, selection_);
  switch (message) {
    case CB_ADDSTRING: return list.Insert(kAppend, lParam);
    case CB_INSERTSTRING: return list.Insert(wParam, lParam);
    case CB_DELETESTRING: return list.Delete(wParam);
    case CB_RESETCONTENT: return list.Reset();
    case CB_GETCOUNT: return list.Count();
    case CB_GETLBTEXT: return list.Text(wParam, lParam);
    case CB_GETLBTEXTLEN: return list.TextLength(wParam);
    case CB_FINDSTRINGEXACT: return list.FindExact(wParam, lParam);
    case CB_GETITEMDATA: return list.Data(wParam);
    case CB_SETITEMDATA: return list.SetData(wParam, lParam);
    case CB_GETCURSEL: return list.Selection();
    case CB_SETCURSEL: return list.Select(wParam, true);
    // CB_ERR, as from a combo box without an edit field; the default 0 would read as an empty edit
    // selection at the start.
    case CB_GETEDITSEL: return CB_ERR;
    default: return 0;
  }
}

std::vector<ListItem> ReferenceComboBox::Items() const {
  MutexLock lock(mutex_);
  return items_;
}

// Locks separately from Items(): a message handled between the two calls can leave this index not
// matching the copied list.
int ReferenceComboBox::Selection() const {
  MutexLock lock(mutex_);
  return selection_;
}

LRESULT ReferenceListBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  MutexLock lock(mutex_);
  detail::ListItems list(items_, selection_);
  switch (message) {
    case LB_ADDSTRING: return list.Insert(kAppend, lParam);
    case LB_INSERTSTRING: return list.Insert(wParam, lParam);
    case LB_DELETESTRING: return list.Delete(wParam);
    case LB_RESETCONTENT: return list.Reset();
    case LB_GETCOUNT: return list.Count();
    case LB_GETTEXT: return list.Text(wParam, lParam);
    case LB_GETTEXTLEN: return list.TextLength(wParam);
    case LB_FINDSTRINGEXACT: return list.FindExact(wParam, lParam);
    case LB_GETITEMDATA: return list.Data(wParam);
    case LB_SETITEMDATA: return list.SetData(wParam, lParam);
    case LB_GETCURSEL: return list.Selection();
    case LB_SETCURSEL: return list.Select(wParam, false);
    default: return 0;
  }
}

std::vector<ListItem> ReferenceListBox::Items() const {
  MutexLock lock(mutex_);
  return items_;
}

int ReferenceListBox::Selection() const {
  MutexLock lock(mutex_);
  return selection_;
}

}  // namespace platform

#pragma once
// The answers of a list control (combo box or list box) to its messages, over the items of a Qt widget.
// The widget keeps the items; these rules keep the standard controls' behaviour: items in the order added,
// indices as 32-bit values, the selection following its item, case-insensitive exact search that wraps.

#include <QString>

#include "platform/win_types.h"

namespace lum::ui {

// The item storage of one Qt list widget.
class ListItemsAccess {
 public:
  virtual ~ListItemsAccess() = default;
  virtual int Count() const = 0;
  virtual void Insert(int at, const QString& text) = 0;
  virtual void Remove(int at) = 0;
  virtual void Clear() = 0;
  virtual QString Text(int at) const = 0;
  virtual LRESULT Data(int at) const = 0;
  virtual void SetData(int at, LRESULT data) = 0;
  virtual int Current() const = 0;      // -1 without a selection
  virtual void SetCurrent(int at) = 0;  // -1 clears the selection
};

// The message numbers of one kind of list control.
struct ListMessageSet {
  UINT add, insert, remove, reset, count, text, textLength, find, data, setData, selection, select;
};

extern const ListMessageSet kComboBoxMessages;
extern const ListMessageSet kListBoxMessages;

// Answers `message` when it belongs to `set`; `handled` tells whether it did. Out-of-range selection
// clears the selection when `clearOnBadSelect` (combo box), else keeps it (list box).
LRESULT AnswerListMessage(ListItemsAccess& items, const ListMessageSet& set, bool clearOnBadSelect, UINT message,
                          WPARAM wParam, LPARAM lParam, bool& handled);

}  // namespace lum::ui

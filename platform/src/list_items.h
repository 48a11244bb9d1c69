#pragma once
// Internal: the item list shared by the reference combo box and list box. Every function answers the
// control's error value `error` (CB_ERR and LB_ERR are both -1) on a bad index or a null text pointer.

#include <vector>

#include "platform/reference_controls.h"

namespace platform::detail {

class ListItems {
 public:
  ListItems(std::vector<ListItem>& items, int& selection) : items_(items), selection_(selection) {}

  LRESULT Insert(WPARAM index, LPARAM text);  // index -1 appends
  LRESULT Delete(WPARAM index);
  LRESULT Reset();
  LRESULT Count() const;
  LRESULT Text(WPARAM index, LPARAM buffer) const;
  LRESULT TextLength(WPARAM index) const;
  LRESULT FindExact(WPARAM start, LPARAM text) const;
  LRESULT Data(WPARAM index) const;
  LRESULT SetData(WPARAM index, LPARAM data);
  LRESULT Selection() const;
  // Selects the item; -1 clears. Out of range: clears when `clearOnBadIndex`, else keeps the selection.
  LRESULT Select(WPARAM index, bool clearOnBadIndex);

 private:
  // Indices travel as 32-bit ints, whatever the width of WPARAM.
  static int Index(WPARAM value) { return static_cast<std::int32_t>(value); }
  bool Valid(int index) const { return index >= 0 && static_cast<std::size_t>(index) < items_.size(); }

  std::vector<ListItem>& items_;
  int& selection_;
};

}  // namespace platform::detail

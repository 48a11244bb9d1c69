#pragma once
// The answers every combo box, list box and trackbar window must give to the control messages, as tables
// run through SendMessage. The reference controls pass them; a toolkit adapter is checked against the same
// tables by calling these functions from its own test program.
//
// Each check asks `make` for a fresh control, newly registered and empty (a trackbar with its defaults),
// once per table; whoever supplies `make` keeps and releases what it makes.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/messages.h"
#include "platform/window.h"

namespace platform::test {

using ControlFactory = std::function<HWND()>;

namespace conformance {

inline constexpr WPARAM kMinusOne = static_cast<WPARAM>(-1);

// The messages of one kind of list control.
struct ListMessages {
  UINT add, insert, remove, reset, count, text, textLength, find, data, setData, selection, select;
};
inline constexpr ListMessages kComboMessages{CB_ADDSTRING,   CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                             CB_GETCOUNT,    CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_FINDSTRINGEXACT,
                                             CB_GETITEMDATA, CB_SETITEMDATA,  CB_GETCURSEL,    CB_SETCURSEL};
inline constexpr ListMessages kListMessages{LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                            LB_GETCOUNT,    LB_GETTEXT,      LB_GETTEXTLEN,   LB_FINDSTRINGEXACT,
                                            LB_GETITEMDATA, LB_SETITEMDATA,  LB_GETCURSEL,    LB_SETCURSEL};

struct Null {};    // a null pointer in lParam
struct ReadBack {  // lParam is a buffer; the text written there (nothing on failure) is checked
  std::u16string text;
};
using Param = std::variant<LPARAM, std::u16string, Null, ReadBack>;

struct ListStep {
  UINT ListMessages::*message;
  WPARAM wParam;
  Param lParam;
  LRESULT expected;
};

inline void RunListSteps(HWND window, const ListMessages& messages, const std::vector<ListStep>& steps) {
  int number = 0;
  for (const ListStep& step : steps) {
    SCOPED_TRACE("step " + std::to_string(number++));
    std::array<char16_t, 64> buffer;
    buffer.fill(u'#');
    LPARAM lParam = 0;
    if (auto* value = std::get_if<LPARAM>(&step.lParam)) lParam = *value;
    if (auto* text = std::get_if<std::u16string>(&step.lParam)) lParam = reinterpret_cast<LPARAM>(text->c_str());
    if (std::holds_alternative<ReadBack>(step.lParam)) lParam = reinterpret_cast<LPARAM>(buffer.data());
    EXPECT_EQ(SendMessage(window, messages.*step.message, step.wParam, lParam), step.expected);
    if (auto* wanted = std::get_if<ReadBack>(&step.lParam); wanted && step.expected < 0) {
      EXPECT_EQ(buffer[0], u'#');  // a failed read writes nothing
    } else if (wanted) {
      EXPECT_EQ(std::u16string(buffer.data()), wanted->text);
      EXPECT_EQ(buffer[wanted->text.size() + 1], u'#');  // nothing written past the terminator
    }
  }
}

using M = ListMessages;

// What both list controls answer alike.
inline const std::vector<ListStep>& CommonListSteps() {
  static const std::vector<ListStep> steps = {
      {&M::count, 0, LPARAM{0}, 0},
      {&M::selection, 0, LPARAM{0}, -1},
      {&M::textLength, 0, LPARAM{0}, -1},
      {&M::data, 0, LPARAM{0}, -1},
      {&M::text, 0, ReadBack{u""}, -1},
      // Items stay in the order added; no sorting.
      {&M::add, 0, u"Авто", 0},
      {&M::add, 0, u"Дневной", 1},
      {&M::add, 0, u"auto", 2},
      {&M::insert, 1, u"Вспышка", 1},
      {&M::insert, kMinusOne, u"Last", 4},
      {&M::insert, 6, u"x", -1},
      {&M::insert, 5, u"End", 5},
      {&M::insert, 0xFFFFFFFF, u"Tail", 6},  // indices are 32-bit: this is -1 as well
      {&M::count, 0, LPARAM{0}, 7},
      // Items: Авто, Вспышка, Дневной, auto, Last, End, Tail
      {&M::textLength, 2, LPARAM{0}, 7},
      {&M::text, 2, ReadBack{u"Дневной"}, 7},
      {&M::text, 7, ReadBack{u""}, -1},
      {&M::text, 0, Null{}, -1},
      {&M::add, 0, Null{}, -1},
      {&M::setData, 2, LPARAM{0x1234}, 0},
      {&M::data, 2, LPARAM{0}, 0x1234},
      {&M::data, 3, LPARAM{0}, 0},
      {&M::setData, 9, LPARAM{1}, -1},
      // Exact search ignores letter case, starts after wParam and wraps around.
      {&M::find, kMinusOne, u"АВТО", 0},
      {&M::find, 0, u"авто", 0},
      {&M::find, kMinusOne, u"AUTO", 3},
      {&M::find, 3, u"аВТО", 0},
      {&M::find, kMinusOne, u"Авт", -1},
      {&M::find, kMinusOne, Null{}, -1},
      // The selection follows its item and goes with it.
      {&M::select, 3, LPARAM{0}, 3},
      {&M::selection, 0, LPARAM{0}, 3},
      {&M::remove, 1, LPARAM{0}, 6},
      {&M::selection, 0, LPARAM{0}, 2},
      {&M::insert, 0, u"First", 0},
      {&M::selection, 0, LPARAM{0}, 3},
      {&M::remove, 5, LPARAM{0}, 6},
      {&M::selection, 0, LPARAM{0}, 3},
      {&M::remove, 3, LPARAM{0}, 5},
      {&M::selection, 0, LPARAM{0}, -1},
      {&M::remove, 5, LPARAM{0}, -1},
      {&M::select, 1, LPARAM{0}, 1},
      {&M::select, kMinusOne, LPARAM{0}, -1},
      {&M::selection, 0, LPARAM{0}, -1},
      {&M::select, 2, LPARAM{0}, 2},
      {&M::reset, 0, LPARAM{0}, 0},
      {&M::count, 0, LPARAM{0}, 0},
      {&M::selection, 0, LPARAM{0}, -1},
  };
  return steps;
}

// Selecting out of range: `kept` is the selection afterwards (-1 when cleared).
inline std::vector<ListStep> OutOfRangeSelectSteps(LRESULT kept) {
  return {{&M::add, 0, u"a", 0},
          {&M::add, 0, u"b", 1},
          {&M::select, 1, LPARAM{0}, 1},
          {&M::select, 2, LPARAM{0}, -1},
          {&M::selection, 0, LPARAM{0}, kept}};
}

}  // namespace conformance

inline void CheckComboBoxConformance(const ControlFactory& make) {
  using namespace conformance;
  {
    SCOPED_TRACE("combo box: common list steps");
    RunListSteps(make(), kComboMessages, CommonListSteps());
  }
  SCOPED_TRACE("combo box: out-of-range selection clears it; no edit field");
  HWND combo = make();
  RunListSteps(combo, kComboMessages, OutOfRangeSelectSteps(-1));
  EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), CB_ERR);
}

inline void CheckListBoxConformance(const ControlFactory& make) {
  using namespace conformance;
  {
    SCOPED_TRACE("list box: common list steps");
    RunListSteps(make(), kListMessages, CommonListSteps());
  }
  SCOPED_TRACE("list box: out-of-range selection fails and keeps it");
  RunListSteps(make(), kListMessages, OutOfRangeSelectSteps(1));
}

inline void CheckTrackbarConformance(const ControlFactory& make) {
  struct Step {
    UINT message;
    LPARAM lParam;
    LRESULT expected;
  };
  // Each setter is followed by the reads that show its effect.
  // clang-format off
  const Step steps[] = {
      {TBM_GETPOS, 0, 0},        {TBM_GETRANGEMIN, 0, 0},    {TBM_GETRANGEMAX, 0, 100},
      {TBM_GETPAGESIZE, 0, 20},  {TBM_GETLINESIZE, 0, 1},
      {TBM_SETRANGEMAX, 4, 0},   {TBM_GETRANGEMAX, 0, 4},
      {TBM_SETPOS, 7, 0},        {TBM_GETPOS, 0, 4},          // past the end: held at the maximum
      {TBM_SETPOS, -3, 0},       {TBM_GETPOS, 0, 0},
      {TBM_SETPOS, 3, 0},        {TBM_GETPOS, 0, 3},
      {TBM_SETRANGEMAX, 2, 0},   {TBM_GETPOS, 0, 2},          // a shrinking range moves the position
      {TBM_SETRANGEMIN, 2, 0},   {TBM_GETRANGEMIN, 0, 2},    {TBM_GETPOS, 0, 2},
      {TBM_SETRANGEMIN, -10, 0}, {TBM_GETRANGEMIN, 0, -10},  {TBM_GETPOS, 0, 2},
      {TBM_SETPOS, -5, 0},       {TBM_GETPOS, 0, -5},
      {TBM_SETPAGESIZE, 1, 20},  {TBM_GETPAGESIZE, 0, 1},     // setters of sizes return the previous size
      {TBM_SETLINESIZE, 3, 1},   {TBM_GETLINESIZE, 0, 3},
      {TBM_SETPOS, (LPARAM{1} << 32) + 1, 0}, {TBM_GETPOS, 0, 1},  // positions are 32-bit
  };
  // clang-format on
  HWND trackbar = make();
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "trackbar message 0x" << std::hex << step.message << std::dec << " lParam "
                                    << step.lParam);
    EXPECT_EQ(SendMessage(trackbar, step.message, 1, step.lParam), step.expected);
  }
}

}  // namespace platform::test

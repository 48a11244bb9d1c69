// The headless controls answer the control messages like the standard controls; the toolkit adapters are
// held to the same answers.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "platform/messages.h"
#include "platform/reference_controls.h"
#include "platform/worker_thread.h"

namespace platform {
namespace {

constexpr WPARAM kMinusOne = static_cast<WPARAM>(-1);

// The messages of one kind of list control.
struct ListMessages {
  UINT add, insert, remove, reset, count, text, textLength, find, data, setData, selection, select;
};
constexpr ListMessages kCombo{CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                              CB_GETCOUNT,     CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_FINDSTRINGEXACT,
                              CB_GETITEMDATA,  CB_SETITEMDATA,  CB_GETCURSEL,    CB_SETCURSEL};
constexpr ListMessages kList{LB_ADDSTRING,   LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                             LB_GETCOUNT,    LB_GETTEXT,      LB_GETTEXTLEN,   LB_FINDSTRINGEXACT,
                             LB_GETITEMDATA, LB_SETITEMDATA,  LB_GETCURSEL,    LB_SETCURSEL};

struct Null {};          // a null pointer in lParam
struct ReadBack {        // lParam is a buffer; the text written there (none on failure) is checked
  std::u16string text;
};
using Param = std::variant<LPARAM, std::u16string, Null, ReadBack>;

struct Step {
  UINT ListMessages::*message;
  WPARAM wParam;
  Param lParam;
  LRESULT expected;
};

// Runs the steps through SendMessage, as the library does.
void RunScript(HWND window, const ListMessages& messages, const std::vector<Step>& steps) {
  int number = 0;
  for (const Step& step : steps) {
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
const std::vector<Step> kCommonScript = {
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

template <typename Control>
HWND Register(std::shared_ptr<Control>& control) {
  control = std::make_shared<Control>();
  return RegisterWindow(control);
}

TEST(ReferenceComboBox, AnswersLikeTheStandardComboBox) {
  std::shared_ptr<ReferenceComboBox> combo;
  HWND window = Register(combo);
  RunScript(window, kCombo, kCommonScript);
  // Selecting out of range clears the selection; there is no edit field.
  RunScript(window, kCombo,
            {{&M::add, 0, u"a", 0}, {&M::add, 0, u"b", 1}, {&M::select, 1, LPARAM{0}, 1},
             {&M::select, 2, LPARAM{0}, -1}, {&M::selection, 0, LPARAM{0}, -1}});
  EXPECT_EQ(SendMessage(window, CB_GETEDITSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessage(window, LB_GETCOUNT, 0, 0), 0);  // not a combo box message
  EXPECT_EQ(combo->Items(), (std::vector<ListItem>{{u"a", 0}, {u"b", 0}}));
  UnregisterWindow(window);
}

TEST(ReferenceListBox, AnswersLikeTheStandardListBox) {
  std::shared_ptr<ReferenceListBox> list;
  HWND window = Register(list);
  RunScript(window, kList, kCommonScript);
  // Selecting out of range fails and keeps the selection.
  RunScript(window, kList,
            {{&M::add, 0, u"a", 0}, {&M::add, 0, u"b", 1}, {&M::select, 1, LPARAM{0}, 1},
             {&M::select, 2, LPARAM{0}, -1}, {&M::selection, 0, LPARAM{0}, 1}});
  EXPECT_EQ(list->Selection(), 1);
  UnregisterWindow(window);
}

// The library fills controls from its own threads; the text pointer lives on the sender's stack.
TEST(ReferenceComboBox, FilledFromAWorkerWhileTheOwnerJoinsIt) {
  std::shared_ptr<ReferenceComboBox> combo;
  HWND window = Register(combo);
  WorkerThread worker;
  ASSERT_TRUE(worker.Start([window] {
    for (std::u16string text : {u"PowerShot G7", u"PowerShot S3 IS"}) {
      const LRESULT index = SendMessage(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      SendMessage(window, CB_SETITEMDATA, static_cast<WPARAM>(index), 100 + index);
    }
    SendMessage(window, CB_SETCURSEL, 1, 0);
  }));
  worker.Join();
  EXPECT_EQ(combo->Items(), (std::vector<ListItem>{{u"PowerShot G7", 100}, {u"PowerShot S3 IS", 101}}));
  EXPECT_EQ(combo->Selection(), 1);
  UnregisterWindow(window);
}

TEST(ReferenceTrackbar, KeepsThePositionInsideTheRange) {
  std::shared_ptr<ReferenceTrackbar> trackbar;
  HWND window = Register(trackbar);
  using S = ReferenceTrackbar::State;
  EXPECT_EQ(trackbar->Snapshot(), (S{0, 0, 100, 20, 1}));
  struct TrackStep {
    UINT message;
    LPARAM lParam;
    LRESULT expected;
    S after;
  };
  const TrackStep steps[] = {
      {TBM_SETRANGEMAX, 4, 0, {0, 0, 4, 20, 1}},
      {TBM_SETPOS, 7, 0, {4, 0, 4, 20, 1}},  // past the end: held at the maximum
      {TBM_SETPOS, -3, 0, {0, 0, 4, 20, 1}},
      {TBM_SETPOS, 3, 0, {3, 0, 4, 20, 1}},
      {TBM_SETRANGEMAX, 2, 0, {2, 0, 2, 20, 1}},  // a shrinking range moves the position
      {TBM_SETRANGEMIN, 2, 0, {2, 2, 2, 20, 1}},
      {TBM_SETRANGEMIN, -10, 0, {2, -10, 2, 20, 1}},
      {TBM_SETPOS, -5, 0, {-5, -10, 2, 20, 1}},
      {TBM_SETPAGESIZE, 1, 20, {-5, -10, 2, 1, 1}},  // returns the previous size
      {TBM_SETLINESIZE, 3, 1, {-5, -10, 2, 1, 3}},
      {TBM_SETPOS, (LPARAM{1} << 32) + 1, 0, {1, -10, 2, 1, 3}},  // positions are 32-bit
      {TBM_GETPOS, 0, 1, {1, -10, 2, 1, 3}},
      {TBM_GETRANGEMIN, 0, -10, {1, -10, 2, 1, 3}},
      {TBM_GETRANGEMAX, 0, 2, {1, -10, 2, 1, 3}},
      {TBM_GETPAGESIZE, 0, 1, {1, -10, 2, 1, 3}},
      {TBM_GETLINESIZE, 0, 3, {1, -10, 2, 1, 3}},
  };
  for (const TrackStep& step : steps) {
    SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << step.message << " lParam " << step.lParam);
    EXPECT_EQ(SendMessage(window, step.message, 1, step.lParam), step.expected);
    EXPECT_EQ(trackbar->Snapshot(), step.after);
  }
  UnregisterWindow(window);
}

BITMAPINFOHEADER Header(std::int32_t width, std::int32_t height, std::uint16_t bits = 24,
                        std::uint32_t compression = BI_RGB) {
  BITMAPINFOHEADER header;
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = compression;
  return header;
}

TEST(ReferencePreview, KeepsACopyOfEachPaintableDib) {
  auto preview = std::make_shared<ReferencePreview>(RECT{0, 0, 320, 240});
  HWND window = RegisterWindow(preview);
  RECT client;
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client, (RECT{0, 0, 320, 240}));

  // 5 pixels of 3 bytes make 15, padded to 16 per row.
  std::vector<std::uint8_t> pixels(16 * 2);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
  const RECT dest{10, 20, 110, 60};
  ASSERT_TRUE(DrawDib(window, Header(5, 2), pixels.data(), dest));
  const std::vector<std::uint8_t> drawn = pixels;
  pixels.assign(pixels.size(), 0);  // the window copied what it needed

  auto frame = preview->LastFrame();
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->pixels, drawn);
  EXPECT_EQ(frame->dest, dest);
  EXPECT_EQ(preview->FrameCount(), 1u);

  const struct {
    const char* what;
    BITMAPINFOHEADER header;
  } refused[] = {
      {"32 bits", Header(5, 2, 32)},
      {"compressed", Header(5, 2, 24, 1)},
      {"no width", Header(0, 2)},
      {"negative width", Header(-5, 2)},
      {"top-down rows", Header(5, -2)},
  };
  for (const auto& bad : refused) EXPECT_FALSE(DrawDib(window, bad.header, pixels.data(), dest)) << bad.what;
  EXPECT_FALSE(DrawDib(window, Header(5, 2), nullptr, dest));
  EXPECT_EQ(preview->FrameCount(), 1u);
  UnregisterWindow(window);
  EXPECT_FALSE(DrawDib(window, Header(5, 2), pixels.data(), dest));
}

TEST(ReferencePreview, WaitForFramesSeesFramesDrawnByWorkers) {
  auto preview = std::make_shared<ReferencePreview>();
  HWND window = RegisterWindow(preview);
  std::vector<std::uint8_t> pixels(DibStride(4) * 4, 0x7F);
  WorkerThread painter;
  ASSERT_TRUE(painter.Start([&] {
    for (int i = 0; i < 3; ++i) DrawDib(window, Header(4, 4), pixels.data(), RECT{0, 0, 4, 4});
  }));
  EXPECT_TRUE(preview->WaitForFrames(3, std::chrono::seconds(10)));
  painter.Join();
  EXPECT_FALSE(preview->WaitForFrames(4, std::chrono::milliseconds(1)));
  UnregisterWindow(window);
}

}  // namespace
}  // namespace platform

// The headless controls answer the control messages like the standard controls; the toolkit adapters are
// held to the same answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/control_conformance.h"
#include "platform/messages.h"
#include "platform/reference_controls.h"
#include "platform/worker_thread.h"

namespace platform {
namespace {

// Registers fresh reference controls for the conformance tables and releases them at the end.
template <typename Control>
class Controls {
 public:
  Controls() = default;
  Controls(const Controls&) = delete;
  Controls& operator=(const Controls&) = delete;
  // The handles go first, while controls_ still holds the controls: members are destroyed after
  // this body has run.
  ~Controls() {
    for (HWND window : windows_) UnregisterWindow(window);
  }
  HWND Make() {
    // A reference is kept here besides the one handed to the window table, so a test can still
    // look into the control through last() after messages have changed it.
    controls_.push_back(std::make_shared<Control>());
    windows_.push_back(RegisterWindow(controls_.back()));
    return windows_.back();
  }
  // Needs at least one Make() before it, since back() of an empty vector is undefined.
  Control& last() { return *controls_.back(); }

 private:
  std::vector<std::shared_ptr<Control>> controls_;
  std::vector<HWND> windows_;
};

TEST(ReferenceControls, PassTheConformanceTables) {
  {
    Controls<ReferenceComboBox> combos;
    // The table gets a factory instead of one window, so its cases can start from fresh controls.
    // Afterwards last() is the control made for the final Make() call, and the checks below look
    // at the state it was left in.
    test::CheckComboBoxConformance([&] { return combos.Make(); });
    EXPECT_EQ(combos.last().Items(), (std::vector<ListItem>{{u"a", 0}, {u"b", 0}}));
    EXPECT_EQ(combos.last().Selection(), -1);
  }
  {
    Controls<ReferenceListBox> lists;
    test::CheckListBoxConformance([&] { return lists.Make(); });
    EXPECT_EQ(lists.last().Selection(), 1);
  }
  Controls<ReferenceTrackbar> trackbars;
  test::CheckTrackbarConformance([&] { return trackbars.Make(); });
  // Like the values above, these belong to the last control the table made. A change to the
  // table's closing steps may need a change here too.
  EXPECT_EQ(trackbars.last().Snapshot(), (ReferenceTrackbar::State{1, -10, 2, 1, 3}));
}

TEST(ReferenceControls, IgnoreOtherControlsMessagesAndFollowEnableWindow) {
  Controls<ReferenceComboBox> combos;
  HWND combo = combos.Make();
  // The answer 0 proves little by itself, because a combo box also answers 0 when it adds its
  // first item. The empty item list below is what shows that the message was ignored.
  EXPECT_EQ(SendMessage(combo, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x")), 0);
  EXPECT_EQ(SendMessage(combo, TBM_SETPOS, 1, 5), 0);
  EXPECT_TRUE(combos.last().Items().empty());
  EXPECT_TRUE(combos.last().Enabled());
  EnableWindow(combo, false);
  EXPECT_FALSE(combos.last().Enabled());
  EnableWindow(combo, true);
  EXPECT_TRUE(combos.last().Enabled());
}

// The library fills controls from its own threads; the text pointer lives on the sender's stack.
TEST(ReferenceComboBox, FilledFromAWorkerWhileTheOwnerJoinsIt) {
  Controls<ReferenceComboBox> combos;
  HWND window = combos.Make();
  WorkerThread worker;
  ASSERT_TRUE(worker.Start([window] {
    for (std::u16string text : {u"PowerShot G7", u"PowerShot S3 IS"}) {
      // Each text is destroyed at the end of its loop pass. That works because the send returns
      // only after the owner has handled the message; a posted message would carry a dangling
      // pointer.
      const LRESULT index = SendMessage(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      // The index from the add picks the item to tag: the first text gets index 0 and data 100,
      // the second index 1 and data 101.
      SendMessage(window, CB_SETITEMDATA, static_cast<WPARAM>(index), 100 + index);
    }
    SendMessage(window, CB_SETCURSEL, 1, 0);
  }));
  // The join has to serve the worker's sends to this thread. With a plain join the worker would
  // wait for an answer and this thread for the worker, without end.
  worker.Join();
  EXPECT_EQ(combos.last().Items(), (std::vector<ListItem>{{u"PowerShot G7", 100}, {u"PowerShot S3 IS", 101}}));
  EXPECT_EQ(combos.last().Selection(), 1);
}

TEST(ReferenceTrackbar, KeepsTheNamesOfItsPositionsUntilTakenAway) {
  Controls<ReferenceTrackbar> trackbars;
  HWND trackbar = trackbars.Make();
  const std::vector<std::u16string> names = {u"-1/3", u"0", u"+1/3"};
  // wParam carries the number of names and lParam the address of the first std::u16string, not of
  // raw characters.
  EXPECT_EQ(SendMessage(trackbar, TBM_SETVALUENAMES, names.size(), reinterpret_cast<LPARAM>(names.data())), 0);
  EXPECT_EQ(trackbars.last().ValueNames(), names);
  EXPECT_EQ(trackbars.last().Snapshot(), ReferenceTrackbar::State{});  // names move nothing
  // A count of zero with a null pointer takes the names away.
  SendMessage(trackbar, TBM_SETVALUENAMES, 0, 0);
  EXPECT_TRUE(trackbars.last().ValueNames().empty());
}

// The defaults describe an uncompressed 24-bit image, the form the preview accepts. A test
// overrides a single argument to get a header that must be refused.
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
  // The bytes run from 0 to 31, all different, so a swapped row, a shifted start or a lost padding
  // byte would show in the comparison.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
  const RECT dest{10, 20, 110, 60};
  ASSERT_TRUE(DrawDib(window, Header(5, 2), pixels.data(), dest));
  // The expected bytes are set aside before the source is zeroed. A preview that had kept only the
  // pointer would then compare zeros with these.
  const std::vector<std::uint8_t> drawn = pixels;
  pixels.assign(pixels.size(), 0);  // the window copied what it needed

  auto frame = preview->LastFrame();
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->pixels, drawn);
  EXPECT_EQ(frame->dest, dest);
  EXPECT_EQ(preview->FrameCount(), 1u);

  // Each header differs from the accepted 5 by 2 one in a single field, so a wrong acceptance
  // points at that field; the text names it in the failure message.
  const struct {
    const char* what;
    BITMAPINFOHEADER header;
  } refused[] = {
      {"32 bits", Header(5, 2, 32)},     {"compressed", Header(5, 2, 24, 1)}, {"no width", Header(0, 2)},
      {"negative width", Header(-5, 2)}, {"top-down rows", Header(5, -2)},
  };
  for (const auto& bad : refused) EXPECT_FALSE(DrawDib(window, bad.header, pixels.data(), dest)) << bad.what;
  EXPECT_FALSE(DrawDib(window, Header(5, 2), nullptr, dest));
  // The count is still 1, so none of the refused draws above was taken as a frame.
  EXPECT_EQ(preview->FrameCount(), 1u);
  UnregisterWindow(window);
  // The same arguments were accepted at the start, so here only the dead handle can be the cause
  // of the refusal.
  EXPECT_FALSE(DrawDib(window, Header(5, 2), pixels.data(), dest));
}

TEST(ReferencePreview, KeepsTheHistogramDrawnWithAFrameAndSaysWhetherItWantsOne) {
  auto preview = std::make_shared<ReferencePreview>();
  HWND window = RegisterWindow(preview);
  EXPECT_FALSE(WantsHistogram(window));
  preview->SetWantsHistogram(true);
  EXPECT_TRUE(WantsHistogram(window));

  // One pixel takes 3 bytes, padded to a row of 4.
  const std::vector<std::uint8_t> pixels(4 * 1, 9);
  LumaHistogram histogram;
  // Matches the picture: one pixel whose channels are all 9 gives one sample in bin 9.
  histogram.bins[9] = 1;
  histogram.samples = 1;
  ASSERT_TRUE(DrawDib(window, Header(1, 1), pixels.data(), RECT{0, 0, 1, 1}, &histogram));
  ASSERT_TRUE(preview->LastFrame()->histogram);
  EXPECT_EQ(preview->LastFrame()->histogram->bins, histogram.bins);
  // A second draw without a histogram must not leave the earlier one attached to the newest frame.
  ASSERT_TRUE(DrawDib(window, Header(1, 1), pixels.data(), RECT{0, 0, 1, 1}));
  EXPECT_FALSE(preview->LastFrame()->histogram);  // none counted for this one
  UnregisterWindow(window);
  // The preview itself still wants one, but a dead handle answers false.
  EXPECT_FALSE(WantsHistogram(window));
}

TEST(ReferencePreview, WaitForFramesSeesFramesDrawnByWorkers) {
  auto preview = std::make_shared<ReferencePreview>();
  HWND window = RegisterWindow(preview);
  // Four pixels of 3 bytes make 12, already a multiple of 4, so these rows need no padding.
  std::vector<std::uint8_t> pixels(DibStride(4) * 4, 0x7F);
  WorkerThread painter;
  ASSERT_TRUE(painter.Start([&] {
    for (int i = 0; i < 3; ++i) DrawDib(window, Header(4, 4), pixels.data(), RECT{0, 0, 4, 4});
  }));
  EXPECT_TRUE(preview->WaitForFrames(3, std::chrono::seconds(10)));
  painter.Join();
  // The painter has ended, so a fourth frame cannot come and the wait has to run out.
  EXPECT_FALSE(preview->WaitForFrames(4, std::chrono::milliseconds(1)));
  UnregisterWindow(window);
}

}  // namespace
}  // namespace platform

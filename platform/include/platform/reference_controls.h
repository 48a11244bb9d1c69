#pragma once
// Headless controls that answer the control messages as the standard combo box, list box and trackbar
// do, and a preview window that keeps what it was asked to paint. The library's tests register them as
// windows; the toolkit adapters must answer the same messages the same way.
//
// Text crosses as NUL-terminated UTF-16: the *_ADDSTRING, *_INSERTSTRING and *_FINDSTRINGEXACT messages take
// a `const char16_t*` in lParam; CB_GETLBTEXT and LB_GETTEXT write the text and a NUL to the `char16_t*` in
// lParam, which must hold *_GETLBTEXTLEN / *_GETTEXTLEN + 1 units. A null text pointer answers the error
// code. Item indices travel in wParam as 32-bit ints, so both (WPARAM)-1 and 0xFFFFFFFF mean -1.
//
// The state is also readable from any thread (for tests); messages run on the owner thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dib.h"
#include "platform/message_loop.h"
#include "platform/mutex.h"
#include "platform/window.h"

namespace platform {

// What every reference control shares: the enabled state, as EnableWindow last set it.
class ReferenceControl : public Window {
 public:
  void OnEnable(bool enabled) override { enabled_.store(enabled); }
  bool Enabled() const { return enabled_.load(); }

 private:
  std::atomic<bool> enabled_{true};
};

// The items of a list control, in the order added (no sorting), each with its data value.
struct ListItem {
  std::u16string text;
  LRESULT data = 0;
  friend bool operator==(const ListItem&, const ListItem&) = default;
};

// Drop-down list combo box (no edit field, unsorted).
//
// CB_ADDSTRING / CB_INSERTSTRING (wParam index, -1 = end) return the new index; CB_DELETESTRING returns the
// count left; CB_SETCURSEL selects and returns the index, and clears the selection, answering CB_ERR, for -1
// or an index out of range; CB_GETCURSEL answers CB_ERR without a selection; CB_FINDSTRINGEXACT searches
// from the item after wParam (-1 = from the start) around the list, ignoring letter case; CB_SETITEMDATA
// answers 0 and CB_RESETCONTENT 0; CB_GETEDITSEL answers CB_ERR (there is no edit field). Bad indices
// answer CB_ERR. The selection follows its item when items are inserted or deleted before it, and is
// cleared when its item is deleted. Unknown messages answer 0.
class ReferenceComboBox : public ReferenceControl {
 public:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<ListItem> Items() const;
  int Selection() const;  // -1 when nothing is selected

 private:
  mutable Mutex mutex_;
  std::vector<ListItem> items_ LUM_GUARDED_BY(mutex_);
  int selection_ LUM_GUARDED_BY(mutex_) = -1;
};

// Single-selection list box, unsorted. Same answers as the combo box with LB_* messages, except that
// LB_SETCURSEL with an index out of range answers LB_ERR and keeps the selection (-1 still clears it).
class ReferenceListBox : public ReferenceControl {
 public:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<ListItem> Items() const;
  int Selection() const;

 private:
  mutable Mutex mutex_;
  std::vector<ListItem> items_ LUM_GUARDED_BY(mutex_);
  int selection_ LUM_GUARDED_BY(mutex_) = -1;
};

// Trackbar: range 0 to 100, position 0, page size 20, line size 1 at first. Positions and range ends are
// 32-bit values in lParam. The position is kept inside the range (set, or moved when the range changes).
// TBM_SETPAGESIZE and TBM_SETLINESIZE return the previous size; the setters of range and position return 0.
// TBM_SETVALUENAMES keeps the names of the positions (none with a null list) and answers 0.
class ReferenceTrackbar : public ReferenceControl {
 public:
  struct State {
    std::int32_t position = 0;
    std::int32_t rangeMin = 0;
    std::int32_t rangeMax = 100;
    std::int32_t pageSize = 20;
    std::int32_t lineSize = 1;
    friend bool operator==(const State&, const State&) = default;
  };

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  State Snapshot() const;
  std::int32_t Position() const { return Snapshot().position; }
  std::vector<std::u16string> ValueNames() const;

 private:
  mutable Mutex mutex_;
  State state_ LUM_GUARDED_BY(mutex_);
  std::vector<std::u16string> names_ LUM_GUARDED_BY(mutex_);
};

// A preview area of a given client size that keeps a copy of every DIB it is asked to draw.
class ReferencePreview : public Window {
 public:
  struct Frame {
    BITMAPINFOHEADER header;
    std::vector<std::uint8_t> pixels;
    RECT dest;
    std::optional<LumaHistogram> histogram;
  };

  explicit ReferencePreview(RECT client = {0, 0, 640, 480}) : client_(client) {}

  LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
  RECT ClientRect() const override;
  bool DrawDib(const BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
               const LumaHistogram* histogram) override;
  bool WantsHistogram() const override { return wantsHistogram_.load(); }

  void SetClientRect(RECT client);
  void SetWantsHistogram(bool wanted) { wantsHistogram_.store(wanted); }
  std::uint64_t FrameCount() const;
  std::optional<Frame> LastFrame() const;
  // Waits, serving sent messages, until at least `count` frames were drawn; false on timeout.
  bool WaitForFrames(std::uint64_t count, std::chrono::milliseconds timeout);

 private:
  mutable Mutex mutex_;
  RECT client_ LUM_GUARDED_BY(mutex_);
  std::uint64_t frames_ LUM_GUARDED_BY(mutex_) = 0;
  std::optional<Frame> last_ LUM_GUARDED_BY(mutex_);
  Waitable drawn_;
  std::atomic<bool> wantsHistogram_{false};
};

}  // namespace platform

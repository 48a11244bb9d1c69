#pragma once
// The window table: handles to live windows, each served on the thread that registered it.
//
// A handle is a number, never a pointer: a handle whose window is gone answers every message with 0
// and nothing behind it is touched. Messages sent from another thread run on the owner thread, which
// serves them from its message loop and from every wait of the platform layer (see message_loop.h).

#include <cstdint>
#include <memory>

#include "platform/dib.h"
#include "platform/luma_histogram.h"
#include "platform/win_types.h"

namespace platform {

// What a registered window does. Adapters of real widgets and the headless reference controls implement it.
class Window {
 public:
  virtual ~Window() = default;
  // Runs on the owner thread.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Runs on the owner thread when EnableWindow changes the state.
  virtual void OnEnable(bool /*enabled*/) {}
  // Any thread: must be safe to call concurrently with the owner thread.
  virtual RECT ClientRect() const { return {}; }
  // Any thread: take a copy of a 24-bit bottom-up DIB and show it stretched into `dest` with smoothing.
  // The window copies what it needs before returning; painting happens later on its own thread. `histogram`
  // is the frame's luminance histogram, or null when it was not counted.
  virtual bool DrawDib(const BITMAPINFOHEADER& /*header*/, const std::uint8_t* /*pixels*/, RECT /*dest*/,
                       const LumaHistogram* /*histogram*/) {
    return false;
  }
  // Any thread: whether the window shows a histogram of the frames it is given (so the sender counts one).
  virtual bool WantsHistogram() const { return false; }
};

// Registers a window owned by the calling thread and returns its new handle (never reused); null for a null
// window. When the owner thread ends, its windows leave the table and sends still waiting for it answer 0.
HWND RegisterWindow(std::shared_ptr<Window> window);
// Removes the window from the table. Later messages to the handle answer 0.
void UnregisterWindow(HWND window);

bool IsWindow(HWND window);
// On the owner thread: calls the window directly. From another thread: queues the call to the owner and
// waits for its result, serving messages sent to the caller's own windows meanwhile; an exception thrown by
// the handler is rethrown to the sender, as in a direct call. 0 for a dead handle.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the owner thread's loop and returns at once; false for a dead handle.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Enables or disables the window (on its owner thread); returns true when it was disabled before.
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);
// The client area, origin 0,0. False (and an empty rectangle) for a dead handle.
bool GetClientRect(HWND window, RECT* rect);
// Hands a DIB (and its histogram, when counted) to the window for painting, from any thread; false when the
// handle is dead, the window cannot paint, or the header is not one PaintableDibBytes accepts (then the
// window is not called).
bool DrawDib(HWND window, const BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
             const LumaHistogram* histogram = nullptr);
// Whether the window wants the histogram of the frames drawn into it; false for a dead handle. Any thread.
bool WantsHistogram(HWND window);

// Handles as the integers that travel in WPARAM / LPARAM.
inline std::uintptr_t HandleValue(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }
inline HWND HandleFromValue(std::uintptr_t value) { return reinterpret_cast<HWND>(value); }

// Device arrival and removal: windows registered here receive WM_DEVICECHANGE with DBT_DEVNODES_CHANGED,
// posted, whenever a bus reports a change.
void AddDeviceChangeReceiver(HWND window);
void RemoveDeviceChangeReceiver(HWND window);
void BroadcastDeviceChange();

}  // namespace platform

#pragma once
// A preview window for the live-view tests: it records every DIB it is asked to draw (its header, where it
// goes and the colour at its centre), and its drawing can be held at a gate to play a slow window.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "imaging_support.h"
#include "platform/window.h"

namespace camera::imaging_test {

class PreviewWindow : public platform::Window {
 public:
  struct Paint {
    platform::BITMAPINFOHEADER header;
    RECT dest;
    Rgb centre;
    std::optional<platform::LumaHistogram> histogram;
  };

  explicit PreviewWindow(RECT client) : client_(client) {}

  LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
  RECT ClientRect() const override { return client_; }
  bool WantsHistogram() const override { return wantsHistogram_.load(); }
  void SetWantsHistogram(bool wanted) { wantsHistogram_.store(wanted); }

  bool DrawDib(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels, RECT dest,
               const platform::LumaHistogram* histogram) override {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    const std::vector<std::uint8_t> copy(pixels, pixels + header.biSizeImage);
    paints_.push_back({header, dest, DibPixel(header, copy, header.biWidth / 2, header.biHeight / 2),
                       histogram ? std::optional(*histogram) : std::nullopt});
    changed_.notify_all();
    return true;
  }

  // While closed, a draw waits inside DrawDib.
  void SetGate(bool open) {
    std::lock_guard lock(mutex_);
    open_ = open;
    changed_.notify_all();
  }
  bool WaitForDrawsEntered(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kSafety, [&] { return entered_ >= count; });
  }
  bool WaitForPaints(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kSafety, [&] { return paints_.size() >= count; });
  }
  std::vector<Paint> Paints() const {
    std::lock_guard lock(mutex_);
    return paints_;
  }

 private:
  const RECT client_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  std::atomic<bool> wantsHistogram_{false};
  int entered_ = 0;
  std::vector<Paint> paints_;
};

}  // namespace camera::imaging_test

#pragma once
// Live view: the SDK's frame callback copies each JPEG frame into a shared buffer under the named lock
// "View Finder Image Buffer Mutex" and wakes the worker, which decodes the newest frame and paints it,
// aspect kept and centred, into the preview window through the platform's DIB drawing.

#include <cstdint>
#include <memory>

#include "common/last_error.h"
#include "platform/win_types.h"
#include "prsdk/prsdk.h"

namespace camera {

class ViewFinderImpl;

class ViewFinder {
 public:
  explicit ViewFinder(LastError& lastError);
  ~ViewFinder();  // stops the worker (serving sent messages while it waits)
  ViewFinder(const ViewFinder&) = delete;
  ViewFinder& operator=(const ViewFinder&) = delete;

  // The start and stop of live view with their reports; Start stores `window` and `camera`.
  bool Start(HWND window, prHandle camera);
  bool Stop();
  // True from a successful start until the worker ends or is stopped.
  bool Running() const;

 private:
  std::unique_ptr<ViewFinderImpl> impl_;
};

}  // namespace camera

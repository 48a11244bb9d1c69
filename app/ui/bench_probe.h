#pragma once
// The hidden options that the project's scripts use: timing of the first painted live-view frame (and of a
// bare window as the reference), CPU while live view runs, and the README screenshot.

#include <cstdint>
#include <string>

namespace lum::ui {

class CLUMApp;

// After the start routine: prints the milliseconds from `startNs` (CLOCK_REALTIME) to the first painted
// frame and quits.
void WatchFirstFrame(CLUMApp& app, std::int64_t startNs);
// After the start routine: for `seconds` from the first painted frame (at once without a camera), counts
// the painted frames and the process's CPU time, prints them and quits.
void WatchLiveView(CLUMApp& app, int seconds);
// After the start routine: shows the settings window beside the main window, waits for a few painted
// frames, saves both windows side by side as a PNG and quits (exit code 3 when the file cannot be written).
void TakeScreenshot(CLUMApp& app, const std::string& file);

// A bare window of the main window's size; prints the milliseconds from `startNs` to its first paint and
// returns the exit code.
int RunBareWindow(std::int64_t startNs);

}  // namespace lum::ui

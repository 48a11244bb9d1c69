// LUM: remote control of PowerShot cameras.

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "core/options.h"
#include "ui/bench_probe.h"
#include "ui/lum_app.h"
#include "ui/message_pump.h"
#include "ui/qt_services.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);  // takes Qt's own options out of argv
  QApplication::setQuitOnLastWindowClosed(false);  // the main window's run decides

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const lum::ParsedOptions parsed = lum::ParseOptions(arguments);
  if (!parsed.error.empty()) {
    std::cerr << "LUM: " << parsed.error << "\n" << lum::Usage();
    return 2;
  }
  const lum::Options& options = parsed.options;
  if (options.benchBareWindow) return lum::ui::RunBareWindow(*options.benchBareWindow);

  lum::ui::QtMessagePump pump;
  lum::ui::QtServices services;
  lum::ui::CLUMApp app(services, options);
  app.SetStartedHook([&app, &options] {
    if (options.benchFirstFrame) lum::ui::WatchFirstFrame(app, *options.benchFirstFrame);
    if (options.benchLiveSeconds) lum::ui::WatchLiveView(app, *options.benchLiveSeconds);
    if (options.screenshot) lum::ui::TakeScreenshot(app, *options.screenshot);
  });
  return app.Run();
}

// LUM: remote control of PowerShot cameras.

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "core/options.h"
#include "core/program_folder.h"
#include "ui/bench_probe.h"
#include "ui/lum_app.h"
#include "ui/message_pump.h"
#include "ui/qt_services.h"
#include "ui/termination_signals.h"
#include "ui/translations.h"

namespace {

// Starts at 1 to skip the program's own name, and matches whole arguments only: "--help=x" is not
// "--help".
bool HasArgument(int argc, char** argv, std::string_view wanted) {
  for (int i = 1; i < argc; ++i) {
    if (wanted == argv[i]) return true;
  }
  return false;
}

// Qt ends the process when it finds no display; say what is missing instead.
bool DisplayAvailable(int argc, char** argv) {
  // A variable that exists but is empty counts as not set.
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM") || HasArgument(argc, argv, "-platform");
}

}  // namespace

int main(int argc, char** argv) {
  if (HasArgument(argc, argv, "--help") || HasArgument(argc, argv, "-h")) {
    std::cout << lum::Usage();
    return 0;
  }
  if (!DisplayAvailable(argc, argv)) {
    std::cerr << "LUM: no display (DISPLAY and WAYLAND_DISPLAY are not set); LUM needs a desktop session.\n";
    return 1;
  }
  QApplication application(argc, argv);                             // takes Qt's own options out of argv
  QGuiApplication::setDesktopFileName(QStringLiteral(LUM_APP_ID));  // the desktop entry's name and icon
  QApplication::setQuitOnLastWindowClosed(false);                   // the main window's run decides
  // LUM's texts and Qt's in the user's language, before any window is made.
  const lum::ui::Translations translations(
      lum::LanguageOf(lum::CurrentLocaleVariables()),
      lum::TranslationFolders(lum::CurrentFolderSources(std::nullopt).executableFolder));

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const lum::ParsedOptions parsed = lum::ParseOptions(arguments);
  if (!parsed.error.empty()) {
    std::cerr << "LUM: " << parsed.error << "\n" << lum::Usage();
    return 2;
  }
  const lum::Options& options = parsed.options;
  if (options.benchBareWindow) return lum::ui::RunBareWindow(*options.benchBareWindow);

  lum::ui::QtMessagePump pump;
  lum::ui::QuitOnTerminationSignals quitOnSignals;
  lum::ui::QtServices services;
  lum::ui::CLUMApp app(services, options);
  app.SetStartedHook([&app, &options] {
    if (options.benchFirstFrame) lum::ui::WatchFirstFrame(app, *options.benchFirstFrame);
    if (options.benchLiveSeconds) lum::ui::WatchLiveView(app, *options.benchLiveSeconds);
    if (options.screenshot) lum::ui::TakeScreenshot(app, *options.screenshot);
  });
  return app.Run();
}

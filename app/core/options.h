#pragma once
// The command line of LUM.
//
//   --home DIR          program folder (config.ini, log, props.xml, Profiles); also LUM_HOME
//   --virtual-camera    attaches one virtual camera when the camera SDK starts
//   --help, -h          prints the usage
//
// Hidden options for the project's own scripts (benchmarks, the README screenshot):
//   --bench-first-frame T0    print the milliseconds from T0 (CLOCK_REALTIME nanoseconds) to the first
//                             painted live-view frame, then quit
//   --bench-bare-window T0    the same for a bare window with nothing in it (the reference)
//   --bench-live-seconds N    run live view for N seconds, print frames painted and CPU time, then quit
//   --screenshot FILE         save the main window and the settings window as one PNG, then quit

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lum {

struct Options {
  bool help = false;  // --help or -h: print the usage and end
  std::optional<std::string> home;
  bool virtualCamera = false;
  std::optional<std::int64_t> benchFirstFrame;
  std::optional<std::int64_t> benchBareWindow;
  std::optional<int> benchLiveSeconds;
  std::optional<std::string> screenshot;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};

// `arguments` without the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// What to print for a command line that was not understood.
std::string Usage();

}  // namespace lum

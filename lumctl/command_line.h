#pragma once
// The command line of lumctl: one command with its options, checked before anything touches a camera.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumctl {

// Exit statuses, one per kind of failure (the usage text lists them).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;         // anything else: a refused setting, an unusable program folder
inline constexpr int kExitBadArguments = 2;   // the command line, a property or value name, a number
inline constexpr int kExitNoCamera = 3;       // no camera attached, or none at the index given
inline constexpr int kExitConnectFailed = 4;  // the camera could not be connected
inline constexpr int kExitCaptureFailed = 5;  // the camera gave no picture or no live-view frame
inline constexpr int kExitNotSaved = 6;       // a folder could not be made or a file not written
inline constexpr int kExitInterrupted = 130;  // stopped by Ctrl-C or SIGTERM; what was saved stays

enum class Command { None, List, Info, Get, Set, Shoot, Series, Preview };

// Where the date goes in the picture names: nowhere, in the file name, in one folder, in a folder per part.
enum class DatePlacement { None, File, Folders, Split };

// The most digits the picture counter is padded to (the save page's own choice).
inline constexpr int kMaxCounterWidth = 9;

// The longest series and interval accepted: the save page's own limits (four digits of frames, 99 hours).
inline constexpr std::int32_t kMaxFrames = 9999;
inline constexpr std::uint32_t kMaxInterval = 99 * 3600 + 59 * 60 + 59;
inline constexpr std::int32_t kMaxPreviewFrames = 10000;

struct CommandLine {
  Command command = Command::None;
  bool help = false;
  std::optional<std::string> home;
  bool virtualCamera = false;
  std::uint32_t camera = 0;  // -c N: index in the list
  // get / set
  std::optional<std::string> property;
  std::optional<std::string> value;
  // shoot / series
  std::string folder = ".";
  std::string prefix = "Img";
  DatePlacement date = DatePlacement::None;
  bool yearFirst = false;  // the date as year, month, day in the name or its one folder
  int counterWidth = 0;    // the counter zero-padded to this many digits; 0 as it is
  bool bmp = false;
  // series: each frame a bracket of this many pictures (3 or 5; 0 none), a step of bracketStep thirds
  int bracket = 0;
  int bracketStep = 3;
  std::int32_t frames = 0;     // series, preview
  std::uint32_t interval = 0;  // series, seconds
  // preview
  std::string previewFolder;
};

struct ParsedCommandLine {
  CommandLine line;
  std::string error;  // empty when understood
};

// `arguments` without the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The overall usage, or the usage of one command.
std::string Usage();
std::string CommandUsage(Command command);

}  // namespace lumctl

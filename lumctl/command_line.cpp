/*
 * Turns the arguments into a checked CommandLine or an error text, and holds the usage texts. A
 * single pass over the arguments sorts them into the command, its positional arguments and the
 * options, checking each option's value on the spot. What depends on the command waits until that
 * pass is over, because options may stand before the command: which options apply, which are
 * required and how many positional arguments there are. The set of option names seen links the two
 * stages. The first problem found ends the parse, and messages go through the translation call.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "core/translation.h"

namespace lumctl {

namespace {

// Pairs the word typed on the command line with its enumerator.
struct CommandName {
  const char* name;
  Command command;
};

// Read in both directions, by CommandNamed for parsing and by NameOf for the prefix of error
// messages. Command::None has no entry, so no word typed can produce it.
constexpr CommandName kCommands[] = {
    {"list", Command::List},   {"info", Command::Info},     {"get", Command::Get},         {"set", Command::Set},
    {"shoot", Command::Shoot}, {"series", Command::Series}, {"preview", Command::Preview},
};

// Compares the whole word and its case: "List" or "ser" matches nothing.
std::optional<Command> CommandNamed(std::string_view name) {
  for (const CommandName& entry : kCommands) {
    if (name == entry.name) return entry.command;
  }
  return std::nullopt;
}

// Gives an empty string for a command without an entry, which is the case for None;
// ParseCommandLine has turned None away before it calls this.
const char* NameOf(Command command) {
  for (const CommandName& entry : kCommands) {
    if (entry.command == command) return entry.name;
  }
  return "";
}

// A decimal number within [minimum, maximum], digits only.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number minimum, Number maximum) {
  Number value{};
  // Emptiness is tested first because front() needs at least one character. The sign is refused
  // here because from_chars accepts a minus for signed types, so "-0" would otherwise pass as 0.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  // from_chars stops at the first character that is not a digit and reports a number too large for
  // the type as an error. So "12x" fails because end is not the end of the text, and "99999999999"
  // fails for a 32-bit type through error, not by wrapping into the range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
    return std::nullopt;
  return value;
}

// A bracket's step in thirds of a stop, 1 (1/3 EV) to 6 (2 EV): "N/3", whole stops "1" and "2", or thirds
// to one or two decimals ("0.3", "1.67").
std::optional<int> ParseThirds(std::string_view text) {
  // With a slash the number before it already counts thirds: "4/3" gives 4 and "3/3" gives 3,
  // while "7/3" is out of range and "1/2" has the wrong denominator.
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    if (text.substr(slash + 1) != "3") return std::nullopt;
    return ParseNumber<int>(text.substr(0, slash), 1, 6);
  }
  const std::size_t point = text.find('.');
  // Without a point, substr gets npos as its length and yields the whole text. ".3" fails here,
  // since the part before the point is empty; it has to be written "0.3".
  const auto whole = ParseNumber<int>(text.substr(0, point), 0, 2);
  if (!whole) return std::nullopt;
  int thirds = *whole * 3;
  if (point != std::string_view::npos) {
    // The decimals are matched as text, not computed, so only these spellings count: "1.3" and
    // "1.33" both give 3 + 1 = 4 thirds, "1.67" gives 5, "1.0" gives 3. "1.5" is not a whole
    // number of thirds and is refused, as is "1." with nothing after the point.
    static constexpr std::pair<std::string_view, int> kParts[] = {{"3", 1}, {"33", 1}, {"7", 2}, {"67", 2}, {"0", 0}};
    const std::string_view decimals = text.substr(point + 1);
    const auto* part = std::find_if(std::begin(kParts), std::end(kParts),
                                    [decimals](const auto& entry) { return entry.first == decimals; });
    if (part == std::end(kParts)) return std::nullopt;
    thirds += part->second;
  }
  // Each part can be valid and the sum still out of range: "0" gives 0 thirds, and "2.3" gives 6 +
  // 1 = 7.
  if (thirds < 1 || thirds > 6) return std::nullopt;
  return thirds;
}

// None is excluded along with List, so the answer also holds before a command is known.
bool TakesCamera(Command command) { return command != Command::List && command != Command::None; }
bool Shoots(Command command) { return command == Command::Shoot || command == Command::Series; }

// An argument that is a value even though it starts with "-": a negative number or a name such as
// "-1 2/3" (exposure compensation).
bool LooksNegative(std::string_view argument) {
  // One digit after the minus is enough, so "-1 2/3" is a value while "-c" and "--bmp" remain
  // options. This holds as long as no option name begins with a digit after its dash.
  return argument.size() > 1 && argument[0] == '-' && argument[1] >= '0' && argument[1] <= '9';
}

}  // namespace

// Expects the arguments without the program name, as the first one that is not an option or an
// option's value is taken for the command.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  std::vector<std::string> positional;
  // Holds option names in their long spelling and without an attached value. It serves to refuse
  // repeats and, after the loop, to tell an option that was given from one left at its default.
  std::set<std::string> seen;
  bool optionsEnded = false;
  // Returns a copy of parsed, so a failed result still carries whatever line had collected up to
  // that point.
  auto fail = [&](std::string why) {
    parsed.error = std::move(why);
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument and a lone "-" count as positional. Empty ones have to get through so that
    // the checks at the end can name what is empty.
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-" || LooksNegative(argument)) {
      // After "--" an argument is no longer considered as a command, so the command has to come
      // before it.
      if (line.command == Command::None && !optionsEnded) {
        const auto command = CommandNamed(argument);
        if (!command) return fail(lum::Tr(LUM_TEXT("unknown command: %1"), argument));
        line.command = *command;
      } else {
        positional.push_back(argument);
      }
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = argument;
    std::optional<std::string> attached;
    // Only long options take "=value"; "-c=3" keeps its full text as the name and ends as an
    // unknown option. The split is at the first "=", so "--prefix=a=b" gives the prefix "a=b", and
    // "--prefix=" attaches an empty value, which differs from none.
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      attached = name.substr(equals + 1);
      name.resize(equals);
    }
    // The short forms are stored as the long ones, so "-c 0 --camera 1" is a repeat, and the later
    // lookups need to ask for "--camera" only.
    if (!seen.insert(name == "-h" ? "--help" : name == "-c" ? "--camera" : name).second)
      return fail(lum::Tr(LUM_TEXT("%1 is given twice"), name));
    // Without an attached value this consumes the next argument by advancing the loop's own index,
    // whatever it looks like: "--prefix --bmp" makes "--bmp" the prefix. Each option must
    // therefore call it no more than once.
    auto take = [&]() -> std::optional<std::string> {
      if (attached) return attached;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    // For options that take no value. With one attached, as in "--bmp=1", the condition fails, the
    // chain runs on to its last branch and the argument is reported as an unknown option.
    auto flag = [&]() { return !attached; };
    // Options that belong to some commands only are checked against the command once it is known.
    if ((name == "--help" || name == "-h") && flag()) {
      line.help = true;
    } else if (name == "--virtual-camera" && flag()) {
      line.virtualCamera = true;
    } else if (name == "--home") {
      const auto folder = take();
      if (!folder || folder->empty()) return fail(lum::Tr(LUM_TEXT("--home needs a folder")));
      line.home = *folder;
    } else if (name == "-c" || name == "--camera") {
      const auto text = take();
      const auto index = text ? ParseNumber<std::uint32_t>(*text, 0, 9999) : std::nullopt;
      if (!index) return fail(lum::Tr(LUM_TEXT("%1 needs a camera index (0, 1, ... as `lumctl list` shows)"), name));
      line.camera = *index;
    } else if (name == "--folder") {
      const auto folder = take();
      if (!folder || folder->empty()) return fail(lum::Tr(LUM_TEXT("--folder needs a folder")));
      line.folder = *folder;
    } else if (name == "--prefix") {
      const auto prefix = take();
      // An empty prefix is accepted, unlike an empty folder; only a missing one fails.
      if (!prefix) return fail(lum::Tr(LUM_TEXT("--prefix needs the start of the file names")));
      if (prefix->find('/') != std::string::npos)
        return fail(lum::Tr(LUM_TEXT("the prefix cannot contain \"/\" (use --folder for the folder)")));
      line.prefix = *prefix;
    } else if (name == "--date") {
      const auto placement = take();
      // Comparing the optional itself covers a missing value: an empty optional equals none of the
      // words and reaches the error below.
      if (placement == "file") {
        line.date = DatePlacement::File;
      } else if (placement == "folders") {
        line.date = DatePlacement::Folders;
      } else if (placement == "split") {
        line.date = DatePlacement::Split;
      } else {
        return fail(lum::Tr(LUM_TEXT("--date needs file, folders or split")));
      }
    } else if (name == "--date-order") {
      const auto order = take();
      if (order != "dmy" && order != "ymd") return fail(lum::Tr(LUM_TEXT("--date-order needs dmy or ymd")));
      line.yearFirst = order == "ymd";
    } else if (name == "--counter-width") {
      const auto text = take();
      const auto width = text ? ParseNumber<int>(*text, 0, kMaxCounterWidth) : std::nullopt;
      if (!width)
        return fail(lum::Tr(LUM_TEXT("--counter-width needs a number of digits from 0 to %1 (0: no leading zeros)"),
                            kMaxCounterWidth));
      line.counterWidth = *width;
    } else if (name == "--bracket") {
      const auto text = take();
      // A missing value differs from both words and fails here, so reading *text afterwards is
      // sound.
      if (text != "3" && text != "5")
        return fail(lum::Tr(LUM_TEXT("--bracket needs 3 or 5 (pictures in each frame's bracket)")));
      line.bracket = *text == "3" ? 3 : 5;
    } else if (name == "--bracket-step") {
      const auto text = take();
      const auto thirds = text ? ParseThirds(*text) : std::nullopt;
      if (!thirds)
        return fail(
            lum::Tr(LUM_TEXT("--bracket-step needs a step from 1/3 to 2 EV in thirds: 1/3, 2/3, 1, 1.3, 1.7 or 2")));
      line.bracketStep = *thirds;
    } else if (name == "--bmp" && flag()) {
      line.bmp = true;
    } else if (name == "--frames") {
      const auto text = take();
      // The bound is the command's, checked once the command is known.
      const auto frames =
          text ? ParseNumber<std::int32_t>(*text, 1, std::numeric_limits<std::int32_t>::max()) : std::nullopt;
      if (!frames)
        return fail(lum::Tr(LUM_TEXT("--frames needs a number of frames: 1 to %1 for a series, 1 to %2 for preview"),
                            kMaxFrames, kMaxPreviewFrames));
      line.frames = *frames;
    } else if (name == "--interval") {
      const auto text = take();
      const auto seconds = text ? ParseNumber<std::uint32_t>(*text, 0, kMaxInterval) : std::nullopt;
      if (!seconds) return fail(lum::Tr(LUM_TEXT("--interval needs whole seconds from 0 to %1"), kMaxInterval));
      line.interval = *seconds;
    } else {
      return fail(lum::Tr(LUM_TEXT("unknown option: %1"), argument));
    }
  }

  // Comes before the check for a command, so a plain "--help" succeeds with the command still
  // None. Errors in the options themselves have already returned from the loop.
  if (line.help) return parsed;  // the usage, whatever else was given
  const Command command = line.command;
  if (command == Command::None) return fail(lum::Tr(LUM_TEXT("no command given")));
  const std::string who = std::string(NameOf(command)) + ": ";
  // Takes the long spelling only, as that is what seen stores.
  auto given = [&](const char* option) { return seen.count(option) != 0; };
  if (given("--camera") && !TakesCamera(command)) return fail(who + lum::Tr(LUM_TEXT("-c does not apply")));
  for (const char* option : {"--folder", "--prefix", "--date", "--date-order", "--counter-width", "--bmp"}) {
    if (given(option) && !Shoots(command)) return fail(who + lum::Tr(LUM_TEXT("%1 does not apply"), option));
  }
  if (given("--date-order") && line.date != DatePlacement::File && line.date != DatePlacement::Folders)
    return fail(who + lum::Tr(LUM_TEXT(
                          "--date-order needs --date file or --date folders (split is year, month, day already)")));
  if (given("--interval") && command != Command::Series)
    return fail(who + lum::Tr(LUM_TEXT("%1 does not apply"), "--interval"));
  for (const char* option : {"--bracket", "--bracket-step"}) {
    if (given(option) && command != Command::Series) return fail(who + lum::Tr(LUM_TEXT("%1 does not apply"), option));
  }
  // The step alone would have no effect on a series without brackets, so it is refused, not
  // ignored.
  if (given("--bracket-step") && !given("--bracket"))
    return fail(who + lum::Tr(LUM_TEXT("--bracket-step needs --bracket 3 or 5")));
  if (given("--frames") && command != Command::Series && command != Command::Preview)
    return fail(who + lum::Tr(LUM_TEXT("%1 does not apply"), "--frames"));

  // The number of positional arguments the command uses. It stays 0 for commands that take none,
  // so a single extra one is already an error below.
  std::size_t wanted = 0;
  switch (command) {
    case Command::Get:
      if (!positional.empty()) line.property = positional[0];
      // Capped at 1: without arguments the property stays unset, and with two the second is the
      // unexpected one.
      wanted = std::min<std::size_t>(positional.size(), 1);
      break;
    case Command::Set:
      // Checked before indexing, since both entries are read right after.
      if (positional.size() < 2) return fail(who + lum::Tr(LUM_TEXT("needs a property and a value")));
      line.property = positional[0];
      line.value = positional[1];
      wanted = 2;
      break;
    case Command::Series:
      // Asks whether the options were given, not what they hold, because an interval of 0 is a
      // valid value.
      if (!given("--frames") || !given("--interval"))
        return fail(who + lum::Tr(LUM_TEXT("needs --frames N and --interval SECONDS")));
      if (line.frames > kMaxFrames) return fail(who + lum::Tr(LUM_TEXT("--frames is at most %1"), kMaxFrames));
      break;
    case Command::Preview:
      if (!given("--frames")) return fail(who + lum::Tr(LUM_TEXT("needs --frames N")));
      if (line.frames > kMaxPreviewFrames)
        return fail(who + lum::Tr(LUM_TEXT("--frames is at most %1"), kMaxPreviewFrames));
      if (positional.empty() || positional[0].empty())
        return fail(who + lum::Tr(LUM_TEXT("needs the folder for the frames")));
      line.previewFolder = positional[0];
      wanted = 1;
      break;
    default: break;
  }
  // Indexing with wanted names the first argument too many: "set A B C" has wanted 2 and reports
  // C.
  if (positional.size() > wanted) return fail(who + lum::Tr(LUM_TEXT("unexpected argument: %1"), positional[wanted]));
  // Separates an empty property, as from get "", from an unset one, which is valid for get.
  if (line.property && line.property->empty()) return fail(who + lum::Tr(LUM_TEXT("the property name is empty")));
  return parsed;
}

// Lists every command and option in one text, so a change to kCommands or to the option chain has
// to be repeated here and in CommandUsage.
std::string Usage() {
  return lum::Tr(
      LUM_TEXT("usage: lumctl [--home DIR] [--virtual-camera] COMMAND [OPTIONS]\n"
               "\n"
               "Commands:\n"
               "  list                      the cameras, one a line: index, name, bus\n"
               "  info [-c N]               the device report of a camera\n"
               "  get [-c N] [PROPERTY]     the camera's properties with their values, or one property\n"
               "  set [-c N] PROPERTY VALUE writes a property (names from props.xml, or codes such as 0xD013 0x1)\n"
               "  shoot [-c N] [--folder DIR] [--prefix P] [--date file|folders|split] [--date-order dmy|ymd]\n"
               "        [--counter-width N] [--bmp]\n"
               "                            takes a picture into the next free name; prints the file\n"
               "  series --frames N --interval SECONDS [shoot options]\n"
               "                            N pictures, SECONDS between the end of one and the next\n"
               "  preview [-c N] --frames N DIR\n"
               "                            saves N live-view frames as JPEG files in DIR\n"
               "\n"
               "Options for every command:\n"
               "  --home DIR                program folder (config.ini, main.log, props.xml); also LUM_HOME\n"
               "  --virtual-camera          attach one virtual camera (LUM_VIRTUAL_CAMERAS=N attaches N)\n"
               "  -c N, --camera N          the camera at index N of `lumctl list` (0 when not given)\n"
               "  --help, -h                this text; `lumctl COMMAND --help` for one command\n"
               "\n"
               "Exit status:\n"
               "  0    success\n"
               "  1    any other failure (the camera refused a setting, the program folder is unusable)\n"
               "  2    bad arguments (also an unknown property or value)\n"
               "  3    no camera (none attached, or none at the index given)\n"
               "  4    the camera could not be connected\n"
               "  5    capture failed (no picture, no live-view frame or no device report from the camera)\n"
               "  6    not saved (a folder could not be made or a file could not be written)\n"
               "  130  stopped by Ctrl-C or SIGTERM (the pictures taken so far are kept)\n"));
}

// The ranges in these texts, such as 1 to 9999 pictures or 0 to 359999 seconds, are written out
// and not built from kMaxFrames, kMaxInterval and the other limits. Changing a constant means
// changing the text too.
std::string CommandUsage(Command command) {
  switch (command) {
    case Command::List:
      return lum::Tr(
          LUM_TEXT("usage: lumctl list\n"
                   "Lists the attached cameras, one a line: index, name, bus (usb or virtual), tab-separated.\n"));
    case Command::Info:
      return lum::Tr(
          LUM_TEXT("usage: lumctl info [-c N]\n"
                   "Connects the camera and prints its device report (as LUM's camera menu writes it).\n"));
    case Command::Get:
      return lum::Tr(
          LUM_TEXT("usage: lumctl get [-c N] [PROPERTY]\n"
                   "Without PROPERTY: one line per property the camera offers: code, name, value name, value code\n"
                   "(tab-separated). With PROPERTY (its name from props.xml or its code, e.g. 0xD013): that line,\n"
                   "then the values the camera offers, one a line (code, name), or its range.\n"));
    case Command::Set:
      return lum::Tr(
          LUM_TEXT("usage: lumctl set [-c N] PROPERTY VALUE\n"
                   "Writes VALUE to PROPERTY and prints the property as `get` does. PROPERTY: its name from\n"
                   "props.xml or its code (0xD013); VALUE: a value name from props.xml or its code (0x1), or for a\n"
                   "range a number. Only values the camera offers are accepted.\n"));
    case Command::Shoot:
      return lum::Tr(
          LUM_TEXT("usage: lumctl shoot [-c N] [--folder DIR] [--prefix P] [--date file|folders|split]\n"
                   "                   [--date-order dmy|ymd] [--counter-width N] [--bmp]\n"
                   "Takes one picture into the next free name, DIR/P#0.jpg, DIR/P#1.jpg, ... (as LUM's Shoot),\n"
                   "and prints the file written.\n"
                   "  --folder DIR   the folder (made when missing; the current folder when not given)\n"
                   "  --prefix P     the start of the names (Img when not given; no \"/\")\n"
                   "  --date file    the date in the name: P07_05_2024#0.jpg\n"
                   "  --date folders one dated folder: 07_05_2024/P#0.jpg\n"
                   "  --date split   a folder per part: 2024/05/07/P#0.jpg\n"
                   "  --date-order ymd\n"
                   "                 with --date file or folders, the year first, so that names sort by date:\n"
                   "                 P2024_05_07#0.jpg (dmy, the day first, when not given)\n"
                   "  --counter-width N\n"
                   "                 the counter zero-padded to N digits (0 to 9): P#0001.jpg with 4, and\n"
                   "                 P#10000.jpg after P#9999.jpg; 0 (when not given) writes P#0.jpg, P#1.jpg\n"
                   "  --bmp          converted to BMP instead of the camera's JPEG\n"));
    case Command::Series:
      return lum::Tr(LUM_TEXT(
          "usage: lumctl series [-c N] --frames N --interval SECONDS [shoot options]\n"
          "Takes N pictures (1 to 9999) as `shoot` does, the first at once, each next one SECONDS\n"
          "(0 to 359999) after the previous one was saved (at least one second). Prints each file\n"
          "written; progress goes to standard error. Ctrl-C stops the series after the picture in\n"
          "progress, keeping every picture taken (exit status 130).\n"
          "  --bracket 3|5  each frame is an exposure bracket of 3 or 5 pictures under one number, at\n"
          "                 the camera's compensation, then below and above it by the step:\n"
          "                 P#0_0EV.jpg, P#0_-1EV.jpg, P#0_+1EV.jpg; the compensation is set back after\n"
          "                 each bracket\n"
          "  --bracket-step STEP\n"
          "                 the step in EV, 1/3 to 2 in thirds: 1/3, 2/3, 1, 1.3, 1.7, 2 (1 when not given)\n"));
    case Command::Preview:
      return lum::Tr(
          LUM_TEXT("usage: lumctl preview [-c N] --frames N DIR\n"
                   "Saves N live-view frames (1 to 10000) as JPEG files DIR/Preview#0.jpg, ... (next free names)\n"
                   "and prints each file written.\n"));
    // Leaves the switch for the general usage, which is what help without a command should show.
    case Command::None: break;
  }
  return Usage();
}

}  // namespace lumctl

/*
 * Turns the argument list into Options in one pass from left to right. Each argument is split at
 * "=" if it has one, then matched by name; the first problem ends the pass with the error text
 * set. Callers must look at the error before using the options, which hold whatever was read up to
 * then. A repeated option keeps its last value.
 */
#include "core/options.h"

#include <charconv>
#include <string_view>

namespace lum {

namespace {

// Accepts only a whole number with nothing around it: "5" parses, while "5s", " 5", "+5", empty
// text, an overflowing value and one below the minimum give nullopt.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number minimum) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum) return std::nullopt;
  return value;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    // Splits at the first "=", so "--home=/a=b" gives the value "/a=b".
    if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    // Options with a value take it from "--name=value" or from the next argument.
    auto take = [&]() -> std::optional<std::string> {
      if (value) return value;
      // Advances the loop's own index, so the value is not parsed again as an option.
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    auto fail = [&](const std::string& why) {
      parsed.error = why;
      return parsed;
    };
    // A flag written with a value, such as "--help=1", matches no flag and ends as an unknown
    // argument.
    if (name == "--virtual-camera" && !value) {
      options.virtualCamera = true;
    } else if ((name == "--help" || name == "-h") && !value) {
      options.help = true;
    } else if (name == "--home") {
      auto folder = take();
      if (!folder || folder->empty()) return fail("--home needs a folder");
      options.home = *folder;
    } else if (name == "--bench-first-frame" || name == "--bench-bare-window") {
      auto text = take();
      auto start = text ? ParseNumber<std::int64_t>(*text, 0) : std::nullopt;
      if (!start) return fail(name + " needs a start time in nanoseconds");
      (name == "--bench-first-frame" ? options.benchFirstFrame : options.benchBareWindow) = *start;
    } else if (name == "--bench-live-seconds") {
      auto text = take();
      auto seconds = text ? ParseNumber<int>(*text, 1) : std::nullopt;
      if (!seconds) return fail("--bench-live-seconds needs a number of seconds (1 or more)");
      options.benchLiveSeconds = *seconds;
    } else if (name == "--screenshot") {
      auto file = take();
      if (!file || file->empty()) return fail("--screenshot needs a file name");
      options.screenshot = *file;
    } else {
      return fail("unknown argument: " + arguments[i]);
    }
  }
  return parsed;
}

// Lists only the options meant for users; the benchmark and screenshot options are left out.
std::string Usage() {
  return "usage: LUM [--home DIR] [--virtual-camera]\n"
         "  --home DIR        program folder (config.ini, main.log, props.xml, Profiles); also LUM_HOME\n"
         "  --virtual-camera  attach one virtual camera\n"
         "  --help            print this text\n";
}

}  // namespace lum

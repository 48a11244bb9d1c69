// lumctl: the camera from the command line, on the camera library and the naming rules of LUM.

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "core/program_folder.h"
#include "language.h"
#include "session.h"
#include "stop_signal.h"

// Runs in a fixed order: language, command line, stop handlers, session, command. A bad command
// line or a request for help returns before a Session exists, so neither needs a camera.
int main(int argc, char** argv) {
  using namespace lumctl;
  // First, so that every message, a bad argument's too, is in the user's language.
  const Language language(lum::LanguageOf(lum::CurrentLocaleVariables()),
                          lum::TranslationFolders(lum::CurrentFolderSources(std::nullopt).executableFolder));
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  // Checked before help, so a line with both an error and a help option fails with status 2. Here
  // the usage goes to standard error; requested help goes to standard output with status 0.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "lumctl: %s\n%s", parsed.error.c_str(),
                 (parsed.line.command == Command::None ? Usage() : CommandUsage(parsed.line.command)).c_str());
    return kExitBadArguments;
  }
  const CommandLine& line = parsed.line;
  if (line.help) {
    std::fputs((line.command == Command::None ? Usage() : CommandUsage(line.command)).c_str(), stdout);
    return kExitOk;
  }
  // Comes before the session, so that a Ctrl-C while it starts already goes through these
  // handlers.
  InstallStopHandlers();
  Session session(line);
  if (const int status = session.Start(); status != kExitOk) return status;
  switch (line.command) {
    case Command::List: return RunList(session);
    case Command::Info: return RunInfo(session);
    case Command::Get: return RunGet(session, line);
    case Command::Set: return RunSet(session, line);
    case Command::Shoot: return RunShoot(session, line);
    case Command::Series: return RunSeries(session, line);
    case Command::Preview: return RunPreview(session, line);
    // Listed in place of a default, so a compiler can warn when a new Command has no case.
    case Command::None: break;
  }
  return kExitBadArguments;
}

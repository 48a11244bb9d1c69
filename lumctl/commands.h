#pragma once
// The commands of lumctl. Each prints its result on standard output and its failures on standard error,
// and returns the exit status.

#include "command_line.h"
#include "session.h"

namespace lumctl {

int RunList(Session& session);
int RunInfo(Session& session);
int RunGet(Session& session, const CommandLine& line);
int RunSet(Session& session, const CommandLine& line);
int RunShoot(Session& session, const CommandLine& line);
int RunSeries(Session& session, const CommandLine& line);
int RunPreview(Session& session, const CommandLine& line);

}  // namespace lumctl

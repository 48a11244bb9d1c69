#pragma once
// Ctrl-C and SIGTERM raise a flag that the commands' loops look at; the handler does nothing else.

namespace lumctl {

// Installs the handlers for SIGINT and SIGTERM (once per process).
void InstallStopHandlers();
// Whether a stop was asked for, and the signal that asked (0 when none).
bool StopRequested();
int StopSignal();

}  // namespace lumctl

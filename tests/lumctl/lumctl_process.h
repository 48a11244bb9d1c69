#pragma once
// lumctl run as a process: its arguments, environment changes, exit status and output.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumctltest {

struct Outcome {
  int status = -1;  // the exit status; 128 + N when ended by signal N
  std::string out;
  std::string err;
};

// Environment changes: a value sets the variable, nothing removes it.
using Environment = std::map<std::string, std::optional<std::string>>;

// A running process with its standard output and error read through pipes.
class Process {
 public:
  Process(const std::vector<std::string>& command, const Environment& environment);
  ~Process();  // waits for the process (killing it when still running)
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Reads standard output until it holds `lines` lines or the process closes it; false on time-out.
  bool WaitForOutputLines(std::size_t lines, int timeoutSeconds);
  void Signal(int signal);
  // Reads everything to the end and waits for the exit.
  Outcome Finish();

 private:
  // Reads what is available within `milliseconds`; false when both pipes are closed.
  bool ReadSome(int milliseconds);

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  Outcome outcome_;
};

// Runs the command to its end.
Outcome Run(const std::vector<std::string>& command, const Environment& environment);

}  // namespace lumctltest

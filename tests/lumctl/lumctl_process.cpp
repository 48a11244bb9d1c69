/*
 * Starts a child process with changed environment variables and gathers what it prints and how it
 * ends. The constructor spawns it with both output streams on pipes. ReadSome is the one place
 * that reads them, into outcome_, and WaitForOutputLines and Finish loop over it. A descriptor or
 * process id of -1 means that nothing is left to read or to wait for.
 */
#include "lumctl/lumctl_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace lumctltest {

Process::Process(const std::vector<std::string>& command, const Environment& environment) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // The tests check lumctl's messages as written, in English: they run it under an English locale unless
  // they choose one themselves.
  if (environment.count("LC_ALL") == 0) variables["LC_ALL"] = "en_US.UTF-8";
  for (const auto& [name, value] : environment) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);
  // These pointers lead into envText, so it must be complete before they are taken and must
  // outlive the spawn.
  std::vector<char*> envp;
  for (std::string& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText(command);
  std::vector<char*> argv;
  for (std::string& text : argText) argv.push_back(text.data());
  argv.push_back(nullptr);

  int outPipe[2];
  int errPipe[2];
  // Returning here leaves pid_ at -1: Started() is false and Finish gives status -1.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return;
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // The parent's write ends are closed by now; a copy left open here would keep ReadSome from ever
  // seeing end of file.
  out_ = outPipe[0];
  err_ = errPipe[0];
}

Process::~Process() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Finish();
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

bool Process::ReadSome(int milliseconds) {
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (out_ < 0 && err_ < 0) return false;
  // A time-out counts as true: the pipes are still open, and the caller decides whether to go on.
  if (::poll(fds, 2, milliseconds) <= 0) return true;
  for (int i = 0; i < 2; ++i) {
    int& fd = i == 0 ? out_ : err_;
    if (fd < 0 || fds[i].revents == 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      (i == 0 ? outcome_.out : outcome_.err).append(buffer, static_cast<std::size_t>(got));
    } else {
      ::close(fd);
      fd = -1;
    }
  }
  return true;
}

bool Process::WaitForOutputLines(std::size_t lines, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (static_cast<std::size_t>(std::count(outcome_.out.begin(), outcome_.out.end(), '\n')) < lines) {
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) return false;
  }
  return true;
}

void Process::Signal(int signal) {
  // kill with -1 would signal every process it may reach, hence the check.
  if (pid_ > 0) ::kill(pid_, signal);
}

Outcome Process::Finish() {
  // Reading comes before waiting, since a child blocked on a full pipe would not exit.
  while (ReadSome(1000)) {
  }
  if (pid_ > 0) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // SIGINT (2) reads as 130, SIGKILL (9) as 137.
    outcome_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
  }
  return outcome_;
}

Outcome Run(const std::vector<std::string>& command, const Environment& environment) {
  Process process(command, environment);
  return process.Finish();
}

}  // namespace lumctltest

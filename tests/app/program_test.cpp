// The program itself, started as a process the way a user starts it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app_fixture.h"

extern char** environ;

namespace lum::test {
namespace {

// LUM started with posix_spawn (not fork: ThreadSanitizer cannot follow a fork of this multi-threaded test
// program, and QProcess forks). With `collectErrors`, its standard error goes into a pipe read after it
// has ended (for short outputs only: a full pipe would stall the program).
class Program {
 public:
  explicit Program(std::vector<std::string> arguments, bool collectErrors = false) {
    std::vector<std::string> environment;
    std::string sanitizerOptions;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      if (text.starts_with("TSAN_OPTIONS=")) {
        sanitizerOptions = text.substr(13);
      } else {
        environment.emplace_back(text);
      }
    }
#if defined(__SANITIZE_THREAD__)
    // The program gets the test program's view of Qt (see main).
    sanitizerOptions += (sanitizerOptions.empty() ? "" : ":") + std::string("ignore_noninstrumented_modules=1");
#endif
    if (!sanitizerOptions.empty()) environment.push_back("TSAN_OPTIONS=" + sanitizerOptions);
    int pipeEnds[2] = {-1, -1};
    if (collectErrors && ::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    errorOutput_ = pipeEnds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (collectErrors) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    std::string program = LUM_PROGRAM;
    std::vector<char*> argv = {program.data()};
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (errorOutput_ >= 0) ::close(errorOutput_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Waits for the end of the process; false on the safety time-out.
  bool WaitForExit() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < giveUp) {
      int status = 0;
      const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_) {
        exited_ = true;
        normalExit_ = WIFEXITED(status);
        exitCode_ = normalExit_ ? WEXITSTATUS(status) : -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool NormalExit() const { return normalExit_; }
  int ExitCode() const { return exitCode_; }

  // Everything the process wrote to its standard error (call after it has ended).
  std::string ErrorOutput() {
    std::string text;
    if (errorOutput_ < 0) return text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errorOutput_, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int errorOutput_ = -1;
  bool exited_ = false;
  bool normalExit_ = false;
  int exitCode_ = -1;
};

TEST(Program, EndsLikeExitOnSigtermReleasingTheCameraAndWritingTheConfiguration) {
  TempFolder home;
  Program lum({"--home", home.path().string(), "--virtual-camera"});
  ASSERT_TRUE(lum.Started());
  // Running with live view: the library has logged the start of the preview.
  ASSERT_TRUE(WaitFor([&] { return home.Read("main.log").find("Starting preview") != std::string::npos; }));
  ::kill(lum.Pid(), SIGTERM);
  ASSERT_TRUE(lum.WaitForExit());
  EXPECT_TRUE(lum.NormalExit());
  EXPECT_EQ(lum.ExitCode(), 0);
  EXPECT_NE(home.Read("config.ini").find("[Korvel Lumetra]"), std::string::npos);
  EXPECT_NE(home.Read("main.log").find("Finish Canon SDK"), std::string::npos);
}

TEST(Program, RefusesAnUnknownArgumentWithItsUsage) {
  Program lum({"--frobnicate"}, true);
  ASSERT_TRUE(lum.Started());
  ASSERT_TRUE(lum.WaitForExit());
  EXPECT_EQ(lum.ExitCode(), 2);
  EXPECT_NE(lum.ErrorOutput().find("unknown argument: --frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace lum::test

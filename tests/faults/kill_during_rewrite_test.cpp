// SIGKILL at any moment of a rewrite of the files in the program folder (the automatic profile,
// config.ini, props.xml) leaves each file whole: after every kill it loads as one of the complete versions
// the writer alternates between, never as a cut or mixed file. Temporary files a kill leaves beside it
// are counted and shown, not failed on.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "faults/rewritten_file.h"
#include "lumctl/lumctl_process.h"

namespace lum::faults {
namespace {

namespace fs = std::filesystem;

// Kills per file, after delays spread evenly from 0 to kLatestKill past the first complete write.
constexpr int kKills = 40;
constexpr std::chrono::microseconds kLatestKill{20000};

// A program folder of its own, removed afterwards.
class ProgramFolder {
 public:
  ProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "lum-kill-rewrite-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ProgramFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class KillDuringRewrite : public ::testing::TestWithParam<const char*> {};

TEST_P(KillDuringRewrite, LeavesOneOfTheCompleteVersions) {
  const ProgramFolder folder;
  // Made before the first kill: the profile store's set-up removes temporary files it finds.
  const auto file = MakeRewrittenFile(GetParam(), folder.path());
  ASSERT_NE(file, nullptr);
  std::map<std::size_t, int> held;        // kills that left each version
  std::set<std::string> temporariesSeen;  // after any kill
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    lumctltest::Process writer({LUM_REWRITE_LOOP_PROGRAM, folder.path().string(), GetParam()}, {});
    ASSERT_TRUE(writer.Started());
    ASSERT_TRUE(writer.WaitForOutputLines(1, 30)) << writer.Finish().err;
    std::this_thread::sleep_for(kLatestKill * kill / (kKills - 1));
    writer.Signal(SIGKILL);
    const lumctltest::Outcome outcome = writer.Finish();
    ASSERT_EQ(outcome.status, 128 + SIGKILL) << "the writer ended before the kill: " << outcome.err;

    std::string why;
    const std::optional<std::size_t> version = file->HeldVersion(why);
    ASSERT_TRUE(version.has_value()) << why;
    ++held[*version];
    for (const fs::directory_entry& entry : fs::directory_iterator(file->Path().parent_path())) {
      const std::string name = entry.path().filename().string();
      if (file->IsTemporary(name)) temporariesSeen.insert(name);
    }
  }
  int temporariesLeft = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(file->Path().parent_path())) {
    if (file->IsTemporary(entry.path().filename().string())) ++temporariesLeft;
  }
  std::string versions;
  for (const auto& [version, kills] : held) versions += " " + std::to_string(version) + ":" + std::to_string(kills);
  std::printf("%s: %d kills, versions held (version:kills)%s; temporary files seen after kills %zu, left %d\n",
              GetParam(), kKills, versions.c_str(), temporariesSeen.size(), temporariesLeft);
  RecordProperty("temporary_files_left", temporariesLeft);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolderFiles, KillDuringRewrite, ::testing::Values("profile", "config", "definitions"),
                         [](const ::testing::TestParamInfo<const char*>& kind) { return std::string(kind.param); });

}  // namespace
}  // namespace lum::faults

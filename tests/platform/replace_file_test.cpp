/*
 * Checks that a file is replaced as a whole: the new bytes go to a temporary file beside the
 * target, which then takes its place, so a stop in between leaves the old contents readable. The
 * fixture's sorted folder listing reveals leftover temporary files, and a temporary name must lead
 * back to its target's name.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test processes that run at once apart. Tests within one
// process share the path in turn, as the destructor removes the folder after each.
class ReplaceFileTest : public ::testing::Test {
 protected:
  ReplaceFileTest() : folder_(fs::temp_directory_path() / ("replace_test_" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
  }
  ~ReplaceFileTest() override { fs::remove_all(folder_); }

  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // The iteration order of a directory is unspecified, hence the sort before names are compared.
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(ReplaceFileTest, TheTargetGetsTheNewBytesWholeWithTheModeOfANewFile) {
  const fs::path target = folder_ / "Авто.lmp";
  // The old text is the longer one, so writing over it without truncation would leave a tail. The
  // unnamed stream closes at the end of this statement, before the replacement starts.
  std::ofstream(target) << "old contents, longer than the new";
  std::string error;
  ASSERT_TRUE(platform::ReplaceFile(target, std::string_view("new"), &error)) << error;
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"Авто.lmp"});
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // Temporary files are often created with mode 0600, which would shut other users out of the
  // replaced file. The mask drops the file type bits.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(ReplaceFileTest, AWriteStoppedBeforeTheRenameLeavesTheOldFileAndATemporaryOneBeside) {
  const fs::path target = folder_ / "a.lmp";
  std::ofstream(target) << "old";
  const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
  const auto temporary = platform::WriteTemporaryBeside(target, bytes);
  ASSERT_TRUE(temporary);
  // A rename is atomic only within one file system, so the temporary file has to be in the
  // target's folder.
  EXPECT_EQ(temporary->parent_path(), folder_);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Read(*temporary), "new");
  EXPECT_EQ(platform::TemporaryTarget(temporary->filename().string()), "a.lmp");
}

TEST_F(ReplaceFileTest, AFailedWriteKeepsTheTargetAndLeavesNoTemporaryFile) {
  std::string error;
  EXPECT_FALSE(platform::ReplaceFile(folder_ / "missing" / "a.lmp", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  // A folder in the target's place cannot be replaced by a file.
  fs::create_directory(folder_ / "b.lmp");
  EXPECT_FALSE(platform::ReplaceFile(folder_ / "b.lmp", std::string_view("x"), &error));
  EXPECT_EQ(Names(), std::vector<std::string>{"b.lmp"});
}

// The shape is a dot, a target name that is not empty, ".tmp" and six more characters. Each
// refused name lacks one of these parts; the second, for example, ends in five characters.
TEST(TemporaryTarget, OnlyNamesOfTheTemporaryShapeHaveATarget) {
  EXPECT_EQ(platform::TemporaryTarget(".a.lmp.tmpAb12Z9"), "a.lmp");
  EXPECT_EQ(platform::TemporaryTarget(".a.lmp.tmpAb12Z"), std::nullopt);
  EXPECT_EQ(platform::TemporaryTarget("a.lmp.tmpAb12Z9"), std::nullopt);
  EXPECT_EQ(platform::TemporaryTarget(".tmpAb12Z9"), std::nullopt);
  EXPECT_EQ(platform::TemporaryTarget(".a.lmp"), std::nullopt);
}

}  // namespace

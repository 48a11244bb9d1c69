// Named mutexes: recursion and exclusion inside the process, and the per-user file lock that excludes other
// processes (a second open file description stands in for another process: flock locks conflict between
// descriptions even within one process).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "../../platform/src/lock_folder.h"
#include "platform/named_mutex.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The same argument gives the same name throughout one process, which the sharing test relies on;
// the process id keeps parallel runs apart.
std::string UniqueName(const char* what) { return std::string("LUM test ") + what + " " + std::to_string(::getpid()); }

// Every test gets a runtime folder of its own, so that no lock file outlives the test.
class RuntimeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // The text is copied because the setenv call below may invalidate the pointer that getenv
    // returned.
    if (old != nullptr) saved_ = old;
    root_ = fs::temp_directory_path() / ("lum-lockfolder-test-" + std::to_string(::getpid()));
    // A process id can be reused, so leftovers of an earlier run are cleared before the folder is
    // made.
    fs::remove_all(root_);
    fs::create_directories(root_);
    ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  }
  void TearDown() override {
    // An empty optional means the variable was not set at all, and it is then removed again, not
    // left as an empty string.
    if (saved_) {
      ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    fs::remove_all(root_);
  }
  fs::path root_;
  std::optional<std::string> saved_;
};

using NamedMutexTest = RuntimeFolder;
using LockFolderTest = RuntimeFolder;

// Probes from a new thread because the mutex is recursive: a try_lock by its owner would succeed
// and show nothing. The holder reported may therefore be the calling thread itself. A successful
// probe is undone in the same thread, since only the owner can release.
bool HeldByAnotherThread(NamedMutex& mutex) {
  bool taken = false;
  std::thread other([&] {
    taken = mutex.try_lock();
    if (taken) mutex.unlock();
  });
  // The join also makes the plain bool readable here without further synchronisation.
  other.join();
  return !taken;
}

// Tries the file lock through a descriptor of its own; true when it was free.
bool FileLockFree(const std::string& name) {
  const std::string path = LockFolder() + "/" + detail::LockFileName(name);
  // Without O_CREAT the probe never creates the lock file; a file that cannot be opened counts as
  // free.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  // LOCK_NB makes the probe return at once. If it does get the lock, closing the descriptor drops
  // it again.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST_F(NamedMutexTest, RecursiveForItsThreadAndExclusiveForOthers) {
  NamedMutex mutex(UniqueName("recursion"));
  mutex.lock();
  EXPECT_TRUE(mutex.try_lock());
  EXPECT_TRUE(mutex.try_lock_for(10));
  EXPECT_TRUE(HeldByAnotherThread(mutex));
  // The three successful acquisitions above need three releases. After these two the depth is one,
  // so both other threads and the file lock must still see the mutex as held; the third release
  // frees both.
  mutex.unlock();
  mutex.unlock();
  EXPECT_TRUE(HeldByAnotherThread(mutex));
  EXPECT_FALSE(FileLockFree(mutex.name()));
  mutex.unlock();
  EXPECT_FALSE(HeldByAnotherThread(mutex));
  EXPECT_TRUE(FileLockFree(mutex.name()));
}

TEST_F(NamedMutexTest, ObjectsOfOneNameShareTheLockAndOtherNamesDoNot) {
  NamedMutex first(UniqueName("shared"));
  NamedMutex second(UniqueName("shared"));
  NamedMutex unrelated(UniqueName("unrelated"));
  first.lock();
  EXPECT_TRUE(HeldByAnotherThread(second));
  EXPECT_FALSE(HeldByAnotherThread(unrelated));
  second.unlock();  // the owning thread may release through any object of the name
  EXPECT_FALSE(HeldByAnotherThread(first));
}

TEST_F(NamedMutexTest, OnlyTheOwnerReleasesAndTheDestructorReleasesWhatItHolds) {
  const std::string name = UniqueName("release");
  NamedMutex keeper(name);  // keeps the name alive after `held` is gone
  // Held through a pointer so that the test can destroy the object midway, while the lock is still
  // taken.
  auto held = std::make_unique<NamedMutex>(name);
  held->lock();
  held->lock();
  std::thread stranger([&] { keeper.unlock(); });
  stranger.join();
  EXPECT_TRUE(HeldByAnotherThread(keeper));
  // Destruction gives up both levels at once, with no matching unlock calls.
  held.reset();
  EXPECT_FALSE(HeldByAnotherThread(keeper));
  EXPECT_TRUE(FileLockFree(name));
}

TEST_F(NamedMutexTest, WaitsForAnotherThreadAndGivesUpAfterTheTimeout) {
  NamedMutex mutex(UniqueName("timeout"));
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    mutex.lock();
    held = true;
    held.notify_all();
    release.wait(false);
    mutex.unlock();
  });
  held.wait(false);
  EXPECT_FALSE(mutex.try_lock_for(5));
  // Set only after the timed attempt has returned, so that attempt cannot succeed because the
  // holder let go early.
  release = true;
  release.notify_all();
  mutex.lock();  // blocks until the holder lets go
  holder.join();
  mutex.unlock();
}

TEST_F(NamedMutexTest, AFailedAttemptAgainstTheFileLockLeavesNothingBehind) {
  NamedMutex mutex(UniqueName("file lock"));
  const std::string path = LockFolder() + "/" + detail::LockFileName(mutex.name());
  // The mutex has to be constructed first: this open does not create the file and relies on the
  // constructor having done so.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(mutex.try_lock());
  EXPECT_FALSE(mutex.try_lock_for(20));
  ::flock(fd, LOCK_UN);
  bool takenElsewhere = false;
  // The retry runs in another thread on purpose. Had a failed attempt left this thread registered
  // as owner, a retry from here would pass as recursion and hide it.
  std::thread other([&] {
    takenElsewhere = mutex.try_lock();
    if (takenElsewhere) mutex.unlock();
  });
  other.join();
  EXPECT_TRUE(takenElsewhere);
  ::close(fd);
}

// The other process is this test program run again with only the helper below selected; the pipes say
// when it holds the mutex and when it may let go.
constexpr int kReadyFd = 100, kReleaseFd = 101;
// The mutex name travels in the environment, since the command line carries only test-runner
// flags.
constexpr char kHelperName[] = "LUM_TEST_MUTEX_NAME";

TEST_F(NamedMutexTest, ExcludesAnotherProcess) {
  const std::string name = UniqueName("process");
  int ready[2], release[2];
  // Close-on-exec keeps the original pipe ends out of the helper. If it inherited the write end of
  // the release pipe, its read would never see end of file and it would wait forever.
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates made by dup2 do not carry the close-on-exec flag, so the helper finds its two
  // ends under these fixed numbers.
  posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
  posix_spawn_file_actions_adddup2(&actions, release[0], kReleaseFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);  // failures go to stderr
  ::setenv(kHelperName, name.c_str(), 1);
  // This link names the running executable, whatever directory or path it was started with.
  std::string self = fs::read_symlink("/proc/self/exe");
  std::string filter = "--gtest_filter=NamedMutexHelper.DISABLED_HoldsTheMutexUntilReleased";
  // The DISABLED_ prefix keeps the helper out of ordinary runs, so the filter alone would not
  // start it.
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  pid_t child = 0;
  // The child receives the environment as it is at this moment, including the fixture's
  // XDG_RUNTIME_DIR, so both processes use the same lock folder. The name can be unset right
  // afterwards.
  const int spawned = ::posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  ::unsetenv(kHelperName);
  // The parent then closes its copies of the child's ends. With its own write end of the ready
  // pipe still open, the read below would block if the helper died.
  posix_spawn_file_actions_destroy(&actions);
  ::close(ready[1]);
  ::close(release[0]);
  ASSERT_EQ(spawned, 0);

  char byte = 0;
  const bool childHolds = ::read(ready[0], &byte, 1) == 1;  // EOF instead when the helper failed
  NamedMutex mutex(name);
  // A plain condition, not an assertion, so that a failed helper is still released and reaped
  // before the test stops.
  if (childHolds) {
    EXPECT_FALSE(mutex.try_lock_for(20));
  }
  ::close(release[1]);  // the helper unlocks and ends
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ASSERT_TRUE(childHolds);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(mutex.try_lock_for(10000));  // the helper's exit dropped its lock
  mutex.unlock();
}

// Runs only in the process that ExcludesAnotherProcess starts.
TEST(NamedMutexHelper, DISABLED_HoldsTheMutexUntilReleased) {
  // This test does not use the fixture, because SetUp would point it at a folder named after its
  // own process id, away from the parent's lock file.
  const char* name = std::getenv(kHelperName);
  if (name == nullptr) GTEST_SKIP() << "started by ExcludesAnotherProcess only";
  NamedMutex mutex(name);
  // On failure the process ends without writing its byte, and the parent reads end of file.
  ASSERT_TRUE(mutex.try_lock_for(10000));
  ASSERT_EQ(::write(kReadyFd, "x", 1), 1);
  char byte = 0;
  // The parent never writes to this pipe. The read blocks until the parent closes its end, then
  // returns 0.
  while (::read(kReleaseFd, &byte, 1) > 0) {
  }
  mutex.unlock();
}

TEST_F(NamedMutexTest, UnnamedMutexesArePrivateToTheirObject) {
  NamedMutex first("");
  NamedMutex second("");
  first.lock();
  EXPECT_FALSE(HeldByAnotherThread(second));
  first.unlock();
}

TEST(LockFileName, KeepsSafeNamesAndEscapesEverythingElse) {
  struct Case {
    std::string name;
    std::string file;
  };
  // A byte that is not kept becomes a percent sign and two upper-case hex digits, so "/" turns
  // into %2F and a zero byte into %00.
  const Case cases[] = {
      {"View Finder Image Buffer Mutex", "View Finder Image Buffer Mutex.lock"},
      {"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd.lock"},
      {"a/b", "a%2Fb.lock"},
      {"a%2Fb", "a%252Fb.lock"},  // the escape character is escaped, so the two never meet
      {std::string("nul\0x", 5), "nul%00x.lock"},
      {"\xD0\x9C", "%D0%9C.lock"},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::LockFileName(c.name), c.file) << c.name;

  // The names differ only in the 301st character, so shortening by truncation alone would make
  // them collide.
  const std::string longA(300, 'a'), longB = longA + "b";
  const std::string fileA = detail::LockFileName(longA), fileB = detail::LockFileName(longB);
  EXPECT_NE(fileA, fileB);
  EXPECT_LE(fileA.size(), 200u);
  // The result must be repeatable, because separate processes meet only if they compute the same
  // file name.
  EXPECT_EQ(fileA, detail::LockFileName(longA));
}

TEST_F(LockFolderTest, IsCreatedPrivateAndMadePrivateAgain) {
  EXPECT_EQ(LockFolder(), (root_ / "lum").string());
  struct stat info {};
  ASSERT_EQ(::stat((root_ / "lum").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ::chmod((root_ / "lum").c_str(), 0777);
  // Called for its effect: an existing folder whose mode was widened is brought back to 0700.
  LockFolder();
  ASSERT_EQ(::stat((root_ / "lum").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(LockFolderTest, RefusesALinkOrAFolderOfAnotherUser) {
  fs::create_directories(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "lum");
  EXPECT_THROW(LockFolder(), std::system_error);
  EXPECT_THROW(NamedMutex(UniqueName("linked")), std::system_error);
  // Nothing may have been created through the link before the refusal.
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));

  if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
  // Removes the link itself and leaves its target in place.
  fs::remove(root_ / "lum");
  fs::create_directory(root_ / "lum");
  ASSERT_EQ(::chown((root_ / "lum").c_str(), 65534, 65534), 0);
  EXPECT_THROW(LockFolder(), std::system_error);
}

TEST_F(LockFolderTest, RelativeRuntimeFolderIsIgnored) {
  ::setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
  // A relative path would depend on the working directory, so two processes could end up with
  // different folders. The fallback carries the user id to keep users apart in the shared /tmp.
  EXPECT_EQ(LockFolder(), "/tmp/lum-" + std::to_string(::geteuid()));
}

}  // namespace
}  // namespace platform

// The log file byte for byte: banners, entries of each kind in code page 1251 with CR LF, the new-file line,
// the trim at opening, the sharing rule, entries from several threads, and a log that cannot be written.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

#include "access_fixture.h"
#include "file_size_limit.h"
#include "camera/camera.h"
#include "common/log_file.h"

namespace camera::accesstest {
namespace {

const std::string kStartBanner = "\r\n\r\n\r\n" + std::string(92, '/') + "\r\n" + std::string(38, '/') + "START" +
                                 std::string(49, '/') + "\r\n" + std::string(92, '/') + "\r\nStarting logging. <stamp>";
const std::string kFinishBanner =
    "\r\nEnd logging. \r\n" + std::string(38, '/') + "FINISH" + std::string(48, '/') + "<stamp>";
const std::string kNewFileLine = "Log file has not founded. The new log-file has started. <stamp>";
// What a device list adds to its log by itself: the start and the finish of the SDK.
const std::string kSdkStart = "\r\nStart Canon SDK\t<stamp>";
const std::string kSdkFinish = "\r\nFinish Canon SDK\t<stamp>";

using LogFileTest = AccessTest;

TEST_F(LogFileTest, RunOfTheLogFromAMissingFile) {
  LastError lastError;
  {
    ListDevices devices(WideLogPath().c_str(), 100);
    auto& log = LogFile::Instance();
    log.LogInfo("Камера\nподключена");
    log.LogWarning("Attempt to connect camera when it already connected.");
    log.LogError("Decoding jpg header failed");
    EXPECT_EQ(log.ReportError(0x2002, lastError, "Failed while connect camera."), 0x2002u);
    EXPECT_EQ(log.ReportWarning(0x25, lastError, "Attempt to destroy camera object when it already destroyed."), 0x25u);
  }
  const std::string expected =
      kNewFileLine + kStartBanner + kSdkStart +
      "\r\n\xCA\xE0\xEC\xE5\xF0\xE0\r\n\xEF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xE0\t<stamp>"
      "\r\n\r\nWarning: Attempt to connect camera when it already connected.\t<stamp>"
      "\r\n\r\n!!!Error: Decoding jpg header failed\t<stamp>"
      "\r\n\r\n!!!Error: Failed while connect camera. Error code: 0x2002\t<stamp>"
      "\r\n\r\nWarning: Attempt to destroy camera object when it already destroyed. Error code: 0x25\t<stamp>" +
      kSdkFinish + kFinishBanner;
  const std::string written = ReadBytes(LogPath());
  EXPECT_EQ(MaskStamps(written), expected);
  // The reported text is kept without the code suffix.
  EXPECT_EQ(lastError.Text(), "Attempt to destroy camera object when it already destroyed.");
  EXPECT_EQ(lastError.Code(), 0x25u);

  // The second Close (at library unload) finds the log closed and writes nothing.
  LogFile::Instance().Close();
  LogFile::Instance().LogInfo("after the run");
  EXPECT_EQ(ReadBytes(LogPath()), written);
}

TEST_F(LogFileTest, TrimsAtOpeningFromTwiceTheHalfSize) {
  struct Case {
    std::uint64_t halfSize;  // as given; 0 keeps 65535
    std::size_t length;
    std::size_t kept;  // 0: not trimmed
  };
  const Case cases[] = {
      {1000, 2000, 1000},
      {1000, 1999, 0},
      {0, 131070, 65535},
      {0, 131069, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "half size " << c.halfSize << ", length " << c.length);
    // Lines of letters, so that the kept part starts in the middle of a line.
    // A log of an earlier run, trimmed then too.
    std::string old = "<CUT>";
    for (std::size_t i = 0; old.size() < c.length; ++i) old += (i % 37 == 36) ? '\n' : static_cast<char>('a' + i % 26);
    old.resize(c.length);
    WriteBytes(LogPath(), old);

    { ListDevices devices(WideLogPath().c_str(), c.halfSize); }

    const std::string head = c.kept == 0 ? old : "<CUT><stamp><\\CUT>\r\n" + old.substr(old.size() - c.kept);
    EXPECT_EQ(MaskStamps(ReadBytes(LogPath())), head + kStartBanner + kSdkStart + kSdkFinish + kFinishBanner);
  }
}

// Whatever else stands under the log's name is neither cut nor written through: a file that is not a log
// of this program is only added to; a link, a second hard link, a device or a pipe is not opened at all.
TEST_F(LogFileTest, OnlyItsOwnRegularFileIsCutAndNothingIsFollowed) {
  const std::string foreign(4000, 'x');
  WriteBytes(LogPath(), foreign);
  { ListDevices devices(WideLogPath().c_str(), 1000); }
  EXPECT_EQ(MaskStamps(ReadBytes(LogPath())), foreign + kStartBanner + kSdkStart + kSdkFinish + kFinishBanner);

  const auto victim = Path("victim.txt");
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a symbolic link", [&] { std::filesystem::create_symlink(victim, LogPath()); }},
      {"a hard link", [&] { std::filesystem::create_hard_link(victim, LogPath()); }},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(LogPath().c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(LogPath());
    WriteBytes(victim, foreign);
    c.make();
    EXPECT_FALSE(LogFile::Instance().Open(LogPath(), 1000));
    { ListDevices devices(WideLogPath().c_str(), 1000); }
    EXPECT_EQ(ReadBytes(victim), foreign);
  }
  EXPECT_FALSE(LogFile::Instance().Open("/dev/null", 1000));
}

TEST_F(LogFileTest, DeviceListWithoutFileNameWritesNothing) {
  { ListDevices devices(WideLogPath().c_str()); }
  const std::string earlier = ReadBytes(LogPath());
  const auto camera = Attach(u"NOLOG1");
  {
    ListDevices devices;
    EXPECT_FALSE(LogFile::Instance().IsOpen());
    devices.Refresh();
    ASSERT_EQ(devices.Count(), 1u);
    EXPECT_TRUE(devices.Get(0)->Connect(nullptr));
    LogInfo("nowhere");
  }
  EXPECT_EQ(ReadBytes(LogPath()), earlier);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(LogFileTest, AnotherWriterKeepsTheLog) {
  WriteBytes(LogPath(), "held elsewhere");
  const int other = ::open(LogPath().c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  {
    ListDevices devices(WideLogPath().c_str());
    EXPECT_FALSE(LogFile::Instance().IsOpen());
  }
  ::close(other);
  EXPECT_EQ(ReadBytes(LogPath()), "held elsewhere");

  // While this process writes the log, others may read it.
  ListDevices devices(WideLogPath().c_str());
  EXPECT_NE(ReadBytes(LogPath()).find("Starting logging. "), std::string::npos);
}

TEST_F(LogFileTest, EntriesFromSeveralThreadsNeverInterleave) {
  constexpr int kThreads = 4;
  constexpr int kEntries = 200;
  {
    ListDevices devices(WideLogPath().c_str());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([t] {
        for (int i = 0; i < kEntries; ++i) {
          if (i % 2 == 0) {
            LogInfo("thread " + std::to_string(t) + " entry " + std::to_string(i));
          } else {
            LogWarning("thread " + std::to_string(t) + " entry " + std::to_string(i));
          }
        }
      });
    }
    for (auto& thread : threads) thread.join();
  }
  const auto entries = LogEntries();
  ASSERT_EQ(entries.size(), 2u + kThreads * kEntries);  // with the SDK's start and finish
  std::vector<int> next(kThreads, 0);
  for (std::size_t e = 1; e + 1 < entries.size(); ++e) {
    char kind = 0;
    int t = -1, i = -1, end = 0;
    ASSERT_EQ(std::sscanf(entries[e].c_str(), "%c thread %d entry %d%n", &kind, &t, &i, &end), 3) << entries[e];
    ASSERT_EQ(static_cast<std::size_t>(end), entries[e].size()) << entries[e];
    ASSERT_TRUE(t >= 0 && t < kThreads) << entries[e];
    EXPECT_EQ(i, next[t]++);
    EXPECT_EQ(kind, i % 2 == 0 ? 'I' : 'W');
  }
}

TEST_F(LogFileTest, AFailedWriteStopsTheLogAndNeverRaises) {
  auto& log = LogFile::Instance();
  LastError lastError;
  {
    // A file size limit of 0 bytes: the log opens, but no byte fits (EFBIG instead of the signal).
    const FileSizeLimit noByteFits;
    ASSERT_TRUE(log.Open(LogPath(), 0));
    EXPECT_TRUE(log.WriteFailed());
    EXPECT_NO_THROW(log.LogInfo("lost"));
    EXPECT_EQ(log.ReportError(0x2002, lastError, "Failed while connect camera."), 0x2002u);
    EXPECT_EQ(lastError.Text(), "Failed while connect camera. (the log file could not be written)");
    EXPECT_EQ(lastError.Code(), 0x2002u);
    EXPECT_NO_THROW(log.Close());
  }
  // The failure ends with that log: without one, reports carry their own text only.
  EXPECT_FALSE(log.WriteFailed());
  log.ReportError(0x22, lastError, "Failed while connect camera. Handle == 0");
  EXPECT_EQ(lastError.Text(), "Failed while connect camera. Handle == 0");

  // A whole run of a device list over such a log works as without one.
  const auto camera = Attach(u"FULL1");
  std::filesystem::remove(LogPath());
  const FileSizeLimit noByteFits;
  ListDevices devices(WideLogPath().c_str());
  devices.Refresh();
  ASSERT_EQ(devices.Count(), 1u);
  EXPECT_TRUE(devices.Get(0)->Connect(nullptr));
  EXPECT_TRUE(LogFile::Instance().WriteFailed());
}

}  // namespace
}  // namespace camera::accesstest

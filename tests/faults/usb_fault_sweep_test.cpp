// The fault sweep: lumctl, as a script runs it, against an emulated PowerShot on USB that fails at one phase
// of its work: the cable pulled, its bulk-in pipe stalled, or the camera silent, while it connects, writes
// a property, releases, sends a picture (at several offsets), shoots a series, streams live view or writes
// the device report; and a disk that takes no more than a few hundred kilobytes per file.
//
// Every row holds the same promises: lumctl ends within seconds (a row also reports how long it took), with
// an exit status that says the work failed and a message on standard error; never a false success (exit 0
// or a printed file without a whole picture behind it); no partial file under a picture's name and no
// temporary file left behind; and the camera, plugged in again, takes a picture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lumctl/lumctl_process.h"
#include "ptp/codes.h"
#include "support/test_cameras.h"
#include "usb/emulator/emulated_camera.h"

namespace {

namespace fs = std::filesystem;
using Fault = usbemu::EmulatedCamera::Fault;
using lumctltest::Outcome;

constexpr int kNoLimit = 0;

// Where the camera fails: after the `occurrence`-th command of `operation` and `afterBytes` bytes to the host.
struct CameraFault {
  std::uint16_t operation;
  Fault fault;
  std::size_t afterBytes = 0;
  std::size_t occurrence = 1;
};

struct Row {
  const char* name;
  std::vector<std::string> arguments;  // after --home; "{pictures}" stands for the pictures folder
  std::optional<CameraFault> fault;
  std::vector<int> statuses;        // the exit statuses that say what happened
  const char* message;              // what the message on standard error says
  int fileSizeLimitKiB = kNoLimit;  // a disk that takes no more per file
  bool mayRecover = false;          // a stall the library may clear and go on from: exit 0 is then right
};

std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.name; }

std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

// A whole JPEG: starts with SOI and ends with EOI.
bool WholeJpeg(const std::string& bytes) {
  return bytes.size() >= 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 && bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
}

class FaultSweep : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (const auto why = testcams::UsbUnavailable(); !why.empty()) GTEST_SKIP() << why;
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = fs::temp_directory_path() / ("lum-fault-sweep-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root_);
    fs::create_directories(Home());
    fs::create_directories(Temporary());
    vcam::CameraSpec spec;
    spec.serial = u"SWEEP1";
    spec.releaseDelay = std::chrono::milliseconds(5);
    camera_ = usbemu::Attach(spec);
    ASSERT_NE(camera_, nullptr);
  }
  void TearDown() override {
    testcams::UnplugAll();
    fs::remove_all(root_);
  }

  fs::path Home() const { return root_ / "home"; }
  fs::path Pictures() const { return root_ / "pictures"; }
  fs::path Temporary() const { return root_ / "tmp"; }

  Outcome Lumctl(std::vector<std::string> arguments, int fileSizeLimitKiB = kNoLimit,
                 std::optional<fs::path> temporary = std::nullopt) const {
    for (auto& argument : arguments) {
      if (argument == "{pictures}") argument = Pictures().string();
    }
    std::vector<std::string> command;
    if (fileSizeLimitKiB != kNoLimit) {
      // The limit for lumctl alone; a write beyond it fails as on a full disk (SIGXFSZ ignored).
      command = {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f " + std::to_string(fileSizeLimitKiB * 2) + "; exec \"$0\" \"$@\"",
                 LUMCTL_PROGRAM};
    } else {
      command = {LUMCTL_PROGRAM};
    }
    command.insert(command.end(), {"--home", Home().string()});
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The rows check what lumctl says in the default language, Russian.
    return lumctltest::Run(command, {{"TMPDIR", temporary.value_or(Temporary()).string()},
                                     {"LUM_VIRTUAL_CAMERAS", std::nullopt},
                                     {"LC_ALL", "C.UTF-8"}});
  }

  // Every file under the pictures folder that lumctl names as written is a whole picture, and nothing else
  // lies there but whole pictures.
  void ExpectOnlyWholePictures(const Outcome& outcome) const {
    std::istringstream printed(outcome.out);
    for (std::string line; std::getline(printed, line);) {
      if (line.rfind(Pictures().string(), 0) != 0) continue;  // not a file: set prints the property
      EXPECT_TRUE(WholeJpeg(ReadFile(line))) << "printed as written but not a whole picture: " << line;
    }
    if (!fs::exists(Pictures())) return;
    for (const auto& entry : fs::recursive_directory_iterator(Pictures())) {
      if (!entry.is_regular_file()) continue;
      EXPECT_TRUE(WholeJpeg(ReadFile(entry.path()))) << "a cut file under a picture's name: " << entry.path();
    }
  }

  fs::path root_;
  std::shared_ptr<usbemu::EmulatedCamera> camera_;
};

TEST_P(FaultSweep, EndsWithAMessageKeepsOnlyWholePicturesAndShootsAgainOnceReplugged) {
  const Row& row = GetParam();
  if (row.fault) camera_->FaultAt(row.fault->operation, row.fault->fault, row.fault->afterBytes, row.fault->occurrence);
  const auto started = std::chrono::steady_clock::now();
  const Outcome outcome = Lumctl(row.arguments, row.fileSizeLimitKiB);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  RecordProperty("milliseconds", static_cast<int>(took.count()));
  // Whatever the fault, lumctl ends within the progress window's time-out and a teardown: a camera that
  // stopped answering is given up once, not waited out call by call.
  EXPECT_LT(took, std::chrono::seconds(15)) << "lumctl took " << took.count() << " ms";

  const bool recovered = row.mayRecover && outcome.status == 0;
  if (!recovered) {
    EXPECT_NE(std::find(row.statuses.begin(), row.statuses.end(), outcome.status), row.statuses.end())
        << "exit status " << outcome.status << "\n" << outcome.err;
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
  }
  ExpectOnlyWholePictures(outcome);
  EXPECT_TRUE(fs::is_empty(Temporary())) << "a temporary file was left: " << fs::directory_iterator(Temporary())->path();

  // The camera plugged in again (or never gone) takes a whole picture.
  const vcam::CameraSpec spec = camera_->Spec();
  camera_->Unplug();
  camera_ = usbemu::Attach(spec);
  ASSERT_NE(camera_, nullptr);
  const Outcome again = Lumctl({"shoot", "--folder", (root_ / "again").string()});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(WholeJpeg(ReadFile(again.out.substr(0, again.out.find('\n')))));
}

namespace op = ptp::op;

const std::vector<std::string> kShoot = {"shoot", "--folder", "{pictures}"};
const std::vector<std::string> kShootBmp = {"shoot", "--folder", "{pictures}", "--bmp"};
const std::vector<std::string> kSet = {"set", "0xD013", "0x0007"};
const std::vector<std::string> kSeries = {"series", "--frames", "3", "--interval", "1", "--folder", "{pictures}"};
const std::vector<std::string> kPreview = {"preview", "--frames", "5", "{pictures}"};
constexpr std::size_t kInsideFirstChunk = 64 << 10;
constexpr std::size_t kAfterFirstChunk = (1 << 20) + 4096;
constexpr const char* kNotConnected = "Не удалось подключиться к устройству";
constexpr const char* kNoPicture = "Не удалось сделать снимок. Проверьте соединение с камерой";

const Row kRows[] = {
    // Connecting: the session, the device's description, release control.
    {"UnplugOnOpenSession", kShoot, CameraFault{op::OpenSession, Fault::Unplug}, {4}, kNotConnected},
    {"UnplugOnDeviceInfo", kShoot, CameraFault{op::GetDeviceInfo, Fault::Unplug}, {4}, kNotConnected},
    {"UnplugOnReleaseControl", kShoot, CameraFault{op::CanonInitiateReleaseControl, Fault::Unplug}, {4}, kNotConnected},
    {"StallOnDeviceInfo", kShoot, CameraFault{op::GetDeviceInfo, Fault::Stall}, {4}, kNotConnected, kNoLimit, true},
    // A property write: the third, after the two of connecting (the camera's remote mode, 1 then 7).
    {"UnplugOnPropertyWrite", kSet, CameraFault{op::SetDevicePropValue, Fault::Unplug, 0, 3}, {1},
     "камера отключена, пока свойству Баланс белого задавалось значение 0x0007"},
    {"StallOnPropertyWrite", kSet, CameraFault{op::SetDevicePropValue, Fault::Stall, 0, 3}, {1}, "Баланс белого",
     kNoLimit, true},
    // The release, and the picture's transfer cut at its start, inside its first chunk and further on.
    {"UnplugOnRelease", kShoot, CameraFault{op::CanonRelease, Fault::Unplug}, {5}, kNoPicture},
    {"UnplugAtTransferStart", kShoot, CameraFault{op::CanonGetPartialObjectEx, Fault::Unplug}, {5}, kNoPicture},
    {"UnplugInsideTheFirstChunk", kShoot, CameraFault{op::CanonGetPartialObjectEx, Fault::Unplug, kInsideFirstChunk},
     {5}, kNoPicture},
    {"UnplugAfterTheFirstChunk", kShoot, CameraFault{op::CanonGetPartialObjectEx, Fault::Unplug, kAfterFirstChunk},
     {5}, kNoPicture},
    {"StallInTheTransfer", kShoot, CameraFault{op::CanonGetPartialObjectEx, Fault::Stall, kInsideFirstChunk}, {5},
     kNoPicture, kNoLimit, true},
    {"UnplugInABmpShot", kShootBmp, CameraFault{op::CanonGetPartialObjectEx, Fault::Unplug, kInsideFirstChunk}, {5},
     kNoPicture},
    // A series: the first picture is kept, the second release finds the camera gone.
    {"UnplugInASeries", kSeries, CameraFault{op::CanonRelease, Fault::Unplug, 0, 2}, {5}, "снимок 1 из 3 сохранён"},
    // Live view: switched on, and streaming.
    {"UnplugOnViewFinderOn", kPreview, CameraFault{op::CanonViewFinderOn, Fault::Unplug}, {5}, "просмотр с камеры не запустился"},
    {"UnplugInLiveView", kPreview, CameraFault{op::CanonGetViewFinderImage, Fault::Unplug, 0, 3}, {5},
     "камера отключена во время просмотра"},
    // The device report: the camera's description asked again, after the four of connecting.
    {"UnplugInTheDeviceReport", {"info"}, CameraFault{op::GetDeviceInfo, Fault::Unplug, 0, 5}, {5},
     "камера отключена во время отчёта о камере"},
    // A camera that stops answering, staying on the bus: found within seconds, given up once, and said so.
    {"FreezeOnOpenSession", kShoot, CameraFault{op::OpenSession, Fault::Freeze}, {4}, kNotConnected},
    {"FreezeOnReleaseControl", kShoot, CameraFault{op::CanonInitiateReleaseControl, Fault::Freeze}, {4},
     kNotConnected},
    {"FreezeOnPropertyWrite", kSet, CameraFault{op::SetDevicePropValue, Fault::Freeze, 0, 3}, {1},
     "камера перестала отвечать, пока свойству Баланс белого задавалось значение 0x0007"},
    {"FreezeOnRelease", kShoot, CameraFault{op::CanonRelease, Fault::Freeze}, {5}, kNoPicture},
    {"FreezeInTheTransfer", kShoot, CameraFault{op::CanonGetPartialObjectEx, Fault::Freeze, kInsideFirstChunk}, {5},
     kNoPicture},
    {"FreezeInASeries", kSeries, CameraFault{op::CanonRelease, Fault::Freeze, 0, 2}, {5}, "снимок 1 из 3 сохранён"},
    {"FreezeInLiveView", kPreview, CameraFault{op::CanonGetViewFinderImage, Fault::Freeze, 0, 3}, {5},
     "камера перестала отвечать во время просмотра"},
    {"FreezeInTheDeviceReport", {"info"}, CameraFault{op::GetDeviceInfo, Fault::Freeze, 0, 5}, {5},
     "камера перестала отвечать во время отчёта о камере"},
    // Silent only as lumctl ends, its work done: the teardown gives the camera up at its first step.
    {"FreezeInTheTeardown", kSet, CameraFault{op::CanonTerminateReleaseControl, Fault::Freeze}, {0}, ""},
    // A disk that takes 300 KiB per file: the picture cannot be written whole.
    {"DiskFullDuringAShot", kShoot, std::nullopt, {6}, "Не удалось записать снимок во временный файл", 300},
    {"DiskFullDuringABmpShot", kShootBmp, std::nullopt, {6}, "Не удалось записать снимок во временный файл", 300},
};

INSTANTIATE_TEST_SUITE_P(Phases, FaultSweep, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// A temporary folder that cannot take the picture (here: none at all; a full one is measured by its free
// space) leaves it to a hidden file beside the picture's name: the picture is kept, and nothing is left.
TEST_F(FaultSweep, ATemporaryFolderThatCannotTakeThePictureStillSavesIt) {
  const Outcome outcome = Lumctl(kShoot, kNoLimit, root_ / "no-such-folder");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ExpectOnlyWholePictures(outcome);
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(Pictures())) files.push_back(entry.path());
  EXPECT_EQ(files.size(), 1u) << "only the picture, no temporary file beside it";
}

// A long series holds its memory and its descriptors flat: what one frame takes is given back.
TEST_F(FaultSweep, ALongSeriesHoldsMemoryAndDescriptorsFlat) {
  constexpr int kFrames = 14;
  std::vector<std::string> command = {LUMCTL_PROGRAM, "--home", Home().string(), "series", "--frames",
                                      std::to_string(kFrames), "--interval", "1", "--folder", Pictures().string()};
  lumctltest::Process series(command, {{"TMPDIR", Temporary().string()}, {"LUM_VIRTUAL_CAMERAS", std::nullopt}});
  ASSERT_TRUE(series.Started());
  const auto sample = [&] {
    const fs::path process = "/proc/" + std::to_string(series.Pid());
    const auto descriptors = std::distance(fs::directory_iterator(process / "fd"), fs::directory_iterator());
    std::istringstream status(ReadFile(process / "status"));
    long residentKiB = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) residentKiB = std::stol(line.substr(6));
    }
    return std::pair(descriptors, residentKiB);
  };
  ASSERT_TRUE(series.WaitForOutputLines(3, 60));
  const auto early = sample();
  ASSERT_TRUE(series.WaitForOutputLines(kFrames - 1, 60));
  const auto late = sample();
  const Outcome outcome = series.Finish();
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(late.first, early.first) << "descriptors";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // Far less than the eleven pictures taken in between (each over a megabyte): nothing kept per frame. (The
  // sanitizers hold freed memory back on purpose; their leak check covers this there.)
  EXPECT_LT(late.second - early.second, 4 * 1024) << "resident KiB from " << early.second << " to " << late.second;
#endif
}

}  // namespace

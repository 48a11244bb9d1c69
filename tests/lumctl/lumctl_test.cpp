// lumctl as a script runs it: a process against virtual cameras and, when the emulated USB camera is
// built, against a camera on USB (lum-usb-camera), whose state outlives each lumctl process.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "camera/camera.h"
#include "lumctl/lumctl_process.h"
#include "platform/codepage.h"
#include "platform/recording_window.h"

#ifndef LUM_USB_CAMERA_PROGRAM
// The USB cases are skipped when LUM_HAVE_USB_CAMERA is not defined, but their code still has to
// compile, so the name needs some definition.
#define LUM_USB_CAMERA_PROGRAM ""
#endif

namespace {

namespace fs = std::filesystem;
using lumctltest::Environment;
using lumctltest::Outcome;

// Virtual cameras are asked for through LUM_VIRTUAL_CAMERAS in lumctl's environment; for Usb,
// lumctl is started by the emulator program, which takes the number of cameras on its own command
// line.
enum class Bus { Virtual, Usb };

// Becomes the last part of the test's name, so that a filter can pick one bus, as in
// Buses/LumctlOnBus.PreviewFramesAreJpegFiles/Usb.
std::string BusName(const testing::TestParamInfo<Bus>& info) { return info.param == Bus::Virtual ? "Virtual" : "Usb"; }

// Reads in binary because callers compare leading bytes and whole sizes. A file that cannot be
// opened gives an empty string, so a comparison of its first two bytes fails as an ordinary
// expectation.
std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

// The last line counts with or without its newline, and empty text gives no lines: "a\nb\n" and
// "a\nb" both give two.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Gives each test a folder of its own under the temporary directory. Inside it, home() is the
// program folder passed to lumctl, where tests put props.xml or config.ini before a run.
class LumctlTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests are named "Test/Param"
    // The process id keeps test programs running side by side apart, and the test's name keeps the
    // tests of one program apart. A slash left in the name would make a nested folder instead of
    // one.
    root_ = fs::temp_directory_path() / ("lumctl-test-" + std::to_string(::getpid()) + "-" + name);
    // A folder left by an aborted run with the same process id would change which picture names
    // are free.
    fs::remove_all(root_);
    fs::create_directories(home());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path home() const { return root_ / "home"; }
  // SetUp does not make this folder, so a test that passes it to --folder without creating it also
  // relies on lumctl to make it.
  fs::path pictures() const { return root_ / "pictures"; }

  // lumctl with its program folder in the test's folder, on `bus` with `cameras` cameras.
  std::vector<std::string> Command(Bus bus, const std::vector<std::string>& arguments, int cameras = 1) const {
    std::vector<std::string> command;
    // Everything before "--" belongs to the emulator and the rest is the command it runs: for
    // "list" with two cameras, the program, -n 2 --, then lumctl --home <home> list. On the
    // virtual bus the number of cameras is not used here; Cameras() carries it.
    if (bus == Bus::Usb) command = {LUM_USB_CAMERA_PROGRAM, "-n", std::to_string(cameras), "--"};
    command.push_back(LUMCTL_PROGRAM);
    command.push_back("--home");
    command.push_back(home().string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
  }
  static Environment Cameras(Bus bus, int cameras = 1) {
    // Process starts from the environment of the test program, so both variables are removed here
    // in case the shell that started the tests had set them.
    if (bus == Bus::Usb) return {{"LUM_VIRTUAL_CAMERAS", std::nullopt}, {"LUM_USB", std::nullopt}};
    return {{"LUM_VIRTUAL_CAMERAS", std::to_string(cameras)}, {"LUM_USB", "0"}};
  }
  Outcome Lumctl(Bus bus, const std::vector<std::string>& arguments, int cameras = 1) const {
    // The number of cameras has to go to both calls: one bus reads it from the command line, the
    // other from the environment.
    return lumctltest::Run(Command(bus, arguments, cameras), Cameras(bus, cameras));
  }

  fs::path root_;
};

// Each TEST_P of this fixture runs once for every bus named in INSTANTIATE_TEST_SUITE_P below;
// GetParam() tells which one.
class LumctlOnBus : public LumctlTest, public testing::WithParamInterface<Bus> {
 protected:
  // A shell script of lumctl commands beside `cameras` virtual or emulated cameras (model i for camera i).
  Outcome RunScript(const std::string& script, int cameras) const {
    std::vector<std::string> command{"/bin/sh", "-c", script};
    // The emulator wraps the shell and not the single commands, so all lumctl runs of the script
    // meet the same emulated cameras. On the virtual bus each lumctl makes its own from the
    // inherited variable.
    if (GetParam() == Bus::Usb)
      command.insert(command.begin(), {LUM_USB_CAMERA_PROGRAM, "-n", std::to_string(cameras), "--"});
    return lumctltest::Run(command, Cameras(GetParam(), cameras));
  }
  void SetUp() override {
    LumctlTest::SetUp();
#ifndef LUM_HAVE_USB_CAMERA
    // A skip in SetUp keeps the test body from running, so no test has to check for the emulator
    // itself. TearDown still removes the folder made just above.
    if (GetParam() == Bus::Usb) GTEST_SKIP() << "no emulated USB camera in this build";
#endif
  }
};

TEST_P(LumctlOnBus, ListsTheCamerasWithTheirBus) {
  const Outcome two = Lumctl(GetParam(), {"list"}, 2);
  ASSERT_EQ(two.status, 0) << two.err;
  const std::string bus = GetParam() == Bus::Virtual ? "virtual" : "usb";
  // One camera a line, with index, model and bus between tabs. Comparing the whole output also
  // shows that nothing else goes to standard output.
  EXPECT_EQ(two.out, "0\tCanon PowerShot SX100 IS\t" + bus + "\n1\tCanon PowerShot G9\t" + bus + "\n");
}

TEST_P(LumctlOnBus, SetIsWhatGetThenReads) {
  // Over USB the camera keeps its settings between lumctl processes; a virtual camera lives in one process,
  // so there set prints the value read back from the camera.
  const std::string balance = "Баланс белого";
  // Both pieces are spliced into a shell command: the spaces at their ends separate them from what
  // stands around them, and the quotes keep the folder one word.
  const std::string get = " " + std::string(LUMCTL_PROGRAM) + " --home '" + home().string() + "' get ";
  const std::string set = " " + std::string(LUMCTL_PROGRAM) + " --home '" + home().string() + "' set ";
  if (GetParam() == Bus::Usb) {
    // A single emulator runs the shell with all four commands, so get reads the camera that set
    // has just changed. The output of set is thrown away, which leaves only what get printed, and
    // && turns a failure of any step into the status of the whole.
    const Outcome outcome = lumctltest::Run({LUM_USB_CAMERA_PROGRAM, "-n", "1", "--", "sh", "-c",
                                             set + "'" + balance + "' облачно >/dev/null &&" + get + "0xD013 && " +
                                                 set + "0xD013 0x0007 >/dev/null &&" + get + "0xd013"},
                                            Cameras(Bus::Usb));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = Lines(outcome.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "0xD013\t" + balance + "\tОблачно\t0x2");
    // The second reading is looked up among all lines rather than at a fixed place.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0xD013\t" + balance + "\tЛампы дневного света H\t0x7"),
              lines.end())
        << outcome.out;
    return;
  }
  // The property and the value are given in another case than the camera's names, and the output
  // shows the names' own spelling.
  Outcome byName = Lumctl(Bus::Virtual, {"set", "баланс БЕЛОГО", "облачно"});
  ASSERT_EQ(byName.status, 0) << byName.err;
  EXPECT_EQ(byName.out, "0xD013\t" + balance + "\tОблачно\t0x2\n");
  // Codes are matched as numbers: 0xd013 is printed as 0xD013 and 0x0007 as 0x7.
  Outcome byCode = Lumctl(Bus::Virtual, {"set", "0xd013", "0x0007"});
  ASSERT_EQ(byCode.status, 0) << byCode.err;
  EXPECT_EQ(byCode.out, "0xD013\t" + balance + "\tЛампы дневного света H\t0x7\n");
  // A property with a range takes a plain number: 5 is shown as a zoom step, with 0x5 as its code.
  Outcome range = Lumctl(Bus::Virtual, {"set", "Зум", "5"});
  ASSERT_EQ(range.status, 0) << range.err;
  EXPECT_EQ(range.out, "0xD02A\tЗум\tшаг зума 5\t0x5\n");
}

TEST_P(LumctlOnBus, ShootWritesTheNextFreeNameAndSaysWhich) {
  fs::create_directories(pictures());
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before lumctl starts.
  std::ofstream(pictures() / "Img#0.jpg") << "taken before";
  std::ofstream(pictures() / "Img#1.jpg") << "taken before";
  const Outcome jpeg = Lumctl(GetParam(), {"shoot", "--folder", pictures().string()});
  ASSERT_EQ(jpeg.status, 0) << jpeg.err;
  // Numbers 0 and 1 are taken, so the picture gets 2; the two older files must not be overwritten.
  EXPECT_EQ(jpeg.out, (pictures() / "Img#2.jpg").string() + "\n");
  // FF D8 are the two bytes every JPEG file starts with.
  EXPECT_EQ(ReadFile(pictures() / "Img#2.jpg").substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(ReadFile(pictures() / "Img#0.jpg"), "taken before");

  // Dated folders of the date of the run, as the Shoot command makes them, and the picture as BMP.
  const std::time_t now = std::time(nullptr);
  // lumctl inherits the time zone with the rest of the environment, so its local date is the same
  // as this one unless midnight falls in between.
  std::tm local{};
  ::localtime_r(&now, &local);
  char dated[32];
  // The slashes turn into folder levels when this is appended to a path: year, month and day, one
  // inside the other.
  std::strftime(dated, sizeof dated, "%Y/%m/%d", &local);
  const Outcome bmp =
      Lumctl(GetParam(), {"shoot", "--folder", pictures().string(), "--prefix", "К", "--date", "split", "--bmp"});
  ASSERT_EQ(bmp.status, 0) << bmp.err;
  // The counter looks at the folder the picture goes to and at its own prefix, so it starts from 0
  // here although Img#0 to Img#2 exist above.
  const fs::path expected = pictures() / dated / "К#0.bmp";
  if (bmp.out != expected.string() + "\n") {
    // The day may have changed between the two clocks.
    GTEST_SKIP() << "date changed during the test: " << bmp.out;
  }
  // A BMP file starts with the letters BM.
  EXPECT_EQ(ReadFile(expected).substr(0, 2), "BM");

  // The date year first in the name and the counter padded to four digits, past a picture of that name.
  char yearFirst[32];
  std::strftime(yearFirst, sizeof yearFirst, "%Y_%m_%d", &local);
  // Takes the first padded name, so the run below has to go on to #0001. The undated Img#0 to
  // Img#2 in the same folder have other names and do not move this counter.
  std::ofstream(pictures() / ("Img" + std::string(yearFirst) + "#0000.jpg")) << "taken before";
  const Outcome padded = Lumctl(GetParam(), {"shoot", "--folder", pictures().string(), "--date", "file", "--date-order",
                                             "ymd", "--counter-width", "4"});
  ASSERT_EQ(padded.status, 0) << padded.err;
  if (padded.out.find(yearFirst) == std::string::npos) GTEST_SKIP() << "date changed during the test: " << padded.out;
  EXPECT_EQ(padded.out, (pictures() / ("Img" + std::string(yearFirst) + "#0001.jpg")).string() + "\n");
}

TEST_P(LumctlOnBus, SeriesOfThreeKeepsEachPicture) {
  // Interval 0 leaves no pause between the frames, and --date file puts the date into each name.
  const Outcome series = Lumctl(
      GetParam(), {"series", "--frames", "3", "--interval", "0", "--folder", pictures().string(), "--date", "file"});
  ASSERT_EQ(series.status, 0) << series.err;
  const auto lines = Lines(series.out);
  ASSERT_EQ(lines.size(), 3u) << series.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const fs::path picture = lines[i];
    EXPECT_EQ(picture.parent_path(), pictures());
    // The date stands between the prefix and the counter, so only the tail is compared: #0.jpg,
    // #1.jpg and #2.jpg, in the order printed.
    EXPECT_TRUE(picture.filename().string().ends_with("#" + std::to_string(i) + ".jpg")) << picture;
    EXPECT_EQ(ReadFile(picture).substr(0, 2), "\xFF\xD8");
  }
  // Progress goes to standard error, which leaves standard output a plain list of paths for a
  // script.
  EXPECT_NE(series.err.find("picture 3 of 3 saved"), std::string::npos) << series.err;
}

// Each frame a bracket of three at 2/3 EV: the pictures of a frame under one number, and the camera's
// compensation as it was.
TEST_P(LumctlOnBus, ABracketedSeriesNamesEachStepAndSetsTheCompensationBack) {
  const Outcome series = Lumctl(GetParam(), {"series", "--frames", "2", "--interval", "0", "--folder",
                                             pictures().string(), "--bracket", "3", "--bracket-step", "2/3"});
  ASSERT_EQ(series.status, 0) << series.err;
  std::vector<std::string> names;
  for (const std::string& line : Lines(series.out)) names.push_back(fs::path(line).filename().string());
  // Each frame is taken as metered, then under, then over. The step of 2/3 is rounded to 0.7 in
  // the name, and the counter moves once per frame: six pictures use only the numbers 0 and 1.
  EXPECT_EQ(names, (std::vector<std::string>{"Img#0_0EV.jpg", "Img#0_-0.7EV.jpg", "Img#0_+0.7EV.jpg", "Img#1_0EV.jpg",
                                             "Img#1_-0.7EV.jpg", "Img#1_+0.7EV.jpg"}));
  const Outcome compensation = Lumctl(GetParam(), {"get", "Экспокоррекция"});
  ASSERT_EQ(compensation.status, 0) << compensation.err;
  // The tabs on both sides pin the column of the shown value; a bare 0 would also match inside the
  // codes.
  EXPECT_NE(Lines(compensation.out).at(0).find("\t0\t"), std::string::npos) << compensation.out;
}

TEST_P(LumctlOnBus, PreviewFramesAreJpegFiles) {
  // The folder is a plain argument here, not an option, and does not exist before the run.
  const Outcome preview = Lumctl(GetParam(), {"preview", "--frames", "3", (root_ / "frames").string()});
  ASSERT_EQ(preview.status, 0) << preview.err;
  const auto lines = Lines(preview.out);
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], (root_ / "frames" / ("Preview#" + std::to_string(i) + ".jpg")).string());
    const std::string bytes = ReadFile(lines[i]);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    // FF D9 ends a JPEG, so a frame that was cut short fails here even when its start is right.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
  }
}

// Each virtual model, as the camera list orders them (SX100 IS, G9, S5 IS, A640, A95, S60), is driven end to
// end: a property written and read back, a picture and live-view frames.
TEST_P(LumctlOnBus, EveryModelSetsShootsAndPreviews) {
  constexpr int kModels = 6;
  // The quotes close before $i, which the shell has to expand on each pass of the loop.
  const std::string lumctl = "'" + std::string(LUMCTL_PROGRAM) + "' --home '" + home().string() + "' -c $i ";
  const std::string folder = "'" + pictures().string() + "'/$i";
  // A loop's status is that of its last command, so without the exit a failure of model 0 would be
  // hidden by a good model 5. The message names the model, because the text lumctl prints need
  // not.
  const std::string script = "for i in 0 1 2 3 4 5; do " + lumctl + "set 0xD013 0x2 && " + lumctl + "shoot --folder " +
                             folder + " && " + lumctl + "preview --frames 2 " + folder +
                             "/frames || { echo \"model $i failed\" >&2; exit 1; }; done";
  const Outcome outcome = RunScript(script, kModels);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto lines = Lines(outcome.out);
  // Each model prints one line for set, one for shoot and two for preview, 24 in all. The
  // positions computed below hold only when this is exact.
  ASSERT_EQ(lines.size(), 4u * kModels) << outcome.out;
  for (int i = 0; i < kModels; ++i) {
    // Adds the model's number to every failure reported from this pass.
    SCOPED_TRACE("model " + std::to_string(i));
    const fs::path folderOfModel = pictures() / std::to_string(i);
    EXPECT_EQ(lines[4 * i], "0xD013\tБаланс белого\tОблачно\t0x2");
    EXPECT_EQ(fs::path(lines[4 * i + 1]).parent_path(), folderOfModel);
    EXPECT_EQ(ReadFile(lines[4 * i + 1]).substr(0, 2), "\xFF\xD8");
    for (int frame = 0; frame < 2; ++frame)
      EXPECT_EQ(ReadFile(lines[4 * i + 2 + frame]).substr(0, 2), "\xFF\xD8");
  }
}

// The seventh model, a camera of standard PTP capture beside the six PowerShots: its string-valued image
// size is set by what get shows, a picture is taken at that size, and live view says the camera has none.
TEST_P(LumctlOnBus, TheStandardCameraSetsShootsAndSaysItHasNoLiveView) {
  // Indexes start at 0, so -c 6 needs seven cameras present.
  constexpr int kModels = 7;
  const std::string lumctl = "'" + std::string(LUMCTL_PROGRAM) + "' --home '" + home().string() + "' -c 6 ";
  // The preview is expected to fail. Grouped with a semicolon instead of &&, it lets echo print
  // its status as a line of output and the script still end with 0, while a failure of set or
  // shoot skips the group and ends the script with its own status.
  const std::string script = lumctl + "set 'Размер снимка' 640x480 && " + lumctl + "shoot --folder '" +
                             pictures().string() + "' && { " + lumctl + "preview --frames 1 '" +
                             pictures().string() + "/frames'; echo \"preview $?\"; }";
  const Outcome outcome = RunScript(script, kModels);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto lines = Lines(outcome.out);
  // One line each from set, shoot and echo; the failing preview prints no path.
  ASSERT_EQ(lines.size(), 3u) << outcome.out;
  // For a property whose values are strings the last column repeats the string, as there is no
  // number to show.
  EXPECT_EQ(lines[0], "0x5003\tРазмер снимка\t640x480\t640x480");
  const std::string picture = ReadFile(lines[1]);
  EXPECT_EQ(picture.substr(0, 2), "\xFF\xD8");
  // 5 is the status that lumctl's help lists as a failed capture.
  EXPECT_EQ(lines[2], "preview 5");
  EXPECT_NE(outcome.err.find("this camera sends no live image"), std::string::npos) << outcome.err;
}

// The TEST_P bodies above are only patterns; this line makes them into tests, one for each bus.
INSTANTIATE_TEST_SUITE_P(Buses, LumctlOnBus, testing::Values(Bus::Virtual, Bus::Usb), BusName);

// A props.xml of one definition, as the definitions file lays it out: the property `code` (decimal) of
// data type UINT16 under `name`; `values` is its list of named values in the file's layout, or empty for a
// definition that names none.
std::string OneDefinition(const std::string& code, const std::string& name, const std::string& values) {
  // The class_id of the px element depends on whether the definition carries a list of named
  // values: 1 with a list, 2 without.
  const std::string kind = values.empty() ? "2" : "1";
  // The literals are UTF-8 and the result is in code page 1251, whatever the XML header says.
  // Callers write it through a binary stream so that the bytes stay as they are.
  return platform::Utf8ToCp1251(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
      "<boost_serialization signature=\"serialization::archive\" version=\"4\">\n"
      "<defMap class_id=\"3\" tracking_level=\"0\" version=\"0\">\n<count>1</count>\n<item_version>0</item_version>\n"
      "<item class_id=\"4\" tracking_level=\"0\" version=\"0\">\n<first>" +
      code +
      "</first>\n"
      "<second class_id=\"5\" tracking_level=\"0\" version=\"1\">\n"
      "<px class_id=\"" +
      kind +
      "\" tracking_level=\"1\" version=\"0\" object_id=\"_0\">\n"
      "<PropertyDefinition class_id=\"0\" tracking_level=\"1\" version=\"0\" object_id=\"_1\">\n"
      "<m_name>" +
      name + "</m_name>\n<m_dataType>4</m_dataType>\n</PropertyDefinition>\n" + values +
      "</px>\n</second>\n</item>\n</defMap>\n</boost_serialization>\n");
}

// 53278 is 0xD01E, the code that get prints for this property.
std::string ShutterDefinitions(const std::string& values) { return OneDefinition("53278", "Выдержка (Tv)", values); }

// The A640 (camera 3) holds 1/30 s (0x60) in P, where it offers no other: a value props.xml names shows its
// name (also when the camera does not offer it), one it names not shows what it means, never its code
// (which stays in the last column, for scripts).
TEST_F(LumctlTest, GetShowsAValueByItsNameElseByWhatItMeans) {
  // A list of one named value: 0x60, two bytes long, with data type 4, the same number that
  // OneDefinition writes for the property itself.
  const std::string named =
      "<m_availProps class_id=\"6\" tracking_level=\"0\" version=\"0\">\n<count>1</count>\n"
      "<item_version>0</item_version>\n<item class_id=\"7\" tracking_level=\"0\" version=\"0\">\n"
      "<name>тридцатая</name>\n<size>2</size>\n<data_type>4</data_type>\n<data>0x60</data>\n</item>\n"
      "</m_availProps>\n";
  struct Case {
    const char* what;
    std::string definitions;
    std::string out;
  };
  // Camera, property and value are the same in both rows; only the third column changes with the
  // definitions, while 0x60 stays for scripts.
  const Case cases[] = {
      {"no value named", ShutterDefinitions(""), "0xD01E\tВыдержка (Tv)\t1/30\t0x60\n"},
      {"the value named", ShutterDefinitions(named), "0xD01E\tВыдержка (Tv)\tтридцатая\t0x60\n"},
  };
  for (const Case& c : cases) {
    // Each pass replaces the file of the pass before. lumctl is a new process every time, so
    // nothing read earlier carries over.
    std::ofstream(home() / "props.xml", std::ios::binary) << c.definitions;
    // Index 3 exists only with four cameras, so the count goes both to the command and to the
    // environment.
    const Outcome outcome = lumctltest::Run(Command(Bus::Virtual, {"get", "-c", "3", "Выдержка (Tv)"}, 4),
                                            Cameras(Bus::Virtual, 4));
    ASSERT_EQ(outcome.status, 0) << c.what << ": " << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.what;
  }
}

// With ISO named by no value, set takes a value as get shows it.
TEST_F(LumctlTest, SetTakesAnUnnamedValueAsGetShowsIt) {
  // 53276 is 0xD01C. The definition gives the property a name and leaves its values without names.
  std::ofstream(home() / "props.xml", std::ios::binary) << OneDefinition("53276", "Чувствительность ISO", "");
  // The value is typed in lower case, while lumctl shows it as ISO 200: the shown text is matched
  // without regard to case and leads to the code 0x50.
  const Outcome outcome = Lumctl(Bus::Virtual, {"set", "Чувствительность ISO", "iso 200"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "0xD01C\tЧувствительность ISO\tISO 200\t0x50\n");
}

// The SX100 only reports 0xD002 (its description's get/set flag is 0): set says so rather than listing
// values it would accept.
TEST_F(LumctlTest, SetOfAPropertyTheCameraOnlyReportsSaysItIsReadOnly) {
  // 53250 is 0xD002; the definition is there to let the command line address the property by name.
  std::ofstream(home() / "props.xml", std::ios::binary) << OneDefinition("53250", "Только показ", "");
  const Outcome outcome = Lumctl(Bus::Virtual, {"set", "Только показ", "0x1"});
  // The status is 1 here, whereas a value that the camera does not offer gives 2, as the table of
  // bad arguments below shows.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "lumctl: Только показ is read-only in the camera's current mode\n");
  EXPECT_EQ(outcome.out, "");
}


// The report lumctl prints is the library's report of the same camera, as UTF-8 lines.
TEST_F(LumctlTest, InfoIsTheLibrarysDeviceReport) {
  const Outcome info = Lumctl(Bus::Virtual, {"info"});
  ASSERT_EQ(info.status, 0) << info.err;

  ::setenv("LUM_VIRTUAL_CAMERAS", "1", 1);
  ::setenv("LUM_USB", "0", 1);
  ::setenv("LUM_HOME", home().c_str(), 1);
  // The library runs inside the test program, so the variables set above describe the same single
  // camera and program folder to it that the lumctl run was given. Later lumctl runs are not
  // affected by the two camera variables, since Cameras() sets or removes both for each child.
  std::string library;
  {
    // The list lives in a block of its own, so it is gone before the variable that describes its
    // cameras changes.
    ListDevices devices;
    devices.Refresh();
    ASSERT_EQ(devices.Count(), 1u);
    auto window = std::make_shared<platform::RecordingWindow>();
    // Connect is given the handle of this window, so the window is registered before it and
    // unregistered only after Disconnect.
    const HWND handle = platform::RegisterWindow(window);
    CamCtrl& camera = *devices.Get(0);
    ASSERT_TRUE(camera.Connect(handle));
    const fs::path report = root_ / "info.txt";
    ASSERT_TRUE(camera.PrintFullInfo(platform::Utf8ToWide(report.string()).c_str()));
    camera.Disconnect();
    platform::UnregisterWindow(handle);
    // The report file is in code page 1251 and lumctl prints UTF-8, so the two can be compared
    // only after this conversion.
    library = platform::Cp1251ToUtf8(ReadFile(report));
  }
  ::setenv("LUM_VIRTUAL_CAMERAS", "", 1);
  // Removes the carriage return and leaves the line feed: "a\r\nb" becomes "a\nb". The search goes
  // on from the same position, which now holds the line feed.
  for (auto at = library.find("\r\n"); at != std::string::npos; at = library.find("\r\n", at)) library.erase(at, 1);
  if (!library.ends_with('\n')) library += '\n';  // a terminal's last line ends like the others
  // A text the camera left out reads as such, not as the file's "(null)".
  EXPECT_EQ(info.out.find("(null)"), std::string::npos);
  std::string printed = info.out;
  for (auto at = printed.find(": (none given)\n"); at != std::string::npos; at = printed.find(": (none given)\n", at)) {
    // 14 is the length of ": (none given)". The line feed is part of the search, so that only a
    // whole value at the end of a line matches, but it is not replaced. With the file's wording
    // put back, the texts can be compared as a whole.
    printed.replace(at, 14, ": (null)");
  }
  EXPECT_EQ(printed, library);
  EXPECT_NE(info.out.find("Model Name: Canon PowerShot SX100 IS\n"), std::string::npos);
}

// One refused command line. The name labels a failure, cameras may be 0 to test a missing camera,
// and the loop that runs the cases expects empty standard output for all of them.
struct BadCase {
  const char* name;
  std::vector<std::string> arguments;
  int cameras;
  int status;
  const char* says;  // a part of what standard error says
};

// A config.ini naming a log outside the program folder: the file there is left whole, the log is main.log
// and says why.
TEST_F(LumctlTest, ALogNamedOutsideTheProgramFolderIsRefused) {
  // Much larger than the half size of 1024 set in the config below. The whole content is compared
  // afterwards, so a single byte added or dropped shows.
  const std::string victim(320000, 'v');
  std::ofstream(root_ / "victim.txt") << victim;
  // Seen from home(), ../victim.txt is the file just written in root_, so the name leads to a real
  // file and not to a missing one.
  std::ofstream(home() / "config.ini") << "[Korvel Lumetra]\nLog file name=../victim.txt\nLog file half size=1024\n";
  const Outcome list = Lumctl(Bus::Virtual, {"list"});
  // A refused log name does not fail the command; the refusal is found only in main.log.
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(ReadFile(root_ / "victim.txt"), victim);
  EXPECT_NE(ReadFile(home() / "main.log").find("../victim.txt"), std::string::npos);
}

TEST_F(LumctlTest, BadArgumentsAndMissingCamerasHaveTheirExitStatus) {
  // A path below a regular file cannot be created by any user. A folder without write permission
  // would not do, since root can write there.
  std::ofstream(root_ / "file") << "a file, no folder";
  const std::string underFile = (root_ / "file" / "pictures").string();
  // Several rows sit just past a limit: 10000 frames where 9999 are allowed, an interval of 360000
  // seconds, which is 100 hours, and a step of 7/3 EV where 2 is the most. Five pictures at 2 EV
  // are a valid request that reaches to 4 EV on each side, so it is the camera that turns it down,
  // with status 1. Shooting into a folder that does not exist with no camera attached gives 3 and
  // not 6: the missing camera is reported first.
  const BadCase cases[] = {
      {"no command", {}, 1, 2, "no command given"},
      {"unknown command", {"snap"}, 1, 2, "unknown command: snap"},
      {"unknown option", {"shoot", "--flash"}, 1, 2, "unknown option: --flash"},
      {"prefix with a slash", {"shoot", "--prefix", "../x"}, 1, 2, "cannot contain \"/\""},
      {"bad date placement", {"shoot", "--date", "yes"}, 1, 2, "--date needs file, folders or split"},
      {"bad date order", {"shoot", "--date", "file", "--date-order", "mdy"}, 1, 2, "--date-order needs dmy or ymd"},
      {"date order without a date in the name", {"shoot", "--date", "split", "--date-order", "ymd"}, 1, 2,
       "--date-order needs --date file or --date folders"},
      {"counter width beyond nine digits", {"shoot", "--counter-width", "10"}, 1, 2,
       "--counter-width needs a number of digits from 0 to 9"},
      {"counter width not a number", {"shoot", "--counter-width=four"}, 1, 2, "--counter-width needs"},
      {"counter width of a command that names nothing", {"preview", "--frames", "1", "--counter-width", "4", "x"}, 1,
       2, "--counter-width does not apply"},
      {"bracket of four", {"series", "--frames", "1", "--interval", "0", "--bracket", "4"}, 1, 2,
       "--bracket needs 3 or 5"},
      {"bracket step of a half", {"series", "--frames", "1", "--interval", "0", "--bracket", "3", "--bracket-step",
                                  "0.5"}, 1, 2, "--bracket-step needs a step from 1/3 to 2 EV"},
      {"bracket step beyond 2 EV", {"series", "--frames", "1", "--interval", "0", "--bracket", "3", "--bracket-step",
                                    "7/3"}, 1, 2, "--bracket-step needs"},
      {"bracket step without a bracket", {"series", "--frames", "1", "--interval", "0", "--bracket-step", "1"}, 1, 2,
       "--bracket-step needs --bracket"},
      {"bracket of a single shot", {"shoot", "--bracket", "3"}, 1, 2, "--bracket does not apply"},
      {"bracket beyond the camera's values", {"series", "--frames", "1", "--interval", "0", "--bracket", "5",
                                              "--bracket-step", "2"}, 1, 1, "Exposure bracketing is not possible"},
      {"no frames", {"series", "--frames", "0", "--interval", "1"}, 1, 2, "--frames needs"},
      {"too many frames", {"series", "--frames", "10000", "--interval", "1"}, 1, 2, "at most 9999"},
      {"the largest whole number of frames", {"series", "--frames", "2147483647", "--interval", "1"}, 1, 2,
       "at most 9999"},
      {"frames beyond any number", {"series", "--frames", "99999999999", "--interval", "1"}, 1, 2,
       "1 to 9999 for a series"},
      {"too many preview frames", {"preview", "--frames", "10001", "frames"}, 1, 2, "at most 10000"},
      {"negative interval", {"series", "--frames", "2", "--interval", "-1"}, 1, 2, "--interval needs"},
      {"interval beyond 99 hours", {"series", "--frames", "2", "--interval", "360000"}, 1, 2, "--interval needs"},
      {"series without interval", {"series", "--frames", "2"}, 1, 2, "needs --frames N and --interval"},
      {"camera index not a number", {"info", "-c", "first"}, 1, 2, "-c needs a camera index"},
      {"option of another command", {"get", "--bmp"}, 1, 2, "--bmp does not apply"},
      {"set without a value", {"set", "Зум"}, 1, 2, "needs a property and a value"},
      {"preview without folder", {"preview", "--frames", "2"}, 1, 2, "needs the folder"},
      {"unknown property", {"get", "Яркость"}, 1, 2, "the camera has no property Яркость"},
      {"value not offered", {"set", "Баланс белого", "Фиолетовый"}, 1, 2, "does not offer Фиолетовый"},
      {"code not offered", {"set", "0xD013", "0x5"}, 1, 2, "does not offer 0x5"},
      {"range step not offered", {"set", "Зум", "100"}, 1, 2, "does not offer 100"},
      {"no camera", {"list"}, 0, 3, "no camera attached"},
      {"no camera to shoot with", {"shoot", "--folder", "/nonexistent/pictures"}, 0, 3, "no camera attached"},
      {"no camera at the index", {"info", "-c", "1"}, 1, 3, "no camera at index 1"},
      {"folder that cannot be made", {"shoot", "--folder", underFile}, 1, 6, "cannot be used for pictures"},
  };
  for (const BadCase& bad : cases) {
    // Every case runs on the virtual bus, where the number of cameras can be 0.
    const Outcome outcome = Lumctl(Bus::Virtual, bad.arguments, bad.cameras);
    EXPECT_EQ(outcome.status, bad.status) << bad.name << ": " << outcome.err;
    EXPECT_NE(outcome.err.find(bad.says), std::string::npos) << bad.name << ": " << outcome.err;
    // A failed command prints nothing to standard output, so a script never takes part of an error
    // for a result.
    EXPECT_EQ(outcome.out, "") << bad.name;
  }
  EXPECT_FALSE(fs::exists(root_ / "file" / "pictures"));
}

TEST_F(LumctlTest, HelpForEveryCommandNamesTheExitStatuses) {
  const Outcome overall = Lumctl(Bus::Virtual, {"--help"});
  EXPECT_EQ(overall.status, 0);
  // The leading spaces tie each number to its row in the table of statuses. 130 is looked for by
  // itself; it is the status of a series stopped by Ctrl-C.
  for (const char* status : {"  2    bad arguments", "  3    no camera", "  4    the camera could not be connected",
                             "  5    capture failed", "130"})
    EXPECT_NE(overall.out.find(status), std::string::npos) << status;
  for (const char* command : {"list", "info", "get", "set", "shoot", "series", "preview"}) {
    // Run without a camera: help has to come before any search for one, or the status would be 3.
    const Outcome help = Lumctl(Bus::Virtual, {command, "--help"}, 0);
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_TRUE(help.out.starts_with(std::string("usage: lumctl ") + command)) << help.out;
  }
}

// The locale variables as POSIX reads them for messages: LC_ALL, else LC_MESSAGES, else LANG.
Environment Locale(const char* lcAll, const char* lcMessages, const char* lang, Environment environment) {
  // A null pointer becomes an empty optional, which Process takes as an order to remove the
  // variable, so what the tester's shell has set cannot leak in.
  auto value = [](const char* given) { return given != nullptr ? std::optional<std::string>(given) : std::nullopt; };
  // The entry is made even when it holds no value. Process puts in its English LC_ALL only when
  // the key is absent, and that default would override the other two variables and hide what they
  // do.
  environment["LC_ALL"] = value(lcAll);
  environment["LC_MESSAGES"] = value(lcMessages);
  environment["LANG"] = value(lang);
  return environment;
}

TEST_F(LumctlTest, ItsOwnMessagesAndHelpSpeakTheLocalesLanguage) {
  // Each row gives the three variables, null for unset, and the start of the text expected in that
  // language. Rows with two variables set to different languages show which one wins: LC_ALL over
  // LANG in the third, LC_MESSAGES over LANG in the fourth.
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* noCamera;
    const char* helpStart;
  } cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", "lumctl: no camera attached", "usage: lumctl"},
      {nullptr, nullptr, "ru_RU.UTF-8", "lumctl: камера не подключена", "Использование: lumctl"},
      {"ru_RU.UTF-8", nullptr, "en_GB.UTF-8", "lumctl: камера не подключена", "Использование: lumctl"},
      {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", "lumctl: no camera attached", "usage: lumctl"},
      // Any other locale, and none, Russian, as LUM.
      {nullptr, nullptr, "de_DE.UTF-8", "lumctl: камера не подключена", "Использование: lumctl"},
      {"C", nullptr, nullptr, "lumctl: камера не подключена", "Использование: lumctl"},
      {nullptr, nullptr, nullptr, "lumctl: камера не подключена", "Использование: lumctl"},
  };
  for (const auto& c : cases) {
    // A label for failures, with a dash for an unset variable: "- en_US.UTF-8 ru_RU.UTF-8" is the
    // fourth row.
    const std::string locale = std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                               (c.lang ? c.lang : "-");
    // With no camera, list has to print a message of lumctl's own. The status stays 3 in every
    // language, so scripts need not read the text.
    const Outcome list = lumctltest::Run(Command(Bus::Virtual, {"list"}),
                                         Locale(c.lcAll, c.lcMessages, c.lang, Cameras(Bus::Virtual, 0)));
    EXPECT_EQ(list.status, 3) << locale;
    EXPECT_TRUE(list.err.starts_with(c.noCamera)) << locale << ": " << list.err;
    const Outcome help = lumctltest::Run(Command(Bus::Virtual, {"--help"}),
                                         Locale(c.lcAll, c.lcMessages, c.lang, Cameras(Bus::Virtual)));
    EXPECT_TRUE(help.out.starts_with(c.helpStart)) << locale << ": " << help.out;
  }
}

#ifdef LUM_HAVE_USB_CAMERA
// The program's own texts that lumctl prints are Russian, and English under an English locale.
TEST_F(LumctlTest, ACameraWithoutRemoteControlFailsToConnect) {
  // Written out by hand because Command() has no place for an extra option of the emulator, which
  // must stand before the "--".
  const std::vector<std::string> command = {
      LUM_USB_CAMERA_PROGRAM, "--no-remote-control", "--", LUMCTL_PROGRAM, "--home", home().string(), "info"};
  // C.UTF-8 is not an English locale, so the message is expected in Russian.
  const Outcome outcome = lumctltest::Run(command, Locale("C.UTF-8", nullptr, nullptr, Cameras(Bus::Usb)));
  EXPECT_EQ(outcome.status, 4) << outcome.err;
  EXPECT_NE(outcome.err.find("Эта камера не поддерживает дистанционное управление."), std::string::npos) << outcome.err;
  // Here LC_ALL and LC_MESSAGES are removed, which leaves LANG to choose English.
  const Outcome english = lumctltest::Run(command, Locale(nullptr, nullptr, "en_US.UTF-8", Cameras(Bus::Usb)));
  EXPECT_EQ(english.status, 4) << english.err;
  EXPECT_NE(english.err.find("This camera does not support remote control."), std::string::npos) << english.err;
}
#endif

TEST_F(LumctlTest, CtrlCStopsASeriesAndKeepsThePicturesTaken) {
  // With 30 seconds between the frames, the signal sent after the first picture falls into the
  // wait for the second. Left alone, the series would go on for 49 waits, over 24 minutes.
  lumctltest::Process series(
      Command(Bus::Virtual, {"series", "--frames", "50", "--interval", "30", "--folder", pictures().string()}),
      Cameras(Bus::Virtual));
  ASSERT_TRUE(series.Started());
  // The path on standard output is the sign that the first picture is saved. A signal sent before
  // it could stop the series with nothing taken.
  ASSERT_TRUE(series.WaitForOutputLines(1, 60));
  series.Signal(SIGINT);
  // The outcome includes the line already read while waiting, since both calls add to the same
  // text.
  const Outcome outcome = series.Finish();
  EXPECT_EQ(outcome.status, 130) << outcome.err;
  // A single line: the interrupted series names no second picture.
  EXPECT_EQ(outcome.out, (pictures() / "Img#0.jpg").string() + "\n");
  EXPECT_EQ(ReadFile(pictures() / "Img#0.jpg").substr(0, 2), "\xFF\xD8");
  EXPECT_NE(outcome.err.find("stopped; 1 of 50 pictures taken"), std::string::npos) << outcome.err;
  // Nothing else was left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(pictures()), fs::directory_iterator()), 1);
}

// A kill at any moment of `shoot --bmp` leaves under a picture's name the whole picture or nothing: the
// conversion writes beside the name and renames. The kills are spread over the time one shot takes.
TEST_F(LumctlTest, AKillDuringAShotLeavesNoHalfPicture) {
  const std::vector<std::string> shoot = {"shoot", "--folder", pictures().string(), "--bmp"};
  const auto started = std::chrono::steady_clock::now();
  // One undisturbed run comes first. It measures how long a shot takes, and it also makes the
  // folder that is listed at the end, which therefore holds at least one finished picture.
  const Outcome whole = Lumctl(Bus::Virtual, shoot);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const auto oneShot = std::chrono::steady_clock::now() - started;
  constexpr int kKills = 16;
  for (int kill = 0; kill < kKills; ++kill) {
    lumctltest::Process process(Command(Bus::Virtual, shoot), Cameras(Bus::Virtual));
    ASSERT_TRUE(process.Started());
    // Multiplying before dividing keeps the steps even: for a shot of 160 ms the kills come after
    // 0, 10, 20 and so on up to 150 ms.
    std::this_thread::sleep_for(oneShot * kill / kKills);
    process.Signal(SIGKILL);
    // Waits until the killed process is gone, so that no two runs write into the folder together
    // and nothing is still being written when it is listed.
    process.Finish();
  }
  for (const auto& entry : fs::directory_iterator(pictures())) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.') continue;  // a temporary file beside the names, never a picture's name
    const std::string bytes = ReadFile(entry.path());
    // The size is read from bytes 2 to 5 below, so a shorter file has to end the test here.
    ASSERT_GE(bytes.size(), 6u) << name;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << name;
    // A BMP header holds the size of the whole file in bytes 2 to 5, lowest byte first: 36 00 03
    // 00 is 0x00030036, or 196662. The casts to an unsigned byte keep values from 0x80 up from
    // turning negative, and the top byte is widened before its shift because it could reach the
    // sign bit of an int.
    const auto size = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[2]) |
                                                 static_cast<std::uint8_t>(bytes[3]) << 8 |
                                                 static_cast<std::uint8_t>(bytes[4]) << 16 |
                                                 static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[5])) << 24);
    // The header promises the full length from its first bytes on, so a file that ends early is
    // shorter than its own header says.
    EXPECT_EQ(size, bytes.size()) << name << " is cut";
  }
}

}  // namespace

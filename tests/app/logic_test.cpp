// The logic without windows: command line, program folder, default definitions, the error boundary.

#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

#include "app_fixture.h"
#include "camera/camera.h"
#include "core/camera_shell.h"
#include "core/capture_controller.h"
#include "core/last_picture.h"
#include "core/shooting_texts.h"
#include "core/default_definitions.h"
#include "core/guarded_call.h"
#include "core/options.h"
#include "core/program_folder.h"
#include "core/program_paths.h"
#include "platform/messages.h"

namespace lum::test {
namespace {

// The table checks only whether a command line is accepted, and an accepted one is recognised by
// an empty error text. Values may follow an option as the next argument or after "=". A value
// option without a value, a number with trailing letters, an unknown name and a switch given a
// value are refused.
TEST(Options, TheCommandLineIsUnderstoodOrRefusedWithAReason) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
  } cases[] = {
      {{}, true},
      {{"--home", "/x"}, true},
      {{"--home=/x", "--virtual-camera"}, true},
      {{"--home"}, false},
      {{"--home="}, false},
      {{"--bench-first-frame", "123"}, true},
      {{"--bench-first-frame", "12x"}, false},
      {{"--bench-live-seconds=0"}, false},
      {{"--screenshot", "a.png"}, true},
      {{"--verbose"}, false},
      {{"--virtual-camera=1"}, false},
      {{"-h"}, true},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = ParseOptions(c.arguments);
    // The arguments are printed with the error, because a failed row could not otherwise be told
    // from its neighbours.
    EXPECT_EQ(parsed.error.empty(), c.ok) << testing::PrintToString(c.arguments) << ": " << parsed.error;
  }
  // The table never looks at the parsed values, so they are checked here, together with the flag
  // that was not given staying false.
  const Options options = ParseOptions({"--virtual-camera", "--home", "/data/lum"}).options;
  EXPECT_TRUE(options.virtualCamera);
  EXPECT_EQ(options.home, "/data/lum");
  EXPECT_FALSE(options.help);
  EXPECT_TRUE(ParseOptions({"--help"}).options.help);
}

// One FolderSources is filled from the weakest source to the strongest. Sources set earlier stay
// in place, so each later result shows that the new source outranks them.
TEST(ProgramFolder, HomeOptionThenEnvironmentThenAWritableExecutableFolderThenTheDataFolder) {
  TempFolder writable;
  const std::filesystem::path missing = writable.path() / "not-there";  // no folder, so not writable
  FolderSources sources{.executableFolder = writable.path(), .dataHome = "/home/user/.local/share"};
  EXPECT_EQ(ChooseProgramFolder(sources), writable.path());
  // An installed tree (bin beside lib/lum) that can be written, as for root or a prefix in the home folder,
  // keeps nothing beside the executable; a build tree's bin has the libraries beside the program instead.
  std::filesystem::create_directories(writable.path() / "prefix" / "bin");
  // The same bin folder is asked about before and after lib/lum appears beside it, so the order of
  // these steps matters: the answer comes from the disk, not from the folder's name alone.
  EXPECT_FALSE(InstalledLayout(writable.path() / "prefix" / "bin"));
  std::filesystem::create_directories(writable.path() / "prefix" / "lib" / "lum");
  EXPECT_TRUE(InstalledLayout(writable.path() / "prefix" / "bin"));
  // This folder also has lib/lum under its parent, yet it does not count as an installed program's
  // folder.
  EXPECT_FALSE(InstalledLayout(writable.path() / "prefix" / "lib"));
  // The executable folder exists and can be written, as in the first case; the installed flag, set
  // by hand here, is what sends the choice to the data folder.
  FolderSources installed{
      .executableFolder = writable.path() / "prefix" / "bin", .installed = true, .dataHome = "/home/user/.local/share"};
  EXPECT_EQ(ChooseProgramFolder(installed), "/home/user/.local/share/lum");
  // An executable folder that cannot be written falls through to the data folder, with "lum"
  // appended to it.
  sources.executableFolder = missing;
  EXPECT_EQ(ChooseProgramFolder(sources), "/home/user/.local/share/lum");
  sources.homeEnvironment = "/from/env";
  EXPECT_EQ(ChooseProgramFolder(sources), "/from/env");
  // The environment value is still set, so this shows the option winning. The path comes back as
  // it was given, with its trailing slash.
  sources.homeOption = "/from/option/";
  EXPECT_EQ(ChooseProgramFolder(sources), "/from/option/");
  EXPECT_EQ(FolderWithSlash("/from/option/"), "/from/option/");
  EXPECT_EQ(FolderWithSlash("/a"), "/a/");
}

TEST(ProgramPaths, TheLogPathIsFixedAtItsFirstRequestAndProfilesIsCreated) {
  TempFolder folder;
  ProgramPaths paths(folder.path());
  // The folder is passed in without a trailing slash and returned with one, so a file name can be
  // appended directly.
  EXPECT_EQ(paths.ProgramFolder(), folder.path().string() + "/");
  EXPECT_EQ(paths.ConfigFilePath(), folder.path().string() + "/config.ini");
  EXPECT_EQ(paths.LogFilePath("main.log"), folder.path().string() + "/main.log");
  // The second name is ignored: once main.log has been handed out, a request for other.log still
  // gets main.log.
  EXPECT_EQ(paths.LogFilePath("other.log"), folder.path().string() + "/main.log");
  EXPECT_EQ(paths.ProfilesFolder(), folder.path().string() + "/Profiles/");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Profiles"));
}

TEST(DefaultDefinitions, CopiedOnceAndNeverOverwritten) {
  TempFolder shipped;
  TempFolder home;
  shipped.Write("props.xml", "<defaults/>");
  // The first candidate does not exist, so a successful copy proves that the search goes on to the
  // next one.
  const std::vector<std::filesystem::path> candidates = {shipped.path() / "missing.xml", shipped.path() / "props.xml"};
  EXPECT_EQ(EnsureDefinitionsFile(home.path(), candidates), DefinitionsCopy::Copied);
  EXPECT_EQ(home.Read("props.xml"), "<defaults/>");
  // The edited text differs from the shipped one, so a second copy would show in the content as
  // well as in the result.
  home.Write("props.xml", "<edited/>");
  EXPECT_EQ(EnsureDefinitionsFile(home.path(), candidates), DefinitionsCopy::AlreadyThere);
  EXPECT_EQ(home.Read("props.xml"), "<edited/>");
  TempFolder empty;
  EXPECT_EQ(EnsureDefinitionsFile(empty.path(), {shipped.path() / "none.xml"}), DefinitionsCopy::NoDefault);
  EXPECT_FALSE(std::filesystem::exists(empty.path() / "props.xml"));
}

TEST(GuardedCall, AFailureRaisedByAnActionBecomesTheErrorBox) {
  RecordingServices services;
  // An action that succeeds must leave no message; the count of three below covers this, as three
  // failing calls follow.
  EXPECT_TRUE(GuardedCall(services, "what", [] {}));
  EXPECT_FALSE(GuardedCall(services, "Не удалось записать отчёт о камере.",
                           [] { throw std::system_error(ENOENT, std::generic_category(), "info.txt"); }));
  // A description in code page 1251 ("Нет" is CD E5 F2) arrives readable.
  EXPECT_FALSE(GuardedCall(services, "what", [] { throw std::runtime_error("\xCD\xE5\xF2"); }));
  // An int carries no description, so the box falls back to the general "unknown error" reason.
  EXPECT_FALSE(GuardedCall(services, "what", [] { throw 42; }));
  // This has to stop the test on a mismatch, since the lines below index into the list.
  ASSERT_EQ(services.messages.size(), 3u);
  EXPECT_EQ(services.messages[0],
            "\nОшибка:\tНе удалось записать отчёт о камере.\nПричина:\tinfo.txt: No such file or directory");
  EXPECT_EQ(services.messages[1], "\nОшибка:\twhat\nПричина:\tНет");
  EXPECT_EQ(services.messages[2], "\nОшибка:\twhat\nПричина:\tНеизвестная ошибка.");
}

TEST(CameraShell, ADeviceListThatCannotBeMadeShowsTheErrorAndQuitsWith10) {
  RecordingServices services;
  ProfileStore profiles(services);
  int attempts = 0;
  // The return type must be spelled out: a lambda that only throws would be deduced as returning
  // void and would not fit the factory's signature.
  CameraShell shell(services, profiles, [&]() -> std::unique_ptr<ListDevices> {
    ++attempts;
    throw std::runtime_error("no SDK");
  });
  EXPECT_EQ(shell.Devices(), nullptr);
  EXPECT_EQ(shell.Devices(), nullptr);  // tried again
  EXPECT_EQ(attempts, 2);
  const std::string error =
      ErrorText("Не удалось запустить приложение.", "Ошибка инициализации библиотеки управления камерой.");
  EXPECT_EQ(services.messages, (std::vector<std::string>{error, error}));
  // The recording services note the quit code without ending the process, which is why the second
  // attempt can be observed at all.
  EXPECT_EQ(services.quitCodes, (std::vector<int>{10, 10}));
}

TEST(CameraShell, TheBatteryTextCarriesTheLevelAsASignedNumber) {
  EXPECT_EQ(BatteryText(15), "У камеры садится батарейка.\n Уровень заряда: 15.");
  RecordingServices services;
  ProfileStore profiles(services);
  CameraShell shell(services, profiles, {});
  // All 32 low bits set is 4294967295 as an unsigned number, but the level is read as a signed
  // 32-bit value, giving -1 in the text.
  shell.OnBatteryStatus(static_cast<WPARAM>(0xFFFFFFFFu));
  EXPECT_EQ(services.messages, std::vector<std::string>{"У камеры садится батарейка.\n Уровень заряда: -1."});
}

TEST(CameraShell, ConnectFailuresTheUserCanActOnAreExplained) {
  const std::string access =
      "Нет прав на доступ к устройству камеры /dev/bus/usb/001/004. Установите правило udev из комплекта "
      "программы (udev/70-lum-powershot.rules, см. раздел «Real cameras» в README) и подключите камеру заново.";
  const std::string held =
      "Камера занята другой программой (/dev/bus/usb/001/004). Обычно её держит монитор томов рабочего стола "
      "(gvfs): освободите камеру командой «gio mount -s gphoto2» или закройте программу, которая с ней работает, "
      "и подключите камеру заново.";
  // The first two codes put the device path from the detail into their text, and the third has a
  // fixed text. The last two rows get the general answer, and a null detail is accepted there.
  const struct {
    std::uint32_t code;
    const char16_t* detail;
    std::string text;
  } cases[] = {
      {CamCtrl::kNoPermission, u"/dev/bus/usb/001/004", access},
      {CamCtrl::kHeldElsewhere, u"/dev/bus/usb/001/004", held},
      {CamCtrl::kNoRemoteControl, u"", "Эта камера не поддерживает дистанционное управление."},
      {0x2019, u"", "Устройство не отвечает на запросы"},
      {0, nullptr, "Устройство не отвечает на запросы"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConnectFailureText(c.code, c.detail), c.text) << std::hex << c.code;
}

// A desktop without a viewer or a file manager: the user learns it, with the path to open by hand.
TEST(LastPicture, ADesktopThatCannotOpenThePictureOrItsFolderIsSaidWithThePath) {
  TempFolder folder;
  folder.Write("Img#0.jpg", "x");
  const std::string picture = (folder.path() / "Img#0.jpg").string();
  RecordingServices services;
  EXPECT_TRUE(OpenPicture(services, picture));
  EXPECT_TRUE(services.messages.empty());
  // From here the recording services refuse to open anything. Both calls must then return false
  // and add one message, in call order.
  services.desktopOpens = false;
  EXPECT_FALSE(OpenPicture(services, picture));
  EXPECT_FALSE(OpenPicturesFolder(services, folder.path().string()));
  EXPECT_EQ(services.messages,
            (std::vector<std::string>{text::NoViewerFor(picture), text::NoFileManagerFor(folder.path().string())}));
  // The comparison above builds its expectation with the same text functions, so it would not
  // notice a text without the path; this looks for the path itself.
  EXPECT_NE(services.messages.front().find(picture), std::string::npos);
}

TEST(CameraShell, ALostCameraIsNamedWithWhatHappenedToIt) {
  // A camera that stopped answering gets a second line of advice, while a disconnected one is just
  // named.
  EXPECT_EQ(CameraLostText(platform::kCameraNotAnswering, u"Canon PowerShot G9"),
            "Камера не отвечает: Canon PowerShot G9\nВыключите камеру и включите её снова или подключите её заново.");
  EXPECT_EQ(CameraLostText(platform::kCameraGone, u"Canon PowerShot G9"), "Камера отключена: Canon PowerShot G9");
}

// The temporary folder first while it has room for a picture; a folder that cannot say (missing) or has
// none puts the picture's own folder first.
TEST(CaptureController, TheTemporaryFileGoesWhereThereIsRoomForAPicture) {
  TempFolder folder;
  // The shots folder is never created: the patterns are composed from the path, and the picture
  // need not exist.
  const std::string picture = (folder.path() / "shots" / "Img#0.jpg").string();
  const std::string beside = (folder.path() / "shots" / ".tmpXXXXXX").string();
  // Both places are returned in order of preference, so the second remains as a fallback. This
  // order needs real free space in the test's temporary folder.
  EXPECT_EQ(TemporaryFilePatterns(folder.path().string(), picture),
            (std::vector<std::string>{(folder.path() / "tmpXXXXXX").string(), beside}));
  const std::string missing = (folder.path() / "missing").string();
  // The slash already at the end is not doubled, whereas the call above had one added.
  EXPECT_EQ(TemporaryFilePatterns(missing + "/", picture), (std::vector<std::string>{beside, missing + "/tmpXXXXXX"}));
}

}  // namespace
}  // namespace lum::test

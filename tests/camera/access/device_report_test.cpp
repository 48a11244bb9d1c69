// The device report through CamCtrl::PrintFullInfo, byte for byte against a fixture written from the report's
// format and the virtual SX100 IS's model (the codes the report's name table knows, in the camera's order);
// the report without a camera object; a file that cannot be created; the name tables' rules on a hand-made
// DeviceInfo.

#include <system_error>

#include "access/device_report.h"
#include "common/file_text.h"
#include "connection_fixture.h"
#include "file_size_limit.h"

namespace camera::accesstest {
namespace {

std::string Ascii(const std::u16string& text) { return {text.begin(), text.end()}; }

// The report of the virtual camera with serial CONN1 (LF here; the file has CR LF). Its internal name
// depends on the bus it is attached to: "<name>" stands for it.
const std::string kTableWithoutName = R"(***INFORMATION TABLE***
Device Internal Name: <name>
Model Name: Canon PowerShot SX100 IS
Generation: 0x1
ModelID: 0x315e
Port Type: STI)";

const std::string kFullHead = R"(

***FULL INFORMATION***
Standard version: 0x64
Vendor extended ID: 0x6
Vendor extended version: 0x64
Function mode: 0x0
Vendor extended information: (null)
Company information: Canon Inc.
Model name: Canon PowerShot SX100 IS
Device version: 1-4.2.1.0
Serial number: CONN1

***operations supported by the camera device***
prPTP_INITIATE_RELEASE_CONTROL: 0x9008
prPTP_RC_CAPTURE: 0x901a
prPTP_TERMINATE_RELEASE_CONTROL: 0x9009
prPTP_RC_INITIATE_VIEW_FINDER: 0x900b
prPTP_RC_RELEASE_DO_AE_AF_AWB: 0x900d
prPTP_RC_TERMINATE_VIEW_FINDER: 0x900c
prPTP_RC_FOCUS_LOCK: 0x9014
prPTP_RC_FOCUS_UNLOCK: 0x9015

***events supported by the camera device***
prPTP_DEVICE_PROP_CHANGED: 0x4006
prPTP_CAPTURE_COMPLETE: 0x400d
prPTP_SHUTDOWN_CF_GATE_WAS_OPENED: 0xc001
prPTP_RESET_HW_ERROR: 0xc005
prPTP_FULL_VIEW_RELEASED: 0xc008
prPTP_THUMBNAIL_RELEASED: 0xc009
prPTP_CHANGE_BATTERY_STATUS: 0xc00a
prPTP_PUSHED_RELEASE_SW: 0xc00b
prPTP_RC_PROP_CHANGED: 0xc00c
prPTP_RC_ROTATION_ANGLE_CHANGED: 0xc00d
prPTP_RC_CHANGED_BY_CAM_UI: 0xc00e

***properties supported by the camera device***)";

// The SX100 IS (sdk/virtual/models/sx100is.model) in its own order, the codes the name table knows: under
// release control all its properties, before it the few it lists then.
const std::string kPropertiesAll = R"(
prPTP_DEV_PROP_BATTERY_KIND: 0xd002
prPTP_DEV_PROP_BATTERY_STATUS: 0xd003
prPTP_DEV_PROP_CAMERA_TIME: 0xd034
prPTP_DEV_PROP_SUPPORTED_THUMB_SIZE: 0xd02d
prPTP_DEV_PROP_IMEGE_FILE_SIZE: 0xd048
prPTP_DEV_PROP_SUPPORTED_SIZE: 0xd02c
prPTP_DEV_PROP_CAMERA_MODEL_ID: 0xd049
prPTP_DEV_PROP_CAMERA_MODEL_NAME: 0xd032
prPTP_DEV_PROP_OWNER_NAME: 0xd033
prPTP_DEV_PROP_FIRMWARE_VERSION: 0xd031
prPTP_DEV_PROP_CAPTURE_TRANSFER_MODE: 0xd029
prPTP_DEV_PROP_STROBE_SETTING: 0xd00a
prPTP_DEV_PROP_FLASH_QUANTITY: 0xd042
prPTP_DEV_PROP_FLASH_COMP: 0xd020
prPTP_DEV_PROP_COMP_QUALITY: 0xd006
prPTP_DEV_PROP_FULLVIEW_FILE_FORMAT: 0xd007
prPTP_DEV_PROP_IMAGE_SIZE: 0xd008
prPTP_DEV_PROP_DRIVE_MODE: 0xd00e
prPTP_DEV_PROP_ML_WEI_MODE: 0xd010
prPTP_DEV_PROP_AF_DISTANCE: 0xd011
prPTP_DEV_PROP_FOCUS_POINT_SETTING: 0xd012
prPTP_DEV_PROP_WB_SETTING: 0xd013
prPTP_DEV_PROP_ISO: 0xd01c
prPTP_DEV_PROP_EXPOSURE_COMP: 0xd01f
prPTP_DEV_PROP_AF_LIGHT: 0xd041
prPTP_DEV_PROP_ROTATION_SENCE: 0xd044
prPTP_DEV_PROP_EXPOSURE_MODE: 0xd00c
prPTP_DEV_PROP_AV: 0xd01d
prPTP_DEV_PROP_TV: 0xd01e
prPTP_DEV_PROP_ZOOM_POS: 0xd02a
prPTP_DEV_PROP_CAMERA_OUTPUT: 0xd036
prPTP_DEV_PROP_DISP_AV: 0xd037
prPTP_DEV_PROP_AV_OPEN_APEX: 0xd038
prPTP_DEV_PROP_EZOOM_SIZE: 0xd039
prPTP_DEV_PROP_DISP_AV_MAX: 0xd03b
prPTP_DEV_PROP_AV_MAX_APEX: 0xd03c
prPTP_DEV_PROP_EZOOM_START_POS: 0xd03d
prPTP_DEV_PROP_ROTATION_ANGLE: 0xd043)";

const std::string kPropertiesBasic = R"(
prPTP_DEV_PROP_BATTERY_KIND: 0xd002
prPTP_DEV_PROP_BATTERY_STATUS: 0xd003
prPTP_DEV_PROP_CAMERA_TIME: 0xd034
prPTP_DEV_PROP_SUPPORTED_THUMB_SIZE: 0xd02d
prPTP_DEV_PROP_IMEGE_FILE_SIZE: 0xd048
prPTP_DEV_PROP_SUPPORTED_SIZE: 0xd02c
prPTP_DEV_PROP_CAMERA_MODEL_ID: 0xd049
prPTP_DEV_PROP_CAMERA_MODEL_NAME: 0xd032
prPTP_DEV_PROP_OWNER_NAME: 0xd033
prPTP_DEV_PROP_FIRMWARE_VERSION: 0xd031)";

const std::string kFormats = R"(

***captured image types supported by the camera device***
prPTP_EXIF_JPEG: 0x3801

***image types supported by the camera device***
prPTP_EXIF_JPEG: 0x3801
prPTP_CRW: 0xb101)";

std::string CrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

using Lines = std::vector<std::string>;

class ReportTest : public ConnectionTest {
 protected:
  // The information table of the test's camera.
  std::string Table() const {
    std::string table = kTableWithoutName;
    table.replace(table.find("<name>"), 6, Ascii(camera_->InternalName()));
    return table;
  }
};

TEST_F(ReportTest, ReportOfAConnectedCameraReplacesTheFile) {
  ASSERT_TRUE(cam_->Connect(window_.handle));
  WriteBytes(Path("info.txt"), std::string(20000, '#'));
  NewEntries();
  EXPECT_TRUE(cam_->PrintFullInfo(WidePath("info.txt").c_str()));
  EXPECT_EQ(ReadBytes(Path("info.txt")), CrLf(Table() + kFullHead + kPropertiesAll + kFormats));
  EXPECT_EQ(NewEntries(), Lines{});  // no log action of its own
}

TEST_F(ReportTest, ReportWithoutCameraObject) {
  // Never connected: the query fails, there is no information to print.
  EXPECT_FALSE(cam_->PrintFullInfo(WidePath("info.txt").c_str()));
  EXPECT_EQ(ReadBytes(Path("info.txt")), CrLf(Table()));
  EXPECT_EQ(
      NewEntries(),
      (Lines{"E Failed querying device info. Handle == 0 Error code: 0x22",
             "E Attempt to access pointer to device full information when it isnt initialized. Error code: 0x24"}));

  // After a disconnect the information of the connect's query is still there and is printed.
  ASSERT_TRUE(cam_->Connect(window_.handle));
  cam_->Disconnect();
  NewEntries();
  EXPECT_TRUE(cam_->PrintFullInfo(WidePath("info.txt").c_str()));
  EXPECT_EQ(ReadBytes(Path("info.txt")), CrLf(Table() + kFullHead + kPropertiesBasic + kFormats));
  EXPECT_EQ(NewEntries(), (Lines{"E Failed querying device info. Handle == 0 Error code: 0x22"}));
}

// A report that cannot be written whole (a full disk) raises and leaves the report before it as it was,
// with nothing beside it.
TEST_F(ReportTest, AReportThatCannotBeWrittenLeavesTheOldOne) {
  ASSERT_TRUE(cam_->Connect(window_.handle));
  WriteBytes(Path("info.txt"), "the report before");
  {
    const FileSizeLimit noByteFits;
    EXPECT_THROW(cam_->PrintFullInfo(WidePath("info.txt").c_str()), std::system_error);
  }
  EXPECT_EQ(ReadBytes(Path("info.txt")), "the report before");
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename().string().find("info.txt.tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(ReportTest, ReportFileThatCannotBeCreatedRaises) {
  ASSERT_TRUE(cam_->Connect(window_.handle));
  NewEntries();
  EXPECT_THROW(cam_->PrintFullInfo(WidePath("missing/info.txt").c_str()), std::system_error);
  EXPECT_THROW(cam_->PrintFullInfo(nullptr), std::system_error);
  EXPECT_EQ(NewEntries(), Lines{});
}

TEST(FullInformation, ListsKnownCodesOnlyInTheCamerasOrder) {
  CameraInfo info;
  info.standardVersion = 0x100;
  info.model = u"Камера";  // code page 1251 in the file
  info.deviceVersion = u"";
  info.operations = {0x9001, 0x901A, 0x9008};  // a vendor operation without a name
  info.events = {0x4001};                      // no known code: the heading alone
  info.captureFormats = {0x3801, 0x3801};      // listed twice, printed twice
  const std::string expected =
      "\r\n\r\n***FULL INFORMATION***\r\nStandard version: 0x100\r\nVendor extended ID: 0x0\r\n"
      "Vendor extended version: 0x0\r\nFunction mode: 0x0\r\nVendor extended information: (null)\r\n"
      "Company information: (null)\r\nModel name: \xCA\xE0\xEC\xE5\xF0\xE0\r\nDevice version: \r\n"
      "Serial number: (null)\r\n\r\n***operations supported by the camera device***\r\n"
      "prPTP_RC_CAPTURE: 0x901a\r\nprPTP_INITIATE_RELEASE_CONTROL: 0x9008\r\n\r\n"
      "***events supported by the camera device***\r\n\r\n***properties supported by the camera device***\r\n\r\n"
      "***captured image types supported by the camera device***\r\nprPTP_EXIF_JPEG: 0x3801\r\n"
      "prPTP_EXIF_JPEG: 0x3801\r\n\r\n***image types supported by the camera device***";
  EXPECT_EQ(ToFileText(FormatFullInformation(info)), expected);
}

// Another maker's camera: the standard's names of the standard codes, and its vendor codes (which mean
// something else than a PowerShot's) left out.
TEST(FullInformation, AnotherMakersCameraIsToldInTheStandardsNames) {
  CameraInfo info;
  info.manufacturer = u"Nikon Corporation";
  info.operations = {0x1001, 0x100E, 0x9001};
  info.events = {0x4002, 0xC001};
  info.deviceProperties = {0x5003, 0xD001};
  info.captureFormats = {0x3801};
  const std::string text = FormatFullInformation(info);
  for (const char* line : {"\nprPTP_STD_OP_GET_DEVICE_INFO: 0x1001", "\nprPTP_STD_OP_INITIATE_CAPTURE: 0x100e",
                           "\nprPTP_STD_EVENT_OBJECT_ADDED: 0x4002", "\nprPTP_STD_PROP_IMAGE_SIZE: 0x5003",
                           "\nprPTP_STD_FORMAT_EXIF_JPEG: 0x3801"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  for (const char* code : {"0x9001", "0xc001", "0xd001"}) EXPECT_EQ(text.find(code), std::string::npos) << code;
}

TEST(InformationTable, NamesThePortType) {
  struct Case {
    std::uint16_t port;
    const char* name;
  };
  for (const Case c : {Case{1, "WIA"}, Case{2, "STI"}, Case{0, "Unknown"}, Case{3, "Unknown"}}) {
    prDeviceInfoTable table{};
    table.portType = c.port;
    const std::string text = FormatInformationTable(table);
    EXPECT_EQ(text.substr(text.rfind('\n')), std::string("\nPort Type: ") + c.name);
  }
}

}  // namespace
}  // namespace camera::accesstest

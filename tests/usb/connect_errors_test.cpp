// Connecting to a USB camera that cannot be used, through the camera library: no permission on its device
// node, another program holding it, a model without remote control. Each failure keeps the library's log
// entry with the SDK's code, and the library tells the program the code and the device node.

#include <gtest/gtest.h>
#include <libusb.h>
#include <sys/fsuid.h>

#include "camera/access/access_fixture.h"
#include "camera/camera.h"
#include "platform/recording_window.h"
#include "usb/emulator/emulated_camera.h"

namespace camera::accesstest {
namespace {

std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }

class ConnectErrorsTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    devices_.emplace(WideLogPath().c_str());
  }
  void TearDown() override {
    devices_.reset();
    AccessTest::TearDown();
  }

  // Lists `camera` and returns its CamCtrl.
  CamCtrl* Listed(const vcam::VirtualCamera& camera) {
    devices_->Refresh();
    for (std::uint32_t i = 0; i < devices_->Count(); ++i) {
      if (devices_->Get(i)->InternalName() == camera.InternalName()) return devices_->Get(i);
    }
    ADD_FAILURE() << "camera not listed";
    return nullptr;
  }

  bool Logged(const std::string& entry) {
    const auto entries = LogEntries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  }

  std::optional<ListDevices> devices_;
  Registered<platform::RecordingWindow> window_;
};

TEST_F(ConnectErrorsTest, NoPermissionOnTheDeviceNodeNamesTheNode) {
  const auto camera = std::dynamic_pointer_cast<usbemu::EmulatedCamera>(Attach(u"PERM1"));
  ASSERT_TRUE(camera);
  CamCtrl* cam = Listed(*camera);
  ASSERT_NE(cam, nullptr);
  // This thread opens files as an unprivileged user and group (nobody), as a desktop user without the
  // udev rule would: the node is writable by root only.
  const int user = ::setfsuid(65534), group = ::setfsgid(65534);
  const bool changed = ::setfsuid(65534) == 65534 && ::setfsgid(65534) == 65534;
  const bool connected = changed && cam->Connect(window_.handle);
  ::setfsgid(group);
  ::setfsuid(user);
  if (!changed) GTEST_SKIP() << "this process may not change its file system user";
  EXPECT_FALSE(connected);
  EXPECT_EQ(cam->ConnectFailure(), CamCtrl::kNoPermission);
  EXPECT_EQ(std::u16string(cam->ConnectFailureDetail()), Wide(camera->DeviceNode()));
  EXPECT_TRUE(Logged("E Failed while connect camera. Error code: 0x1000013"));
  // With access the same camera connects, and the reason is gone.
  EXPECT_TRUE(cam->Connect(window_.handle));
  EXPECT_EQ(cam->ConnectFailure(), 0u);
  EXPECT_EQ(std::u16string(cam->ConnectFailureDetail()), u"");
}

TEST_F(ConnectErrorsTest, AnotherProgramHoldingTheCameraIsNamed) {
  const auto camera = std::dynamic_pointer_cast<usbemu::EmulatedCamera>(Attach(u"HELD1"));
  ASSERT_TRUE(camera);
  CamCtrl* cam = Listed(*camera);
  ASSERT_NE(cam, nullptr);
  // Another program claims the camera's interface through its own open of the node, as a desktop's
  // camera volume monitor does.
  libusb_context* other = nullptr;
  ASSERT_EQ(libusb_init(&other), LIBUSB_SUCCESS);
  libusb_device_handle* holder = nullptr;
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(other, &list);
  for (ssize_t i = 0; i < count && holder == nullptr; ++i) {
    libusb_device_descriptor descriptor{};
    libusb_get_device_descriptor(list[i], &descriptor);
    if (descriptor.idVendor == 0x04A9) libusb_open(list[i], &holder);
  }
  libusb_free_device_list(list, 1);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(libusb_claim_interface(holder, 0), LIBUSB_SUCCESS);

  EXPECT_FALSE(cam->Connect(window_.handle));
  EXPECT_EQ(cam->ConnectFailure(), CamCtrl::kHeldElsewhere);
  EXPECT_EQ(std::u16string(cam->ConnectFailureDetail()), Wide(camera->DeviceNode()));
  EXPECT_TRUE(Logged("E Failed while connect camera. Error code: 0x1000014"));

  // Released by the other program: the next connect succeeds.
  libusb_release_interface(holder, 0);
  libusb_close(holder);
  libusb_exit(other);
  EXPECT_TRUE(cam->Connect(window_.handle));
}

TEST_F(ConnectErrorsTest, ACameraWithoutRemoteControlSaysSo) {
  vcam::CameraSpec spec = vcam::ModelWithoutRemoteControl();
  spec.serial = u"LATER1";
  const auto camera = testcams::Attach(spec);
  CamCtrl* cam = Listed(*camera);
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(std::u16string(cam->Name()), u"Canon PowerShot SX200 IS");
  EXPECT_FALSE(cam->Connect(window_.handle));
  EXPECT_EQ(cam->ConnectFailure(), CamCtrl::kNoRemoteControl);
  EXPECT_EQ(std::u16string(cam->ConnectFailureDetail()), u"");
  EXPECT_TRUE(Logged("E Failed while initiate release control. Error code: 0x1000011"));
  EXPECT_EQ(camera->OperationCount(0x9008), 0);  // not even tried: its DeviceInfo does not list it
  EXPECT_TRUE(camera->SessionOpen());
}

}  // namespace
}  // namespace camera::accesstest

// The main of the test programs whose suites also run over emulated USB cameras (--lum-test-bus=usb).
//
// The USB run needs umockdev's preload library loaded from the start: the program starts itself once
// more with it when it is missing. The testbed is made before anything starts libusb, so that libusb's
// first scan and its hot plug monitor see the testbed's sysfs.

#include <gtest/gtest.h>

#include "support/test_cameras.h"

#if defined(LUM_HAVE_USB_EMULATOR)
#include "usb/emulator/emulated_camera.h"
#endif

namespace testcams {
void InstallSettleHook();
}

namespace {

// Every test of a USB run that cannot run here is skipped, with the reason.
class UsbRunEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    if (const auto why = testcams::UsbUnavailable(); !why.empty()) GTEST_SKIP() << "no emulated USB cameras: " << why;
  }
};

}  // namespace

int main(int argc, char** argv) {
  testcams::ChooseBus(argc, argv);
#if defined(LUM_HAVE_USB_EMULATOR)
  if (testcams::OverUsb()) usbemu::RestartWithPreload(argv);
#endif
  testing::InitGoogleTest(&argc, argv);
#if defined(LUM_HAVE_USB_EMULATOR)
  if (testcams::OverUsb()) {
    usbemu::ProcessTestbed();
    testcams::InstallSettleHook();
  }
#endif
  testing::AddGlobalTestEnvironment(new UsbRunEnvironment);  // owned by GoogleTest
  return RUN_ALL_TESTS();
}

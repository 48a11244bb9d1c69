// What the camera list shows: the model, and what tells two cameras of one model apart.

#include <gtest/gtest.h>

#include <string>

#include "access/device_label.h"
#include "platform/codepage.h"

namespace camera::accesstest {
namespace {

TEST(DeviceLabelTest, TheMarkIsTheSerialNumberOrThePlaceOnTheBus) {
  struct Case {
    std::u16string internalName;
    std::u16string mark;
  };
  const Case cases[] = {
      {u"usb:1-1.4:0123456789", u"0123456789"},
      {u"usb:1-3", u"USB 1-3"},
      {u"usb:2-1:", u"USB 2-1"},  // an empty serial number counts as none
      {u"virtual:powershot-VC100000001", u"VC100000001"},
      {u"virtual:powershot-", u"virtual:powershot-"},
      {u"camera-7", u"camera-7"},
      {u"usb:1-2:" + std::u16string(100, u'9'), std::u16string(40, u'9')},  // cut to fit a list
      {std::u16string(100, u'x'), std::u16string(40, u'x')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DistinguishingMark(c.internalName), c.mark) << platform::Utf16ToUtf8(c.internalName);
  }
  EXPECT_EQ(DeviceLabel(u"Canon PowerShot G7", u"usb:1-3", false), u"Canon PowerShot G7");
  EXPECT_EQ(DeviceLabel(u"Canon PowerShot G7", u"usb:1-3", true), u"Canon PowerShot G7 (USB 1-3)");
}

}  // namespace
}  // namespace camera::accesstest

#pragma once
// A device list with its log in the test's folder and one virtual camera listed as a CamCtrl, plus a
// window on the test's thread that records what the library posts to it.

#include <optional>

#include "access_fixture.h"
#include "camera/camera.h"
#include "platform/recording_window.h"

namespace camera::accesstest {

class ConnectionTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    camera_ = Attach(u"CONN1");
    devices_.emplace(WideLogPath().c_str());
    devices_->Refresh();
    ASSERT_EQ(devices_->Count(), 1u);
    cam_ = devices_->Get(0);
    NewEntries();
  }
  void TearDown() override {
    devices_.reset();
    AccessTest::TearDown();
  }

  std::shared_ptr<vcam::VirtualCamera> camera_;
  std::optional<ListDevices> devices_;
  CamCtrl* cam_ = nullptr;
  Registered<platform::RecordingWindow> window_;
};

}  // namespace camera::accesstest

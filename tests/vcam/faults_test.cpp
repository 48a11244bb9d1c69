// Scripted faults: injected responses, delays, a link cut inside a data phase, unplugging during a call.

#include <gtest/gtest.h>

#include <thread>

#include "vcam/vcam_support.h"

namespace vcam::test {
namespace {

namespace op = ptp::op;
namespace rc = ptp::rc;
namespace prop = ptp::prop;
using ptp::DataType;

using Faults = CameraTest;

// The fault is used up by one call, so the same operation works again right after it.
TEST_F(Faults, InjectedResponseAnswersTheNextCallOnly) {
  StartReleaseControl();
  camera_->InjectResponse(op::CanonRelease, rc::DeviceBusy);
  EXPECT_EQ(Run(op::CanonRelease).code, rc::DeviceBusy);
  EXPECT_FALSE(NextEvent(20ms));  // the injected call did no work
  EXPECT_TRUE(Run(op::CanonRelease).ok());
  EXPECT_TRUE(NextEvent());
  // Both calls count, the one answered by the injected response included.
  EXPECT_EQ(camera_->OperationCount(op::CanonRelease), 2);
}

TEST_F(Faults, InjectedResponseToAnOutOperationConsumesItsDataPhase) {
  StartReleaseControl();
  camera_->InjectResponse(op::SetDevicePropValue, rc::DeviceBusy);
  EXPECT_EQ(SetProperty(prop::Quality, DataType::UInt8, 5).code, rc::DeviceBusy);
  // Still the value from before the call: the data was read off the link but not applied.
  EXPECT_EQ(camera_->PropertyValue(prop::Quality), 3);
  // The session is still in step: the data phase was not taken for a command.
  EXPECT_TRUE(SetProperty(prop::Quality, DataType::UInt8, 5).ok());
  EXPECT_EQ(camera_->PropertyValue(prop::Quality), 5);
}

TEST_F(Faults, InjectedResponseToAnInOperationSendsNoData) {
  camera_->InjectResponse(op::GetDeviceInfo, rc::GeneralError);
  std::vector<std::uint8_t> data;
  EXPECT_EQ(RunIn(op::GetDeviceInfo, {}, data).code, rc::GeneralError);
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(DeviceInfo());
}

// Two rounds show that a delay, unlike an injected response, is not used up by the first call;
// setting it to zero removes it.
TEST_F(Faults, DelayHoldsEveryCallUntilRemoved) {
  camera_->SetDelay(kSimpleOperation, std::chrono::milliseconds(60));
  for (int i = 0; i < 2; ++i) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Run(kSimpleOperation).ok());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  }
  camera_->SetDelay(kSimpleOperation, std::chrono::milliseconds(0));
  EXPECT_TRUE(Run(kSimpleOperation).ok());
}

// One hour against 30 ms leaves no doubt which ends first.
TEST_F(Faults, DelayLongerThanTheHostWaitsIsATimeout) {
  session_->SetTimeouts({std::chrono::milliseconds(30), std::chrono::milliseconds(30)});
  camera_->SetDelay(kSimpleOperation, std::chrono::hours(1));
  EXPECT_EQ(Run(kSimpleOperation).kind, ptp::Result::Kind::Timeout);
}

TEST_F(Faults, LinkCutInsideADataPhaseIsLinkDown) {
  // Cut inside the first packet and further in, after whole packets.
  for (std::size_t cut : {std::size_t{20}, std::size_t{1100}}) {
    SCOPED_TRACE(cut);
    // A new camera for each cut, since the round before left its session's link down.
    OpenCamera(SmallPictures());
    StartReleaseControl();
    // At 5000 bytes the picture is longer than both cuts, so the link breaks while its data is
    // being sent.
    camera_->SetNextPicture(std::vector<std::uint8_t>(5000, 0xAB));
    ASSERT_TRUE(Run(op::CanonRelease).ok());
    const auto released = NextEvent();
    ASSERT_TRUE(released);
    camera_->CutLinkAfter(cut);
    std::vector<std::uint8_t> data;
    EXPECT_EQ(RunIn(op::GetObject, {released->params.at(0)}, data).kind, ptp::Result::Kind::LinkDown);
    // The part that arrived before the cut is not handed to the caller.
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(session_->LinkDown());
    // The session stays down: later calls fail too, even one without a data phase.
    EXPECT_EQ(Run(kSimpleOperation).kind, ptp::Result::Kind::LinkDown);
    // The camera stays on the bus and can be opened again.
    EXPECT_TRUE(camera_->Attached());
    // The old session goes first, before the same camera is opened through a new transport.
    session_.reset();
    auto transport = OpenTransport(*camera_);
    ASSERT_NE(transport, nullptr);
    ptp::Session again(std::move(transport));
    EXPECT_TRUE(again.Open().ok());
  }
}

TEST_F(Faults, UnplugDuringACallEndsItAtOnce) {
  camera_->SetDelay(kSimpleOperation, std::chrono::hours(1));
  ptp::Result result;
  // The call blocks for its delay, so it needs its own thread; result may be read only after the
  // join.
  std::thread caller([&] { result = Run(kSimpleOperation); });
  while (camera_->OperationCount(kSimpleOperation) == 0) std::this_thread::yield();
  // The loop above has seen the call counted, so the unplug falls inside its one-hour delay. If it
  // did not end the call, the join would hang.
  camera_->Unplug();
  caller.join();
  EXPECT_EQ(result.kind, ptp::Result::Kind::LinkDown);
  EXPECT_FALSE(camera_->Attached());
  EXPECT_TRUE(AttachedCameras().empty());
  sdkcore::OpenError error = sdkcore::OpenError::None;
  // An unplugged camera is also gone for new opens, even by its known name.
  EXPECT_EQ(Bus().Open(camera_->InternalName(), error), nullptr);
  EXPECT_EQ(error, sdkcore::OpenError::NotFound);
}

// Nothing waits for the reader to start, so the unplug may come before or during ReadEvent; both
// must end with no event and linkDown set.
TEST_F(Faults, UnplugEndsAWaitingEventReader) {
  std::optional<ptp::Operation> event;
  bool linkDown = false;
  std::thread reader([&] { event = session_->ReadEvent(std::chrono::hours(1), linkDown); });
  camera_->Unplug();
  reader.join();
  EXPECT_FALSE(event);
  EXPECT_TRUE(linkDown);
}

}  // namespace
}  // namespace vcam::test

// The connection's rungs: which moves the table allows, and where the ladder stands after a failed step,
// a teardown and a shutdown event.

#include <cstddef>
#include <cstring>

#include "access/camera_connection.h"
#include "access/connection_state.h"
#include "connection_fixture.h"
#include "platform/message_loop.h"
#include "ptp/codes.h"

namespace camera::accesstest {
namespace {

using S = ConnectionState;

TEST(ConnectionState, MovesUpOneRungAndDownAnyNumber) {
  struct Case {
    S from;
    S to;
    bool allowed;
  };
  const Case cases[] = {
      // The five bring-up steps, one rung each.
      {S::kNoObject, S::kCreated, true},
      {S::kCreated, S::kConnected, true},
      {S::kConnected, S::kReleaseControl, true},
      {S::kReleaseControl, S::kReady, true},
      // No step skipped on the way up.
      {S::kNoObject, S::kConnected, false},
      {S::kCreated, S::kReleaseControl, false},
      {S::kConnected, S::kReady, false},
      {S::kNoObject, S::kReady, false},
      // Staying is not a move.
      {S::kNoObject, S::kNoObject, false},
      {S::kReady, S::kReady, false},
      // Down one rung (each teardown step), several (a teardown step failed above), or to the end.
      {S::kReady, S::kReleaseControl, true},
      {S::kReleaseControl, S::kConnected, true},
      {S::kConnected, S::kCreated, true},
      {S::kCreated, S::kNoObject, true},
      {S::kReady, S::kConnected, true},
      {S::kReady, S::kNoObject, true},
      {S::kReady, S::kCreated, true},  // a new object after a shutdown dropped the old one
      // Out of range.
      {static_cast<S>(7), S::kNoObject, false},
      {S::kReady, static_cast<S>(5), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConnectionTransitionAllowed(c.from, c.to), c.allowed)
        << ConnectionStateName(c.from) << " -> " << ConnectionStateName(c.to);
  }
}

// A connection of its own beside the fixture's, so that the test sees its rung.
class RungTest : public ConnectionTest {
 protected:
  void SetUp() override {
    ConnectionTest::SetUp();
    prDeviceInfoTable table{};
    const std::u16string name = cam_->InternalName();
    std::memcpy(reinterpret_cast<char*>(&table) + offsetof(prDeviceInfoTable, internalName), name.data(),
                name.size() * sizeof(char16_t));
    ASSERT_EQ(connection_.SetDeviceTable(&table), 0u);
  }
  CameraConnection connection_;
};

TEST_F(RungTest, FailedStepsStopTheLadderAndTheTeardownEndsIt) {
  EXPECT_EQ(connection_.State(), S::kNoObject);
  camera_->InjectResponse(ptp::op::CanonInitiateReleaseControl, ptp::rc::CanonOperationRefused);
  EXPECT_FALSE(connection_.Connect(window_.handle));
  EXPECT_EQ(connection_.State(), S::kConnected);
  EXPECT_TRUE(connection_.Connect(window_.handle));
  EXPECT_EQ(connection_.State(), S::kReady);
  EXPECT_TRUE(connection_.FullyConnected());

  connection_.Disconnect();
  EXPECT_EQ(connection_.State(), S::kNoObject);
  EXPECT_FALSE(connection_.Disconnect());  // nothing left to undo
  EXPECT_EQ(connection_.State(), S::kNoObject);
}

// A shutdown event drops the handle but leaves the rung: the teardown meets a zero handle on the upper
// rungs and the destroy step ends the ladder, so that a later Connect climbs it again with a new object
// instead of taking the dropped object's rungs as done.
TEST_F(RungTest, AfterAShutdownAConnectStartsTheLadderAgain) {
  ASSERT_TRUE(connection_.Connect(window_.handle));
  camera_->SendShutdown();
  ASSERT_TRUE(platform::PumpMessagesUntil([&] { return !connection_.IsValid(); }, kSafety));
  EXPECT_EQ(connection_.State(), S::kReady);
  EXPECT_FALSE(connection_.FullyConnected());

  const int connectsBefore = camera_->OperationCount(ptp::op::OpenSession);
  // The dropped object still holds the camera's link until the connection goes, so this one cannot open
  // it: the failure is reported instead of the dropped object's steps being taken as done.
  EXPECT_FALSE(connection_.Connect(window_.handle));
  EXPECT_EQ(connection_.State(), S::kCreated);
  EXPECT_TRUE(connection_.IsValid());
  EXPECT_FALSE(connection_.FullyConnected());
  EXPECT_EQ(camera_->OperationCount(ptp::op::OpenSession), connectsBefore);  // refused before a session

  connection_.Disconnect();
  EXPECT_EQ(connection_.State(), S::kNoObject);
  EXPECT_FALSE(connection_.IsValid());
}

}  // namespace
}  // namespace camera::accesstest

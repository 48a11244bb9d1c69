// Session and transaction rules, and the robustness of the responder against malformed commands.

#include <gtest/gtest.h>

#include "vcam/vcam_support.h"

namespace vcam::test {
namespace {

namespace op = ptp::op;
namespace rc = ptp::rc;

// Talks to the camera in raw containers, with no session object in between, so the tests choose
// transaction ids, lengths and container types themselves, including wrong ones.
class RawCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera_ = Attach();
    transport_ = OpenTransport(*camera_);
    ASSERT_NE(transport_, nullptr);
  }
  void TearDown() override {
    transport_.reset();
    UnplugAll();
  }
  // The response code of a raw command; 0 when none arrived.
  std::uint16_t Answer(const std::vector<std::uint8_t>& command) {
    const RawReply reply = RawTransaction(*transport_, command);
    // No test expects code 0, so a missing answer fails the comparison.
    return reply.response ? reply.response->code : 0;
  }

  std::shared_ptr<VirtualCamera> camera_;
  std::unique_ptr<ptp::Transport> transport_;
};

TEST_F(RawCameraTest, SessionOpensOnceWithTransactionZeroAndANonZeroId) {
  EXPECT_EQ(Answer(Command(op::GetDevicePropValue, 1, {ptp::prop::BatteryStatus})), rc::SessionNotOpen);
  EXPECT_EQ(Answer(Command(op::CloseSession, 1)), rc::SessionNotOpen);
  EXPECT_EQ(Answer(Command(op::OpenSession, 0, {0})), rc::InvalidParameter);
  // Leaving the session id out gets the same answer as passing 0.
  EXPECT_EQ(Answer(Command(op::OpenSession, 0)), rc::InvalidParameter);
  EXPECT_EQ(Answer(Command(op::OpenSession, 5, {1})), rc::InvalidTransactionId);
  // None of the refused attempts above may have opened a session halfway.
  EXPECT_FALSE(camera_->SessionOpen());
  // Device information is available outside a session.
  EXPECT_EQ(Answer(Command(op::GetDeviceInfo, 0)), rc::OK);

  EXPECT_EQ(Answer(Command(op::OpenSession, 0, {1})), rc::OK);
  EXPECT_TRUE(camera_->SessionOpen());
  EXPECT_EQ(Answer(Command(op::OpenSession, 0, {1})), rc::SessionAlreadyOpen);
  EXPECT_EQ(Answer(Command(op::CloseSession, 1)), rc::OK);
  EXPECT_FALSE(camera_->SessionOpen());
}

TEST_F(RawCameraTest, TransactionIdsMustCountUp) {
  ASSERT_EQ(Answer(Command(op::OpenSession, 0, {1})), rc::OK);
  EXPECT_EQ(Answer(Command(kSimpleOperation, 1)), rc::OK);
  EXPECT_EQ(Answer(Command(kSimpleOperation, 1)), rc::InvalidTransactionId);  // repeated
  EXPECT_EQ(Answer(Command(kSimpleOperation, 0)), rc::InvalidTransactionId);
  EXPECT_EQ(Answer(Command(kSimpleOperation, 0xFFFFFFFF)), rc::InvalidTransactionId);  // reserved
  // Id 2 still works after the refusals, so a refused id does not become the last one seen. Had
  // 0xFFFFFFFF been remembered, 2 would count as going backwards.
  EXPECT_EQ(Answer(Command(kSimpleOperation, 2)), rc::OK);
}

TEST_F(RawCameraTest, MalformedCommandsAreAnsweredOrDroppedAndTheResponderLivesOn) {
  ASSERT_EQ(Answer(Command(op::OpenSession, 0, {1})), rc::OK);
  // A command whose length field lies, or with a parameter area that is not whole u32 values, or with
  // six parameters: answered with a general error for its transaction.
  auto lying = Command(kSimpleOperation, 1, {7});
  // Byte 0 is the low byte of the little-endian length. The container is 12 + 4 = 16 bytes long
  // but now claims 200.
  lying[0] = 200;
  auto ragged = Command(kSimpleOperation, 2, {7});
  ragged.push_back(0);
  // Corrects the length to the real 17 bytes, so the only thing wrong is the parameter area of 5
  // bytes, which is not a multiple of 4.
  ragged[0] = static_cast<std::uint8_t>(ragged.size());
  const auto six = Command(kSimpleOperation, 3, {1, 2, 3, 4, 5, 6});
  for (const auto& command : {lying, ragged, six}) {
    const RawReply reply = RawTransaction(*transport_, command);
    ASSERT_TRUE(reply.response);
    EXPECT_EQ(reply.response->code, rc::GeneralError);
    // The header is still readable in these commands, so the error must carry the id of the
    // command it answers.
    EXPECT_EQ(reply.response->transactionId, ptp::ParseHeader(command)->transactionId);
  }

  // Not a command at all: dropped without an answer.
  const std::vector<std::uint8_t> drops[] = {
      {},
      {1, 2, 3},
      {12, 0, 0, 0, 9, 0, 1, 0x10, 0, 0, 0, 0},                               // unknown container type
      ptp::EncodeData(kSimpleOperation, 4, std::vector<std::uint8_t>{1, 2}),  // data without a command
      ptp::EncodeOperation({ptp::ContainerType::Response, rc::OK, 4, {}}),
  };
  for (const auto& bytes : drops) ASSERT_EQ(transport_->BulkOut(bytes, 1s), ptp::LinkStatus::Ok);
  std::vector<std::uint8_t> buffer(512);
  std::size_t received = 0;
  // A single read covers all the drops: an answer to one of them would be waiting here and turn
  // the timeout into Ok.
  EXPECT_EQ(transport_->BulkIn(buffer, received, 50ms), ptp::LinkStatus::Timeout);

  EXPECT_EQ(Answer(Command(kSimpleOperation, 5)), rc::OK);
}

TEST_F(RawCameraTest, MissingParametersAndBadDataPhasesAreRefused) {
  ASSERT_EQ(Answer(Command(op::OpenSession, 0, {1})), rc::OK);
  ASSERT_EQ(Answer(Command(op::CanonInitiateReleaseControl, 1)), rc::OK);
  // Each command takes a fresh, higher id, so a refusal comes from the fault under test and not
  // from a repeated transaction id. Id 1 was used just above.
  std::uint32_t id = 2;
  for (std::uint16_t code : {op::GetDevicePropDesc, op::GetDevicePropValue, op::GetObjectInfo, op::GetObject})
    EXPECT_EQ(Answer(Command(code, id++)), rc::InvalidParameter) << code;
  // The operation takes an object handle, an offset and a byte count; the count is missing here.
  EXPECT_EQ(Answer(Command(op::GetPartialObject, id++, {1, 0})), rc::InvalidParameter);
  // The value does not fit in 16 bits. Cut down to 16 it would become 0xD006, so the camera has to
  // check the whole parameter before using it as a property code.
  EXPECT_EQ(Answer(Command(op::GetDevicePropDesc, id++, {0x1D006})), rc::ParameterNotSupported);

  // SetDevicePropValue whose data container belongs to another transaction or lies about its length.
  const std::uint32_t setId = id++;
  // Sends the command only and reads nothing, because the response comes after the data phase. The
  // data container then goes out through Answer, which collects that response.
  ASSERT_EQ(transport_->BulkOut(Command(op::SetDevicePropValue, setId, {ptp::prop::Quality}), 1s), ptp::LinkStatus::Ok);
  auto wrongData = ptp::EncodeData(op::SetDevicePropValue, setId + 7, std::vector<std::uint8_t>{5});
  EXPECT_EQ(Answer(wrongData), rc::GeneralError);
  const std::uint32_t setId2 = id++;
  ASSERT_EQ(transport_->BulkOut(Command(op::SetDevicePropValue, setId2, {ptp::prop::Quality}), 1s),
            ptp::LinkStatus::Ok);
  auto shortData = ptp::EncodeData(op::SetDevicePropValue, setId2, std::vector<std::uint8_t>{5});
  // The container is 12 + 1 = 13 bytes long but claims 40.
  shortData[0] = 40;
  EXPECT_EQ(Answer(shortData), rc::GeneralError);
  // Both refused containers carried the value 5, so a 3 here shows that neither was applied.
  EXPECT_EQ(camera_->PropertyValue(ptp::prop::Quality), 3);

  // Unknown operations: the standard answer, or Canon's for vendor codes.
  EXPECT_EQ(Answer(Command(0x1099, id++)), rc::OperationNotSupported);
  EXPECT_EQ(Answer(Command(0x9001, id++)), rc::CanonUnknownCommand);
  EXPECT_EQ(Answer(Command(0x9FFF, id++)), rc::CanonUnknownCommand);
  // An operation is counted even when the camera refuses it as unknown.
  EXPECT_EQ(camera_->OperationCount(0x9FFF), 1);
}

TEST_F(RawCameraTest, ResetAbandonsTheTransactionWaitingForItsDataPhase) {
  ASSERT_EQ(Answer(Command(op::OpenSession, 0, {1})), rc::OK);
  ASSERT_EQ(Answer(Command(op::CanonInitiateReleaseControl, 1)), rc::OK);
  // Leaves the responder waiting for a data container that never comes.
  ASSERT_EQ(transport_->BulkOut(Command(op::SetDevicePropValue, 2, {ptp::prop::Quality}), 1s), ptp::LinkStatus::Ok);
  ASSERT_EQ(transport_->Reset(), ptp::LinkStatus::Ok);
  // If the responder were still waiting, it would take this command for the missing data container
  // and would not answer OK.
  EXPECT_EQ(Answer(Command(kSimpleOperation, 3)), rc::OK);
  EXPECT_EQ(camera_->PropertyValue(ptp::prop::Quality), 3);
}

}  // namespace
}  // namespace vcam::test

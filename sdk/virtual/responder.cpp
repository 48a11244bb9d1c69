#include "virtual/responder.h"

#include <utility>

#include "ptp/codes.h"
#include "virtual/camera_device.h"

namespace vcam {

bool HasOutDataPhase(std::uint16_t operation) { return operation == ptp::op::SetDevicePropValue; }

Responder::Responder(CameraDevice& camera, std::shared_ptr<LoopbackLink> link)
    : camera_(camera), link_(std::move(link)) {}

void Responder::Run() {
  for (;;) {
    const std::uint64_t generation = link_->Generation();
    std::vector<std::uint8_t> command;
    const auto read = link_->DeviceReadOut(command, generation);
    if (read == LoopbackLink::ReadResult::Down) return;
    if (read == LoopbackLink::ReadResult::Reset) continue;
    Serve(command, generation);
  }
}

void Responder::Serve(const std::vector<std::uint8_t>& command, std::uint64_t generation) {
  // Anything that is not even a command container is dropped: there is no transaction to answer.
  const auto header = ptp::ParseHeader(command);
  if (!header || header->type != ptp::ContainerType::Command) return;
  const bool freezes = camera_.WithState([&](CameraState& s) {
    ++s.operationCounts[header->code];
    if (s.freezeAt != header->code) return false;
    s.freezeAt.reset();
    s.frozen = true;
    return true;
  });
  if (freezes) {
    link_->SetFrozen(true);  // this call goes unanswered, and so does everything after it
    return;
  }

  const auto operation = ptp::ParseOperation(command);
  if (!operation) {
    Send({ptp::ContainerType::Command, header->code, header->transactionId, {}}, Answer(ptp::rc::GeneralError),
         generation);
    return;
  }

  // The data phase of an OUT operation comes before any answer, whatever the answer will be.
  std::vector<std::uint8_t> payload;
  if (HasOutDataPhase(operation->code)) {
    const DataPhase phase = ReadDataPhase(*operation, generation, payload);
    if (phase == DataPhase::Gone) return;
    if (phase == DataPhase::Malformed) {
      Send(*operation, Answer(ptp::rc::GeneralError), generation);
      return;
    }
  }

  std::optional<std::uint16_t> early;
  std::chrono::milliseconds delay{0};
  camera_.WithState([&](CameraState& s) {
    if (auto found = s.delays.find(operation->code); found != s.delays.end()) delay = found->second;
    if (auto found = s.injectedResponses.find(operation->code); found != s.injectedResponses.end()) {
      early = found->second;
      s.injectedResponses.erase(found);
      return;
    }
    early = CheckSession(*operation, s);
  });
  if (delay.count() > 0 && !link_->DeviceSleep(delay)) return;
  if (early) {
    Send(*operation, Answer(*early), generation);
    return;
  }

  const std::optional<Reply> reply = Execute(*operation, payload);
  if (reply) Send(*operation, *reply, generation);
}

Responder::DataPhase Responder::ReadDataPhase(const ptp::Operation& operation, std::uint64_t generation,
                                              std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> transfer;
  if (link_->DeviceReadOut(transfer, generation) != LoopbackLink::ReadResult::Ok) return DataPhase::Gone;
  const auto header = ptp::ParseHeader(transfer);
  if (!header || header->type != ptp::ContainerType::Data || header->code != operation.code ||
      header->transactionId != operation.transactionId || header->length != transfer.size())
    return DataPhase::Malformed;
  payload.assign(transfer.begin() + static_cast<std::ptrdiff_t>(ptp::kContainerHeaderSize), transfer.end());
  return DataPhase::Ok;
}

std::optional<std::uint16_t> Responder::CheckSession(const ptp::Operation& operation, CameraState& state) {
  if (operation.code == ptp::op::OpenSession) {
    if (state.sessionOpen) {
      // A host that lost track of the session (a program that ended without closing it) opens it again:
      // the session stays, and the new host counts its transactions from the start.
      state.lastTransactionId = 0;
      return ptp::rc::SessionAlreadyOpen;
    }
    // OpenSession is the first transaction of a session and carries transaction id 0.
    if (operation.transactionId != 0) return ptp::rc::InvalidTransactionId;
    if (operation.params.empty() || operation.params[0] == 0) return ptp::rc::InvalidParameter;
    return std::nullopt;
  }
  if (!state.sessionOpen) {
    if (operation.code == ptp::op::GetDeviceInfo) return std::nullopt;  // allowed outside a session
    return ptp::rc::SessionNotOpen;
  }
  // Within a session the host counts transaction ids up.
  if (operation.transactionId == 0 || operation.transactionId == 0xFFFFFFFF ||
      operation.transactionId <= state.lastTransactionId)
    return ptp::rc::InvalidTransactionId;
  state.lastTransactionId = operation.transactionId;
  return std::nullopt;
}

bool Responder::Send(const ptp::Operation& operation, const Reply& reply, std::uint64_t generation) {
  if (reply.data && reply.code == ptp::rc::OK) {
    const auto cut = camera_.WithState([](CameraState& s) { return std::exchange(s.cutAfter, std::nullopt); });
    if (!link_->DeviceWriteIn(ptp::EncodeData(operation.code, operation.transactionId, *reply.data), generation, cut))
      return false;
    if (cut) return false;  // the link goes down inside this data phase: no response follows
  }
  ptp::Operation response;
  response.type = ptp::ContainerType::Response;
  response.code = reply.code;
  response.transactionId = operation.transactionId;
  response.params = reply.params;
  return link_->DeviceWriteIn(ptp::EncodeOperation(response), generation);
}

}  // namespace vcam

// What a camera sends over PTP: containers, data sets and a whole session over a scripted link.
//
// Input: one byte choosing the packet size, then records of [kind u8][length u16 LE][bytes]. The kind's low
// two bits say what the record is: 0 a bulk IN transfer, 1 a bulk IN link status instead of a transfer, 2 a
// piece on the interrupt endpoint, 3 a bulk IN transfer after whose bytes the device is gone; its upper six
// bits are bits 16 to 21 of the length, for transfers beyond the first read of 64 KiB. Every record's bytes, and the
// payload after a container header, also go through the parsers on their own.
//
// The session runs the transactions a camera object runs until the link is down or the script is used up,
// then reads the events. Checked: parsed data sets re-encode within the bytes they came from, results stay
// within their limits, reads offer whole packets and never more room than the data can justify.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ptp/codes.h"
#include "ptp/container.h"
#include "ptp/datasets.h"
#include "ptp/event_assembler.h"
#include "ptp/session.h"
#include "scripted_link.h"

namespace {

using fuzz::Bytes;
using fuzz::Check;
using fuzz::ScriptedLink;

// Each parser on its own; what parses re-encodes within the bytes it came from.
void ParseAlone(std::span<const std::uint8_t> bytes) {
  if (const auto header = ptp::ParseHeader(bytes)) Check(header->length >= ptp::kContainerHeaderSize);
  if (const auto operation = ptp::ParseOperation(bytes)) {
    Check(operation->params.size() <= ptp::kMaxParameters);
    Check(ptp::EncodeOperation(*operation).size() == bytes.size());
  }
  if (const auto info = ptp::ParseDeviceInfo(bytes)) {
    Check(ptp::EncodeDeviceInfo(*info).size() <= bytes.size());
    Check(ptp::ParseDeviceInfo(ptp::EncodeDeviceInfo(*info)).has_value());
  }
  if (const auto desc = ptp::ParseDevicePropDesc(bytes)) {
    // Every value keeps its bytes, so the encoding is exactly the part of the input that was read.
    const Bytes out = ptp::EncodeDevicePropDesc(*desc);
    Check(out.size() <= bytes.size() && std::equal(out.begin(), out.end(), bytes.begin()));
  }
  if (const auto object = ptp::ParseObjectInfo(bytes)) Check(ptp::EncodeObjectInfo(*object).size() <= bytes.size());
  if (const auto codes = ptp::ParseCodeList(bytes)) Check(4 + 2 * codes->size() <= bytes.size());
}

// Events as the interrupt endpoint delivers them, in pieces of every size up to 7.
void AssembleEvents(std::span<const std::uint8_t> bytes) {
  ptp::EventAssembler assembler;
  for (std::size_t at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece % 7 + 1) {
    assembler.Feed(bytes.subspan(at, std::min(piece, bytes.size() - at)));
    while (const auto event = assembler.Next()) {
      Check(event->type == ptp::ContainerType::Event);
      Check(event->params.size() <= ptp::kMaxEventParameters);
    }
  }
}

void CheckResult(const ptp::Result& result, const Bytes* data, std::size_t maxIn) {
  Check(result.params.size() <= ptp::kMaxParameters);
  if (data == nullptr) return;
  Check(data->size() <= maxIn);
  if (result.kind != ptp::Result::Kind::Response) Check(data->empty());
}

void RunSession(std::unique_ptr<ptp::Transport> transport) {
  ptp::Session session(std::move(transport));
  CheckResult(session.Open(), nullptr, 0);
  Bytes data;
  const auto in = [&](std::uint16_t code, std::initializer_list<std::uint32_t> params, std::size_t maxIn) {
    const std::vector<std::uint32_t> list(params);
    const auto result = session.RunIn(code, list, data, maxIn);
    CheckResult(result, &data, maxIn);
    return result.ok();
  };
  // The first device information may be as large as the session allows (a claim of it must cost only
  // what arrives); the other data phases have the small limits that keep each run quick.
  for (int round = 0; round < 2 && !session.LinkDown(); ++round) {
    if (in(ptp::op::GetDeviceInfo, {}, round == 0 ? 64u << 20 : 4096)) ParseAlone(data);
    CheckResult(session.Run(ptp::op::CanonInitiateReleaseControl, {}), nullptr, 0);
    if (in(ptp::op::GetDevicePropDesc, {ptp::prop::ZoomPosition}, 4096)) ParseAlone(data);
    const Bytes value = {3, 0};
    const std::uint32_t zoom[] = {ptp::prop::ZoomPosition};
    CheckResult(session.RunOut(ptp::op::SetDevicePropValue, zoom, value), nullptr, 0);
    in(ptp::op::GetDevicePropValue, {ptp::prop::ZoomPosition}, 64);
    if (in(ptp::op::CanonGetChangedReleaseParams, {}, 4096)) ParseAlone(data);
    if (in(ptp::op::GetObjectInfo, {0x42}, 4096)) ParseAlone(data);
    in(ptp::op::GetPartialObject, {0x42, 0, 8192}, 8192);
  }
  bool linkDown = false;
  for (int events = 0; events < 64; ++events) {
    const auto event = session.ReadEvent(std::chrono::milliseconds(0), linkDown);
    if (!event) break;
    Check(event->type == ptp::ContainerType::Event && event->params.size() <= ptp::kMaxEventParameters);
  }
  session.CloseLink();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr std::size_t kPackets[] = {512, 64, 8, 1024};
  const std::size_t packet = kPackets[data[0] % 4];
  ScriptedLink::Script script{.packet = packet, .scriptBytes = size};
  for (std::size_t at = 1; at + 3 <= size;) {
    const std::uint8_t kind = data[at] % 4;
    const std::size_t stated = data[at + 1] | data[at + 2] << 8 | (data[at] >> 2) << 16;
    const std::size_t length = std::min(stated, size - at - 3);
    const std::span<const std::uint8_t> bytes(data + at + 3, length);
    at += 3 + length;
    ParseAlone(bytes);
    if (bytes.size() > ptp::kContainerHeaderSize) ParseAlone(bytes.subspan(ptp::kContainerHeaderSize));
    switch (kind) {
      case 0:
      case 3: script.in.push_back({.bytes = Bytes(bytes.begin(), bytes.end()), .cut = kind == 3}); break;
      case 1: {
        constexpr ptp::LinkStatus kStatuses[] = {ptp::LinkStatus::Timeout, ptp::LinkStatus::IoError,
                                                 ptp::LinkStatus::Disconnected};
        script.in.push_back({.status = kStatuses[length % 3]});
        break;
      }
      case 2:
        script.interrupt.emplace_back(bytes.begin(), bytes.end());
        AssembleEvents(bytes);
        break;
    }
  }
  RunSession(std::make_unique<ScriptedLink>(std::move(script)));
  return 0;
}

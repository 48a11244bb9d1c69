/*
 * Turns PTP containers into bytes and back. Both directions share one 12-byte little-endian header
 * of length, type, code and transaction id, followed by u32 parameters or a data payload. Parsing
 * checks the header first and then the body against it, and answers nullopt for malformed input
 * instead of a partial result.
 */
#include "ptp/container.h"

#include <limits>

#include "ptp/bytes.h"

namespace ptp {

namespace {
bool IsContainerType(std::uint16_t type) {
  return type >= static_cast<std::uint16_t>(ContainerType::Command) &&
         type <= static_cast<std::uint16_t>(ContainerType::Event);
}

// The length is that of the whole container, header included, so callers add the 12 bytes
// themselves.
void WriteHeader(ByteWriter& writer, std::size_t length, ContainerType type, std::uint16_t code,
                 std::uint32_t transactionId) {
  // A container too long for the u32 field says 0xFFFFFFFF, as PTP does for "larger than can be told".
  constexpr std::size_t kMaxLength = std::numeric_limits<std::uint32_t>::max();
  writer.U32(static_cast<std::uint32_t>(length < kMaxLength ? length : kMaxLength));
  writer.U16(static_cast<std::uint16_t>(type));
  writer.U16(code);
  writer.U32(transactionId);
}
}  // namespace

std::optional<ContainerHeader> ParseHeader(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  ContainerHeader header;
  std::uint16_t type = 0;
  if (!reader.U32(header.length) || !reader.U16(type) || !reader.U16(header.code) || !reader.U32(header.transactionId))
    return std::nullopt;
  // The length isn't compared with bytes.size(), so the first 12 bytes of a longer container are
  // enough here.
  if (header.length < kContainerHeaderSize || !IsContainerType(type)) return std::nullopt;
  header.type = static_cast<ContainerType>(type);
  return header;
}

std::optional<Operation> ParseOperation(std::span<const std::uint8_t> bytes) {
  const auto header = ParseHeader(bytes);
  // The exact match, with a length of at least 12, keeps the subtraction below from wrapping.
  if (!header || header->type == ContainerType::Data || header->length != bytes.size()) return std::nullopt;
  const std::size_t paramBytes = bytes.size() - kContainerHeaderSize;
  const std::size_t maxParams = header->type == ContainerType::Event ? kMaxEventParameters : kMaxParameters;
  // 28 bytes leave 16, so four parameters: fine for a command, one too many for an event.
  if (paramBytes % 4 != 0 || paramBytes / 4 > maxParams) return std::nullopt;

  Operation operation{header->type, header->code, header->transactionId, {}};
  ByteReader reader(bytes.subspan(kContainerHeaderSize));
  operation.params.resize(paramBytes / 4);
  // No read can fail, as the count was derived from the bytes left.
  for (auto& param : operation.params) reader.U32(param);
  return operation;
}

std::vector<std::uint8_t> EncodeOperation(const Operation& operation) {
  ByteWriter writer;
  WriteHeader(writer, kContainerHeaderSize + 4 * operation.params.size(), operation.type, operation.code,
              operation.transactionId);
  for (const std::uint32_t param : operation.params) writer.U32(param);
  return writer.Take();
}

std::vector<std::uint8_t> EncodeData(std::uint16_t code, std::uint32_t transactionId,
                                     std::span<const std::uint8_t> payload) {
  ByteWriter writer;
  WriteHeader(writer, kContainerHeaderSize + payload.size(), ContainerType::Data, code, transactionId);
  writer.Bytes(payload);
  return writer.Take();
}

}  // namespace ptp

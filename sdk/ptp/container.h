#pragma once
// PTP containers: u32 length (with the 12-byte header), u16 type, u16 code, u32 transaction id, then
// u32 parameters (commands and responses) or payload bytes (data).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ptp/codes.h"

namespace ptp {

struct ContainerHeader {
  std::uint32_t length = 0;
  ContainerType type = ContainerType::Command;
  std::uint16_t code = 0;
  std::uint32_t transactionId = 0;
};

// Parses the 12-byte header; nullopt when fewer bytes are given, the length is below 12 or the type
// is not one of the four.
std::optional<ContainerHeader> ParseHeader(std::span<const std::uint8_t> bytes);

// A command, response or event: parameters follow the header. `bytes` is the whole container.
struct Operation {
  ContainerType type = ContainerType::Command;
  std::uint16_t code = 0;
  std::uint32_t transactionId = 0;
  std::vector<std::uint32_t> params;
};
// Fails for a data container, when the length field disagrees with bytes.size(), the parameter area is
// not a whole number of u32 values, or holds more than kMaxParameters of them (kMaxEventParameters for an
// event).
std::optional<Operation> ParseOperation(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeOperation(const Operation& operation);

// A data container: header then payload.
std::vector<std::uint8_t> EncodeData(std::uint16_t code, std::uint32_t transactionId,
                                     std::span<const std::uint8_t> payload);

}  // namespace ptp

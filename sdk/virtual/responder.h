#pragma once
// The device side of one link: reads command containers, runs one transaction at a time and answers
// each with a response container (after a data phase when the operation has one). Every byte from the
// host is checked; a malformed command is answered with an error or dropped, never trusted.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ptp/container.h"
#include "virtual/loopback_link.h"

namespace vcam {

class CameraDevice;
struct CameraState;

class Responder {
 public:
  Responder(CameraDevice& camera, std::shared_ptr<LoopbackLink> link);
  // Serves commands until the link goes down.
  void Run();

 private:
  // What a transaction answers: an optional data phase to the host, then the response.
  struct Reply {
    std::uint16_t code = 0;
    std::vector<std::uint32_t> params;
    std::optional<std::vector<std::uint8_t>> data;
  };
  static Reply Answer(std::uint16_t code, std::vector<std::uint32_t> params = {}) {
    return {code, std::move(params), {}};
  }
  static Reply Data(std::vector<std::uint8_t> data, std::vector<std::uint32_t> params = {}) {
    return {ptp::rc::OK, std::move(params), std::move(data)};
  }

  void Serve(const std::vector<std::uint8_t>& command, std::uint64_t generation);
  // Reads and checks the data phase of an OUT operation; false when the transaction cannot go on.
  enum class DataPhase { Ok, Malformed, Gone };
  DataPhase ReadDataPhase(const ptp::Operation& operation, std::uint64_t generation,
                          std::vector<std::uint8_t>& payload);
  // Session and transaction rules; nullopt when the operation may run.
  std::optional<std::uint16_t> CheckSession(const ptp::Operation& operation, CameraState& state);
  // False when the link went down or the host reset the transaction while sending.
  bool Send(const ptp::Operation& operation, const Reply& reply, std::uint64_t generation);

  // The work of each operation (responder_operations.cpp). Nullopt: the link went down meanwhile.
  std::optional<Reply> Execute(const ptp::Operation& operation, std::span<const std::uint8_t> payload);
  Reply GetDeviceInfo();
  Reply OpenSession(const ptp::Operation& operation);
  Reply CloseSession();
  Reply GetStorageIds();
  Reply GetStorageInfo(const ptp::Operation& operation);
  Reply CardObjects(const ptp::Operation& operation, bool handles);
  Reply DeleteObject(const ptp::Operation& operation);
  Reply GetObjectInfo(const ptp::Operation& operation);
  Reply GetObject(const ptp::Operation& operation);
  Reply GetPartialObject(const ptp::Operation& operation, std::size_t parameterCount);
  Reply GetDevicePropDesc(const ptp::Operation& operation);
  Reply GetDevicePropValue(const ptp::Operation& operation);
  Reply SetDevicePropValue(const ptp::Operation& operation, std::span<const std::uint8_t> payload);
  Reply ReleaseControl(std::uint16_t code);
  Reply CheckEvent();
  Reply Release();
  Reply InitiateCapture(const ptp::Operation& operation);
  std::optional<Reply> ViewFinderImage();
  Reply ChangedReleaseParams();

  CameraDevice& camera_;
  std::shared_ptr<LoopbackLink> link_;
};

// True for the operations whose data phase goes to the camera.
bool HasOutDataPhase(std::uint16_t operation);

}  // namespace vcam

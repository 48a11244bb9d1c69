#pragma once
// Helpers of the virtual camera tests: a camera opened over the virtual bus with a PTP session, raw
// container exchanges for the cases the session never produces, and a JPEG decoder.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ptp/codes.h"
#include "ptp/container.h"
#include "ptp/datasets.h"
#include "ptp/session.h"
#include "ptp/transport.h"
#include "virtual/virtual_camera.h"

namespace vcam::test {

using namespace std::chrono_literals;

// A decoded picture: RGB, 3 bytes per pixel, top row first.
struct Decoded {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};
// A transaction without a data phase that every model lists and answers in or out of release control.
inline constexpr std::uint16_t kSimpleOperation = ptp::op::GetNumObjects;

// Decodes a JPEG with libjpeg; nullopt when it is not a valid JPEG.
std::optional<Decoded> DecodeJpeg(std::span<const std::uint8_t> jpeg);
// Mean absolute difference per channel value of two decoded pictures of the same size.
double MeanDifference(const Decoded& a, const Decoded& b);
// Mean of each channel (red, green, blue).
std::array<double, 3> ChannelMeans(const Decoded& picture);

// Opens the camera's link through the bus.
std::unique_ptr<ptp::Transport> OpenTransport(const VirtualCamera& camera);

// Writes one container and reads the response (or the data container, then the response).
struct RawReply {
  std::optional<ptp::Operation> response;  // nullopt: none arrived (link down or timeout)
  std::vector<std::uint8_t> data;          // payload of a data phase, if there was one
};
RawReply RawTransaction(ptp::Transport& transport, std::span<const std::uint8_t> command,
                        std::chrono::milliseconds timeout = 2s);
std::vector<std::uint8_t> Command(std::uint16_t code, std::uint32_t transactionId,
                                  std::vector<std::uint32_t> params = {});

// A camera attached for the test, with a session open over the bus; every camera is unplugged at the end.
class CameraTest : public ::testing::Test {
 protected:
  // Small pictures keep releases quick under the sanitizers; tests that need full-size ones open their own.
  void SetUp() override { OpenCamera(SmallPictures()); }
  static CameraSpec SmallPictures() {
    CameraSpec spec;
    for (auto& [code, size] : spec.pictureSizes) size = {320, 240};
    return spec;
  }
  void TearDown() override;

  // Attaches a camera with `spec` and opens a session to it.
  void OpenCamera(const CameraSpec& spec);
  // Turns release control on and waits for the camera's event that it is in its new mode.
  void StartReleaseControl();

  ptp::Result Run(std::uint16_t code, std::vector<std::uint32_t> params = {});
  ptp::Result RunIn(std::uint16_t code, std::vector<std::uint32_t> params, std::vector<std::uint8_t>& data);
  ptp::Result SetProperty(std::uint16_t code, ptp::DataType type, std::int64_t value);
  std::optional<ptp::DevicePropDesc> Describe(std::uint16_t code);
  std::optional<ptp::DeviceInfo> DeviceInfo();
  std::vector<std::uint16_t> ChangedParams();
  // Waits for the next event from the interrupt endpoint (the default is only a safety net).
  std::optional<ptp::Operation> NextEvent(std::chrono::milliseconds timeout = 10s);

  std::shared_ptr<VirtualCamera> camera_;
  std::unique_ptr<ptp::Session> session_;
};

}  // namespace vcam::test

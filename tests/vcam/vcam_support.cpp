/*
 * Connects the tests to a virtual camera at two levels and measures the pictures it produces. Raw
 * exchanges write a container straight to the transport and collect the reply, while the fixture
 * runs the same operations through a session that owns its transport. Both reach the camera
 * through the bus, so it has to be attached before a transport is opened. The JPEG decoder turns
 * libjpeg's fatal errors into an empty result, so a broken picture fails one test and not the
 * whole process.
 */
#include "vcam/vcam_support.h"

#include <array>
#include <csetjmp>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "ptp/container_reader.h"

namespace vcam::test {

namespace {

// Lives on the heap, outside the frame that calls setjmp, so its contents stay defined after a
// longjmp. A local variable changed after setjmp would not, which matters most for created.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  std::jmp_buf escape{};
  bool created = false;
};

// libjpeg requires that this handler does not return, and its default one ends the process. The
// client pointer leads back to the jump target.
[[noreturn]] void LeaveOnError(j_common_ptr cinfo) {
  std::longjmp(static_cast<Decompressor*>(cinfo->client_data)->escape, 1);
}
void IgnoreMessage(j_common_ptr) {}

// No object with a destructor lives in this frame (longjmp would skip it).
bool Decompress(Decompressor* d, std::span<const std::uint8_t> jpeg, Decoded* out) {
  // The error manager and client pointer must be in place before the create call, which can
  // already report an error through them.
  d->cinfo.err = jpeg_std_error(&d->errors);
  d->cinfo.client_data = d;
  d->errors.error_exit = LeaveOnError;
  d->errors.output_message = IgnoreMessage;
  // Returns 0 when the target is set and 1 when LeaveOnError jumps back, so a libjpeg error
  // further down ends here as false.
  if (setjmp(d->escape) != 0) return false;
  jpeg_create_decompress(&d->cinfo);
  d->created = true;
  jpeg_mem_src(&d->cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK) return false;
  // Must stand between reading the header, which sets a default colour space, and starting the
  // decompression, which fixes it. The buffer size below relies on three bytes per pixel.
  d->cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d->cinfo);
  out->width = d->cinfo.output_width;
  out->height = d->cinfo.output_height;
  out->pixels.resize(static_cast<std::size_t>(out->width) * out->height * 3);
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    JSAMPROW row = out->pixels.data() + static_cast<std::size_t>(d->cinfo.output_scanline) * out->width * 3;
    if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&d->cinfo);
  return true;
}

}  // namespace

std::optional<Decoded> DecodeJpeg(std::span<const std::uint8_t> jpeg) {
  if (jpeg.empty()) return std::nullopt;
  auto d = std::make_unique<Decompressor>();
  Decoded decoded;
  const bool ok = Decompress(d.get(), jpeg, &decoded);
  // Runs after success and failure alike, but only if the create call finished; otherwise there is
  // nothing set up to destroy.
  if (d->created) jpeg_destroy_decompress(&d->cinfo);
  if (!ok) return std::nullopt;
  return decoded;
}

double MeanDifference(const Decoded& a, const Decoded& b) {
  // A mean of absolute differences cannot be negative, so -1 marks pictures that are empty or hold
  // different amounts of data.
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return -1;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int{a.pixels[i]} - int{b.pixels[i]});
  return sum / static_cast<double>(a.pixels.size());
}

std::array<double, 3> ChannelMeans(const Decoded& picture) {
  std::array<double, 3> sums{};
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) sums[i % 3] += picture.pixels[i];
  // The picture must hold at least one pixel, since this count divides the sums. For the pixels
  // (10, 20, 30) and (30, 40, 50) the means are 20, 30 and 40.
  const double count = static_cast<double>(picture.pixels.size() / 3);
  for (double& s : sums) s /= count;
  return sums;
}

std::unique_ptr<ptp::Transport> OpenTransport(const VirtualCamera& camera) {
  // Starts as a failure, so the check below passes only if opening reports success.
  sdkcore::OpenError error = sdkcore::OpenError::Failed;
  auto transport = Bus().Open(camera.InternalName(), error);
  EXPECT_EQ(error, sdkcore::OpenError::None);
  return transport;
}

std::vector<std::uint8_t> Command(std::uint16_t code, std::uint32_t transactionId, std::vector<std::uint32_t> params) {
  return ptp::EncodeOperation({ptp::ContainerType::Command, code, transactionId, std::move(params)});
}

// A step that fails returns the reply as filled so far: response stays empty, but data already
// received is kept. Each step gets the full timeout anew, and a container may be at most 64 MiB.
RawReply RawTransaction(ptp::Transport& transport, std::span<const std::uint8_t> command,
                        std::chrono::milliseconds timeout) {
  RawReply reply;
  if (transport.BulkOut(command, timeout) != ptp::LinkStatus::Ok) return reply;
  ptp::IncomingContainer container;
  if (ptp::ReadContainer(transport, 64u << 20, timeout, container) != ptp::ReadOutcome::Ok) return reply;
  if (container.header.type == ptp::ContainerType::Data) {
    // The payload has to be copied out now, because the next read reuses the same container for
    // the response.
    reply.data.assign(container.bytes.begin() + ptp::kContainerHeaderSize, container.bytes.end());
    if (ptp::ReadContainer(transport, 64u << 20, timeout, container) != ptp::ReadOutcome::Ok) return reply;
  }
  reply.response = ptp::ParseOperation(container.bytes);
  return reply;
}

void CameraTest::TearDown() {
  session_.reset();
  UnplugAll();
}

void CameraTest::OpenCamera(const CameraSpec& spec) {
  // Drops an earlier session first, so a test can replace the camera that SetUp opened.
  session_.reset();
  camera_ = Attach(spec);
  auto transport = OpenTransport(*camera_);
  ASSERT_NE(transport, nullptr);
  session_ = std::make_unique<ptp::Session>(std::move(transport), ptp::SessionTimeouts{5s, 5s});
  ASSERT_TRUE(session_->Open().ok());
}

void CameraTest::StartReleaseControl() {
  ASSERT_TRUE(Run(ptp::op::CanonInitiateReleaseControl).ok());
  // Takes the event out of the queue, so a test that waits for its own event later does not get
  // this one.
  const auto changed = NextEvent();
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->code, ptp::ev::StorageInfoChanged);
}

ptp::Result CameraTest::Run(std::uint16_t code, std::vector<std::uint32_t> params) {
  return session_->Run(code, params);
}

ptp::Result CameraTest::RunIn(std::uint16_t code, std::vector<std::uint32_t> params, std::vector<std::uint8_t>& data) {
  return session_->RunIn(code, params, data);
}

ptp::Result CameraTest::SetProperty(std::uint16_t code, ptp::DataType type, std::int64_t value) {
  const std::uint32_t params[] = {code};
  return session_->RunOut(ptp::op::SetDevicePropValue, params, ptp::MakeValue(type, value).bytes);
}

std::optional<ptp::DevicePropDesc> CameraTest::Describe(std::uint16_t code) {
  std::vector<std::uint8_t> data;
  if (!RunIn(ptp::op::GetDevicePropDesc, {code}, data).ok()) return std::nullopt;
  return ptp::ParseDevicePropDesc(data);
}

std::optional<ptp::DeviceInfo> CameraTest::DeviceInfo() {
  std::vector<std::uint8_t> data;
  if (!RunIn(ptp::op::GetDeviceInfo, {}, data).ok()) return std::nullopt;
  return ptp::ParseDeviceInfo(data);
}

std::vector<std::uint16_t> CameraTest::ChangedParams() {
  std::vector<std::uint8_t> data;
  EXPECT_TRUE(RunIn(ptp::op::CanonGetChangedReleaseParams, {}, data).ok());
  // The fallback list holding 0xFFFF keeps an unreadable reply apart from an empty list, which
  // means that nothing changed.
  return ptp::ParseCodeList(data).value_or(std::vector<std::uint16_t>{0xFFFF});
}

std::optional<ptp::Operation> CameraTest::NextEvent(std::chrono::milliseconds timeout) {
  bool linkDown = false;
  // The link state is not passed on, so an empty result can mean a timeout or a lost link.
  return session_->ReadEvent(timeout, linkDown);
}

}  // namespace vcam::test

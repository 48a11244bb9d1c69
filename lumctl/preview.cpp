// preview: live-view frames as JPEG files under the next free names of the folder.

#include <cerrno>
#include <cstdio>
#include <deque>
#include <memory>
#include <system_error>
#include <vector>

#include "camera/camera.h"
#include "commands.h"
#include "console_services.h"
#include "core/file_naming.h"
#include "core/program_folder.h"
#include "core/save_page_state.h"
#include "platform/dib.h"
#include "platform/mutex.h"
#include "stop_signal.h"
#include "virtual/jpeg_encoder.h"

namespace lumctl {

namespace {

// The time-out message in RunPreview spells out 10 seconds, so the two must change together.
constexpr auto kFrameTimeout = std::chrono::seconds(10);
constexpr int kJpegQuality = 90;
// Frames waiting to be written; the live-view thread drops the ones beyond.
constexpr std::size_t kQueuedFrames = 4;

// The frames the live-view thread draws, as top-down RGB pictures, until enough were taken.
class FrameQueue {
 public:
  explicit FrameQueue(std::int32_t wanted) : wanted_(wanted) {}

  // From the live-view thread.
  bool Add(const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels) {
    // A header for which PaintableDibBytes gives zero is refused before any pixel is read.
    if (platform::PaintableDibBytes(header) == 0) return false;
    platform::MutexLock lock(mutex_);
    // A surplus frame is left out but still reported as drawn, so dropping it does not look like a
    // painting failure.
    if (taken_ >= wanted_ || frames_.size() >= kQueuedFrames) return true;
    ++taken_;
    vcam::RgbImage image;
    image.width = static_cast<std::uint32_t>(header.biWidth);
    image.height = static_cast<std::uint32_t>(header.biHeight);
    image.pixels.resize(std::size_t{image.width} * image.height * 3);
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes but a stride of 16,
    // while the rows of the RGB picture are packed.
    const std::size_t stride = platform::DibStride(image.width);
    for (std::uint32_t row = 0; row < image.height; ++row) {
      // The DIB stores its bottom row first: with a height of 3, target row 0 reads source row 2.
      const std::uint8_t* source = pixels + (image.height - 1 - row) * stride;
      std::uint8_t* target = image.pixels.data() + std::size_t{row} * image.width * 3;
      for (std::uint32_t x = 0; x < image.width; ++x) {
        // DIB pixels are blue, green, red; swapping the outer two bytes gives RGB.
        target[3 * x] = source[3 * x + 2];
        target[3 * x + 1] = source[3 * x + 1];
        target[3 * x + 2] = source[3 * x];
      }
    }
    frames_.push_back(std::move(image));
    return true;
  }

  // Does not wait: an empty queue gives nothing. Taking a frame frees a queue place but leaves
  // taken_ alone, so the quota stays used.
  std::optional<vcam::RgbImage> Take() {
    platform::MutexLock lock(mutex_);
    if (frames_.empty()) return std::nullopt;
    vcam::RgbImage image = std::move(frames_.front());
    frames_.pop_front();
    return image;
  }

  // A frame dropped because writing lagged behind is taken again from a later one.
  void Dropped() {
    platform::MutexLock lock(mutex_);
    // Gives one frame back to the quota: with 3 wanted and 3 taken, the count falls to 2 and Add
    // accepts one more.
    --taken_;
  }

 private:
  const std::int32_t wanted_;
  platform::Mutex mutex_;
  // Frames accepted by Add, whether or not they are written yet.
  std::int32_t taken_ LUM_GUARDED_BY(mutex_) = 0;
  std::deque<vcam::RgbImage> frames_ LUM_GUARDED_BY(mutex_);
};

// Writes the bytes into a file that must not exist yet; false (errno set) when it could not.
bool WriteNewFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // The "x" makes fopen fail when the name already exists, so no earlier picture is overwritten.
  std::FILE* file = std::fopen(name.c_str(), "wbx");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose writes out what is still buffered, so a full disk may show only here; the file is
  // closed even after a short write.
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  // Leaves no partial picture under the name; this call created the file, so nothing older is
  // lost.
  std::remove(name.c_str());
  return false;
}

}  // namespace

int RunPreview(Session& session, const CommandLine& line) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(line.previewFolder, error);
  if (error) folder = line.previewFolder;
  lum::SavePageState state = lum::OpeningSaveState(lum::FolderWithSlash(folder.lexically_normal()));
  state.prefix = "Preview";
  if (const int status = session.Connect(); status != kExitOk) return status;
  if (!FolderUsable(state.folder, LUM_TEXT("the folder %1 cannot be used for frames: %2"))) return kExitNotSaved;

  FrameQueue frames(line.frames);
  MessageWindow window(nullptr, [&frames](const platform::BITMAPINFOHEADER& header, const std::uint8_t* pixels) {
    return frames.Add(header, pixels);
  });
  CamCtrl& camera = session.Camera();
  if (!camera.StartPreview(window.Handle())) {
    Complain(camera.LastFailure() == CamCtrl::kNotSupported ? LUM_TEXT("this camera sends no live image")
                                                             : LUM_TEXT("the camera's live view did not start"));
    return kExitCaptureFailed;
  }
  ConsoleServices services;
  bool timedOut = false;
  const auto timeout = services.MakeTimer([&timedOut] { timedOut = true; });
  lum::FileNamer namer;
  namer.Compose(state);
  int status = kExitOk;
  std::int32_t written = 0;
  while (written < line.frames) {
    timeout->Start(std::chrono::duration_cast<std::chrono::milliseconds>(kFrameTimeout));
    std::optional<vcam::RgbImage> frame;
    // A camera that left (its cable pulled) ends the wait at once: no frame comes any more.
    services.RunUntil([&] { return timedOut || (frame = frames.Take()).has_value() || !camera.IsValid(); });
    if (StopRequested()) {
      status = kExitInterrupted;
      break;
    }
    if (!frame && !camera.IsValid()) {
      // Live view ends first: the refresh that tells why may take the camera off the list.
      camera.StopPreview();
      Complain(LUM_TEXT("%1 during live view"), session.CameraLost());
      return kExitCaptureFailed;
    }
    if (!frame) {
      Complain(LUM_TEXT("no live-view frame from the camera for 10 seconds"));
      status = kExitCaptureFailed;
      break;
    }
    const auto jpeg = vcam::EncodeJpeg(*frame, kJpegQuality);
    if (!jpeg) {
      frames.Dropped();
      continue;
    }
    const lum::FreeName name = namer.NextFreeFileName(state);
    const bool saved = name && WriteNewFile(name.name, *jpeg);
    const int writeError = errno;
    if (!saved) {
      Complain(LUM_TEXT("the frame could not be written to %1: %2"), name ? name.name : name.folder,
               name ? std::generic_category().message(writeError) : name.error.message());
      status = kExitNotSaved;
      break;
    }
    std::printf("%s\n", name.name.c_str());
    std::fflush(stdout);
    ++written;
  }
  camera.StopPreview();
  return status;
}

}  // namespace lumctl

#include "imaging/bmp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "access/log_file.h"
#include "imaging/jpeg_codec.h"

namespace {

constexpr std::size_t kMaxReasonLength = 255;

void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Closes on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; 0 or the errno of a failed close.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// 0 or the errno of the failure.
int WriteAll(int fd, const std::uint8_t* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return 0;
}

// The whole file, or the reason it could not be read.
std::string ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::generic_category().message(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return std::generic_category().message(errno);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (static_cast<std::uint64_t>(info.st_size) > UINT32_MAX) return "file larger than 4 GiB";
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::generic_category().message(errno);
    if (n == 0) break;  // the file shrank meanwhile: decode what is there
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return {};
}

void LogConversionFailure(std::string reason) {
  if (reason.size() > kMaxReasonLength) reason.resize(kMaxReasonLength);
  LogError("Moving jpg to bmp failed, reason: " + reason);
}

}  // namespace

std::array<std::uint8_t, kBmpHeadersSize> BmpHeaders(std::uint32_t pixelBytes, std::int32_t width,
                                                     std::int32_t height) {
  std::array<std::uint8_t, kBmpHeadersSize> headers{};
  std::uint8_t* h = headers.data();
  // File header.
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, pixelBytes + static_cast<std::uint32_t>(kBmpHeadersSize));  // bfSize
  Put32(h + 10, static_cast<std::uint32_t>(kBmpHeadersSize));              // bfOffBits
  // Info header; compression, image size, resolution and colour counts stay 0.
  Put32(h + 14, 40);
  Put32(h + 18, static_cast<std::uint32_t>(width));
  Put32(h + 22, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
  Put16(h + 26, 1);                                    // planes
  Put16(h + 28, 24);                                   // bits per pixel
  return headers;
}

bool WriteBmpFile(const std::filesystem::path& path, std::uint32_t pixelBytes, const std::uint8_t* pixels,
                  std::int32_t width, std::int32_t height) {
  if (pixels == nullptr || pixelBytes == 0) return false;
  if (pixelBytes > UINT32_MAX - kBmpHeadersSize) return false;  // bfSize would not fit
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  int error = file.get() < 0 ? errno : 0;
  if (error == 0) {
    const auto headers = BmpHeaders(pixelBytes, width, height);
    error = WriteAll(file.get(), headers.data(), headers.size());
  }
  if (error == 0) error = WriteAll(file.get(), pixels, pixelBytes);
  if (error == 0) error = file.Close();
  if (error != 0) LogError("Writing bmp file failed, reason: " + std::generic_category().message(error));
  return error == 0;
}

bool ConvertJpegToBmp(const std::filesystem::path& target, const std::filesystem::path& source) {
  if (target.empty() || source.empty()) return false;
  try {
    std::vector<std::uint8_t> jpeg;
    if (const std::string reason = ReadWholeFile(source, jpeg); !reason.empty()) {
      LogConversionFailure(reason);
      return false;
    }
    if (jpeg.empty()) {
      LogConversionFailure("the file is empty");
      return false;
    }
    platform::BITMAPINFOHEADER header{};
    if (!ReadJpegHeader(jpeg.data(), jpeg.size(), &header)) return false;
    // Every byte is written by the decoder (pixels and row padding), so the buffer starts uninitialised.
    const auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(header.biSizeImage);
    if (DecodeJpeg(jpeg.data(), jpeg.size(), header, pixels.get()) != JpegDecode::kDecoded) return false;
    return WriteBmpFile(target, header.biSizeImage, pixels.get(), header.biWidth, header.biHeight);
  } catch (const std::bad_alloc&) {
    LogConversionFailure("not enough memory");
  } catch (const std::exception& error) {
    LogConversionFailure(error.what());
  } catch (...) {
    LogError("Moving jpg to bmp failed, unknown reason");
  }
  return false;
}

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

#include "common/log_file.h"
#include "imaging/file_descriptor.h"
#include "imaging/jpeg_codec.h"
#include "platform/replace_file.h"

namespace camera {

namespace {

using imaging_files::FileDescriptor;
using imaging_files::WriteAll;

constexpr std::size_t kMaxReasonLength = 255;

void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The whole file, or the reason it could not be read (with its errno in `error`).
std::string ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, int& error) {
  auto failed = [&error](int code, std::string reason) {
    error = code;
    return reason.empty() ? std::generic_category().message(code) : reason;
  };
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return failed(errno, {});
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return failed(errno, {});
  if (!S_ISREG(info.st_mode)) return failed(EINVAL, "not a regular file");
  // The conversion holds the file and its pixels at once; a file beyond the 1 GiB that the pixels may take
  // is refused rather than read whole.
  if (static_cast<std::uint64_t>(info.st_size) > kMaxPictureBytes) return failed(EFBIG, "file larger than 1 GiB");
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno, {});
    if (n == 0) break;  // the file shrank meanwhile: decode what is there
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return {};
}

// Ends a failed call: errno tells the caller why (the log writes in between may have changed it).
bool Failed(int error) {
  errno = error;
  return false;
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
  Put16(h + 26, 1);                                   // planes
  Put16(h + 28, 24);                                  // bits per pixel
  return headers;
}

bool WriteBmpFile(const std::filesystem::path& path, std::uint32_t pixelBytes, const std::uint8_t* pixels,
                  std::int32_t width, std::int32_t height) {
  if (pixels == nullptr || pixelBytes == 0) return Failed(EINVAL);
  if (pixelBytes > UINT32_MAX - kBmpHeadersSize) return Failed(EFBIG);  // bfSize would not fit
  // Written beside its name and renamed: a reader never sees half a picture, nor does a kill leave one.
  const int error = platform::ReplaceFileWith(path, [&](int fd) {
    const auto headers = BmpHeaders(pixelBytes, width, height);
    const int failure = WriteAll(fd, headers.data(), headers.size());
    return failure != 0 ? failure : WriteAll(fd, pixels, pixelBytes);
  });
  if (error != 0) {
    LogError("Writing bmp file failed, reason: " + std::generic_category().message(error));
    return Failed(error);
  }
  return true;
}

bool ConvertJpegToBmp(const std::filesystem::path& target, const std::filesystem::path& source) {
  if (target.empty() || source.empty()) return Failed(EINVAL);
  try {
    std::vector<std::uint8_t> jpeg;
    int error = 0;
    if (const std::string reason = ReadWholeFile(source, jpeg, error); !reason.empty()) {
      LogConversionFailure(reason);
      return Failed(error);
    }
    if (jpeg.empty()) {
      LogConversionFailure("the file is empty");
      return Failed(EBADMSG);
    }
    platform::BITMAPINFOHEADER header{};
    if (!ReadJpegHeader(jpeg.data(), jpeg.size(), &header)) return Failed(EBADMSG);
    // Every byte is written by the decoder (pixels and row padding), so the buffer starts uninitialised.
    const auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(header.biSizeImage);
    if (DecodeJpeg(jpeg.data(), jpeg.size(), header, pixels.get()) != JpegDecode::kDecoded) return Failed(EBADMSG);
    return WriteBmpFile(target, header.biSizeImage, pixels.get(), header.biWidth, header.biHeight);
  } catch (const std::bad_alloc&) {
    LogConversionFailure("not enough memory");
    return Failed(ENOMEM);
  } catch (const std::exception& error) {
    LogConversionFailure(error.what());
  } catch (...) {
    LogError("Moving jpg to bmp failed, unknown reason");
  }
  return Failed(EIO);
}

}  // namespace camera

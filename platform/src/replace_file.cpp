#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX

std::string Reason(int error) { return std::strerror(error); }

void Tell(std::string* error, const std::string& reason) {
  if (error != nullptr) *error = reason;
}

}  // namespace

std::optional<std::filesystem::path> WriteTemporaryBeside(const std::filesystem::path& target,
                                                          std::span<const std::uint8_t> bytes, std::string* error) {
  const std::filesystem::path pattern =
      target.parent_path() / ("." + target.filename().string() + std::string(kTemporaryMark) + "XXXXXX");
  std::string name = pattern.string();
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    Tell(error, Reason(errno));
    return std::nullopt;
  }
  int failure = ::fchmod(fd, 0644) == 0 ? 0 : errno;
  for (std::size_t done = 0; failure == 0 && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      failure = n < 0 ? errno : EIO;
    else
      done += static_cast<std::size_t>(n);
  }
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  // A close that fails may have lost data as surely as a write.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    ::unlink(name.c_str());
    Tell(error, Reason(failure));
    return std::nullopt;
  }
  return std::filesystem::path(name);
}

bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error) {
  const std::optional<std::filesystem::path> temporary = WriteTemporaryBeside(target, bytes, error);
  if (!temporary) return false;
  if (::rename(temporary->c_str(), target.c_str()) != 0) {
    const int failure = errno;
    ::unlink(temporary->c_str());
    Tell(error, Reason(failure));
    return false;
  }
  return true;
}

bool ReplaceFile(const std::filesystem::path& target, std::string_view text, std::string* error) {
  return ReplaceFile(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

std::optional<std::string_view> TemporaryTarget(std::string_view name) {
  const std::size_t fixed = 1 + kTemporaryMark.size() + kRandomPart;
  if (name.size() <= fixed || name.front() != '.') return std::nullopt;
  const std::string_view target = name.substr(1, name.size() - fixed);
  if (name.substr(1 + target.size(), kTemporaryMark.size()) != kTemporaryMark) return std::nullopt;
  return target;
}

}  // namespace platform

/*
 * Replaces a file by writing the new content to a temporary file beside it and renaming that over
 * the target, so a reader opens either the old content or the new, never a part. WriteTemporary
 * does the shared work; WriteTemporaryBeside stops before the rename and leaves the file to its
 * caller. TemporaryTarget reverses the naming, so a temporary file can be matched to its target.
 */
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

namespace {

// The temporary file beside `target`, filled by `write`, flushed and closed: 0 and its path in `name`, or
// the errno of the first failure (and no file left).
int WriteTemporary(const std::filesystem::path& target, const std::function<int(int fd)>& write, std::string& name) {
  // In the target's own folder, because rename cannot cross file systems. For dir/save.txt the
  // pattern is dir/.save.txt.tmpXXXXXX.
  const std::filesystem::path pattern =
      target.parent_path() / ("." + target.filename().string() + std::string(kTemporaryMark) + "XXXXXX");
  name = pattern.string();
  // Overwrites the X characters inside name, which from here on holds the real path.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  // mkostemp creates the file readable by its owner alone; fchmod sets the mode regardless of the
  // umask. Each later step runs only while failure is 0, so the first error is the one returned.
  int failure = ::fchmod(fd, 0644) == 0 ? 0 : errno;
  if (failure == 0) failure = write(fd);
  // Flushed before any rename, so that a crash does not leave the target's name on content that
  // never reached the disk.
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  // A close that fails may have lost data as surely as a write.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) ::unlink(name.c_str());
  return failure;
}

int WriteBytes(int fd, std::span<const std::uint8_t> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno and would repeat forever, so it is reported as EIO. A
    // short write just advances done and the loop sends the rest.
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::optional<std::filesystem::path> WriteTemporaryBeside(const std::filesystem::path& target,
                                                          std::span<const std::uint8_t> bytes, std::string* error) {
  std::string name;
  if (const int failure = WriteTemporary(target, [bytes](int fd) { return WriteBytes(fd, bytes); }, name);
      failure != 0) {
    Tell(error, Reason(failure));
    return std::nullopt;
  }
  return std::filesystem::path(name);
}

int ReplaceFileWith(const std::filesystem::path& target, const std::function<int(int fd)>& write) {
  std::string name;
  if (const int failure = WriteTemporary(target, write, name); failure != 0) return failure;
  if (::rename(name.c_str(), target.c_str()) != 0) {
    // Saved first, because unlink may change errno.
    const int failure = errno;
    ::unlink(name.c_str());
    return failure;
  }
  return 0;
}

bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error) {
  const int failure = ReplaceFileWith(target, [bytes](int fd) { return WriteBytes(fd, bytes); });
  if (failure != 0) Tell(error, Reason(failure));
  return failure == 0;
}

bool ReplaceFile(const std::filesystem::path& target, std::string_view text, std::string* error) {
  return ReplaceFile(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

std::optional<std::string_view> TemporaryTarget(std::string_view name) {
  // The dot, the mark and the random part take 1 + 4 + 6 = 11 characters. In .save.txt.tmpAb12Cd,
  // 19 long, that leaves 8 for save.txt.
  const std::size_t fixed = 1 + kTemporaryMark.size() + kRandomPart;
  // A name of exactly 11 characters would have an empty target.
  if (name.size() <= fixed || name.front() != '.') return std::nullopt;
  const std::string_view target = name.substr(1, name.size() - fixed);
  if (name.substr(1 + target.size(), kTemporaryMark.size()) != kTemporaryMark) return std::nullopt;
  // A view into name, valid only as long as the caller's characters are. The random part is not
  // checked.
  return target;
}

}  // namespace platform

#include "imaging/capture_file_move.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/log_file.h"
#include "imaging/bmp_file.h"
#include "imaging/file_descriptor.h"
#include "platform/codepage.h"
#include "platform/replace_file.h"

namespace camera {

namespace {

using imaging_files::FileDescriptor;

bool IsBmpName(std::wstring_view name) {
  if (name.size() < 3) return false;
  const std::wstring_view ending = name.substr(name.size() - 3);
  auto is = [](wchar_t c, wchar_t lower) { return c == lower || c == lower - (L'a' - L'A'); };
  return is(ending[0], L'b') && is(ending[1], L'm') && is(ending[2], L'p');
}

std::filesystem::path PathOf(std::wstring_view name) { return std::filesystem::path(platform::WideToUtf8(name)); }

// Copies the bytes of `source` to `target` with the usual mode for new files (the temporary capture file
// is private; the picture is not), replacing an existing file. The copy is written beside the target and
// renamed, so the name never holds half a picture. 0 or the errno of the failure.
int CopyContents(const std::filesystem::path& source, const std::filesystem::path& target) {
  FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return errno;
  struct stat from {};
  if (::fstat(in.get(), &from) != 0) return errno;
  if (!S_ISREG(from.st_mode)) return EINVAL;
  // A copy onto its own source is refused, as the caller asked for two files.
  struct stat to {};
  if (::stat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) return EINVAL;
  return platform::ReplaceFileWith(target, [&](int out) {
    off_t offset = 0;
    while (offset < from.st_size) {
      const ssize_t sent = ::sendfile(out, in.get(), &offset, static_cast<std::size_t>(from.st_size - offset));
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0) return errno;
      if (sent == 0) break;  // the source shrank meanwhile
    }
    return 0;
  });
}

}  // namespace

bool MoveCaptureFile(const wchar_t* target, const wchar_t* source) {
  if (target == nullptr || source == nullptr) {
    errno = EINVAL;
    return false;
  }
  const std::wstring_view targetName(target);
  const std::wstring_view sourceName(source);
  if (IsBmpName(sourceName)) {
    errno = EINVAL;
    return false;
  }
  if (IsBmpName(targetName)) return ConvertJpegToBmp(PathOf(targetName), PathOf(sourceName));
  const int error = CopyContents(PathOf(sourceName), PathOf(targetName));
  if (error == 0) return true;
  LogError("Copying capture file failed, reason: " + std::generic_category().message(error));
  errno = error;
  return false;
}

}  // namespace camera

#include "lock_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "platform/named_mutex.h"

namespace platform {

namespace detail {

namespace {

std::system_error Failure(const std::string& what) { return {errno, std::generic_category(), what}; }

std::string LockFolderPath() {
  // A relative or missing XDG_RUNTIME_DIR is ignored, as the XDG rules ask.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (runtime != nullptr && runtime[0] == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
    return std::string(runtime) + "/lum";
  }
  return "/tmp/lum-" + std::to_string(::geteuid());
}

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

}  // namespace

UniqueFd OpenLockFolder(std::string* path) {
  const std::string folder = LockFolderPath();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw Failure("cannot create " + folder);
  // Opened without following links and checked through the descriptor: in a shared /tmp another user
  // could have put a link or a folder of their own there first.
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) throw Failure("cannot open " + folder);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw Failure("cannot inspect " + folder);
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    errno = EPERM;
    throw Failure(folder + " is not a folder of this user");
  }
  if ((info.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) throw Failure("cannot make " + folder + " private");
  if (path != nullptr) *path = folder;
  return fd;
}

std::string LockFileName(std::string_view mutexName) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (unsigned char c : mutexName) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '-' || c == '_' || c == '.';
    if (safe) {
      name += static_cast<char>(c);
    } else {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 0xF];
    }
  }
  constexpr std::size_t kMaxKept = 160;  // well inside the 255 bytes a file name may have
  if (name.size() > kMaxKept) {
    const std::uint64_t hash = Fnv1a(mutexName);
    name.resize(kMaxKept);
    name += '~';
    for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
  }
  return name + ".lock";
}

}  // namespace detail

std::string LockFolder() {
  std::string path;
  detail::OpenLockFolder(&path);
  return path;
}

}  // namespace platform

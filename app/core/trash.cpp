#include "core/trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/review_texts.h"

namespace lum {

namespace {

namespace fs = std::filesystem;

// A trash never holds this many entries of one name; past it the name counts as taken.
constexpr int kMaxNameTries = 10000;
constexpr std::size_t kMaxMountInfoBytes = 4u << 20;

std::string SystemReason(int error) { return std::generic_category().message(error); }

// A folder of the trash: made (for the user alone) when missing; afterwards it must be a folder of its own
// and not a link, so no entry goes anywhere an attacker pointed it.
// False with errno set otherwise.
bool EnsurePrivateFolder(const std::string& folder, unsigned uid) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  if (info.st_uid != uid) {
    errno = EACCES;
    return false;
  }
  return true;
}

// "name.jpg", "name.2.jpg", "name.3.jpg"... as the desktop's own trash names clashing entries.
std::string NumberedName(const std::string& name, int number) {
  if (number == 1) return name;
  const fs::path path(name);
  std::string stem = path.stem().string();
  std::string extension = path.extension().string();
  if (stem.empty()) stem = name, extension.clear();
  return stem + "." + std::to_string(number) + extension;
}

std::string DeletionDate(std::time_t now) {
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Renames `from` to `to` unless `to` exists; errno is set when it does not.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: the name is reserved by its .trashinfo, made exclusively, as the
  // trash layout provides; a file that appeared there all the same is not replaced.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves `file` into the trash folder `trash` under a free name, its .trashinfo naming `pathKey`. Nothing
// when it moved; otherwise the errno (the file stays, no .trashinfo of it is left).
std::optional<int> MoveInto(const std::string& file, const std::string& trash, const std::string& pathKey,
                            std::time_t now, unsigned uid, std::string& trashedAs) {
  const std::string files = trash + "/files";
  const std::string info = trash + "/info";
  if (!EnsurePrivateFolder(files, uid) || !EnsurePrivateFolder(info, uid)) return errno;
  const std::string name = fs::path(file).filename().string();
  const std::string record =
      "[Trash Info]\nPath=" + TrashInfoEscaped(pathKey) + "\nDeletionDate=" + DeletionDate(now) + "\n";
  for (int number = 1; number <= kMaxNameTries; ++number) {
    const std::string entry = NumberedName(name, number);
    const std::string target = files + "/" + entry;
    const std::string infoFile = info + "/" + entry + ".trashinfo";
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) continue;  // an entry without its .trashinfo: kept too
    const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    const bool written = WriteAll(fd, record);
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
      ::unlink(infoFile.c_str());
      return written ? EIO : writeError;
    }
    if (RenameNoReplace(file, target)) {
      trashedAs = target;
      return std::nullopt;
    }
    const int error = errno;
    ::unlink(infoFile.c_str());
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// The trash of the file system whose top folder is `top`, for this user; empty when there is none to use.
std::string TopTrash(const std::string& top, unsigned uid) {
  const std::string base = top == "/" ? std::string() : top;
  const std::string shared = base + "/.Trash";
  struct stat info {};
  // The administrator's shared trash counts only as a real, sticky folder.
  if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0) {
    const std::string mine = shared + "/" + std::to_string(uid);
    if (EnsurePrivateFolder(mine, uid)) return mine;
  }
  const std::string own = base + "/.Trash-" + std::to_string(uid);
  if (EnsurePrivateFolder(own, uid)) return own;
  return {};
}

// `path` below `top`, relative to it.
std::string RelativeTo(const std::string& top, const std::string& path) {
  if (top == "/") return path.substr(1);
  return path.substr(top.size() + 1);
}

std::string ReadMountInfo() {
  std::ifstream file("/proc/self/mountinfo", std::ios::binary);
  std::string text(kMaxMountInfoBytes, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  return text;
}

// A mount point as mountinfo writes it: space, tab, newline and backslash as a backslash and three octal
// digits.
std::string Unescaped(const std::string& field) {
  auto octal = [](char c) { return c >= '0' && c <= '7'; };
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
      text += static_cast<char>(((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')) & 0xFF);
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

bool IsBelow(const std::string& folder, const std::string& path) {
  if (folder == "/") return !path.empty() && path.front() == '/';
  return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

TrashPlaces TrashPlaces::OfProcess() {
  TrashPlaces places;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    places.dataHome = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    std::string folder = home != nullptr && home[0] == '/' ? home : "";
    if (folder.empty()) {
      if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) folder = user->pw_dir;
    }
    places.dataHome = folder + "/.local/share";
  }
  places.uid = ::getuid();
  places.mountPointOf = [](const std::string& folder) { return MountPointIn(ReadMountInfo(), folder); };
  return places;
}

std::string MountPointIn(const std::string& mountinfo, const std::string& path) {
  std::string best = "/";
  std::istringstream lines(mountinfo);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    // The fifth field is the mount point.
    std::string field;
    int read = 0;
    while (read < 5 && fields >> field) ++read;
    if (read < 5) continue;
    const std::string point = Unescaped(field);
    if (point.empty() || point.front() != '/') continue;
    if (IsBelow(point, path) && point.size() > best.size()) best = point;
  }
  return best;
}

std::string TrashInfoEscaped(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
    if (plain) {
      text += c;
    } else {
      text += '%';
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
  }
  return text;
}

TrashOutcome MoveToTrash(const std::string& file, const TrashPlaces& places, std::time_t now) {
  TrashOutcome outcome;
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) {
    outcome.reason = SystemReason(errno);
    return outcome;
  }
  if (S_ISDIR(info.st_mode)) {
    outcome.reason = SystemReason(EISDIR);
    return outcome;
  }
  // The original place as the trash records it: the folder without links, then the name itself.
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(file).parent_path(), error), error);
  if (error) {
    outcome.reason = error.message();
    return outcome;
  }
  const std::string path = (folder / fs::path(file).filename()).string();
  const std::string top = places.mountPointOf(folder.string());

  const fs::path dataHome = fs::weakly_canonical(fs::path(places.dataHome), error);
  if (!error && !places.dataHome.empty() && places.mountPointOf(dataHome.string()) == top) {
    fs::create_directories(dataHome, error);
    const std::string trash = (dataHome / "Trash").string();
    if (!error && EnsurePrivateFolder(trash, places.uid)) {
      const std::optional<int> failed = MoveInto(path, trash, path, now, places.uid, outcome.trashedAs);
      outcome.moved = !failed;
      if (failed) outcome.reason = *failed == EEXIST ? Tr(text::kNoFreeTrashName) : SystemReason(*failed);
      // A bind mount of the same file system still cannot be renamed across: its own trash is tried.
      if (!failed || *failed != EXDEV) return outcome;
    }
  }
  const std::string trash = TopTrash(top, places.uid);
  if (trash.empty()) {
    outcome.reason = text::NoTrashFor(top);
    return outcome;
  }
  const std::optional<int> failed = MoveInto(path, trash, RelativeTo(top, path), now, places.uid, outcome.trashedAs);
  outcome.moved = !failed;
  outcome.reason.clear();
  if (failed) outcome.reason = *failed == EEXIST ? Tr(text::kNoFreeTrashName) : SystemReason(*failed);
  return outcome;
}

}  // namespace lum

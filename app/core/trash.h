#pragma once
// Moving a file to the desktop's trash, laid out as freedesktop.org's trash layout (Trash 1.0) has it, so
// that the file manager lists it and can put it back: the file goes to "files/" of a trash folder under a
// name no entry there has yet, beside "info/<name>.trashinfo" with its original place (Path) and the time
// (DeletionDate). A file on the file system of the user's data folder goes to the home trash
// ($XDG_DATA_HOME/Trash); one on another file system to that file system's own trash at its top folder
// ($topdir/.Trash/$uid when the administrator made $topdir/.Trash, a sticky folder, else $topdir/.Trash-$uid),
// never copied across file systems. Nothing in a trash is ever overwritten.

#include <ctime>
#include <functional>
#include <string>

namespace lum {

// Where the trash folders are.
struct TrashPlaces {
  std::string dataHome;  // $XDG_DATA_HOME; the home trash is its "Trash"
  unsigned uid = 0;      // the user's id, in the names of the trash folders of other file systems
  // The top folder (mount point) of the file system that holds `folder`, an absolute path without links.
  std::function<std::string(const std::string& folder)> mountPointOf;

  // This process's: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; the mount points
  // of /proc/self/mountinfo.
  static TrashPlaces OfProcess();
};

struct TrashOutcome {
  bool moved = false;
  std::string trashedAs;  // the file's path in the trash, when moved
  std::string reason;     // why it was not moved (it stays where it was)
};

TrashOutcome MoveToTrash(const std::string& file, const TrashPlaces& places, std::time_t now = std::time(nullptr));

// The mount point, among the mount table `mountinfo` (as /proc/self/mountinfo lists it), that holds the
// absolute path `path`: the longest one that is a whole-component prefix of it; "/" when none is.
std::string MountPointIn(const std::string& mountinfo, const std::string& path);

// A path as the Path key of a .trashinfo file writes it: bytes other than letters, digits, "-._~" and "/"
// as %XX.
std::string TrashInfoEscaped(const std::string& path);

}  // namespace lum

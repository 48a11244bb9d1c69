#pragma once
// Where the program keeps its files (config.ini, the log, props.xml, Profiles, info.txt).

#include <filesystem>
#include <optional>
#include <string>

namespace lum {

// What the folder is chosen from; gathered by the caller so the rule itself can be tested.
struct FolderSources {
  std::optional<std::filesystem::path> homeOption;       // --home DIR
  std::optional<std::filesystem::path> homeEnvironment;  // LUM_HOME, when set and not empty
  std::filesystem::path executableFolder;                // folder of the running program
  // The program runs from an installed tree (<prefix>/bin beside <prefix>/lib/lum): its folder is never the
  // program folder, even where it can be written (root, or a prefix in the user's home).
  bool installed = false;
  std::filesystem::path dataHome;  // XDG data folder: $XDG_DATA_HOME, else ~/.local/share
};

// The sources of this process: LUM_HOME, /proc/self/exe and the XDG variables.
FolderSources CurrentFolderSources(std::optional<std::filesystem::path> homeOption);

// Whether an executable in `executableFolder` runs from an installed tree: its libraries are in the private
// folder lib/lum beside bin (a build tree keeps them beside the executable).
bool InstalledLayout(const std::filesystem::path& executableFolder);

// --home, else LUM_HOME, else the executable's folder when it is writable and not installed (a build tree),
// else the XDG data folder of LUM (an installed program). The result is absolute.
std::filesystem::path ChooseProgramFolder(const FolderSources& sources);

// Creates the folder (and its parents) when missing; false when it is not a usable folder afterwards.
bool PrepareProgramFolder(const std::filesystem::path& folder, std::string* error);

// Whether a file can be made in the folder (tried with a file of its own, removed at once: permissions,
// a read-only mount and a full disk all show); the reason in `error` when not.
bool FolderWritable(const std::filesystem::path& folder, std::string* error);

// Removes what a writer of config.ini or props.xml left in the folder when it was ended between writing its
// temporary file and the rename: only regular files of the temporary names these writers give (".config.ini.tmp"
// or ".props.xml.tmp" and six characters, and "props.xml." and six of an earlier version). Called once the
// program holds its single-instance guard, so no writer of its own is busy with them. How many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// The folder with one "/" appended: the form the program composes its paths from.
std::string FolderWithSlash(const std::filesystem::path& folder);

}  // namespace lum

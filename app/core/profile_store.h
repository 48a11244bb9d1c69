#pragma once
// The store of named profiles: one file per profile in the folder "Profiles", named after the profile with
// the configured extension. It lists the files, saves the save page, the main window's place and the
// current camera's state under a name (creating or replacing the file), loads them back and deletes a
// file. The automatic profile, named by the configuration, is one of them; the program keeps it up to date.
//
// Every save replaces the file atomically (a temporary file in the folder, flushed to disk, renamed over
// the profile), so a crash, a kill or a full disk never leaves a half profile. Names that would reach a
// file outside the folder are refused. Failures are results, never messages, except the refusal to delete
// the automatic profile; what went wrong goes to the log.

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace lum {

class ProfileCamera;
class ProfileWindows;
class Services;

struct Profile {
  std::string path;
  std::time_t created = 0;
  std::time_t modified = 0;  // 0 until known
};

class ProfileStore {
 public:
  // Replaces the file at `path` with `bytes`; false when the old file was kept.
  using FileReplacer = std::function<bool(const std::string& path, std::span<const std::uint8_t> bytes)>;
  using Log = std::function<void(const std::string& line)>;

  explicit ProfileStore(Services& services);

  // Folder with a trailing "/", extension without the dot, name of the automatic profile. Temporary files
  // that an earlier run left behind when it ended in the middle of a save are removed.
  void SetUp(const std::string& folder, const std::string& extension, const std::string& autoName);
  // What the profiles save and restore; either may be null (nothing of it is saved or restored).
  void Attach(ProfileWindows* windows, ProfileCamera* camera);
  void SetFileReplacer(FileReplacer replace) { replace_ = std::move(replace); }
  void SetLog(Log log) { log_ = std::move(log); }

  // Rebuilds the list from the folder (sorted by file name); false without a folder or when an entry
  // could not be handled.
  bool Rescan();
  // Rescan; when it worked, the list box is emptied and gets the names in list order.
  bool FillList(HWND listBox);
  const std::vector<Profile>& Profiles() const { return profiles_; }
  // The first listed profile of exactly this name; null when there is none.
  const Profile* Find(const std::string& name) const;
  std::string PathFor(const std::string& name) const;

  bool SaveProfile(const std::string& name);
  bool LoadProfile(const std::string& name);
  // Refuses the automatic profile with a message; the list is not changed (the page rescans).
  bool DeleteProfile(const std::string& name);
  // The two times of a listed profile as "%d.%m.%Y %H:%M".
  bool ShowDates(const std::string& name, std::string& created, std::string& modified) const;

  const std::string& Folder() const { return folder_; }
  const std::string& Extension() const { return extension_; }
  const std::string& AutoName() const { return autoName_; }

 private:
  // A name whose file stays inside the folder, and an extension that keeps it there.
  bool Usable(const std::string& name) const;
  Profile* FindListed(const std::string& name);
  bool IsProfileFileName(const std::string& fileName) const;
  void RemoveLeftoverTemporaries() const;
  bool Save(Profile& profile);
  bool Load(Profile& profile);
  void Report(const std::string& name, const std::string& what) const;

  Services& services_;
  std::string folder_;
  std::string extension_;
  std::string autoName_;
  std::vector<Profile> profiles_;
  ProfileWindows* windows_ = nullptr;
  ProfileCamera* camera_ = nullptr;
  FileReplacer replace_;
  Log log_;
};

// A profile of the file at `path`: its times read from the file, or the current time as its creation time
// (and 0 as the time of its last save) when the file's header cannot be read.
Profile ProfileAt(const std::string& path);

}  // namespace lum

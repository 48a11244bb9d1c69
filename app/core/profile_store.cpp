/*
 * Keeps a list of the profiles in one folder and moves settings between their files and the
 * running program. SetUp names the folder and extension, Attach gives the windows and the camera,
 * and Rescan builds the list that lookups by name use. Saving gathers the state of the attached
 * parts, encodes it and replaces the file; loading decodes the file and hands the values back to
 * the same parts. SaveProfile and LoadProfile turn exceptions from this work into a logged line
 * and a false result.
 */
#include "core/profile_store.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <utility>

#include "core/profile/calendar_time.h"
#include "core/profile/main_window_record.h"
#include "core/profile/profile_file.h"
#include "core/profile/profile_names.h"
#include "core/profile/profile_parts.h"
#include "core/profile/profile_texts.h"
#include "core/services.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/replace_file.h"
#include "platform/window.h"

namespace lum {

namespace fs = std::filesystem;

namespace {

// Far above any profile (a few kilobytes); a larger file is read only this far.
constexpr std::size_t kMaxProfileFileBytes = 4 << 20;

// Up to `limit` bytes of the file; nothing when it cannot be opened or read. Read in pieces, so that a
// profile of a few kilobytes costs no buffer of the limit's size.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::size_t limit) {
  constexpr std::size_t kPiece = 32 * 1024;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  while (file && bytes.size() < limit) {
    // The buffer grows by one piece and is then cut to what arrived. A file of 40000 bytes takes
    // 32768 in the first round and 7232 in the second; that short read sets the stream's end state
    // and stops the loop.
    const std::size_t had = bytes.size();
    const std::size_t piece = std::min(kPiece, limit - had);
    bytes.resize(had + piece);
    file.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(piece));
    bytes.resize(had + static_cast<std::size_t>(file.gcount()));
  }
  // Only bad() counts as a failure, because a normal end of file in the middle of a piece sets the
  // fail bit too.
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool IsAbsoluteFolder(const std::string& folder) { return !folder.empty() && folder.front() == '/'; }

}  // namespace

Profile ProfileAt(const std::string& path) {
  Profile profile{.path = path};
  std::optional<ProfileTimes> times;
  if (!path.empty()) {
    // The times stand at the front of the file, so listing a folder reads only the first 136 bytes
    // of each profile.
    if (const auto head = ReadFileBytes(path, kProfileTimesFileBytes)) times = DecodeProfileTimes(*head);
  }
  if (times) {
    profile.created = times->created;
    profile.modified = times->modified;
  } else {
    // A profile without readable times, such as one not saved yet, counts as created now;
    // `modified` keeps its initial value.
    profile.created = std::time(nullptr);
  }
  return profile;
}

ProfileStore::ProfileStore(Services& services)
    : services_(services),
      replace_([](const std::string& path, std::span<const std::uint8_t> bytes) {
        return platform::ReplaceFile(path, bytes);
      }),
      log_([](const std::string& line) { std::cerr << "LUM: " << line << '\n'; }) {}

void ProfileStore::SetUp(const std::string& folder, const std::string& extension, const std::string& autoName) {
  folder_ = folder;
  extension_ = extension;
  autoName_ = autoName;
  // Must follow the assignments, since it searches folder_ and recognises profiles by extension_.
  RemoveLeftoverTemporaries();
}

// Either pointer may be null; saving and loading then leave that part out. The objects are not
// owned here and must outlive their use.
void ProfileStore::Attach(ProfileWindows* windows, ProfileCamera* camera) {
  windows_ = windows;
  camera_ = camera;
}

bool ProfileStore::IsProfileFileName(const std::string& fileName) const {
  const std::string suffix = "." + extension_;
  return fileName.size() >= suffix.size() &&
         fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void ProfileStore::RemoveLeftoverTemporaries() const {
  if (folder_.empty()) return;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::optional<std::string_view> target = platform::TemporaryTarget(name);
    // Only a temporary whose target has the profile extension is removed, so those of other files
    // in the folder stay. An error from the type query does not end the loop, because increment
    // sets `error` anew.
    if (target && IsProfileFileName(std::string(*target)) && it->is_regular_file(error)) {
      ::unlink(it->path().c_str());
    }
  }
}

bool ProfileStore::Rescan() {
  // Returns before the list is cleared, so without a folder the previous entries stay.
  if (folder_.empty()) return false;
  profiles_.clear();
  bool ok = true;
  std::vector<std::string> paths;
  std::error_code error;
  fs::directory_iterator it(folder_, error);
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsProfileFileName(name)) continue;
    std::error_code entryError;
    if (it->is_regular_file(entryError)) paths.push_back(it->path().string());
    // One unreadable entry makes the result false but does not stop the scan; the list then still
    // holds what could be read.
    if (entryError) ok = false;
  }
  if (error) ok = false;
  // The file system's own order (a hash on most Linux file systems) means nothing to a user.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    try {
      profiles_.push_back(ProfileAt(path));
    } catch (...) {
      ok = false;
    }
  }
  return ok;
}

bool ProfileStore::FillList(HWND listBox) {
  // The list box is cleared only after a full success, so a failed scan leaves its old lines
  // standing.
  if (!Rescan()) return false;
  platform::SendMessage(listBox, platform::LB_RESETCONTENT, 0, 0);
  for (const Profile& profile : profiles_) {
    const std::u16string name = platform::Utf8ToUtf16(ProfileName(profile.path));
    platform::SendMessage(listBox, platform::LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  return true;
}

// The pointer leads into profiles_, so a later Rescan or an added profile can make it invalid.
const Profile* ProfileStore::Find(const std::string& name) const {
  const auto found = std::find_if(profiles_.begin(), profiles_.end(),
                                  [&](const Profile& profile) { return ProfileName(profile.path) == name; });
  return found == profiles_.end() ? nullptr : &*found;
}

Profile* ProfileStore::FindListed(const std::string& name) {
  // The const overload does the search; casting const away is allowed because the store itself is
  // not const here.
  return const_cast<Profile*>(std::as_const(*this).Find(name));
}

// Nothing is put between folder and name, so folder_ must end with "/", and extension_ carries no
// dot: "/p/", "a" and "x" give "/p/a.x".
std::string ProfileStore::PathFor(const std::string& name) const { return folder_ + name + "." + extension_; }

bool ProfileStore::Usable(const std::string& name) const {
  // Both forms are checked: an empty name would pass as ".x", and an extension containing "/"
  // shows only in the joined file name.
  const std::string fileName = name + "." + extension_;
  return !folder_.empty() && IsSafeProfileName(name) && IsSafeProfileName(fileName);
}

bool ProfileStore::SaveProfile(const std::string& name) {
  try {
    if (!Usable(name)) {
      Report(name, "refused: the name is no file name in the profiles folder");
      return false;
    }
    Profile* profile = FindListed(name);
    if (profile == nullptr) {
      // The file may exist although the list does not know it; ProfileAt then takes over its
      // creation time, which the save writes back.
      profiles_.push_back(ProfileAt(PathFor(name)));
      profile = &profiles_.back();
    }
    return Save(*profile);
  } catch (const std::exception& failure) {
    Report(name, std::string("not saved: ") + failure.what());
  } catch (...) {
    Report(name, "not saved");
  }
  return false;
}

bool ProfileStore::Save(Profile& profile) {
  ProfileContent content;
  if (windows_ != nullptr) {
    const std::optional<SavePageState> page = windows_->SavePage();
    // Without a page the record holds only its six members, at their default values.
    content.savePageHasWindow = page.has_value();
    if (page) content.savePage = *page;
    content.mainWindow = windows_->MainWindowRect();
  } else {
    content.savePageHasWindow = false;
  }
  if (camera_ != nullptr && camera_->Current()) content.cameraState = camera_->SaveState();

  const std::time_t previous = profile.modified;
  // The stamp is part of the encoded bytes, so it is set before encoding and put back if the file
  // cannot be replaced.
  profile.modified = std::time(nullptr);
  const std::vector<std::uint8_t> bytes = EncodeProfile({profile.created, profile.modified}, content);
  if (!replace_(profile.path, bytes)) {
    profile.modified = previous;
    Report(ProfileName(profile.path), "not saved: " + profile.path + " cannot be written; the old file stays");
    return false;
  }
  return true;
}

bool ProfileStore::LoadProfile(const std::string& name) {
  try {
    Profile* found = Usable(name) ? FindListed(name) : nullptr;
    return found != nullptr && Load(*found);
  } catch (const std::exception& failure) {
    Report(name, std::string("not loaded: ") + failure.what());
  } catch (...) {
    Report(name, "not loaded");
  }
  return false;
}

bool ProfileStore::Load(Profile& profile) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(profile.path, kMaxProfileFileBytes);
  if (!bytes) return false;  // no file yet: the first run
  // The page's present state is the starting point for decoding, so values the file does not reach
  // keep their current setting. It also supplies the prefix to fall back on below.
  const std::optional<SavePageState> page = windows_ != nullptr ? windows_->SavePage() : std::nullopt;
  const bool camera = camera_ != nullptr && camera_->Current();
  DecodedProfile decoded = DecodeProfile(*bytes, page.value_or(SavePageState{}), page.has_value(), camera);

  const std::string name = ProfileName(profile.path);
  // Taken over even when a later record fails to decode.
  if (decoded.times) {
    profile.created = decoded.times->created;
    profile.modified = decoded.times->modified;
  }
  // Values are applied in record order, as far as they were read.
  if (page && decoded.savePageValues > 0) {
    if (!IsAbsoluteFolder(decoded.savePage.folder)) {
      // A folder from another system ("C:\Photos\") would make pictures go to a folder of that name
      // under whatever folder the program runs in.
      const std::string folder = windows_->DefaultSaveFolder();
      Report(name, "save folder \"" + decoded.savePage.folder + "\" is no folder here; " + folder + " is used");
      decoded.savePage.folder = folder;
    }
    // The explicit length 2 is needed: built from the bare literal, the view would end at the NUL
    // and search for "/" alone.
    if (decoded.savePage.prefix.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
      // The prefix starts every picture's file name: a "/" in it would put pictures into other folders.
      Report(name, "prefix \"" + decoded.savePage.prefix + "\" is no start of a file name; \"" + page->prefix +
                       "\" is kept");
      decoded.savePage.prefix = page->prefix;
    }
    windows_->ApplySavePage(decoded.savePage, decoded.savePageComplete);
  }
  if (decoded.mainWindow && windows_ != nullptr && RestorableMainWindowRect(*decoded.mainWindow)) {
    windows_->PlaceMainWindow(*decoded.mainWindow);
  }
  // `camera` was asked before decoding and also decided whether the camera block was read at all.
  if (decoded.cameraState && camera) camera_->LoadState(*decoded.cameraState);
  // Checked last, so a false result can still mean that the values before the error were applied.
  if (!decoded.error.empty()) {
    Report(name, "read up to an error: " + decoded.error);
    return false;
  }
  return true;
}

bool ProfileStore::DeleteProfile(const std::string& name) {
  // The automatic profile is refused with a message to the user; the other failures only return
  // false.
  if (name == autoName_) {
    services_.MessageBox(Tr(text::kCannotDeleteProfile) + autoName_);
    return false;
  }
  if (!Usable(name)) return false;
  // Only the file goes; the entry in profiles_ stays until the next Rescan.
  return ::unlink(PathFor(name).c_str()) == 0;
}

bool ProfileStore::ShowDates(const std::string& name, std::string& created, std::string& modified) const {
  // The dates come from the list in memory, not from the file. For an unlisted name both strings
  // are left untouched.
  const Profile* profile = Find(name);
  if (profile == nullptr) return false;
  created = FormatProfileTime(profile->created);
  modified = FormatProfileTime(profile->modified);
  return true;
}

void ProfileStore::Report(const std::string& name, const std::string& what) const {
  // Calling an empty std::function would throw, and Report also runs inside the catch blocks of
  // saving and loading.
  if (log_) log_("profile \"" + name + "\": " + what);
}

}  // namespace lum

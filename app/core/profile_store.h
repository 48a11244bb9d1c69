#pragma once
// The store of named profiles in the folder "Profiles", and the automatic profile that keeps the settings
// across restarts. For now an empty shell: it keeps its folder, extension and automatic name, finds no
// profiles and saves nothing; the profile files come with their own work.

#include <string>

namespace lum {

class ProfileStore {
 public:
  // Folder with a trailing "/", extension without the dot, name of the automatic profile.
  void SetUp(const std::string& folder, const std::string& extension, const std::string& autoName);
  bool Rescan();
  bool SaveProfile(const std::string& name);
  bool LoadProfile(const std::string& name);

  const std::string& Folder() const { return folder_; }
  const std::string& Extension() const { return extension_; }
  const std::string& AutoName() const { return autoName_; }
  // What the program asked of the store so far (for tests and for the later profile work).
  int SavesRequested() const { return saves_; }
  int LoadsRequested() const { return loads_; }

 private:
  std::string folder_;
  std::string extension_;
  std::string autoName_;
  int saves_ = 0;
  int loads_ = 0;
};

}  // namespace lum

#pragma once
// The picture saved last in this run, as the main window offers it: to open it with the desktop's viewer,
// and to show the folder the pictures go to.

#include <optional>
#include <string>

namespace lum {

class Services;

// Opens a picture with the desktop's viewer; one deleted or moved since it was saved, or a desktop without
// a viewer, is said instead (with the picture's path). False when it did not open.
bool OpenPicture(Services& services, const std::string& path);
// Shows the folder in the desktop's file manager, or says that there is none (with the folder).
bool OpenPicturesFolder(Services& services, const std::string& folder);

class LastPicture {
 public:
  void Saved(std::string path) { path_ = std::move(path); }
  const std::optional<std::string>& Path() const { return path_; }

  // OpenPicture of the last picture; false when there is none.
  bool Open(Services& services) const { return path_ && OpenPicture(services, *path_); }
  // The folder to show: the last picture's, else the one the next picture goes to (`nextName`'s) when it
  // exists, else the save folder.
  std::string PicturesFolder(const std::string& nextName, const std::string& saveFolder) const;

 private:
  std::optional<std::string> path_;
};

}  // namespace lum

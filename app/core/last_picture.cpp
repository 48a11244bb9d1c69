/*
 * Opens pictures and folders through Services, turning each failure into a message box and false,
 * and picks the folder to show.
 */
#include "core/last_picture.h"

#include <filesystem>
#include <system_error>

#include "core/save_page_state.h"
#include "core/services.h"
#include "core/shooting_texts.h"

namespace lum {

bool OpenPicture(Services& services, const std::string& path) {
  std::error_code error;
  // The error_code overload does not throw; a missing file or a failed query counts as gone.
  if (!std::filesystem::is_regular_file(path, error)) {
    services.MessageBox(text::PictureGone(path));
    return false;
  }
  if (services.OpenFile(path)) return true;
  services.MessageBox(text::NoViewerFor(path));
  return false;
}

bool OpenPicturesFolder(Services& services, const std::string& folder) {
  if (services.OpenFolder(folder)) return true;
  services.MessageBox(text::NoFileManagerFor(folder));
  return false;
}

std::string LastPicture::PicturesFolder(const std::string& nextName, const std::string& saveFolder) const {
  if (path_) return FolderPart(*path_);
  std::error_code error;
  if (!nextName.empty()) {
    const std::string next = FolderPart(nextName);
    // The next picture's dated folder may not exist until NextFreeFileName creates it, hence the
    // fall back to saveFolder.
    if (std::filesystem::is_directory(next, error)) return next;
  }
  return saveFolder;
}

}  // namespace lum

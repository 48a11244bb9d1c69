/*
 * Checks a folder in turn for being named, existing (or being created on a yes) and being
 * writable; the first check that fails ends it with false, and only a declined question adds no
 * message.
 */
#include "core/chosen_folder.h"

#include <filesystem>
#include <system_error>

#include "core/program_folder.h"
#include "core/services.h"
#include "core/shooting_texts.h"

namespace lum {

bool AcceptChosenFolder(Services& services, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (folder.empty()) {
    services.MessageBox(text::FolderNotAccessible(folder));
    return false;
  }
  // With an error code this does not throw: a path that cannot be examined, say for lack of
  // permission, gets a type other than not_found and is refused below without an offer to create
  // it.
  const fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found) {
    if (!services.AskYesNo(text::CreateFolderQuestion(folder))) return false;
    // False alone only means that nothing new was made, as when the folder has appeared since the
    // question, so the error must be set too.
    if (!fs::create_directories(folder, error) && error) {
      ShowError(services, Tr(text::kFolderNotCreated) + folder, error.message());
      return false;
    }
  } else if (!fs::is_directory(status)) {
    services.MessageBox(text::FolderNotAccessible(folder));
    return false;
  }
  std::string reason;
  if (!FolderWritable(folder, &reason)) {
    ShowError(services, text::FolderNotWritable(folder), reason);
    return false;
  }
  return true;
}

}  // namespace lum

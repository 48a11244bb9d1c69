// Loads the definitions editor, a library of Qt dialogs kept apart so that the camera library itself needs
// no toolkit and no display, and runs it over defMap.

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "common/log_file.h"
#include "properties/editor_host.h"

namespace camera {

namespace {

// An address inside the camera library, whose file dladdr names.
const char kInsideThisLibrary = 0;

// The folder of the camera library: the editor library is installed beside it. When this code is linked
// into a program instead, the program's folder.
std::filesystem::path LibraryFolder() {
  Dl_info info{};
  if (::dladdr(&kInsideThisLibrary, &info) != 0 && info.dli_fname != nullptr && info.dli_fname[0] == '/')
    return std::filesystem::path(info.dli_fname).parent_path();
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

std::string LoaderError() {
  const char* text = ::dlerror();
  return text != nullptr ? text : "unknown error";
}

// The editor's entry point; loaded once, later calls find it loaded. The library is never unloaded: Qt
// does not support being unloaded.
EditorEntry LoadEditor(std::string& error) {
  const std::filesystem::path file = LibraryFolder() / LUM_EDITOR_LIBRARY;
  void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    error = LoaderError();
    return nullptr;
  }
  void* entry = ::dlsym(library, kEditorEntryName);
  if (entry == nullptr) {
    error = LoaderError();
    return nullptr;
  }
  return reinterpret_cast<EditorEntry>(entry);
}

const char* ResultText(int result) {
  switch (result) {
    case kEditorVersionMismatch: return "the editor library belongs to another version of the camera library";
    case kEditorNoDisplay: return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    case kEditorNoWidgets: return "the program runs a Qt application without widgets";
    case kEditorWrongThread: return "called on another thread than the program's user-interface thread";
    default: return "unknown result";
  }
}

}  // namespace

void RunDefinitionsEditor() {
  std::string error;
  const EditorEntry entry = LoadEditor(error);
  if (entry == nullptr) {
    LogError("Can not open properties definitions editor: " + error);
    return;
  }
  DefMapEditorHost host;
  const int result = entry(kEditorAbiVersion, &host);
  if (result != kEditorClosed)
    LogError(std::string("Can not open properties definitions editor: ") + ResultText(result));
}

}  // namespace camera

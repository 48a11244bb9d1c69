// The editor library's one entry point, looked up by name by the camera library.

#include <QApplication>
#include <QThread>

#include <cstdlib>

#include "editor/dlg_properties.h"
#include "editor/editor_services.h"

namespace camera {

namespace {

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

void RunDialog(DefinitionsEditorHost& host, QWidget* parent) {
  QtEditorServices services;
  DlgProperties dialog(host, services, parent);
  dialog.exec();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int LumRunDefinitionsEditor(int abiVersion,
                                                                              DefinitionsEditorHost* host) {
  if (abiVersion != kEditorAbiVersion || host == nullptr) return kEditorVersionMismatch;
  if (QCoreApplication* running = QCoreApplication::instance()) {
    // A Qt program: the editor is modal over its active window, in its event loop.
    if (qobject_cast<QApplication*>(running) == nullptr) return kEditorNoWidgets;
    if (QThread::currentThread() != running->thread()) return kEditorWrongThread;
    RunDialog(*host, QApplication::activeWindow());
    return kEditorClosed;
  }
  // Any other program: a Qt application for as long as the editor is open. Without a display Qt would end
  // the process, so that is checked first.
  if (!DisplayNamed()) return kEditorNoDisplay;
  int argc = 1;
  char name[] = "camera-editor";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  RunDialog(*host, nullptr);
  return kEditorClosed;
}

}  // namespace camera

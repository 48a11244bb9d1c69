#pragma once
// Driving modal dialogs from a test: a step runs on the dialog once it is the active modal widget, inside
// the dialog's own event loop. A dialog that a step leaves open past the safety time is rejected and
// fails the test, so no test waits for a person.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace camera::editortest {

inline constexpr auto kSafety = std::chrono::seconds(10);

// Runs `step` once on the modal dialog whose object name is `name` when it has opened.
inline void OnModal(const QString& name, std::function<void(QDialog&)> step) {
  auto* timer = new QTimer(qApp);
  const auto deadline = std::chrono::steady_clock::now() + kSafety;
  auto pending = std::make_shared<std::function<void(QDialog&)>>(std::move(step));
  QObject::connect(timer, &QTimer::timeout, timer, [timer, name, deadline, pending] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr && dialog->objectName() == name && *pending) {
      auto run = std::move(*pending);
      *pending = nullptr;
      run(*dialog);
      return;  // the timer stays to watch that the step closed the dialog
    }
    if (!*pending && (dialog == nullptr || dialog->objectName() != name)) {
      timer->deleteLater();
      timer->stop();
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "dialog " << name.toStdString() << (*pending ? " never opened" : " left open");
      if (dialog != nullptr) dialog->reject();
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(5);
}

}  // namespace camera::editortest

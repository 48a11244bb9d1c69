// The test program of LUM: GoogleTest with a QApplication on the offscreen platform, whose event loop also
// runs the platform messages of the user-interface thread, as in the program.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "ui/message_pump.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  lum::ui::QtMessagePump pump;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

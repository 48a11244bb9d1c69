// The program itself, started as a process the way a user starts it.

#include <gtest/gtest.h>

#include <signal.h>

#include <QProcess>

#include "app_fixture.h"

namespace lum::test {
namespace {

// The program as a user starts it; under ThreadSanitizer it gets the test program's view of Qt (see main).
void PrepareProgram(QProcess& lum, const QStringList& arguments) {
  lum.setProgram(QStringLiteral(LUM_PROGRAM));
  lum.setArguments(arguments);
#if defined(__SANITIZE_THREAD__)
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString options = environment.value(QStringLiteral("TSAN_OPTIONS"));
  environment.insert(QStringLiteral("TSAN_OPTIONS"),
                     options + (options.isEmpty() ? "" : ":") + QStringLiteral("ignore_noninstrumented_modules=1"));
  lum.setProcessEnvironment(environment);
#endif
}

TEST(Program, EndsLikeExitOnSigtermReleasingTheCameraAndWritingTheConfiguration) {
  TempFolder home;
  QProcess lum;
  PrepareProgram(lum, {QStringLiteral("--home"), QString::fromStdString(home.path().string()), QStringLiteral("--virtual-camera")});
  lum.start();
  ASSERT_TRUE(lum.waitForStarted(kWaitMs));
  // Running with live view: the library has logged the start of the preview.
  ASSERT_TRUE(WaitFor([&] { return home.Read("main.log").find("Starting preview") != std::string::npos; }));
  ::kill(static_cast<pid_t>(lum.processId()), SIGTERM);
  ASSERT_TRUE(lum.waitForFinished(kWaitMs));
  EXPECT_EQ(lum.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(lum.exitCode(), 0);
  EXPECT_NE(home.Read("config.ini").find("[Korvel Lumetra]"), std::string::npos);
  EXPECT_NE(home.Read("main.log").find("Finish Canon SDK"), std::string::npos);
}

TEST(Program, RefusesAnUnknownArgumentWithItsUsage) {
  QProcess lum;
  PrepareProgram(lum, {QStringLiteral("--frobnicate")});
  lum.start();
  ASSERT_TRUE(lum.waitForFinished(kWaitMs));
  EXPECT_EQ(lum.exitCode(), 2);
  EXPECT_TRUE(lum.readAllStandardError().contains("unknown argument: --frobnicate"));
}

}  // namespace
}  // namespace lum::test

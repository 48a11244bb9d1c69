#include "ui/logind.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QtDebug>

namespace lum::ui {

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
// Answers of logind's Can* calls that let the call go ahead.
constexpr const char* kAllowed[] = {"yes", "challenge"};

// The lock logind hands out: a descriptor whose closing ends the inhibition.
class LogindInhibitor : public SleepInhibitor {
 public:
  explicit LogindInhibitor(int fd) : fd_(fd) {}
  ~LogindInhibitor() override { ::close(fd_); }
  LogindInhibitor(const LogindInhibitor&) = delete;
  LogindInhibitor& operator=(const LogindInhibitor&) = delete;

 private:
  int fd_;
};

// Logind answers at once or not at all: a call that takes longer counts as failed.
constexpr int kCallTimeoutMs = 5000;

// Calls a method of logind's manager on the system bus; an invalid reply (with a warning) when the bus or
// logind cannot be reached.
QDBusMessage CallManager(const QString& method, const QList<QVariant>& arguments = {}) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    qWarning("LUM: no system D-Bus (%s); logind cannot be asked", qPrintable(bus.lastError().message()));
    return QDBusMessage::createError(bus.lastError());
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, method);
  call.setArguments(arguments);
  return bus.call(call, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

bool LogindPowerOff() {
  const QDBusReply<QString> can = CallManager(QStringLiteral("CanPowerOff"));
  if (!can.isValid()) {
    qWarning("LUM: logind CanPowerOff failed: %s", qPrintable(can.error().message()));
    return false;
  }
  if (std::find(std::begin(kAllowed), std::end(kAllowed), can.value()) == std::end(kAllowed)) {
    qWarning("LUM: logind does not allow powering off (%s)", qPrintable(can.value()));
    return false;
  }
  const QDBusReply<void> off = CallManager(QStringLiteral("PowerOff"), {false});
  if (!off.isValid()) {
    qWarning("LUM: logind PowerOff refused: %s", qPrintable(off.error().message()));
    return false;
  }
  return true;
}

std::unique_ptr<SleepInhibitor> LogindInhibitSleep(const std::string& why) {
  const QDBusReply<QDBusUnixFileDescriptor> reply = CallManager(
      QStringLiteral("Inhibit"),
      {QStringLiteral("sleep:idle"), QStringLiteral("LUM"), QString::fromStdString(why), QStringLiteral("block")});
  if (!reply.isValid() || !reply.value().isValid()) {
    qWarning("LUM: logind Inhibit failed: %s", qPrintable(reply.error().message()));
    return nullptr;
  }
  // The reply's descriptor closes with the reply: keep a duplicate of our own.
  const int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  return std::make_unique<LogindInhibitor>(fd);
}

}  // namespace lum::ui

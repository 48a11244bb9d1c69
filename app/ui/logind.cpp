#include "ui/logind.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <QDBusConnection>
#include <QDBusInterface>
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

// The manager object, or null (with a warning) when the system bus is not there.
std::unique_ptr<QDBusInterface> Manager() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    qWarning("LUM: no system D-Bus (%s); logind cannot be asked", qPrintable(bus.lastError().message()));
    return nullptr;
  }
  return std::make_unique<QDBusInterface>(kService, kPath, kManager, bus);
}

}  // namespace

bool LogindPowerOff() {
  const std::unique_ptr<QDBusInterface> manager = Manager();
  if (!manager) return false;
  const QDBusReply<QString> can = manager->call(QStringLiteral("CanPowerOff"));
  if (!can.isValid()) {
    qWarning("LUM: logind CanPowerOff failed: %s", qPrintable(can.error().message()));
    return false;
  }
  if (std::find(std::begin(kAllowed), std::end(kAllowed), can.value()) == std::end(kAllowed)) {
    qWarning("LUM: logind does not allow powering off (%s)", qPrintable(can.value()));
    return false;
  }
  const QDBusReply<void> off = manager->call(QStringLiteral("PowerOff"), false);
  if (!off.isValid()) {
    qWarning("LUM: logind PowerOff refused: %s", qPrintable(off.error().message()));
    return false;
  }
  return true;
}

std::unique_ptr<SleepInhibitor> LogindInhibitSleep(const std::string& why) {
  const std::unique_ptr<QDBusInterface> manager = Manager();
  if (!manager) return nullptr;
  const QDBusReply<QDBusUnixFileDescriptor> reply =
      manager->call(QStringLiteral("Inhibit"), QStringLiteral("sleep:idle"), QStringLiteral("LUM"),
                    QString::fromStdString(why), QStringLiteral("block"));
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

/*
 * Writes a bus configuration into a temporary folder, starts dbus-daemon on it and reads the bus
 * address from the daemon's output. A failed step leaves the address empty, which is what
 * isRunning() reports.
 */
#include "private_bus.h"

#include <QFile>

PrivateBus::PrivateBus() {
  const QString config = dir_.filePath("bus.conf");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(
      ("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
       "<busconfig><type>session</type><listen>unix:dir=" +
       dir_.path().toUtf8() +
       "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
       "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n"));
  // Closing flushes the configuration to disk before the daemon reads it.
  file.close();
  daemon_ = std::make_unique<QProcess>();
  // With --nofork the daemon stays the process that QProcess watches and can stop.
  daemon_->start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address=1"});
  if (!daemon_->waitForStarted(3000)) return;
  // Waits at most 50 times 100 ms, about five seconds, for the address line.
  for (int i = 0; i < 50 && !daemon_->canReadLine(); ++i) daemon_->waitForReadyRead(100);
  address_ = QString::fromUtf8(daemon_->readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
  // Clients leave while their bus still runs.
  for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
  if (daemon_ && daemon_->state() != QProcess::NotRunning) {
    daemon_->terminate();
    if (!daemon_->waitForFinished(2000)) daemon_->kill();
  }
}

QDBusConnection PrivateBus::connect(const QString& name) {
  names_.append(name);
  return QDBusConnection::connectToBus(address_, name);
}

#pragma once
// A private D-Bus session bus for one test: its own dbus-daemon with no service activation, so
// nothing outside the test answers on it, stopped when the object goes.
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class PrivateBus {
public:
  PrivateBus();
  ~PrivateBus();
  bool isRunning() const { return !address_.isEmpty(); }
  QString address() const { return address_; }
  // A new connection to the bus under its own name (each name is one client of the bus).
  QDBusConnection connect(const QString& name);

private:
  QTemporaryDir dir_;
  std::unique_ptr<QProcess> daemon_;
  QString address_;
  QStringList names_;
};

#include "support/fprintd_service.h"

#include "support/async.h"
#include "support/program_end.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFile>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUuid>

namespace {
const QString kService = QStringLiteral("net.reactivated.Fprint");
const QString kDevice = QStringLiteral("net.reactivated.Fprint.Device");
const QString kFprintd = QStringLiteral("/usr/libexec/fprintd");
const QString kPython = QStringLiteral("/usr/bin/python3");

// A system bus as the distribution's, except that anyone may own any name: the daemon and the
// polkit stand-in run as the test's own user.
const char* kBusConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
  </policy>
</busconfig>
)";

// Asks the process to end and kills it if it is still running after three seconds. A process that
// never started returns at once, so this also suits a start that failed halfway.
void endProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(3000);
  }
}

QDBusMessage deviceCall(const QString& path, const QString& method, const QVariantList& args = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, path, kDevice, method);
  message.setArguments(args);
  return message;
}
}  // namespace

FprintdService::FprintdService(bool withReader) : withReader_(withReader) {}

// Goes in the reverse order of `start`: this program's connection first, then the daemon and
// polkit, and the bus they are connected to last. The connection name is empty when the bus never
// came up, and then there is nothing to disconnect.
FprintdService::~FprintdService() {
  if (!connectionName_.isEmpty()) QDBusConnection::disconnectFromBus(connectionName_);
  endProcess(daemon_);
  endProcess(polkit_);
  endProcess(bus_);
}

// Stops at the first thing missing, so `why` names one item even when several are absent.
bool FprintdService::installed(QString* why) {
  if (!QFile::exists(kFprintd)) {
    if (why) *why = QStringLiteral("fprintd is not installed (scripts/install-deps)");
    return false;
  }
  if (!QFile::exists(
          QStringLiteral("/usr/lib/python3/dist-packages/dbusmock/templates/polkitd.py"))) {
    if (why) *why = QStringLiteral("python3-dbusmock is not installed (scripts/install-deps)");
    return false;
  }
  if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
    if (why) *why = QStringLiteral("dbus-daemon is not installed");
    return false;
  }
  return true;
}

// `interface()` is null while the connection is not up, so it is tested before it is asked for the
// name. Gives up after 15 seconds.
bool FprintdService::waitForName(const QString& name, QString* why) {
  QDBusConnection bus = client();
  if (waitUntil(
          [&] { return bus.interface() && bus.interface()->isServiceRegistered(name).value(); },
          15000))
    return true;
  if (why) *why = name + QStringLiteral(" did not come up on the private system bus");
  return false;
}

bool FprintdService::start(QString* why) {
  if (!installed(why)) return false;
  if (!dir_.isValid()) {
    if (why) *why = QStringLiteral("no folder for the bus");
    return false;
  }
  const QString socket = dir_.filePath(QStringLiteral("system_bus_socket"));
  QFile config(dir_.filePath(QStringLiteral("system.conf")));
  // The socket's path takes the place of %1 in the configuration's listen address.
  if (!config.open(QIODevice::WriteOnly) ||
      config.write(QString::fromLatin1(kBusConfig).arg(socket).toUtf8()) < 0) {
    if (why) *why = QStringLiteral("the bus configuration could not be written");
    return false;
  }
  // Closing writes out what is still buffered; the bus daemon reads the file as soon as it starts.
  config.close();
  endWithThisProgram(bus_);
  // With --nofork the bus stays the process that `bus_` holds, so ending `bus_` ends the bus. With
  // --print-address it writes its address to standard output, where it is read below.
  bus_.start(QStringLiteral("dbus-daemon"),
             {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
              QStringLiteral("--print-address")});
  // Waits for a whole line, as reading earlier could give a cut-off address.
  if (!bus_.waitForStarted(5000) || !waitUntil([&] { return bus_.canReadLine(); }, 10000)) {
    if (why) *why = QStringLiteral("the private system bus did not start");
    return false;
  }
  busAddress_ = QString::fromUtf8(bus_.readLine()).trimmed();
  // Qt keeps connections by name for the whole program, so a unique name keeps two services in one
  // test program from sharing a connection.
  connectionName_ = QStringLiteral("tarvo-fprintd-") + QUuid::createUuid().toString(QUuid::Id128);

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Points polkit, and later the daemon, which gets the same environment, at the private bus
  // instead of the computer's own.
  env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress_);
  polkit_.setProcessEnvironment(env);
  polkit_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  endWithThisProgram(polkit_);
  polkit_.start(kPython,
                {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                 QStringLiteral("--template"), QStringLiteral("polkitd")});
  if (!polkit_.waitForStarted(5000) ||
      !waitForName(QStringLiteral("org.freedesktop.PolicyKit1"), why))
    return false;
  // The allowed actions are set before the daemon starts, so they are in place by its first
  // authorization check.
  QDBusMessage allow = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.PolicyKit1"),
      QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
      QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("SetAllowed"));
  allow << QStringList{QStringLiteral("net.reactivated.fprint.device.verify"),
                       QStringLiteral("net.reactivated.fprint.device.enroll")};
  if (client().call(allow, QDBus::Block, 10000).type() == QDBusMessage::ErrorMessage) {
    if (why) *why = QStringLiteral("the polkit stand-in did not take the allowed actions");
    return false;
  }

  env.insert(QStringLiteral("STATE_DIRECTORY"), dir_.filePath(QStringLiteral("prints")));
  // The same path is used by `command` to reach the reader. Without a reader the variable is
  // removed, since one inherited from this program's environment could still give the daemon a
  // virtual device.
  if (withReader_)
    env.insert(QStringLiteral("FP_VIRTUAL_DEVICE"), dir_.filePath(QStringLiteral("reader")));
  else
    env.remove(QStringLiteral("FP_VIRTUAL_DEVICE"));
  daemon_.setProcessEnvironment(env);
  daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  endWithThisProgram(daemon_);
  // --no-timeout: the daemon stays up between checks, as a reader's would under systemd.
  daemon_.start(kFprintd, {QStringLiteral("--no-timeout")});
  if (!daemon_.waitForStarted(5000)) {
    if (why) *why = QStringLiteral("fprintd did not start");
    return false;
  }
  // A started process is not yet reachable; it can take calls once its name is on the bus.
  return waitForName(kService, why);
}

// Asking again with the same name gives the same connection, so callers share one. It needs the
// address and name that `start` sets.
QDBusConnection FprintdService::client() {
  return QDBusConnection::connectToBus(busAddress_, connectionName_);
}

bool FprintdService::command(const QByteArray& text) {
  // The reader reads one command a connection and then closes it; a second connection before
  // that would make it drop the first.
  QLocalSocket socket;
  socket.connectToServer(dir_.filePath(QStringLiteral("reader")));
  if (!socket.waitForConnected(5000)) return false;
  socket.write(text);
  if (!socket.waitForBytesWritten(5000)) return false;
  // The reader may have closed the connection already, and `waitForDisconnected` returns false on
  // a socket that is no longer connected, so the state is looked at first.
  return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10000);
}

bool FprintdService::scan(const QString& print) {
  return command(QByteArrayLiteral("SCAN ") + print.toUtf8());
}

bool FprintdService::unplug() { return command(QByteArrayLiteral("UNPLUG")); }

bool FprintdService::enrol(const QString& print, QString* why) {
  QDBusConnection bus = client();
  const QDBusReply<QDBusObjectPath> device = bus.call(
      QDBusMessage::createMethodCall(kService, QStringLiteral("/net/reactivated/Fprint/Manager"),
                                     QStringLiteral("net.reactivated.Fprint.Manager"),
                                     QStringLiteral("GetDefaultDevice")),
      QDBus::Block, 10000);
  if (!device.isValid()) {
    if (why) *why = QStringLiteral("no reader: ") + device.error().name();
    return false;
  }
  const QString path = device.value().path();
  // Every failure from here on releases the device, so a failed enrolment does not leave it
  // claimed. The reply is ignored: when the claim itself failed there is nothing to release.
  const auto fail = [&](const QString& text) {
    if (why) *why = text;
    bus.call(deviceCall(path, QStringLiteral("Release")), QDBus::Block, 10000);
    return false;
  };
  // The empty user name stands for the caller.
  if (bus.call(deviceCall(path, QStringLiteral("Claim"), {QString()}), QDBus::Block, 10000)
          .type() == QDBusMessage::ErrorMessage)
    return fail(QStringLiteral("the reader could not be claimed"));
  // The reader's socket is there from the first claim on; kept alive, it stays there between
  // claims, so scans can be laid for later checks.
  if (!command(QByteArrayLiteral("SET_KEEP_ALIVE 1")))
    return fail(QStringLiteral("no reader socket"));
  // The property arrives wrapped in a D-Bus variant, which is unpacked here. An error reply
  // unpacks to 0, and the loop below then still lays one scan.
  const int stages = bus.call(QDBusMessage::createMethodCall(
                                  kService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                  QStringLiteral("Get"))
                                  << kDevice << QStringLiteral("num-enroll-stages"),
                              QDBus::Block, 10000)
                         .arguments()
                         .value(0)
                         .value<QDBusVariant>()
                         .variant()
                         .toInt();
  // One scan for each stage, all laid before the enrolment starts: with 5 stages, five equal scans
  // wait for the daemon.
  for (int i = 0; i < std::max(stages, 1); ++i)
    if (!scan(print)) return fail(QStringLiteral("a scan for the enrolment was not taken"));
  FprintdEnrolStatus status;
  // Connected before EnrollStart, so that no status sent right after the start is missed.
  bus.connect(kService, path, kDevice, QStringLiteral("EnrollStatus"), &status,
              SLOT(onStatus(QString, bool)));
  if (bus.call(deviceCall(path, QStringLiteral("EnrollStart"),
                          {QStringLiteral("right-index-finger")}),
               QDBus::Block, 10000)
          .type() == QDBusMessage::ErrorMessage)
    return fail(QStringLiteral("the enrolment did not start"));
  // Statuses for single stages overwrite `last` without ending the wait; only one marked as final
  // sets `done`.
  const bool finished = waitUntil([&] { return status.done; }, 30000);
  bus.disconnect(kService, path, kDevice, QStringLiteral("EnrollStatus"), &status,
                 SLOT(onStatus(QString, bool)));
  // Sent after a timeout too, so the enrolment is ended before the device is released.
  bus.call(deviceCall(path, QStringLiteral("EnrollStop")), QDBus::Block, 10000);
  // A final status can also be a failure, so being done is not enough. After a timeout the message
  // carries the last status seen, which may be empty.
  if (!finished || status.last != QLatin1String("enroll-completed"))
    return fail(QStringLiteral("the enrolment ended with ") + status.last);
  // Frees the device so that a later check can claim it.
  bus.call(deviceCall(path, QStringLiteral("Release")), QDBus::Block, 10000);
  return true;
}

#include "moc_fprintd_service.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

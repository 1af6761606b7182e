/*
 * Answers three methods on the screen capture channel and reports any other as not implemented. An
 * access request is granted outright off Wayland; on Wayland it depends on an asynchronous
 * question to the desktop portal, whose answer arrives later through the moved reply. A relaunch
 * starts a detached shell that waits for this process to end, answers, and only then schedules the
 * quit. The options replace the platform name, bus, program and process id; left empty or zero,
 * the running program's own values are used.
 */
#include "screen_capture_channel.h"

#include "common/host/host_channel.h"
#include "common/logger.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

// A prefix match, so "wayland-egl" counts as well as "wayland", while "xcb" does not.
bool isWayland(const QString& platform) { return platform.startsWith(QLatin1String("wayland")); }

// Asks the portal for its ScreenCast version: an answer means the portal can capture.
void askPortal(const QDBusConnection& bus, std::function<void(HostReply)> reply) {
  // A refusal is a successful reply carrying "denied", not a failure.
  if (!bus.isConnected()) return reply(HostReply::success(QStringLiteral("denied")));
  QDBusMessage get = QDBusMessage::createMethodCall(
      kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  // Properties.Get takes the interface first, then the property name.
  get << kScreenCast << QStringLiteral("version");
  // A portal that stays silent for 3000 ms ends in an error, which is read as "denied" below. The
  // watcher has no parent, so its handler deletes it.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, 3000));
  QObject::connect(
      watcher, &QDBusPendingCallWatcher::finished, watcher,
      [reply = std::move(reply)](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QDBusVariant> answer = *w;
        // A version that is 0 or not a number converts to 0 and counts as not offered; version 4
        // is granted.
        const bool offered = !answer.isError() && answer.value().variant().toUInt() > 0;
        reply(HostReply::success(offered ? QStringLiteral("granted") : QStringLiteral("denied")));
        w->deleteLater();
      });
}

}  // namespace

// "kill -0" sends no signal and only tests whether the process exists, so for pid 4321 the shell
// polls every 0.2 s until 4321 is gone and then becomes the new program. Started sooner, the new
// copy could be turned away by claimSingleInstance() in main().
QString relaunchScript(qint64 pid) {
  return QStringLiteral("while kill -0 ") + QString::number(pid) +
         QStringLiteral(" 2>/dev/null; do sleep 0.2; done; exec \"$0\" \"$@\"");
}

void registerScreenCaptureChannel(HostMessenger& messenger, ScreenCaptureOptions options) {
  messenger.setHandler(
      HostMessenger::Side::Host, QStringLiteral("tarvo/screen_capture"),
      [options = std::move(options)](const QString& method, const QVariant&,
                                     std::function<void(HostReply)> reply) {
        if (method == QLatin1String("requestAccess")) {
          const QString platform = options.platformName.isEmpty() ? QGuiApplication::platformName()
                                                                  : options.platformName;
          if (!isWayland(platform)) return reply(HostReply::success(QStringLiteral("granted")));
          return askPortal(options.bus ? options.bus() : QDBusConnection::sessionBus(),
                           std::move(reply));
        }
        if (method == QLatin1String("openSettings")) {
          // Screen recording has no settings pane of its own on Linux desktops: the portal asks
          // at each share. Nothing to open.
          return reply(HostReply::success());
        }
        if (method == QLatin1String("relaunch")) {
          const QString program =
              options.program.isEmpty() ? QCoreApplication::applicationFilePath() : options.program;
          const qint64 pid =
              options.waitForPid > 0 ? options.waitForPid : QCoreApplication::applicationPid();
          QProcess process;
          process.setProgram(QStringLiteral("/bin/sh"));
          // After "-c" and the script, the shell takes the next argument as $0 and the rest as $@.
          // The path and arguments are thus never pasted into the script, and spaces or quotes in
          // them survive.
          process.setArguments(QStringList{QStringLiteral("-c"), relaunchScript(pid), program} +
                               options.programArguments);
          process.setStandardInputFile(QProcess::nullDevice());
          // Success means only that the shell started. On failure no quit is scheduled, so the
          // program keeps running.
          if (!process.startDetached()) {
            return reply(
                HostReply::failure(QStringLiteral("relaunch_failed"), process.errorString()));
          }
          reply(HostReply::success());
          // The library gets its answer first; the program then ends the ordinary way.
          QTimer::singleShot(0, qApp, [terminate = options.terminate] {
            // HostStartup passes requestQuit here, which lets the main window really close instead
            // of hiding.
            if (terminate)
              terminate();
            else
              QCoreApplication::quit();
          });
          return;
        }
        reply(HostReply::notImplemented());
      });
}

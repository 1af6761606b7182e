/*
 * Starts the session script, waits for it to write a file named "ready", and reads the addresses
 * of the display, compositor and bus from that file. The bus address doubles as the sign that the
 * desktop is running; the calls that act on the desktop check it, then run a short-lived tool in
 * the client environment. A root test cannot construct the desktop, so it runs its own program
 * again under another account and gets back the output and exit code.
 */
#include "support/wayland_desktop.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>

#include "support/async.h"

namespace {
const char kUser[] = "tarvo-wayland";

// True only for a normal exit with code 0 within 15 seconds. `out` is filled even when the exit
// code is not 0, but not after a timeout or a failed start.
bool run(const QString& program, const QStringList& arguments,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
         QByteArray* out = nullptr) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program, arguments);
  if (!process.waitForFinished(15000)) return false;
  if (out) *out = process.readAllStandardOutput();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
}  // namespace

QString WaylandDesktop::sessionUser() {
  if (::geteuid() != 0) return {};
  if (!::getpwnam(kUser))
    run(QStringLiteral("useradd"),
        {QStringLiteral("--system"), QStringLiteral("--create-home"), QStringLiteral("--home-dir"),
         QStringLiteral("/var/lib/") + QLatin1String(kUser), QStringLiteral("--shell"),
         QStringLiteral("/usr/sbin/nologin"), QLatin1String(kUser)});
  // The account is looked up again, so its existence decides the result, not the exit code of
  // useradd.
  return ::getpwnam(kUser) ? QString::fromLatin1(kUser) : QString();
}

WaylandDesktop::WaylandDesktop(const QString& script, const QString& colour, QSize size) {
  if (::geteuid() == 0) {
    failure_ = QStringLiteral("sway does not run as root: run the test as an unprivileged user");
    return;
  }
  const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::MergedChannels);
  // Runs in the child before the script: setsid makes its pid the id of a new process group, so a
  // signal to the negative pid reaches the script's children too and spares the test's own group.
  process_->setChildProcessModifier([] { ::setsid(); });
  process_->start(script, {folder_.path(), colour, sizeText});
  if (!process_->waitForStarted(5000)) {
    failure_ = process_->errorString();
    return;
  }
  watchdog_ = std::make_unique<Watchdog>(
      QStringLiteral(
          "kill -TERM -- \"-$1\" 2>/dev/null; sleep 3; kill -KILL -- \"-$1\" 2>/dev/null"),
      QStringList{QString::number(process_->processId())});
  const QString ready = QDir(folder_.path()).absoluteFilePath(QStringLiteral("ready"));
  // An early exit of the script also ends the wait, so the file is checked once more afterwards.
  if (!waitUntil([&] { return QFile::exists(ready) || process_->state() == QProcess::NotRunning; },
                 30000) ||
      !QFile::exists(ready)) {
    failure_ =
        QStringLiteral("the session did not get ready: ") + QString::fromUtf8(process_->readAll());
    return;
  }
  QFile file(ready);
  if (!file.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QString text = QString::fromUtf8(line);
    const QString name = text.section(QLatin1Char('='), 0, 0);
    // Takes everything after the first "=": "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/bus" gives
    // "unix:path=/tmp/bus".
    const QString value = text.section(QLatin1Char('='), 1);
    if (name == QLatin1String("WAYLAND_DISPLAY")) waylandDisplay_ = value;
    if (name == QLatin1String("SWAYSOCK")) swaySocket_ = value;
    if (name == QLatin1String("XDG_RUNTIME_DIR")) runtimeDir_ = value;
    if (name == QLatin1String("DBUS_SESSION_BUS_ADDRESS")) busAddress_ = value;
  }
}

WaylandDesktop::~WaylandDesktop() {
  if (process_ && process_->state() != QProcess::NotRunning) {
    // Read while the process runs: afterwards processId() is 0, and kill with 0 would signal the
    // test's own group.
    const pid_t group = pid_t(process_->processId());
    ::kill(-group, SIGTERM);
    if (!process_->waitForFinished(5000)) {
      ::kill(-group, SIGKILL);
      process_->waitForFinished(3000);
    }
  }
  // Kept until here so that the group stays watched during the waits above, up to 8 seconds.
  watchdog_.reset();
}

int WaylandDesktop::runAsSessionUser(const QStringList& arguments, QString& output) {
  const QString user = sessionUser();
  if (user.isEmpty()) return -1;
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Points to storage that a later getpwnam may overwrite, so no other lookup may come before the
  // chown below.
  const passwd* account = ::getpwnam(kUser);
  env.insert(QStringLiteral("HOME"), QFile::decodeName(account->pw_dir));
  for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY",
                           "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    env.remove(QString::fromLatin1(name));
  // The screenshots that run saves come back to the folder named here: the session's user may not
  // write there.
  const QString shotsFolder = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
  QTemporaryDir shots(QStringLiteral("/tmp/tarvo-wayland-shots-XXXXXX"));
  if (!shotsFolder.isEmpty()) {
    // QTemporaryDir creates the folder for its owner alone, so it must change hands before the
    // other user can write there; root can still read it.
    if (::chown(QFile::encodeName(shots.path()).constData(), account->pw_uid, account->pw_gid) != 0)
      return -1;
    env.insert(QStringLiteral("TARVO_SNAPSHOT_DIR"), shots.path());
  }
  run.setProcessEnvironment(env);
  endWithThisProgram(run);
  run.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), user, QStringLiteral("--"),
                                                   QCoreApplication::applicationFilePath()} +
                                           arguments);
  if (!run.waitForStarted(5000)) return -1;
  // Within the test's own time limit (a road of a call takes a minute or two).
  waitUntil([&] { return run.state() == QProcess::NotRunning; }, 280000);
  // Collected before the timeout check, so a run that is killed still leaves its output and
  // pictures.
  output = QString::fromUtf8(run.readAll());
  if (!shotsFolder.isEmpty()) {
    QDir().mkpath(shotsFolder);
    for (const QString& name :
         QDir(shots.path()).entryList({QStringLiteral("*.png")}, QDir::Files)) {
      const QString to = QDir(shotsFolder).filePath(name);
      // QFile::copy does not overwrite, so a picture of the same name has to go first.
      QFile::remove(to);
      QFile::copy(QDir(shots.path()).filePath(name), to);
    }
  }
  if (run.state() != QProcess::NotRunning) {
    run.kill();
    run.waitForFinished(3000);
    return -1;
  }
  return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
}

QProcessEnvironment WaylandDesktop::clientEnvironment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay_);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
  env.insert(QStringLiteral("SWAYSOCK"), swaySocket_);
  // Keeps a client that also speaks X from opening its window on another display.
  env.remove(QStringLiteral("DISPLAY"));
  return env;
}

bool WaylandDesktop::paint(const QString& colour) const {
  return command(QStringLiteral("output * bg %1 solid_color").arg(colour));
}

bool WaylandDesktop::command(const QString& commands) const {
  // The running check comes first, since without a session the environment would carry empty
  // addresses.
  return isRunning() && run(QStringLiteral("swaymsg"), {commands}, clientEnvironment());
}

QByteArray WaylandDesktop::tree() const {
  QByteArray out;
  if (!isRunning() || !run(QStringLiteral("swaymsg"),
                           {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")},
                           clientEnvironment(), &out))
    return {};
  return out;
}

QImage WaylandDesktop::screenshot() const {
  QByteArray png;
  // "-" makes grim write the PNG to standard output, where run() picks it up without a temporary
  // file.
  if (!isRunning() ||
      !run(QStringLiteral("grim"), {QStringLiteral("-")}, clientEnvironment(), &png))
    return {};
  return QImage::fromData(png, "PNG");
}

/*
 * Starts one private PulseAudio daemon per process and keeps the outcome in a single shared
 * record. `use` makes the folder, starts the daemon, polls its socket until a client gets an
 * answer, and only then points this process's environment at it. A test environment registered on
 * the way stops the daemon and removes the folder after the tests.
 */
#include "support/pulse_null_sink.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "support/program_end.h"

namespace {
struct Daemon {
  bool tried = false;
  bool running = false;
  QString error;
  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<QProcess> process;
};

Daemon& daemon() {
  static Daemon d;
  return d;
}

// The test programs end with _Exit, so the daemon is stopped from a test environment.
class StopSoundServerAtEnd : public ::testing::Environment {
public:
  void TearDown() override {
    Daemon& d = daemon();
    if (d.process) {
      d.process->terminate();
      // A daemon that ignores the polite request for five seconds is killed. It must be gone
      // before the folder that holds its socket and state is removed.
      if (!d.process->waitForFinished(5000)) d.process->kill();
      d.process->waitForFinished(2000);
      d.process.reset();
    }
    d.running = false;
    d.folder.reset();  // removes the private folder, which no destructor would at _Exit
  }
};

// Asks through a real client, since the socket file alone does not show that the server replies. A
// `pactl` that cannot start, hangs for three seconds or exits with an error counts as no answer.
bool answers(const QString& server) {
  QProcess info;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PULSE_SERVER"), server);
  info.setProcessEnvironment(env);
  info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
  return info.waitForFinished(3000) && info.exitStatus() == QProcess::NormalExit &&
         info.exitCode() == 0;
}
}  // namespace

bool PulseNullSink::use() {
  Daemon& d = daemon();
  // One attempt per process: a later call returns the first outcome, so a failed start is not
  // repeated for each test.
  if (d.tried) return d.running;
  d.tried = true;
  const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
  if (program.isEmpty()) {
    d.error = QStringLiteral("no pulseaudio installed (scripts/install-deps installs it)");
    return false;
  }
  // Socket paths are short: the folder lives directly in the system's temporary folder.
  d.folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tarvo-pulse-XXXXXX"));
  if (!d.folder->isValid()) {
    d.error = QStringLiteral("no private folder for the sound server");
    return false;
  }
  // The socket accepts anonymous clients, so the folder's mode is what limits who can reach it.
  QFile::setPermissions(d.folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString socket = d.folder->filePath(QStringLiteral("native"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Its cookie, state and runtime files stay in the private folder, not in the member's home.
  for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "XDG_CONFIG_HOME"})
    env.insert(QString::fromLatin1(name), d.folder->path());
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  d.process = std::make_unique<QProcess>();
  d.process->setProcessEnvironment(env);
  d.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  d.process->setStandardOutputFile(QProcess::nullDevice());
  // Has to come before `start`, as it sets what the child runs before the daemon's program.
  endWithThisProgram(*d.process);
  d.process->start(
      program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error"),
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=") + sinkName(),
                QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
  if (!d.process->waitForStarted(5000)) {
    d.error = QStringLiteral("pulseaudio did not start: ") + d.process->errorString();
    d.process.reset();
    return false;
  }
  ::testing::AddGlobalTestEnvironment(new StopSoundServerAtEnd);
  const QString server = QStringLiteral("unix:") + socket;
  // Up to 100 rounds with a pause of 100 ms after each failed one. A daemon that has already
  // exited ends the wait early, and the check below then reports it.
  for (int i = 0; i < 100 && !answers(server); ++i) {
    if (d.process->state() == QProcess::NotRunning) break;
    QThread::msleep(100);
  }
  if (!answers(server)) {
    d.error = QStringLiteral("pulseaudio did not answer on its socket");
    return false;
  }
  qputenv("PULSE_SERVER", server.toUtf8());
  qputenv("PULSE_SINK", sinkName().toUtf8());
  d.running = true;
  return true;
}

QString PulseNullSink::startError() { return daemon().error; }

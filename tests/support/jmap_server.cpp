#include "support/jmap_server.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "support/program_end.h"

namespace {
QString scriptPath() {
  QString configured = qEnvironmentVariable("TARVO_JMAP_SERVER");
  if (!configured.isEmpty()) return configured;
  // The tools folder lies beside the checkout: look for it above the test program.
  QDir dir(QCoreApplication::applicationDirPath());
  do {
    QString candidate = dir.filePath(QStringLiteral("shared/tools/jmap-server"));
    if (QFileInfo::exists(candidate)) return candidate;
  } while (dir.cdUp());
  return QStringLiteral("jmap-server");
}

struct Started {
  JmapServer* server = nullptr;
  QString error;
  bool tried = false;
  // Stops the server and removes its folder when this program ends, also when it crashes or is
  // killed: Cyrus and the SMTP sink run as daemons of their own, which nothing else would end.
  std::unique_ptr<Watchdog> watchdog;
};
Started& started() {
  static Started s;
  return s;
}

// Stops the server when the tests end (the test program ends with _Exit, so no static destructor
// would run).
class StopAtEnd : public ::testing::Environment {
public:
  void TearDown() override { JmapServer::stopNow(); }
};
}  // namespace

JmapServer* JmapServer::get() {
  Started& s = started();
  if (s.tried) return s.server;
  s.tried = true;
  const QString script = scriptPath();
  if (!QFileInfo(script).isExecutable()) {
    s.error = QStringLiteral("no JMAP server script at ") + script;
    return nullptr;
  }
  const QString dir = QDir::temp().filePath(
      QStringLiteral("tarvo-jmap-%1").arg(QCoreApplication::applicationPid()));
  QDir().mkpath(dir);
  // Watching from before the start: a program that dies while the server starts leaves none.
  s.watchdog = std::make_unique<Watchdog>(
      QStringLiteral("\"$1\" stop \"$2\" >/dev/null 2>&1; rm -rf \"$2\""),
      QStringList{script, dir});
  // The script picks its four ports by binding to port 0 and letting go before Cyrus binds them,
  // so two servers starting at once (the test programs run side by side) can pick the same port
  // and one program would then talk to the other's server. Only one starts at a time; a running
  // server holds its ports, so the next start cannot be handed them.
  QLockFile startLock(QDir::temp().filePath(QStringLiteral("tarvo-jmap-start.lock")));
  startLock.setStaleLockTime(0);
  if (!startLock.tryLock(300000)) {
    s.error = QStringLiteral("another JMAP server kept the start lock for five minutes");
    return nullptr;
  }
  // The script waits about fifteen seconds for Cyrus to answer; on a machine busy with other
  // builds and tests that can pass while Cyrus is still starting, so a failed start is tried
  // again (the script stops what it started before it reports a failure).
  QProcess start;
  bool up = false;
  for (int attempt = 0; attempt < 3 && !up; ++attempt) {
    endWithThisProgram(start);
    start.start(script, {QStringLiteral("start"), dir});
    up = start.waitForFinished(180000) && start.exitStatus() == QProcess::NormalExit &&
         start.exitCode() == 0;
    if (!up)
      s.error = QStringLiteral("the JMAP server did not start: ") +
                QString::fromUtf8(start.readAllStandardError());
  }
  if (!up) {
    s.watchdog->finish();
    return nullptr;
  }
  s.error.clear();
  QMap<QString, QString> env;
  for (const QString& line : QString::fromUtf8(start.readAllStandardOutput()).split('\n')) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) env.insert(line.left(eq), line.mid(eq + 1).trimmed());
  }
  ::testing::AddGlobalTestEnvironment(new StopAtEnd);
  auto* server = new JmapServer;
  server->dir_ = dir;
  server->script_ = script;
  server->env_ = env;
  s.server = server;
  return server;
}

QString JmapServer::startError() { return started().error; }

void JmapServer::stopNow() {
  JmapServer* server = std::exchange(started().server, nullptr);
  if (!server) return;
  // The watchdog stops it, as it would after a crash, and waits until it has.
  if (started().watchdog) started().watchdog->finish();
  delete server;
}

QSslCertificate JmapServer::certificate() const {
  const auto certs = QSslCertificate::fromPath(value(QStringLiteral("JMAP_CA_CERT")), QSsl::Pem);
  return certs.isEmpty() ? QSslCertificate() : certs.first();
}

QString JmapServer::token(const QString& user) const {
  QProcess p;
  p.start(script_, {QStringLiteral("token"), dir_, user});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList JmapServer::sunkMessages() const {
  QDir dir(value(QStringLiteral("JMAP_SMTP_SINK_DIR")) + QStringLiteral("/new"));
  QFileInfoList files = dir.entryInfoList(QDir::Files);
  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return a.birthTime() < b.birthTime() ||
           (a.birthTime() == b.birthTime() && a.lastModified() < b.lastModified());
  });
  QStringList out;
  for (const auto& f : files) {
    QFile file(f.filePath());
    if (file.open(QIODevice::ReadOnly)) out << QString::fromUtf8(file.readAll());
  }
  return out;
}

#include "support/jmap_server.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "common/json.h"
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

namespace {
// One JMAP request (methodCalls) to the session's API with the user's token, answered as JSON.
Json jmapCall(const QString& sessionUrl, const QString& token, const Json& calls) {
  const auto curl = [&](const QStringList& extra) {
    QProcess p;
    p.start(QStringLiteral("curl"), QStringList{QStringLiteral("-sS"), QStringLiteral("-H"),
                                                QStringLiteral("Authorization: Bearer ") + token} +
                                        extra);
    p.waitForFinished(60000);
    return Json::parse(p.readAllStandardOutput().toStdString(), nullptr, false);
  };
  const Json session = curl({sessionUrl});
  if (!session.is_object() || !session.contains("apiUrl")) return Json();
  const QUrl api =
      QUrl(sessionUrl).resolved(QUrl(QString::fromStdString(session["apiUrl"].get<std::string>())));
  const Json body{
      {"using", Json::array({"urn:ietf:params:jmap:core", "urn:ietf:params:jmap:mail"})},
      {"methodCalls", calls}};
  return curl({QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"),
               QStringLiteral("--data-binary"), QString::fromStdString(body.dump()),
               api.toString()});
}
// The arguments of a JMAP answer's first method response.
Json firstAnswer(const Json& answer) {
  if (!answer.is_object() || !answer.contains("methodResponses")) return Json::object();
  const Json& responses = answer["methodResponses"];
  if (!responses.is_array() || responses.empty() || !responses[0].is_array() ||
      responses[0].size() < 2 || !responses[0][1].is_object())
    return Json::object();
  return responses[0][1];
}
}  // namespace

QString JmapServer::addOldMessages(const QString& user, int count) const {
  const QString url = value(QStringLiteral("JMAP_SESSION_URL"));
  const QString bearer = token(user);
  const std::string account =
      (user.contains('@') ? user : user + QStringLiteral("@example.com")).toStdString();
  const Json found = jmapCall(
      url, bearer,
      Json::array({Json::array(
          {"Mailbox/query", {{"accountId", account}, {"filter", {{"role", "inbox"}}}}, "0"})}));
  const Json ids = firstAnswer(found).value("ids", Json::array());
  if (!ids.is_array() || ids.empty() || !ids[0].is_string())
    return QStringLiteral("no Inbox: ") + QString::fromStdString(found.dump());
  const std::string inbox = ids[0].get<std::string>();
  Json create = Json::object();
  const QDateTime newest(QDate(2024, 1, 31), QTime(12, 0), Qt::UTC);
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    create["m" + n] = Json{
        {"mailboxIds", {{inbox, true}}},
        {"keywords", {{"$seen", true}}},
        {"from",
         Json::array({Json{{"name", "Sender " + n}, {"email", "sender" + n + "@example.org"}}})},
        {"to", Json::array({Json{{"email", account}}})},
        {"subject", "Older message " + n},
        {"receivedAt", newest.addSecs(-3600LL * i).toString(Qt::ISODate).toStdString()},
        {"bodyValues", {{"1", {{"value", "Message number " + n + "."}}}}},
        {"textBody", Json::array({Json{{"partId", "1"}, {"type", "text/plain"}}})}};
  }
  const Json made = jmapCall(
      url, bearer,
      Json::array({Json::array({"Email/set", {{"accountId", account}, {"create", create}}, "0"})}));
  const Json created = firstAnswer(made).value("created", Json::object());
  if (!created.is_object() || int(created.size()) != count)
    return QStringLiteral("not created: ") + QString::fromStdString(made.dump()).left(2000);
  return {};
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

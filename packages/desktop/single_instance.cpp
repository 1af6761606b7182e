#include "desktop/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace {
QPointer<SingleInstance> g_current;
// A launch message is small; anything longer is not one of ours.
constexpr qsizetype kMaxMessage = 256 * 1024;
}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance* SingleInstance::current() { return g_current.data(); }

QString SingleInstance::defaultName() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
    return QDir(runtime).filePath(QStringLiteral("tarvo-instance"));
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = QStringLiteral("user");
  return QStringLiteral("Tarvo-") + user;
}

bool SingleInstance::notifyRunning(int timeoutMs, const QStringList& arguments) {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  // "show", then one line per argument (percent-encoded, so that any text fits on a line), then
  // "end".
  QByteArray message = "show\n";
  for (const QString& argument : arguments)
    message += "arg " + QUrl::toPercentEncoding(argument) + '\n';
  message += "end\n";
  socket.write(message);
  socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

bool SingleInstance::listen() {
  if (server_) return true;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
  }
  g_current = this;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
  return true;
}

void SingleInstance::read(QLocalSocket* socket) {
  QByteArray buffer = socket->property("tarvoBuffer").toByteArray() + socket->readAll();
  if (buffer.size() > kMaxMessage) {
    socket->abort();
    return;
  }
  // An older copy writes "show" alone; ours ends the message with "end".
  const bool complete = buffer.endsWith("end\n") || buffer == "show\n";
  if (!complete) {
    socket->setProperty("tarvoBuffer", buffer);
    return;
  }
  socket->setProperty("tarvoBuffer", QByteArray());
  QStringList arguments;
  bool show = false;
  for (const QByteArray& line : buffer.split('\n')) {
    if (line == "show")
      show = true;
    else if (line.startsWith("arg "))
      arguments.append(QUrl::fromPercentEncoding(line.mid(4)));
  }
  socket->disconnectFromServer();
  if (!show) return;
  emit showRequested();
  emit argumentsReceived(arguments);
  for (const QUrl& url : linksIn(arguments)) emit linkReceived(url);
}

QList<QUrl> SingleInstance::linksIn(const QStringList& arguments) {
  QList<QUrl> links;
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1Char('-'))) continue;
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().size() < 2) continue;
    if (url.isLocalFile()) continue;  // a file given as file:// is a file, not a link
    links.append(url);
  }
  return links;
}

#include "moc_single_instance.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

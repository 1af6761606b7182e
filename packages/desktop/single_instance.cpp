#include "desktop/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cerrno>

namespace {
QPointer<SingleInstance> g_current;
// A launch message is small; anything longer is not one of ours.
constexpr qsizetype kMaxMessage = 256 * 1024;
}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance* SingleInstance::current() { return g_current.data(); }

bool SingleInstance::isPrivateFolder(const QString& path) {
  struct stat info {};
  const QByteArray native = QFile::encodeName(path);
  // lstat: a link to a folder is not the folder, whoever made the link.
  if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString SingleInstance::defaultName() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && isPrivateFolder(runtime))
    return QDir(runtime).filePath(QStringLiteral("tarvo-instance"));
  // No private runtime folder: one of our own in the temporary folder. Another user may have
  // made that name first (then it is not ours and is never used), or we made it earlier.
  const QString folder =
      QDir(QDir::tempPath()).filePath(QStringLiteral("tarvo-%1").arg(::geteuid()));
  const QByteArray native = QFile::encodeName(folder);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info {};
  if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::geteuid())
    return {};
  if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) return {};
  return isPrivateFolder(folder) ? QDir(folder).filePath(QStringLiteral("instance")) : QString();
}

bool SingleInstance::peerIsThisUser(QLocalSocket& socket) {
  struct ucred peer {};
  socklen_t size = sizeof(peer);
  const auto fd = int(socket.socketDescriptor());
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::geteuid();
}

bool SingleInstance::notifyRunning(int timeoutMs, const QStringList& arguments) {
  if (name_.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  // Launch links carry sign-in codes: they go to a copy of this user's alone.
  if (!peerIsThisUser(socket)) {
    socket.abort();
    return false;
  }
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
  if (name_.isEmpty()) return false;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
  }
  g_current = this;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      if (!peerIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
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

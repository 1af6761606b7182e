#pragma once
// One running copy per user: a second launch hands its arguments (links included) to the running
// copy, which shows its main window again, and then ends.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
  Q_OBJECT
public:
  explicit SingleInstance(QString name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // The copy that answers later launches in this process (the last one that listened), or null.
  // Sign-in and deep-link code connects to its linkReceived.
  static SingleInstance* current();

  // The default name: the socket "tarvo-instance" in the member's private runtime folder
  // ($XDG_RUNTIME_DIR, when it is this user's and closed to others), else "instance" in the folder
  // "tarvo-<uid>" of the temporary folder, made with mode 0700 and used only while it is this
  // user's own; empty (no single instance) when neither can be had.
  static QString defaultName();
  // A real folder (not a link) of this user that no one else may enter.
  static bool isPrivateFolder(const QString& path);
  // True when another copy answered under the name: it was handed `arguments` (the program's own
  // path left out) and asked to show itself.
  bool notifyRunning(int timeoutMs = 500, const QStringList& arguments = {});
  // Starts answering later launches (a stale socket of a crashed copy is removed first).
  bool listen();

  // The arguments that are links: an address with a scheme of at least two letters (so that
  // "C:" or a plain path is not one), e.g. "tarvo://meet/abc" or "https://…".
  static QList<QUrl> linksIn(const QStringList& arguments);

signals:
  void showRequested();
  // Every argument of a later launch, in order.
  void argumentsReceived(const QStringList& arguments);
  // Each link among them, and among this launch's own arguments.
  void linkReceived(const QUrl& url);

private:
  // Whether the other end of a local connection runs as this user.
  static bool peerIsThisUser(QLocalSocket& socket);
  void read(QLocalSocket* socket);

  QString name_;
  QLocalServer* server_ = nullptr;
};

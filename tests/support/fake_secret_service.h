#pragma once
// A stand-in for the desktop keyring (the freedesktop Secret Service, "org.freedesktop.secrets")
// on a test's private session bus, as libsecret meets it: plain sessions, one default collection
// whose items are searched by their attributes, and refusals on demand, as a keyring does whose
// unlock prompt the member cancelled. It serves from a thread of its own, so a client that waits
// for an answer on the test's thread is still answered.
#include <QDBusConnection>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

class FakeSecretServiceObject;

class FakeSecretService {
public:
  struct Item {
    QString label;
    QMap<QString, QString> attributes;
    QByteArray secret;
  };

  FakeSecretService();
  ~FakeSecretService();
  FakeSecretService(const FakeSecretService&) = delete;
  FakeSecretService& operator=(const FakeSecretService&) = delete;

  // Takes the service's name on the bus at `address`; false when the bus refused.
  bool serve(const QString& address);

  // The next `count` searches (every read and every delete starts with one) are refused.
  void refuseSearches(int count);
  int refusedSearches() const;
  // The items stored, by their path.
  QMap<QString, Item> items() const;
  // Secrets stored under the attribute "user" (the key a client names) equal to `key`.
  QStringList secretsFor(const QString& key) const;
  // Calls the stand-in does not know, as "interface.member": a client this stand-in does not
  // satisfy shows up here.
  QStringList unknownCalls() const;

private:
  friend class FakeSecretServiceObject;
  mutable QMutex mutex_;
  QMap<QString, Item> items_;
  int nextItem_ = 1;
  int refusalsLeft_ = 0;
  int refused_ = 0;
  QStringList unknown_;
  QThread thread_;
  std::unique_ptr<FakeSecretServiceObject> object_;
  QString connectionName_;
};

/*
 * Keeps secrets in memory and serves them as org.freedesktop.secrets through one virtual object
 * that answers for the whole path tree. The object lives on a thread of its own, so a test can
 * block on a secrets call and still be answered. handleMessage joins interface and member into one
 * string, and answer() picks the reply by it while holding the owner's mutex, which the accessors
 * at the end also take because they run on the test's thread. There is one collection, nothing in
 * it is ever locked, and calls it does not know are recorded for the test.
 */
#include "support/fake_secret_service.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutexLocker>
#include <QUuid>

namespace {

const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QString kDefaultAlias = QStringLiteral("/org/freedesktop/secrets/aliases/default");
const QString kSession = QStringLiteral("/org/freedesktop/secrets/session/plain");
// The protocol uses the path "/" to say that no prompt is needed, so a client goes on without
// waiting for one.
const QString kNoPrompt = QStringLiteral("/");

// A secret on the wire: the session it is encoded for, the algorithm's parameters (none for a
// plain session), the value and its content type.
struct WireSecret {
  QDBusObjectPath session;
  QByteArray parameters;
  QByteArray value;
  QString contentType;
};

// Four members in one structure give (oayays) on the wire, the protocol's form of a secret. The
// reading operator must keep the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const WireSecret& secret) {
  argument.beginStructure();
  argument << secret.session << secret.parameters << secret.value << secret.contentType;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, WireSecret& secret) {
  argument.beginStructure();
  argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
  argument.endStructure();
  return argument;
}

using SecretsByItem = QMap<QDBusObjectPath, WireSecret>;
using Attributes = QMap<QString, QString>;

// An item matches when it has every wanted pair; further attributes of its own do not matter. An
// empty search matches all items.
bool matches(const Attributes& item, const Attributes& wanted) {
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
    if (item.value(it.key()) != it.value()) return false;
  return true;
}

}  // namespace

Q_DECLARE_METATYPE(WireSecret)

class FakeSecretServiceObject : public QDBusVirtualObject {
public:
  explicit FakeSecretServiceObject(FakeSecretService& owner) : owner_(owner) {}

  QString introspect(const QString&) const override { return {}; }

  // Claims every message, so that calls nobody planned for reach unknown() and its record. The
  // reply is sent after answer() has returned and released the lock.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString call = message.interface() + QLatin1Char('.') + message.member();
    const QList<QVariant> in = message.arguments();
    QDBusMessage reply = answer(message, call, in);
    connection.send(reply);
    return true;
  }

private:
  QDBusMessage answer(const QDBusMessage& message, const QString& call, const QList<QVariant>& in) {
    // Held for the whole answer. The helpers below touch the owner's data under this lock and must
    // not take it again, because a QMutex is not recursive.
    QMutexLocker lock(&owner_.mutex_);
    const QString path = message.path();
    if (call == QLatin1String("org.freedesktop.DBus.Properties.GetAll")) {
      QVariantMap properties;
      // The path alone decides and the requested interface is ignored: the root lists the
      // collection, any other path reports only that it is unlocked.
      if (path == kRoot)
        properties.insert(
            QStringLiteral("Collections"),
            QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kCollection)}));
      else
        properties.insert(QStringLiteral("Locked"), false);
      return message.createReply(QVariant::fromValue(properties));
    }
    if (call == QLatin1String("org.freedesktop.DBus.Properties.Get")) {
      const QString name = in.value(1).toString();
      QVariant value;
      if (name == QLatin1String("Locked")) value = false;
      if (name == QLatin1String("Label")) value = QStringLiteral("Login");
      if (name == QLatin1String("Collections"))
        value = QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kCollection)});
      // A property without a value here is recorded as an unknown call, and the record holds the
      // method's name but not the property's.
      if (!value.isValid()) return unknown(message, call);
      return message.createReply(QVariant::fromValue(QDBusVariant(value)));
    }
    if (call == QLatin1String("org.freedesktop.Secret.Service.OpenSession")) {
      // Only plain sessions: libsecret falls back to one when the service says it does not
      // support the encrypted kind.
      if (in.value(0).toString() != QLatin1String("plain"))
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                        QStringLiteral("only plain sessions"));
      // All clients get the same session path, since a plain session has no key to keep for each
      // of them.
      return message.createReply({QVariant::fromValue(QDBusVariant(QString())),
                                  QVariant::fromValue(QDBusObjectPath(kSession))});
    }
    if (call == QLatin1String("org.freedesktop.Secret.Service.SearchItems") ||
        call == QLatin1String("org.freedesktop.Secret.Collection.SearchItems")) {
      // After refuseSearches(2) the next two searches fail and the third succeeds. Searches on the
      // service and on the collection draw on the same count; other calls are not affected.
      if (owner_.refusalsLeft_ > 0) {
        --owner_.refusalsLeft_;
        ++owner_.refused_;
        return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.IsLocked"),
                                        QStringLiteral("the unlock prompt was cancelled"));
      }
      const auto wanted = qdbus_cast<Attributes>(in.value(0).value<QDBusArgument>());
      QList<QDBusObjectPath> found;
      for (auto it = owner_.items_.cbegin(); it != owner_.items_.cend(); ++it)
        if (matches(it->attributes, wanted)) found << QDBusObjectPath(it.key());
      // The two searches differ in their reply: the collection returns one list, the service a
      // list of unlocked items and one of locked items, which is empty here.
      if (call.startsWith(QLatin1String("org.freedesktop.Secret.Collection")))
        return message.createReply(QVariant::fromValue(found));
      return message.createReply(
          {QVariant::fromValue(found), QVariant::fromValue(QList<QDBusObjectPath>{})});
    }
    if (call == QLatin1String("org.freedesktop.Secret.Service.Unlock")) {
      // Hands the requested paths back as already unlocked, without checking that they exist.
      return message.createReply({in.value(0), QVariant::fromValue(QDBusObjectPath(kNoPrompt))});
    }
    if (call == QLatin1String("org.freedesktop.Secret.Service.ReadAlias")) {
      return message.createReply(QVariant::fromValue(QDBusObjectPath(kCollection)));
    }
    if (call == QLatin1String("org.freedesktop.Secret.Service.GetSecrets")) {
      const auto paths = qdbus_cast<QList<QDBusObjectPath>>(in.value(0).value<QDBusArgument>());
      SecretsByItem secrets;
      // Paths without an item are left out and cause no error, so the reply may hold fewer secrets
      // than were asked for, or none.
      for (const QDBusObjectPath& item : paths)
        if (const auto it = owner_.items_.constFind(item.path()); it != owner_.items_.constEnd())
          secrets.insert(item, secretOf(*it));
      return message.createReply(QVariant::fromValue(secrets));
    }
    if (call == QLatin1String("org.freedesktop.Secret.Item.GetSecret")) {
      const auto it = owner_.items_.constFind(path);
      if (it == owner_.items_.constEnd()) return noSuchObject(message);
      return message.createReply(QVariant::fromValue(secretOf(*it)));
    }
    if (call == QLatin1String("org.freedesktop.Secret.Collection.CreateItem")) {
      // The collection can be addressed by its own path or by the default alias. New items get a
      // path below the collection either way.
      if (path != kCollection && path != kDefaultAlias) return noSuchObject(message);
      const auto properties = qdbus_cast<QVariantMap>(in.value(0).value<QDBusArgument>());
      FakeSecretService::Item item;
      item.label = properties.value(QStringLiteral("org.freedesktop.Secret.Item.Label")).toString();
      item.attributes = qdbus_cast<Attributes>(
          properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes"))
              .value<QDBusArgument>());
      // Only the value is kept. The content type the client sent is dropped, and secretOf()
      // reports text/plain for every item.
      item.secret = qdbus_cast<WireSecret>(in.value(1).value<QDBusArgument>()).value;
      const bool replace = in.value(2).toBool();
      QString itemPath;
      // Without replace the loop never runs, and a second item with equal attributes is added.
      // With it the whole attribute set must be equal, unlike in a search: {user: a} does not
      // replace {user: a, app: b}.
      for (auto it = owner_.items_.cbegin(); replace && it != owner_.items_.cend(); ++it)
        if (it->attributes == item.attributes) itemPath = it.key();
      // The counter only goes up, so a deleted item's path is not given to a later one.
      if (itemPath.isEmpty())
        itemPath = kCollection + QStringLiteral("/%1").arg(owner_.nextItem_++);
      // A replaced item keeps its path, so a path the client already holds now leads to the new
      // secret.
      owner_.items_.insert(itemPath, item);
      return message.createReply({QVariant::fromValue(QDBusObjectPath(itemPath)),
                                  QVariant::fromValue(QDBusObjectPath(kNoPrompt))});
    }
    if (call == QLatin1String("org.freedesktop.Secret.Item.Delete")) {
      if (!owner_.items_.remove(path)) return noSuchObject(message);
      return message.createReply(QVariant::fromValue(QDBusObjectPath(kNoPrompt)));
    }
    if (call == QLatin1String("org.freedesktop.Secret.Session.Close")) return message.createReply();
    return unknown(message, call);
  }

  static WireSecret secretOf(const FakeSecretService::Item& item) {
    return WireSecret{QDBusObjectPath(kSession), {}, item.secret, QStringLiteral("text/plain")};
  }

  static QDBusMessage noSuchObject(const QDBusMessage& message) {
    return message.createErrorReply(QStringLiteral("org.freedesktop.Secret.Error.NoSuchObject"),
                                    QStringLiteral("no such object"));
  }

  // Called from answer() with the lock held, which is what protects unknown_ here.
  QDBusMessage unknown(const QDBusMessage& message, const QString& call) {
    owner_.unknown_ << call;
    return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                    call);
  }

  FakeSecretService& owner_;
};

FakeSecretService::FakeSecretService() {
  // The types are registered before the thread starts, so they are known before the first message
  // is handled.
  qDBusRegisterMetaType<WireSecret>();
  qDBusRegisterMetaType<SecretsByItem>();
  qDBusRegisterMetaType<Attributes>();
  object_ = std::make_unique<FakeSecretServiceObject>(*this);
  thread_.start();
  // An object can be moved only from the thread it lives in and only without a parent, so the move
  // is made here, by the thread that created it.
  object_->moveToThread(&thread_);
}

FakeSecretService::~FakeSecretService() {
  // Leaves the bus first so that no new calls come in. Waiting for the thread then keeps it from
  // using members that are being destroyed.
  if (!connectionName_.isEmpty()) QDBusConnection::disconnectFromBus(connectionName_);
  thread_.quit();
  thread_.wait();
}

bool FakeSecretService::serve(const QString& address) {
  connectionName_ =
      QStringLiteral("tarvo-test-secrets-") + QUuid::createUuid().toString(QUuid::Id128);
  // Registered from the object's own thread, where the bus machinery makes its helpers.
  bool served = false;
  // The blocking call keeps the captured locals alive until the lambda is done. serve() must not
  // be called from thread_ itself, which would wait for itself forever.
  QMetaObject::invokeMethod(
      object_.get(),
      [&] {
        QDBusConnection connection = QDBusConnection::connectToBus(address, connectionName_);
        // The object is registered before the name is taken, so a client that reacts to the name
        // appearing finds the object in place.
        served = connection.isConnected() &&
                 connection.registerVirtualObject(kRoot, object_.get(), QDBusConnection::SubPath) &&
                 connection.registerService(QStringLiteral("org.freedesktop.secrets"));
      },
      Qt::BlockingQueuedConnection);
  return served;
}

void FakeSecretService::refuseSearches(int count) {
  QMutexLocker lock(&mutex_);
  // Sets the number and does not add to it, so 0 ends the refusals. The total in refused_ goes on
  // counting.
  refusalsLeft_ = count;
}

int FakeSecretService::refusedSearches() const {
  QMutexLocker lock(&mutex_);
  return refused_;
}

QMap<QString, FakeSecretService::Item> FakeSecretService::items() const {
  QMutexLocker lock(&mutex_);
  // The caller gets a copy made under the lock, which later calls on the service do not change.
  return items_;
}

QStringList FakeSecretService::secretsFor(const QString& key) const {
  QMutexLocker lock(&mutex_);
  QStringList found;
  // The results follow the order of the item paths as text, so the item ending in /10 comes before
  // the one ending in /2.
  for (const Item& item : items_)
    if (item.attributes.value(QStringLiteral("user")) == key)
      found << QString::fromUtf8(item.secret);
  return found;
}

QStringList FakeSecretService::unknownCalls() const {
  QMutexLocker lock(&mutex_);
  return unknown_;
}

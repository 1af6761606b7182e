#include "sandbox/alert_recorder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QHash>
#include <QMutexLocker>
#include <QSet>
#include <QUuid>
#include <utility>

namespace {

const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString kObjectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
// ATSPI_ROLE_ALERT: the role's number, which every toolkit gives alike (its name differs: Qt calls
// it "alert message").
constexpr uint kAlertRole = 2;
// A program busy drawing answers late; a gone one should not hold the thread up for long.
constexpr int kAnswerTimeoutMs = 5000;

// The event kinds that tell of a new alert, as a listener registers them, and the signal of
// org.a11y.atspi.Event.Object each one arrives as: a snack bar made on the spot takes its name as
// it is made, one made earlier comes on screen when shown.
struct EventKind {
  const char* registered;
  const char* signal;
};
constexpr EventKind kEventKinds[] = {
    {"object:property-change:accessible-name", "PropertyChange"},
    {"object:state-changed:showing", "StateChanged"},
};

}  // namespace

// Lives on the recorder's thread: every D-Bus signal and call of its connection is handled there.
class AlertRecorder::Listener : public QObject {
  Q_OBJECT
public:
  // `connection`: the name of the listener's own connection, which the recorder closes once the
  // listener is gone.
  Listener(QString address, QString connection, std::shared_ptr<Heard> heard)
      : address_(std::move(address)),
        connection_(std::move(connection)),
        heard_(std::move(heard)) {}

  // Subscribes to the event signals before registering their kinds: the program sends its first
  // events as soon as it learns of the registration.
  void start() {
    QDBusConnection bus = QDBusConnection::connectToBus(address_, connection_);
    bool listening = bus.isConnected();
    for (const EventKind& kind : kEventKinds) {
      // Any sender and any path: the events come from the program's elements themselves.
      listening =
          listening && bus.connect(QString(), QString(), kObjectEvents, QLatin1String(kind.signal),
                                   this, SLOT(onEvent(QDBusMessage)));
    }
    for (const EventKind& kind : kEventKinds) {
      QDBusMessage registration = QDBusMessage::createMethodCall(
          QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
          QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
      registration << QLatin1String(kind.registered);
      listening = listening && bus.call(registration, QDBus::Block, kAnswerTimeoutMs).type() ==
                                   QDBusMessage::ReplyMessage;
    }
    const QMutexLocker lock(&heard_->mutex);
    heard_->listening = listening;
  }

private slots:
  void onEvent(const QDBusMessage& event) {
    const QVariantList arguments = event.arguments();
    if (arguments.size() < 2) return;
    const QString detail = arguments.at(0).toString();
    const bool named = event.member() == QLatin1String("PropertyChange") &&
                       detail == QLatin1String("accessible-name");
    const bool shown = event.member() == QLatin1String("StateChanged") &&
                       detail == QLatin1String("showing") && arguments.at(1).toInt() == 1;
    if (named || shown) consider(event.service(), event.path());
  }

private:
  QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                    const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection(connection_).call(message, QDBus::Block, kAnswerTimeoutMs);
  }

  // Records the element's name when it is an alert. An element keeps its role, so the role is
  // asked once per element; an alert heard twice (named, then shown) is recorded once.
  void consider(const QString& service, const QString& path) {
    if (service.isEmpty()) return;
    const QString key = service + path;
    auto role = roles_.constFind(key);
    if (role == roles_.cend()) {
      const QDBusMessage reply =
          call(service, path, kAccessibleInterface, QStringLiteral("GetRole"));
      if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
      role = roles_.insert(key, reply.arguments().constFirst().toUInt());
    }
    if (*role != kAlertRole) return;
    const QDBusMessage reply =
        call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {kAccessibleInterface, QStringLiteral("Name")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    const QString name = reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
    const QString alert = key + QLatin1Char('\n') + name;
    if (name.isEmpty() || recorded_.contains(alert)) return;
    recorded_.insert(alert);
    const QMutexLocker lock(&heard_->mutex);
    heard_->alerts << name;
  }

  QString address_;
  QString connection_;
  std::shared_ptr<Heard> heard_;
  QHash<QString, uint> roles_;
  QSet<QString> recorded_;
};

AlertRecorder::AlertRecorder(const QString& accessibilityBusAddress)
    : heard_(std::make_shared<Heard>()),
      connection_(QStringLiteral("sandbox-alerts-") +
                  QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  auto* listener = new Listener(accessibilityBusAddress, connection_, heard_);
  listener->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, listener, &QObject::deleteLater);
  thread_.start();
  // Registered before the constructor returns. The registry tells the program before it answers,
  // so the program knows before it answers the test's next question: an alert the test provokes
  // after that is heard.
  QMetaObject::invokeMethod(listener, &Listener::start, Qt::BlockingQueuedConnection);
}

// The listener goes before its connection: Qt closes a connection on its D-Bus thread a moment
// after disconnectFromBus returns, unhooking every object its signals still reach, so a listener
// destroyed meanwhile would be unhooked there while it is being freed here. Gone first, it unhooks
// itself while the connection still stands (the thread deletes it as it finishes).
AlertRecorder::~AlertRecorder() {
  thread_.quit();
  thread_.wait();
  QDBusConnection::disconnectFromBus(connection_);
}

bool AlertRecorder::isListening() const {
  const QMutexLocker lock(&heard_->mutex);
  return heard_->listening;
}

QStringList AlertRecorder::alerts() const {
  const QMutexLocker lock(&heard_->mutex);
  return heard_->alerts;
}

#include "alert_recorder.moc"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

#include "sandbox/accessible_tree.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <utility>

#include "sandbox/alert_recorder.h"
#include "support/async.h"

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kComponent = QStringLiteral("org.a11y.atspi.Component");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// Screen coordinates for GetExtents (ATSPI_COORD_TYPE_SCREEN).
constexpr uint kScreenCoordinates = 0;
// A program busy drawing answers late; a missing one should not hold a look up for long.
constexpr int kCallTimeoutMs = 5000;
// Deeper than any screen nests: the walk stops there should an element list itself below itself.
constexpr int kMaxDepth = 80;

QDBusMessage callOn(const QString& connection, const QString& service, const QString& path,
                    const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  // The test's own event loop goes on while the program answers: the fake services the program
  // talks to run on it, and a look at a busy program can take many seconds, longer than the
  // program waits for a reply of theirs. (QDBus::BlockWithGui can miss the answer and wait for
  // ever; the loop here gives up at the call's time-out and looks at the call now and then.)
  QDBusPendingCall pending = QDBusConnection(connection).asyncCall(message, kCallTimeoutMs);
  if (!pending.isFinished()) {
    QEventLoop loop;
    const QDBusPendingCallWatcher watcher(pending);
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (pending.isFinished()) loop.quit();
    });
    look.start(20);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kCallTimeoutMs + 500);
    if (!pending.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return pending.reply();
}

bool answered(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

}  // namespace

AccessibleTree::AccessibleTree(QString sessionBusAddress, QString application)
    : sessionBusAddress_(std::move(sessionBusAddress)),
      application_(std::move(application)),
      sessionConnection_(QStringLiteral("sandbox-session-") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces)),
      accessibilityConnection_(QStringLiteral("sandbox-a11y-") +
                               QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

AccessibleTree::~AccessibleTree() {
  QDBusConnection::disconnectFromBus(accessibilityConnection_);
  QDBusConnection::disconnectFromBus(sessionConnection_);
}

bool AccessibleTree::connectAccessibilityBus() {
  if (QDBusConnection(accessibilityConnection_).isConnected()) return true;
  if (sessionBusAddress_.isEmpty()) return false;
  if (!QDBusConnection(sessionConnection_).isConnected()) {
    // A connection that was lost keeps its name until it is let go.
    QDBusConnection::disconnectFromBus(sessionConnection_);
    QDBusConnection::connectToBus(sessionBusAddress_, sessionConnection_);
  }
  // The session's bus starts the accessibility bus on the first question (D-Bus activation).
  const QDBusMessage reply =
      callOn(sessionConnection_, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
             QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
  if (!answered(reply)) return false;
  const QString address = reply.arguments().constFirst().toString();
  if (address.isEmpty()) return false;
  QDBusConnection::disconnectFromBus(accessibilityConnection_);
  if (!QDBusConnection::connectToBus(address, accessibilityConnection_).isConnected()) return false;
  // Listening from the first reach on, before the program has shown anything worth an alert; a
  // connection made again keeps what was heard.
  if (!alerts_) {
    alerts_ = std::make_unique<AlertRecorder>(address);
    if (!alerts_->isListening()) qWarning("no alerts will be heard: the registry took no listener");
  }
  return true;
}

QList<AccessibleTree::Node> AccessibleTree::children(const Node& node) {
  const QDBusMessage reply = callOn(accessibilityConnection_, node.service, node.path, kAccessible,
                                    QStringLiteral("GetChildren"));
  QList<Node> nodes;
  if (!answered(reply)) return nodes;
  const auto list = reply.arguments().constFirst().value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    Node child;
    QDBusObjectPath path;
    list.beginStructure();
    list >> child.service >> path;
    list.endStructure();
    child.path = path.path();
    nodes << child;
  }
  list.endArray();
  return nodes;
}

std::optional<AccessibleTree::Node> AccessibleTree::applicationRoot() {
  if (!connectAccessibilityBus()) return std::nullopt;
  for (const Node& program : children(Node{kRegistry, kRootPath})) {
    const QDBusMessage name = callOn(accessibilityConnection_, program.service, program.path,
                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                     QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")});
    if (answered(name) &&
        name.arguments().constFirst().value<QDBusVariant>().variant().toString() == application_)
      return program;
  }
  return std::nullopt;
}

AccessibleTree::Element AccessibleTree::describe(const Node& node) {
  Element element{node.service, node.path, {}, {}, 0, {}};
  const QDBusMessage state = callOn(accessibilityConnection_, node.service, node.path, kAccessible,
                                    QStringLiteral("GetState"));
  if (answered(state)) {
    // Two 32-bit words, the first holding states 0 to 31.
    const auto words = state.arguments().constFirst().value<QDBusArgument>();
    words.beginArray();
    for (int shift = 0; !words.atEnd() && shift < 64; shift += 32) {
      uint word = 0;
      words >> word;
      element.states |= quint64(word) << shift;
    }
    words.endArray();
  }
  const QDBusMessage role = callOn(accessibilityConnection_, node.service, node.path, kAccessible,
                                   QStringLiteral("GetRoleName"));
  if (answered(role)) element.role = role.arguments().constFirst().toString();
  return element;
}

void AccessibleTree::describeFurther(Element& element) {
  const Node node{element.service, element.path};
  const QDBusMessage name = callOn(accessibilityConnection_, node.service, node.path,
                                   QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")});
  if (answered(name))
    element.name = name.arguments().constFirst().value<QDBusVariant>().variant().toString();
  const QDBusMessage extents = callOn(accessibilityConnection_, node.service, node.path, kComponent,
                                      QStringLiteral("GetExtents"), {kScreenCoordinates});
  if (answered(extents)) {
    const auto box = extents.arguments().constFirst().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    element.extents = QRect(x, y, width, height);
  }
}

void AccessibleTree::walk(const Node& node, int depth, const QString& role,
                          const std::function<bool(const Element&, int)>& visit) {
  // A look asks the program about every element shown, a few D-Bus calls each, and the program
  // answers on its main thread, the one that also loads and draws its pages. Looks back to back
  // (a wait polls every 10 ms) would leave it little of its time on a busy machine, and every
  // road's wait would drag on; so a look first leaves the program as long as the last one took.
  if (sinceLastLook_.isValid()) {
    const qint64 rest = lastLookMs_ - sinceLastLook_.elapsed();
    if (rest > 0) QTest::qWait(int(rest));
  }
  QElapsedTimer look;
  look.start();
  std::function<bool(const Node&, int)> step = [&](const Node& at, int level) {
    Element element = describe(at);
    // The program itself carries no place on the screen; below it, what is not shown (a hidden
    // item, a page under the one pushed over it) hides everything it holds.
    const bool shown = element.role == QLatin1String("application") ||
                       (element.has(Showing) && element.has(Visible));
    if (!shown) return true;
    // Most of a look is passing elements of other roles on the way down: their name and place
    // would be two questions more each, never read.
    if (role.isEmpty() || element.role == role) {
      describeFurther(element);
      if (!visit(element, level)) return false;
    }
    if (level >= kMaxDepth) return true;
    for (const Node& child : children(at))
      if (!step(child, level + 1)) return false;
    return true;
  };
  step(node, depth);
  lastLookMs_ = look.elapsed();
  sinceLastLook_.start();
}

bool AccessibleTree::hasApplication() { return applicationRoot().has_value(); }

QList<AccessibleTree::Element> AccessibleTree::findAll(const QString& role, const QString& name) {
  QList<Element> found;
  const std::optional<Node> root = applicationRoot();
  if (!root) return found;
  walk(*root, 0, role, [&](const Element& element, int) {
    if (name.isEmpty() || element.name == name) found << element;
    return true;
  });
  return found;
}

std::optional<AccessibleTree::Element> AccessibleTree::find(const QString& role,
                                                            const QString& name) {
  const std::optional<Node> root = applicationRoot();
  if (!root) return std::nullopt;
  std::optional<Element> found;
  walk(*root, 0, role, [&](const Element& element, int) {
    if (name.isEmpty() || element.name == name) found = element;
    return !found;
  });
  return found;
}

std::optional<AccessibleTree::Element> AccessibleTree::waitFor(const QString& role,
                                                               const QString& name, int timeoutMs) {
  // Settled: two looks in a row find it, the first one's centre still inside the second's box. A
  // page sliding in moves further than that between looks; a bouncing button does not.
  std::optional<Element> found;
  const bool settled = waitUntil(
      [&] {
        const std::optional<Element> before = std::exchange(found, find(role, name));
        return found && before && !found->extents.isEmpty() &&
               found->extents.contains(before->centre());
      },
      timeoutMs);
  if (!settled) return std::nullopt;
  return found;
}

QStringList AccessibleTree::alerts() {
  if (!connectAccessibilityBus() || !alerts_) return {};
  return alerts_->alerts();
}

bool AccessibleTree::waitForAlert(const QString& name, qsizetype since, int timeoutMs) {
  return waitUntil(
      [&] {
        const QStringList heard = alerts();
        return heard.sliced(qMin(since, heard.size())).contains(name);
      },
      timeoutMs);
}

QString AccessibleTree::text(const Element& element) {
  if (!connectAccessibilityBus()) return {};
  const QDBusMessage reply =
      callOn(accessibilityConnection_, element.service, element.path,
             QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
  return answered(reply) ? reply.arguments().constFirst().toString() : QString();
}

QString AccessibleTree::description(const Element& element) {
  if (!connectAccessibilityBus()) return {};
  const QDBusMessage reply =
      callOn(accessibilityConnection_, element.service, element.path,
             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {kAccessible, QStringLiteral("Description")});
  return answered(reply) ? reply.arguments().constFirst().value<QDBusVariant>().variant().toString()
                         : QString();
}

QString AccessibleTree::dump() {
  QString text;
  const std::optional<Node> root = applicationRoot();
  if (!root) return QStringLiteral("(no \"%1\" on the accessibility bus)").arg(application_);
  walk(*root, 0, {}, [&](const Element& element, int depth) {
    const QRect& box = element.extents;
    text += QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("%1 \"%2\" (%3,%4 %5x%6)\n")
                                                       .arg(element.role, element.name)
                                                       .arg(box.x())
                                                       .arg(box.y())
                                                       .arg(box.width())
                                                       .arg(box.height());
    return true;
  });
  return text;
}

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
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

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
// Looks further apart than their rest by this much belong to different waits.
constexpr qint64 kBetweenWaitsMs = 100;
// After looks have followed one another this long, each leaves the program at least the rest.
constexpr qint64 kLongWaitMs = 1500;
constexpr qint64 kLongWaitRestMs = 200;
// The least time between the two looks that call an element settled.
constexpr qint64 kSettleMs = 150;

QDBusMessage methodCall(const QString& service, const QString& path, const QString& interface,
                        const QString& method, const QVariantList& arguments = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  return message;
}

// Sends every call at once and waits for all the answers: the program answers a burst of questions
// in one go, where questions one at a time would wake it, the bus and this side once per question.
// The test's own event loop goes on while the program answers: the fake services the program
// talks to run on it, and a look at a busy program can take many seconds, longer than the program
// waits for a reply of theirs. (QDBus::BlockWithGui can miss the answer and wait for ever; the
// loop here gives up at the calls' time-out and looks at the calls now and then.)
QList<QDBusMessage> callAll(const QString& connection, const QList<QDBusMessage>& messages) {
  QList<QDBusPendingCall> pending;
  pending.reserve(messages.size());
  const QDBusConnection bus(connection);
  for (const QDBusMessage& message : messages) pending << bus.asyncCall(message, kCallTimeoutMs);
  const auto allFinished = [&] {
    return std::all_of(pending.cbegin(), pending.cend(),
                       [](const QDBusPendingCall& call) { return call.isFinished(); });
  };
  if (!allFinished()) {
    QEventLoop loop;
    qsizetype unanswered = 0;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    for (const QDBusPendingCall& call : std::as_const(pending)) {
      if (call.isFinished()) continue;
      ++unanswered;
      auto& watcher = watchers.emplace_back(std::make_unique<QDBusPendingCallWatcher>(call));
      QObject::connect(watcher.get(), &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (--unanswered == 0) loop.quit();
      });
    }
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (allFinished()) loop.quit();
    });
    look.start(20);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kCallTimeoutMs + 500);
    if (!allFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  QList<QDBusMessage> replies;
  replies.reserve(pending.size());
  for (const QDBusPendingCall& call : std::as_const(pending)) replies << call.reply();
  return replies;
}

QDBusMessage callOn(const QString& connection, const QString& service, const QString& path,
                    const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
  return callAll(connection, {methodCall(service, path, interface, method, arguments)})
      .constFirst();
}

bool answered(const QDBusMessage& reply) {
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

// What GetChildren answered: each child's program and object path.
QList<AccessibleTree::Node> childrenIn(const QDBusMessage& reply) {
  QList<AccessibleTree::Node> nodes;
  if (!answered(reply)) return nodes;
  const auto list = reply.arguments().constFirst().value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    AccessibleTree::Node child;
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

// What GetState answered: two 32-bit words, the first holding states 0 to 31; none unanswered.
quint64 statesIn(const QDBusMessage& reply) {
  quint64 states = 0;
  if (!answered(reply)) return states;
  const auto words = reply.arguments().constFirst().value<QDBusArgument>();
  words.beginArray();
  for (int shift = 0; !words.atEnd() && shift < 64; shift += 32) {
    uint word = 0;
    words >> word;
    states |= quint64(word) << shift;
  }
  words.endArray();
  return states;
}

// What GetExtents answered; empty unanswered.
QRect extentsIn(const QDBusMessage& reply) {
  if (!answered(reply)) return {};
  const auto box = reply.arguments().constFirst().value<QDBusArgument>();
  int x = 0, y = 0, width = 0, height = 0;
  box.beginStructure();
  box >> x >> y >> width >> height;
  box.endStructure();
  return {x, y, width, height};
}

// A property's text (Properties.Get answers a variant); empty unanswered.
QString propertyTextIn(const QDBusMessage& reply) {
  return answered(reply) ? reply.arguments().constFirst().value<QDBusVariant>().variant().toString()
                         : QString();
}

QDBusMessage getState(const AccessibleTree::Node& node) {
  return methodCall(node.service, node.path, kAccessible, QStringLiteral("GetState"));
}
QDBusMessage getProperty(const AccessibleTree::Node& node, const QString& property) {
  return methodCall(node.service, node.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"), {kAccessible, property});
}
QDBusMessage getExtents(const AccessibleTree::Node& node) {
  return methodCall(node.service, node.path, kComponent, QStringLiteral("GetExtents"),
                    {kScreenCoordinates});
}

bool shownIn(quint64 states) {
  return ((states >> AccessibleTree::Showing) & 1U) && ((states >> AccessibleTree::Visible) & 1U);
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
  return childrenIn(callOn(accessibilityConnection_, node.service, node.path, kAccessible,
                           QStringLiteral("GetChildren")));
}

std::optional<AccessibleTree::Node> AccessibleTree::applicationRoot() {
  if (!connectAccessibilityBus()) return std::nullopt;
  for (const Node& program : children(Node{kRegistry, kRootPath})) {
    const QList<QDBusMessage> name =
        callAll(accessibilityConnection_, {getProperty(program, QStringLiteral("Name"))});
    if (propertyTextIn(name.constFirst()) == application_) return program;
  }
  return std::nullopt;
}

QList<AccessibleTree::Found> AccessibleTree::look(const QString& role, const QString& name,
                                                  qsizetype limit) {
  QList<Found> found;
  const std::optional<Node> root = applicationRoot();
  if (!root) return found;
  restBeforeLook();
  QElapsedTimer look;
  look.start();
  // The shown part of the tree, a level at a time: the states of every element of a level in one
  // burst, then the roles and children of those shown. What is not shown (a hidden item, a page
  // under the one pushed over it) hides everything it holds, so it is asked nothing more.
  struct Seen {
    Node node;
    int parent = -1;
    int depth = 0;
    quint64 states = 0;
    QString role;
    QList<int> children;
  };
  std::vector<Seen> seen{Seen{*root}};
  // The program itself carries no place on the screen, so it is not asked whether it is shown.
  QList<int> shown{0};
  while (!shown.isEmpty()) {
    QList<QDBusMessage> calls;
    for (const int at : std::as_const(shown)) {
      const Node& node = seen[size_t(at)].node;
      calls << methodCall(node.service, node.path, kAccessible, QStringLiteral("GetRoleName"));
      if (seen[size_t(at)].depth < kMaxDepth)
        calls << methodCall(node.service, node.path, kAccessible, QStringLiteral("GetChildren"));
    }
    const QList<QDBusMessage> answers = callAll(accessibilityConnection_, calls);
    QList<int> next;
    qsizetype answer = 0;
    for (const int at : std::as_const(shown)) {
      const QDBusMessage& roleName = answers[answer++];
      if (answered(roleName)) seen[size_t(at)].role = roleName.arguments().constFirst().toString();
      if (seen[size_t(at)].depth >= kMaxDepth) continue;
      for (const Node& child : childrenIn(answers[answer++])) {
        seen[size_t(at)].children << int(seen.size());
        next << int(seen.size());
        seen.push_back(Seen{child, at, seen[size_t(at)].depth + 1});
      }
    }
    calls.clear();
    for (const int at : std::as_const(next)) calls << getState(seen[size_t(at)].node);
    const QList<QDBusMessage> states = callAll(accessibilityConnection_, calls);
    shown.clear();
    for (qsizetype i = 0; i < next.size(); ++i) {
      Seen& element = seen[size_t(next[i])];
      element.states = statesIn(states[i]);
      if (shownIn(element.states)) shown << next[i];
    }
  }
  // The elements of the role from the top of the tree down, as a depth-first walk meets them.
  QList<int> ofRole;
  std::vector<int> stack{0};
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    const Seen& element = seen[size_t(at)];
    if (at == 0 || shownIn(element.states)) {
      if (role.isEmpty() || element.role == role) ofRole << at;
      for (auto child = element.children.crbegin(); child != element.children.crend(); ++child)
        stack.push_back(*child);
    }
  }
  // Their names, then the places of those named so: most elements of a role carry another name,
  // and their places would never be read.
  if (name.isEmpty() && ofRole.size() > limit) ofRole.resize(limit);
  QList<QDBusMessage> calls;
  for (const int at : std::as_const(ofRole))
    calls << getProperty(seen[size_t(at)].node, QStringLiteral("Name"));
  const QList<QDBusMessage> names = callAll(accessibilityConnection_, calls);
  calls.clear();
  for (qsizetype i = 0; i < ofRole.size() && found.size() < limit; ++i) {
    const Seen& element = seen[size_t(ofRole[i])];
    Found match{Element{element.node.service,
                        element.node.path,
                        element.role,
                        propertyTextIn(names[i]),
                        element.states,
                        {}},
                element.depth,
                {}};
    if (!name.isEmpty() && match.element.name != name) continue;
    for (int up = element.parent; up > 0; up = seen[size_t(up)].parent)
      match.ancestors.prepend(seen[size_t(up)].node);
    calls << getExtents(element.node);
    found << match;
  }
  const QList<QDBusMessage> places = callAll(accessibilityConnection_, calls);
  for (qsizetype i = 0; i < found.size(); ++i) found[i].element.extents = extentsIn(places[i]);
  lastLookMs_ = look.elapsed();
  sinceLastLook_.start();
  return found;
}

void AccessibleTree::restBeforeLook() {
  // A look asks the program about every element shown, and the program answers on its main
  // thread, the one that also loads and draws its pages. Looks back to back (a wait polls every
  // 10 ms) would leave it little of its time on a busy machine, and every road's wait would drag
  // on; so a look first leaves the program as long as the last one took. Once looks have followed
  // one another for a while, what is awaited is slow in coming (an answer, a page loading): the
  // looks come further apart, which leaves the program, and the machine, more of their time.
  if (!sinceLastLook_.isValid()) return;
  const qint64 since = sinceLastLook_.elapsed();
  if (!lookingSince_.isValid() || since > lastLookMs_ + kBetweenWaitsMs) lookingSince_.start();
  qint64 rest = lastLookMs_;
  if (lookingSince_.elapsed() > kLongWaitMs) rest = std::max(rest, kLongWaitRestMs);
  if (rest - since > 0) QTest::qWait(int(rest - since));
}

bool AccessibleTree::hasApplication() { return applicationRoot().has_value(); }

QList<AccessibleTree::Element> AccessibleTree::findAll(const QString& role, const QString& name) {
  QList<Element> elements;
  for (const Found& match : look(role, name, std::numeric_limits<qsizetype>::max()))
    elements << match.element;
  return elements;
}

std::optional<AccessibleTree::Element> AccessibleTree::find(const QString& role,
                                                            const QString& name) {
  const QList<Found> found = look(role, name, 1);
  if (found.isEmpty()) return std::nullopt;
  return found.constFirst().element;
}

std::optional<AccessibleTree::Element> AccessibleTree::stillShown(const Found& match) {
  // The element and everything above it: hidden ones would hide it, wherever it stands.
  QList<QDBusMessage> calls;
  for (const Node& node : match.ancestors) calls << getState(node);
  const Node self{match.element.service, match.element.path};
  calls << getState(self) << getExtents(self);
  const QList<QDBusMessage> answers = callAll(accessibilityConnection_, calls);
  for (qsizetype i = 0; i + 1 < answers.size(); ++i)
    if (!shownIn(statesIn(answers[i]))) return std::nullopt;
  Element element = match.element;
  element.states = statesIn(answers[answers.size() - 2]);
  element.extents = extentsIn(answers.constLast());
  return element;
}

bool AccessibleTree::lookAgain(std::optional<Found>& found, QElapsedTimer& sinceFound) {
  restBeforeLook();
  // The second look comes soon after the first, but long enough apart that what still slides has
  // moved off its centre.
  if (const qint64 early = kSettleMs - sinceFound.elapsed(); early > 0) QTest::qWait(int(early));
  const QPoint before = found->element.centre();
  const std::optional<Element> now = stillShown(*found);
  sinceLastLook_.start();
  sinceFound.start();
  if (!now) {
    found.reset();
    return false;
  }
  found->element = *now;
  return !now->extents.isEmpty() && now->extents.contains(before);
}

std::optional<AccessibleTree::Element> AccessibleTree::waitFor(const QString& role,
                                                               const QString& name, int timeoutMs) {
  // Settled: found, and a look at that element after a rest finds it still shown, the first
  // look's centre still inside its box. A page sliding in moves further than that between looks;
  // a bouncing button does not. The second look asks the element and those above it only.
  std::optional<Found> found;
  QElapsedTimer sinceFound;
  lookingSince_.invalidate();
  const bool settled = waitUntil(
      [&] {
        if (found) return lookAgain(found, sinceFound);
        const QList<Found> matches = look(role, name, 1);
        if (!matches.isEmpty()) {
          found = matches.constFirst();
          sinceFound.start();
        }
        return false;
      },
      timeoutMs);
  if (!settled) return std::nullopt;
  return found->element;
}

std::optional<AccessibleTree::Element> AccessibleTree::settle(const Element& element,
                                                              int timeoutMs) {
  std::optional<Found> found = Found{element, 0, {}};
  QElapsedTimer sinceFound;
  sinceFound.start();
  lookingSince_.invalidate();
  const bool settled = waitUntil([&] { return !found || lookAgain(found, sinceFound); }, timeoutMs);
  if (!settled || !found) return std::nullopt;
  return found->element;
}

std::optional<AccessibleTree::Element> AccessibleTree::atRest(const Element& element,
                                                              int timeoutMs) {
  std::optional<Element> last = element, resting;
  waitUntil(
      [&] {
        const auto now = settle(*last, timeoutMs);
        if (!now) return true;
        if (now->extents == last->extents) resting = now;
        last = now;
        return resting.has_value();
      },
      timeoutMs);
  return resting;
}

std::optional<AccessibleTree::Element> AccessibleTree::waitUntilEnabled(const Element& element,
                                                                        int timeoutMs) {
  std::optional<Found> found = Found{element, 0, {}};
  QElapsedTimer sinceFound;
  sinceFound.start();
  lookingSince_.invalidate();
  const bool enabled = waitUntil(
      [&] { return !found || (lookAgain(found, sinceFound) && found->element.has(Enabled)); },
      timeoutMs);
  if (!enabled || !found) return std::nullopt;
  return found->element;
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
  return propertyTextIn(
      callAll(accessibilityConnection_,
              {getProperty(Node{element.service, element.path}, QStringLiteral("Description"))})
          .constFirst());
}

QString AccessibleTree::dump() {
  if (!applicationRoot())
    return QStringLiteral("(no \"%1\" on the accessibility bus)").arg(application_);
  QString text;
  for (const Found& match : look({}, {}, std::numeric_limits<qsizetype>::max())) {
    const Element& element = match.element;
    const QRect& box = element.extents;
    text += QString(match.depth * 2, QLatin1Char(' ')) + QStringLiteral("%1 \"%2\" (%3,%4 %5x%6)\n")
                                                             .arg(element.role, element.name)
                                                             .arg(box.x())
                                                             .arg(box.y())
                                                             .arg(box.width())
                                                             .arg(box.height());
  }
  return text;
}

/*
 * Walks the portal through a chain of asynchronous D-Bus calls, where the answer to one step
 * issues the next, from the property read in start to the descriptor kept by openRemote.
 * CreateSession, SelectSources and Start go through request, which parks a callback in pending_
 * under its Request object's path until onResponse takes it out. The property read and
 * OpenPipeWireRemote are answered by their own replies instead. The session handle from the first
 * answer is what the later calls, the Closed subscription and the destructor work on. Success and
 * failure both leave through finish.
 */
#include "media_bridge/host/portal_screencast.h"

#include "common/logger.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

// The portal's source types and cursor modes (bit masks).
constexpr uint kMonitor = 1;
constexpr uint kWindow = 2;
// The same number as kWindow, but a bit of the cursor mask: it is tested against cursors, not
// types.
constexpr uint kCursorEmbedded = 2;

// The Request object a call with this token answers on: the caller's unique name without its
// colon, dots as underscores.
QString requestPath(const QDBusConnection& bus, const QString& token) {
  // For the unique name ":1.42" and the token "tarvo3" this gives
  // /org/freedesktop/portal/desktop/request/1_42/tarvo3.
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// The first stream of Start's "streams" (a(ua{sv})).
PortalScreenCast::Stream firstStream(const QVariant& streams) {
  PortalScreenCast::Stream out;
  // A missing "streams" entry is an invalid variant, so it ends here with node 0, which
  // startStream takes as no stream.
  if (!streams.canConvert<QDBusArgument>()) return out;
  const auto array = streams.value<QDBusArgument>();
  array.beginArray();
  bool first = true;
  while (!array.atEnd()) {
    quint32 node = 0;
    QVariantMap properties;
    array.beginStructure();
    array >> node >> properties;
    array.endStructure();
    // Later entries are still read and thrown away, because reading is what moves the cursor on to
    // the array's end.
    if (!first) continue;
    first = false;
    out.node = node;
    const QVariant size = properties.value(QStringLiteral("size"));
    // The size is optional; without it out.size stays the invalid default QSize.
    if (size.canConvert<QDBusArgument>()) {
      const auto pair = size.value<QDBusArgument>();
      int width = 0;
      int height = 0;
      pair.beginStructure();
      pair >> width >> height;
      pair.endStructure();
      out.size = QSize(width, height);
    }
    out.window = properties.value(QStringLiteral("source_type")).toUInt() == kWindow;
  }
  array.endArray();
  return out;
}

}  // namespace

PortalScreenCast::PortalScreenCast(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

PortalScreenCast::~PortalScreenCast() {
  // Empty before a session exists and after onSessionClosed, when there is nothing to close.
  if (session_.isEmpty()) return;
  bus_.disconnect(kService, session_, kSession, QStringLiteral("Closed"), this,
                  SLOT(onSessionClosed()));
  // Sent without waiting for the reply, so destruction does not block on the portal.
  bus_.asyncCall(
      QDBusMessage::createMethodCall(kService, session_, kSession, QStringLiteral("Close")));
}

QString PortalScreenCast::sourceElement() const {
  // No keepalive: a still screen sends no frames, and the encoder's pacing covers that.
  return QStringLiteral("pipewiresrc fd=%1 path=%2 do-timestamp=true always-copy=true")
      .arg(pipeWireFd())
      .arg(stream_.node);
}

void PortalScreenCast::request(const QString& method, QVariantList arguments, QVariantMap options,
                               const Answer& answer) {
  // The counter also names the session: on a fresh object CreateSession uses tarvo1 for the
  // session and tarvo2 for its request, then SelectSources gets tarvo3 and Start tarvo4.
  const QString token = QStringLiteral("tarvo%1").arg(++tokens_);
  const QString path = requestPath(bus_, token);
  // Subscribed before the call: the answer may come before the call's own reply.
  bus_.connect(kService, path, kRequest, QStringLiteral("Response"), this,
               SLOT(onResponse(QDBusMessage)));
  pending_.insert(path, answer);
  // Must be the token that path was built from, since the portal derives the Request object's path
  // from it.
  options.insert(QStringLiteral("handle_token"), token);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenCast, method);
  arguments.append(options);
  call.setArguments(arguments);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, path, method](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            // A good reply only says that the request was accepted; its result comes through
            // onResponse. After an error no Response is expected, so the subscription and the
            // parked callback are dropped here.
            if (!reply.isError()) return;
            bus_.disconnect(kService, path, kRequest, QStringLiteral("Response"), this,
                            SLOT(onResponse(QDBusMessage)));
            pending_.remove(path);
            finish(method + QStringLiteral(": ") + reply.error().message());
          });
}

void PortalScreenCast::onResponse(const QDBusMessage& message) {
  const QString path = message.path();
  bus_.disconnect(kService, path, kRequest, QStringLiteral("Response"), this,
                  SLOT(onResponse(QDBusMessage)));
  // Taken out before it runs, as the callback usually issues the next request and so changes
  // pending_. An unknown path yields an empty function and is ignored.
  const Answer answer = pending_.take(path);
  if (!answer || message.arguments().size() < 2) return;
  // The first argument is the response code, 0 for success; the second is a map that arrives still
  // marshalled, hence the cast.
  answer(message.arguments().at(0).toUInt(),
         qdbus_cast<QVariantMap>(message.arguments().at(1).value<QDBusArgument>()));
}

void PortalScreenCast::onSessionClosed() {
  consoleLog(QStringLiteral("screen cast: the portal closed the session"));
  bus_.disconnect(kService, session_, kSession, QStringLiteral("Closed"), this,
                  SLOT(onSessionClosed()));
  // Cleared so that the destructor does not close a session that is already gone.
  session_.clear();
  // Reports only if start is still under way; closed is emitted in either case.
  finish(QStringLiteral("the portal closed the session"));
  emit closed();
}

void PortalScreenCast::finish(const QString& error) {
  if (!done_) return;
  // Moved out and reset before the call, so a callback that starts again keeps its new done_, and
  // a later finish finds nothing to call twice.
  auto done = std::move(done_);
  done_ = nullptr;
  done(error);
}

void PortalScreenCast::start(std::function<void(const QString& error)> done) {
  done_ = std::move(done);
  // Here done runs before start returns; the later outcomes arrive from the event loop.
  if (!bus_.isConnected()) return finish(QStringLiteral("no session bus"));
  QDBusMessage get = QDBusMessage::createMethodCall(
      kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
  get << kScreenCast;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    const QDBusPendingReply<QVariantMap> properties = *w;
    if (properties.isError())
      return finish(QStringLiteral("no screen cast portal: ") + properties.error().message());
    // A property the portal does not list reads as 0, so missing source types end in the error
    // below.
    const uint types = properties.value().value(QStringLiteral("AvailableSourceTypes")).toUInt();
    const uint cursors = properties.value().value(QStringLiteral("AvailableCursorModes")).toUInt();
    if ((types & (kMonitor | kWindow)) == 0)
      return finish(QStringLiteral("the portal offers no screens or windows"));
    request(QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), QStringLiteral("tarvo%1").arg(++tokens_)}},
            [this, types, cursors](uint response, const QVariantMap& results) {
              session_ = results.value(QStringLiteral("session_handle")).toString();
              if (response != 0 || session_.isEmpty())
                return finish(QStringLiteral("the portal refused a session"));
              bus_.connect(kService, session_, kSession, QStringLiteral("Closed"), this,
                           SLOT(onSessionClosed()));
              // Only the kinds handled here are asked for: an offer of 7 is cut to 7 & 3 = 3.
              selectSources(types & (kMonitor | kWindow), cursors);
            });
  });
}

void PortalScreenCast::selectSources(uint types, uint cursors) {
  // Kept as uint inside the variant, because D-Bus distinguishes unsigned from signed integers and
  // the option is unsigned.
  QVariantMap options{{QStringLiteral("types"), QVariant::fromValue(types)},
                      {QStringLiteral("multiple"), false}};
  // The pointer is drawn into the frames, as on X11: a share shows what the member points at.
  if (cursors & kCursorEmbedded)
    options.insert(QStringLiteral("cursor_mode"), QVariant::fromValue(kCursorEmbedded));
  // The handle was read as a string, but the method's signature takes an object path.
  request(QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(session_))},
          options, [this](uint response, const QVariantMap&) {
            if (response != 0) return finish(QStringLiteral("the portal refused the sources"));
            startStream();
          });
}

void PortalScreenCast::startStream() {
  // No parent window: the portal's chooser is its own window.
  request(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(session_)), QString()}, {},
          [this](uint response, const QVariantMap& results) {
            // Code 1 means the user cancelled, so it gets a text of its own, apart from other
            // failures.
            if (response == 1) return finish(QStringLiteral("Permission denied"));
            if (response != 0) return finish(QStringLiteral("the portal could not start"));
            stream_ = firstStream(results.value(QStringLiteral("streams")));
            if (stream_.node == 0) return finish(QStringLiteral("the portal gave no stream"));
            openRemote();
          });
}

void PortalScreenCast::openRemote() {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenCast,
                                                     QStringLiteral("OpenPipeWireRemote"));
  call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariantMap();
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
    if (reply.isError() || !reply.value().isValid())
      return finish(QStringLiteral("OpenPipeWireRemote: ") + reply.error().message());
    // Holding the value keeps the descriptor open after the reply is gone; stream_ was filled by
    // Start, so both are ready when done runs.
    remote_ = reply.value();
    finish({});
  });
}

#include "moc_portal_screencast.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

/*
 * Answers D-Bus calls on one virtual object tree and backs them with real child processes. start()
 * takes the bus name, launches pipewire, wireplumber and a gst-launch-1.0 painter in that order,
 * and succeeds once the painted node has an id. handleMessage then routes each call by path and
 * interface, and the ScreenCast calls move an entry of sessions_ from created to selected to
 * started, each step checking the one before. Accepted and declined steps go out through
 * respond(), protocol errors through refuse(), which also records them. The sessions share one
 * painter, so closing a started session ends the stream for the others too.
 */
#include "support/fake_screencast_portal.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <cstring>

#include "support/async.h"
#include "support/program_end.h"

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kPortalSession = QStringLiteral("org.freedesktop.portal.Session");
const QString kPortalProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The painter's pipeline puts this name on its node and start() looks for it in pw-dump's output,
// so both must use this constant.
const QString kPaintedNodeName = QStringLiteral("tarvo-fake-screen");
// The version of the interface that Debian's portal serves.
constexpr uint kScreenCastVersion = 4;

// A stream of Start's answer, (ua{sv}), and the (ii) pairs of its properties.
struct PortalStream {
  quint32 node = 0;
  QVariantMap properties;
};
struct PortalPair {
  int first = 0;
  int second = 0;
};

}  // namespace

// Q_DECLARE_METATYPE specialises a Qt template and must stand outside the unnamed namespace, which
// is why that namespace is closed above and opened again below.
Q_DECLARE_METATYPE(PortalStream)
Q_DECLARE_METATYPE(PortalPair)

namespace {

// The order of the writes is the wire format: a quint32 and a QVariantMap inside one structure
// give (ua{sv}). The reading operator below has to keep the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalStream& stream) {
  out.beginStructure();
  out << stream.node << stream.properties;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalStream& stream) {
  in.beginStructure();
  in >> stream.node >> stream.properties;
  in.endStructure();
  return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const PortalPair& pair) {
  out.beginStructure();
  out << pair.first << pair.second;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalPair& pair) {
  in.beginStructure();
  in >> pair.first >> pair.second;
  in.endStructure();
  return in;
}

// A caller's unique name as a path element: without its colon, dots as underscores.
QString portalSenderElement(const QString& sender) {
  // The first character of a unique name is its colon, so ":1.42" becomes "1_42". An object path
  // element may hold only ASCII letters, digits and underscores.
  QString out = sender.mid(1);
  out.replace(QLatin1Char('.'), QLatin1Char('_'));
  return out;
}

// A token the portal takes as the last element of a path.
bool validPortalToken(const QString& token) {
  // An empty token would leave the handle ending in a slash, which is not a valid object path.
  if (token.isEmpty()) return false;
  // isLetterOrNumber accepts letters of every script, so the test against 128 narrows it to ASCII:
  // "share_1" passes, "a-b" and "é" (233) do not.
  for (const QChar c : token)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
  return true;
}

// A missing argument reads as an empty map, so that callers fall back to the defaults they give to
// value().
QVariantMap portalOptionsAt(const QDBusMessage& message, int index) {
  const QVariantList arguments = message.arguments();
  if (arguments.size() <= index) return {};
  return qdbus_cast<QVariantMap>(arguments.at(index));
}

// A missing argument gives an empty path. No key of sessions_ is empty, so handleScreenCast then
// refuses the call as naming no session.
QString portalPathAt(const QDBusMessage& message, int index) {
  const QVariantList arguments = message.arguments();
  if (arguments.size() <= index) return {};
  return arguments.at(index).value<QDBusObjectPath>().path();
}

// Compares the exact type because toUInt() would also convert a string or a signed int. A client
// that sends the wrong D-Bus type is refused instead of being helped by the conversion.
bool isPortalUint(const QVariant& value) { return value.metaType() == QMetaType::fromType<uint>(); }

// The id of the PipeWire node named `name` (pw-dump), 0 while there is none.
quint32 pipeWireNodeNamed(const QString& name, const QProcessEnvironment& env) {
  QProcess dump;
  dump.setProcessEnvironment(env);
  dump.start(QStringLiteral("pw-dump"), {});
  // This is false also when pw-dump could not be started, so a missing tool looks like a node that
  // has not appeared yet, and the caller's own time limit ends the wait.
  if (!dump.waitForFinished(5000)) return 0;
  // Output that does not parse as JSON gives an empty array, and so the result 0.
  const QJsonArray objects = QJsonDocument::fromJson(dump.readAllStandardOutput()).array();
  for (const QJsonValue object : objects) {
    const QJsonObject o = object.toObject();
    if (o.value(QStringLiteral("type")).toString() != QLatin1String("PipeWire:Interface:Node"))
      continue;
    const QJsonObject props =
        o.value(QStringLiteral("info")).toObject().value(QStringLiteral("props")).toObject();
    if (props.value(QStringLiteral("node.name")).toString() == name)
      return quint32(o.value(QStringLiteral("id")).toInt());
  }
  return 0;
}

// Does nothing for a process that is not running, so it may be called repeatedly: endStream() runs
// when a started session closes and again in the destructor. It blocks the caller for up to 3
// seconds after terminate() and 3 more after kill().
void stopDaemon(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(3000);
  }
}

}  // namespace

FakeScreenCastPortal::FakeScreenCastPortal(QColor colour, QSize size)
    : colour_(colour), size_(size) {
  // QtDBus cannot marshal a type of ours before it is registered. The list is a type of its own
  // and needs its own registration to travel as a(ua{sv}).
  qDBusRegisterMetaType<PortalStream>();
  qDBusRegisterMetaType<QList<PortalStream>>();
  qDBusRegisterMetaType<PortalPair>();
}

FakeScreenCastPortal::~FakeScreenCastPortal() {
  // Leaves the bus before the daemons end. The name is still empty when start() gave up before
  // connecting, and then there is no connection to drop.
  if (!serverName_.isEmpty()) QDBusConnection::disconnectFromBus(serverName_);
  // The processes end in the reverse of their starting order, so that PipeWire's clients are gone
  // before PipeWire itself.
  endStream();
  stopDaemon(wireplumber_);
  stopDaemon(pipewire_);
}

bool FakeScreenCastPortal::startProcess(QProcess& process, const QString& program,
                                        const QStringList& arguments) {
  // Keeps the program's own environment, PATH included, and then points the listed folder
  // variables at runtime_, so that a child uses the private folder for its socket, settings and
  // state instead of the user's.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                           "XDG_DATA_HOME", "PIPEWIRE_RUNTIME_DIR"})
    env.insert(QString::fromLatin1(name), runtime_.path());
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress());
  // PIPEWIRE_REMOTE, if set, would name another daemon's socket and win over the private folder.
  env.remove(QStringLiteral("PIPEWIRE_REMOTE"));
  env.remove(QStringLiteral("DISPLAY"));
  process.setProcessEnvironment(env);
  // With one channel for both outputs, the readAll() calls in start()'s error texts also show what
  // a child wrote to standard error.
  process.setProcessChannelMode(QProcess::MergedChannels);
  endWithThisProgram(process);
  process.start(program, arguments);
  // True means only that the program is running, not that it is ready to serve. start() therefore
  // waits separately for the socket and for the node.
  return process.waitForStarted(5000);
}

bool FakeScreenCastPortal::start(const QString& sessionBus, QString* why) {
  // An empty address has to be turned away here, since the other overload reads an empty
  // sessionBus_ as a request for a bus of its own.
  if (sessionBus.isEmpty()) {
    if (why) *why = QStringLiteral("no session bus");
    return false;
  }
  sessionBus_ = sessionBus;
  return start(why);
}

bool FakeScreenCastPortal::start(QString* why) {
  auto fail = [why](const QString& text) {
    if (why) *why = text;
    return false;
  };
  if (!runtime_.isValid()) return fail(QStringLiteral("no runtime folder"));
  folderWatch_ =
      std::make_unique<Watchdog>(QStringLiteral("rm -rf -- \"$1\""), QStringList{runtime_.path()});
  if (sessionBus_.isEmpty() && !bus_.start(why)) return false;
  // The name first: the daemons below are clients of the bus too, and one that asks for the
  // portal must not have the bus start another. On a desktop session's bus the session's own
  // portal may hold the name already (the bus starts it for the first client that asks): it lets
  // a replacement take it, as its own --replace does.
  serverName_ = QStringLiteral("tarvo-portal-") + QUuid::createUuid().toString(QUuid::Id128);
  QDBusConnection server = QDBusConnection::connectToBus(busAddress(), serverName_);
  // SubPath also delivers calls for the paths below kPortalPath, so session and request handles
  // need no registration of their own.
  if (!server.isConnected() ||
      !server.registerVirtualObject(kPortalPath, this, QDBusConnection::SubPath))
    return fail(QStringLiteral("the portal's objects were refused on the bus"));
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned =
      server.interface()->registerService(kPortalService,
                                          QDBusConnectionInterface::ReplaceExistingService,
                                          QDBusConnectionInterface::DontAllowReplacement);
  // Being queued for the name is a failure too: calls would still go to the present owner.
  if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered)
    return fail(QStringLiteral("the portal's name was refused on the bus"));
  if (!startProcess(pipewire_, QStringLiteral("pipewire"), {}))
    return fail(QStringLiteral("pipewire did not start: ") + pipewire_.errorString());
  const QString socket = QDir(runtime_.path()).filePath(QStringLiteral("pipewire-0"));
  // The wait also ends when pipewire exits, so that a crash is reported at once and not after 10
  // seconds. Since either event ends it, the socket is tested again afterwards.
  if (!waitUntil([&] { return QFile::exists(socket) || pipewire_.state() != QProcess::Running; },
                 10000) ||
      !QFile::exists(socket))
    return fail(QStringLiteral("pipewire made no socket: ") +
                QString::fromUtf8(pipewire_.readAll()));
  if (!startProcess(wireplumber_, QStringLiteral("wireplumber"), {}))
    return fail(QStringLiteral("wireplumber did not start: ") + wireplumber_.errorString());
  // The mask drops the alpha byte and the rest is padded to six hex digits behind a fixed ff.
  // QColor(0, 128, 255) gives 0x0080ff and so the text "0xff0080ff"; without the padding the
  // leading zeros would be lost and the channels would shift.
  const QString foreground =
      QStringLiteral("0xff%1").arg(colour_.rgb() & 0xffffff, 6, 16, QLatin1Char('0'));
  // The caps pin the frame size to size_, the same value that Start reports in its "size"
  // property.
  const QString caps = QStringLiteral("video/x-raw,format=BGRx,width=%1,height=%2,framerate=30/1")
                           .arg(size_.width())
                           .arg(size_.height());
  // No shell splits this command, so each word is its own argument and the exclamation marks need
  // no quoting. mode=provide together with media.class=Video/Source makes the sink show up as a
  // source that readers can connect to.
  if (!startProcess(
          painter_, QStringLiteral("gst-launch-1.0"),
          {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("is-live=true"),
           QStringLiteral("pattern=solid-color"), QStringLiteral("foreground-color=") + foreground,
           QStringLiteral("!"), caps, QStringLiteral("!"), QStringLiteral("pipewiresink"),
           QStringLiteral("mode=provide"),
           QStringLiteral("stream-properties=props,node.name=%1,media.class=Video/Source")
               .arg(kPaintedNodeName)}))
    return fail(QStringLiteral("gst-launch-1.0 did not start: ") + painter_.errorString());
  const QProcessEnvironment env = painter_.processEnvironment();
  // A running gst-launch-1.0 has not necessarily made its node yet, so pw-dump is run anew on each
  // try. The wait ends early if the painter exits, and the test of node_ after it tells success
  // from that case and from the time limit.
  if (!waitUntil(
          [&] {
            node_ = pipeWireNodeNamed(kPaintedNodeName, env);
            return node_ != 0 || painter_.state() != QProcess::Running;
          },
          15000) ||
      node_ == 0)
    return fail(QStringLiteral("the painted node did not appear in PipeWire: ") +
                QString::fromUtf8(painter_.readAll()));
  return true;
}

// node_ keeps its old id after this and nothing here starts the painter again. That is why Start
// looks at the painter's state and not at node_.
void FakeScreenCastPortal::endStream() { stopDaemon(painter_); }

// Sessions and requests are recognised by prefix alone, so a path is described even when no such
// session is open; handleMessage is what checks sessions_. A method added to a handler needs its
// description here as well.
QString FakeScreenCastPortal::introspect(const QString& path) const {
  if (path == kPortalPath)
    return QStringLiteral(
        "<interface name=\"org.freedesktop.portal.ScreenCast\">"
        "<method name=\"CreateSession\"><arg type=\"a{sv}\" name=\"options\" direction=\"in\"/>"
        "<arg type=\"o\" name=\"handle\" direction=\"out\"/></method>"
        "<method name=\"SelectSources\"><arg type=\"o\" name=\"session_handle\" direction=\"in\"/>"
        "<arg type=\"a{sv}\" name=\"options\" direction=\"in\"/>"
        "<arg type=\"o\" name=\"handle\" direction=\"out\"/></method>"
        "<method name=\"Start\"><arg type=\"o\" name=\"session_handle\" direction=\"in\"/>"
        "<arg type=\"s\" name=\"parent_window\" direction=\"in\"/>"
        "<arg type=\"a{sv}\" name=\"options\" direction=\"in\"/>"
        "<arg type=\"o\" name=\"handle\" direction=\"out\"/></method>"
        "<method name=\"OpenPipeWireRemote\">"
        "<arg type=\"o\" name=\"session_handle\" direction=\"in\"/>"
        "<arg type=\"a{sv}\" name=\"options\" direction=\"in\"/>"
        "<arg type=\"h\" name=\"fd\" direction=\"out\"/></method>"
        "<property name=\"AvailableSourceTypes\" type=\"u\" access=\"read\"/>"
        "<property name=\"AvailableCursorModes\" type=\"u\" access=\"read\"/>"
        "<property name=\"version\" type=\"u\" access=\"read\"/></interface>");
  if (path.startsWith(kPortalPath + QStringLiteral("/session/")))
    return QStringLiteral(
        "<interface name=\"org.freedesktop.portal.Session\"><method name=\"Close\"/>"
        "<signal name=\"Closed\"><arg type=\"a{sv}\" name=\"details\"/></signal></interface>");
  if (path.startsWith(kPortalPath + QStringLiteral("/request/")))
    return QStringLiteral(
        "<interface name=\"org.freedesktop.portal.Request\"><method name=\"Close\"/>"
        "<signal name=\"Response\"><arg type=\"u\" name=\"response\"/>"
        "<arg type=\"a{sv}\" name=\"results\"/></signal></interface>");
  return {};
}

// Returning true claims the call, and the handler must then have replied in every branch. False
// leaves the answer to QtDBus.
bool FakeScreenCastPortal::handleMessage(const QDBusMessage& message,
                                         const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  const QString path = message.path();
  if (path == kPortalPath && message.interface() == kPortalScreenCast) {
    handleScreenCast(message, connection);
    return true;
  }
  if (path == kPortalPath && message.interface() == kPortalProperties) {
    handleProperties(message, connection);
    return true;
  }
  // A closed session has no entry, so calls on its path fall through to the false at the end.
  // handleSession relies on this test when it uses its iterator unchecked.
  if (sessions_.contains(path) && message.interface() == kPortalSession) {
    handleSession(message, connection);
    return true;
  }
  // respond() answers a request at once, so there is nothing left to cancel when its Close
  // arrives. A bare reply is enough, whatever the handle.
  if (path.startsWith(kPortalPath + QStringLiteral("/request/")) &&
      message.interface() == kPortalRequest && message.member() == QLatin1String("Close")) {
    connection.send(message.createReply());
    return true;
  }
  return false;
}

void FakeScreenCastPortal::handleProperties(const QDBusMessage& message,
                                            const QDBusConnection& connection) {
  // Built for each call because the two public fields can be changed by the test at any time
  // before a client asks.
  const QVariantMap all{{QStringLiteral("AvailableSourceTypes"), availableSourceTypes},
                        {QStringLiteral("AvailableCursorModes"), availableCursorModes},
                        {QStringLiteral("version"), kScreenCastVersion}};
  const QVariantList arguments = message.arguments();
  // The portal's other interfaces are not served here: an answer as for any interface an object
  // lacks, not a refusal of the caller (the session's daemons ask for their own, Realtime say).
  if (arguments.value(0).toString() != kPortalScreenCast) {
    connection.send(
        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                                 QStringLiteral("no such interface")));
    return;
  }
  if (message.member() == QLatin1String("GetAll")) {
    connection.send(message.createReply(QVariant::fromValue(all)));
  } else if (message.member() == QLatin1String("Get") &&
             all.contains(arguments.value(1).toString())) {
    // Get returns a variant. Without the QDBusVariant the reply would have the signature u instead
    // of v.
    connection.send(message.createReply(
        QVariant::fromValue(QDBusVariant(all.value(arguments.value(1).toString())))));
  } else {
    // Set ends here as well, since the properties are read-only.
    refuse(message, connection, QStringLiteral("no such property"));
  }
}

void FakeScreenCastPortal::refuse(const QDBusMessage& message, const QDBusConnection& connection,
                                  const QString& why) {
  // A second SelectSources on one session, for example, leaves "SelectSources: sources already
  // selected".
  refusals_.append(message.member() + QStringLiteral(": ") + why);
  connection.send(message.createErrorReply(
      QStringLiteral("org.freedesktop.portal.Error.InvalidArgument"), why));
}

void FakeScreenCastPortal::respond(const QDBusMessage& message, const QDBusConnection& connection,
                                   uint response, const QVariantMap& results) {
  // The options are the last argument of the methods answered here: index 0 for CreateSession, 1
  // for SelectSources and 2 for Start.
  const QVariantMap options = portalOptionsAt(message, message.arguments().size() - 1);
  QString token = options.value(QStringLiteral("handle_token")).toString();
  if (token.isEmpty()) token = QStringLiteral("portal%1").arg(refusals_.size() + sessions_.size());
  // The client can work out the same path from its own name and token and listen before it calls:
  // sender ":1.42" with token "t1" gives a handle ending in "/request/1_42/t1".
  const QString handle = kPortalPath + QStringLiteral("/request/") +
                         portalSenderElement(message.service()) + QLatin1Char('/') + token;
  // The reply goes out before the signal, and one connection keeps that order, so the client knows
  // the handle by the time Response arrives.
  connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
  QDBusMessage signal =
      QDBusMessage::createSignal(handle, kPortalRequest, QStringLiteral("Response"));
  signal << response << results;
  connection.send(signal);
}

void FakeScreenCastPortal::handleScreenCast(const QDBusMessage& message,
                                            const QDBusConnection& connection) {
  const QString member = message.member();
  const QString sender = message.service();
  if (member == QLatin1String("CreateSession")) {
    const QVariantMap options = portalOptionsAt(message, 0);
    const QString token = options.value(QStringLiteral("session_handle_token")).toString();
    // This token is optional while the session's is not: a missing session token reads as an empty
    // string and is refused. isValid() tells a missing handle_token, which is accepted, from an
    // empty one, which is not.
    const QVariant handleToken = options.value(QStringLiteral("handle_token"));
    if (!validPortalToken(token) ||
        (handleToken.isValid() && !validPortalToken(handleToken.toString())))
      return refuse(message, connection, QStringLiteral("invalid token"));
    const QString handle = kPortalPath + QStringLiteral("/session/") + portalSenderElement(sender) +
                           QLatin1Char('/') + token;
    // Handles contain the sender, so two clients may use the same token. One client may reuse its
    // token only after the earlier session has closed.
    if (sessions_.contains(handle))
      return refuse(message, connection, QStringLiteral("session exists"));
    sessions_.insert(handle, Session{sender});
    // The handle is sent as a string here, as the real portal does, although the later calls take
    // it as an object path.
    return respond(message, connection, 0, {{QStringLiteral("session_handle"), handle}});
  }
  // The remaining methods have the session as their first argument. An unknown method without a
  // valid session is therefore refused as "no such session".
  const QString handle = portalPathAt(message, 0);
  const auto session = sessions_.find(handle);
  if (session == sessions_.end() || session->owner != sender)
    return refuse(message, connection, QStringLiteral("no such session"));
  if (member == QLatin1String("SelectSources")) {
    // A session selects once. The flag is set only after the options have passed, so a refused
    // attempt may be repeated.
    if (session->selected || session->started)
      return refuse(message, connection, QStringLiteral("sources already selected"));
    const QVariantMap options = portalOptionsAt(message, 1);
    Selection selection;
    // The default must be unsigned: a plain 1 would be an int and fail the isPortalUint test
    // below.
    const QVariant types = options.value(QStringLiteral("types"), 1u);
    const QVariant multiple = options.value(QStringLiteral("multiple"), false);
    const QVariant cursor = options.value(QStringLiteral("cursor_mode"));
    // A bit that is not offered refuses the call: with 1 offered, a request for 3 leaves 2, while
    // a request for 1 leaves 0.
    if (!isPortalUint(types) || (types.toUInt() & ~availableSourceTypes) != 0)
      return refuse(message, connection, QStringLiteral("unsupported source types"));
    if (multiple.metaType() != QMetaType::fromType<bool>())
      return refuse(message, connection, QStringLiteral("multiple is not a boolean"));
    if (cursor.isValid()) {
      // Exactly one mode may be asked for, and mode & (mode - 1) clears the lowest set bit: 2
      // gives 0 and passes, 3 gives 2 and is refused. A 4 passes that test but shares no bit with
      // the default offer of 3.
      const uint mode = cursor.toUInt();
      if (!isPortalUint(cursor) || mode == 0 || (mode & (mode - 1)) != 0 ||
          (mode & availableCursorModes) == 0)
        return refuse(message, connection, QStringLiteral("unavailable cursor mode"));
      selection.cursorModeGiven = true;
      selection.cursorMode = mode;
    }
    selection.types = types.toUInt();
    selection.multiple = multiple.toBool();
    selections_.append(selection);
    session->selected = true;
    return respond(message, connection, 0, {});
  }
  if (member == QLatin1String("Start")) {
    if (!session->selected || session->started)
      return refuse(message, connection, QStringLiteral("sources not selected"));
    // The call itself succeeds and the outcome travels in Response. The session stays unstarted
    // and nothing is added to refusals_, so the client may call Start again.
    if (refuseStart) return respond(message, connection, 1, {});
    // The painter may have ended with an earlier session, and node_ would then name a node that is
    // gone.
    if (painter_.state() != QProcess::Running) return respond(message, connection, 2, {});
    session->started = true;
    const QVariantMap properties{
        {QStringLiteral("size"), QVariant::fromValue(PortalPair{size_.width(), size_.height()})},
        {QStringLiteral("position"), QVariant::fromValue(PortalPair{0, 0})},
        {QStringLiteral("source_type"), 1u}};
    const QList<PortalStream> streams{PortalStream{node_, properties}};
    return respond(message, connection, 0,
                   {{QStringLiteral("streams"), QVariant::fromValue(streams)}});
  }
  if (member == QLatin1String("OpenPipeWireRemote")) {
    if (!session->started)
      return refuse(message, connection, QStringLiteral("the session has not started"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing the address and copying at most one byte less than the field keeps the path
    // null-terminated. The path is 35 characters long, from "/tmp/tarvo-portal-" with six random
    // characters and "/pipewire-0", against the 108 bytes Linux allows.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath =
        QFile::encodeName(QDir(runtime_.path()).filePath(QStringLiteral("pipewire-0")));
    std::strncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path) - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      if (fd >= 0) ::close(fd);
      // Sent directly and not through refuse(), because the client made no mistake and refusals_
      // should not list it.
      connection.send(
          message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                                   QStringLiteral("PipeWire is not there")));
      return;
    }
    // The reply holds its own copy of the descriptor.
    connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(fd))));
    ::close(fd);
    return;
  }
  refuse(message, connection, QStringLiteral("no such method"));
}

void FakeScreenCastPortal::handleSession(const QDBusMessage& message,
                                         const QDBusConnection& connection) {
  const auto session = sessions_.find(message.path());
  if (message.member() != QLatin1String("Close") || session->owner != message.service())
    return refuse(message, connection, QStringLiteral("not the session's owner"));
  // Closed by its owner: the portal emits no Closed.
  const bool started = session->started;
  // The flag was copied first because erasing invalidates the iterator.
  sessions_.erase(session);
  // The painter ends before the reply is sent, so a client whose Close has returned can count on
  // the stream being over.
  if (started) endStream();
  connection.send(message.createReply());
}

void FakeScreenCastPortal::closeSession(const QString& handle) {
  const auto session = sessions_.find(handle);
  // A handle that is unknown or already closed is ignored, and no signal is sent for it.
  if (session == sessions_.end()) return;
  const bool started = session->started;
  sessions_.erase(session);
  if (started) endStream();
  QDBusMessage signal =
      QDBusMessage::createSignal(handle, kPortalSession, QStringLiteral("Closed"));
  signal << QVariantMap();
  // No call is being answered here, so there is no connection parameter to send on; the name given
  // in start() finds the connection.
  QDBusConnection::connectToBus(busAddress(), serverName_).send(signal);
}

#include "moc_fake_screencast_portal.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

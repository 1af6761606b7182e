#pragma once
// A stand-in for the desktop portal's screen cast (org.freedesktop.portal.ScreenCast, as the
// portal's published interface describes it) on a private session bus of its own, with a PipeWire
// daemon (and WirePlumber, which links a reader to the node it names) of its own: CreateSession,
// SelectSources, Start and OpenPipeWireRemote answer through Request objects' Response signals
// as the real portal does, and the session is an org.freedesktop.portal.Session object with Close
// and Closed. The one stream it offers is a real PipeWire video node that a GStreamer test source
// paints one colour; OpenPipeWireRemote hands out a socket connected to the stand-in's PipeWire.
// Nobody is there to pick in a chooser: Start picks that stream, or refuses as a member who
// closed the chooser. Serves on the thread that made it; every daemon ends with it.
#include <QColor>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

#include "support/program_end.h"
#include "support/stub_notification_server.h"

class FakeScreenCastPortal : public QDBusVirtualObject {
  Q_OBJECT
public:
  // What a client asked in SelectSources.
  struct Selection {
    uint types = 0;
    bool multiple = false;
    bool cursorModeGiven = false;
    uint cursorMode = 0;
  };

  // The stream painted `colour` at `size`.
  FakeScreenCastPortal(QColor colour, QSize size);
  ~FakeScreenCastPortal() override;
  FakeScreenCastPortal(const FakeScreenCastPortal&) = delete;
  FakeScreenCastPortal& operator=(const FakeScreenCastPortal&) = delete;

  // Starts the bus, PipeWire, WirePlumber and the painted node, and takes the portal's name;
  // false (and `why`) when one of them did not come up.
  bool start(QString* why = nullptr);
  // The same on a session bus that is already there (a desktop session's, where the program
  // under test runs) in place of a bus of its own.
  bool start(const QString& sessionBus, QString* why = nullptr);
  const QString& busAddress() const { return sessionBus_.isEmpty() ? bus_.address() : sessionBus_; }
  // A connection to the bus for the program under test (the stand-in's own bus).
  QDBusConnection client() { return bus_.client(); }
  // The PipeWire daemon's socket folder (XDG_RUNTIME_DIR for its clients).
  QString runtimeDir() const { return runtime_.path(); }
  // The painted node's id, once started.
  quint32 node() const { return node_; }

  // What the portal offers (its AvailableSourceTypes and AvailableCursorModes); set before a
  // client asks.
  uint availableSourceTypes = 1;
  uint availableCursorModes = 1 | 2;
  // Start answers 1 (the member closed the chooser) instead of the stream.
  bool refuseStart = false;

  QList<Selection> selections() const { return selections_; }
  // The session handles given out and not yet closed.
  QStringList openSessions() const { return sessions_.keys(); }
  // Calls the stand-in refused, as "Method: why" (a client the real portal would refuse).
  QStringList refusals() const { return refusals_; }

  // The portal ends the session `handle` by itself (the member stopped the share from the
  // desktop): its node goes away and Session.Closed is emitted.
  void closeSession(const QString& handle);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
  struct Session {
    QString owner;  // the unique bus name that created it
    bool selected = false;
    bool started = false;
  };
  bool startProcess(QProcess& process, const QString& program, const QStringList& arguments);
  void handleScreenCast(const QDBusMessage& message, const QDBusConnection& connection);
  void handleSession(const QDBusMessage& message, const QDBusConnection& connection);
  void handleProperties(const QDBusMessage& message, const QDBusConnection& connection);
  // Replies with a Request handle for `token` and then answers on it.
  void respond(const QDBusMessage& message, const QDBusConnection& connection, uint response,
               const QVariantMap& results);
  void refuse(const QDBusMessage& message, const QDBusConnection& connection, const QString& why);
  // Ends the painter: its node leaves PipeWire.
  void endStream();

  QColor colour_;
  QSize size_;
  // Under /tmp itself: PipeWire's socket path must stay short.
  QTemporaryDir runtime_{QStringLiteral("/tmp/tarvo-portal-XXXXXX")};
  // Removes that folder when this program is killed before it could.
  std::unique_ptr<Watchdog> folderWatch_;
  PrivateSessionBus bus_;
  QString sessionBus_;
  QProcess pipewire_;
  QProcess wireplumber_;
  QProcess painter_;
  QString serverName_;
  quint32 node_ = 0;
  QHash<QString, Session> sessions_;
  QList<Selection> selections_;
  QStringList refusals_;
};

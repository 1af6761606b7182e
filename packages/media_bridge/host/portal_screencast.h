#pragma once
// Screen sharing where the compositor lets no client read the screen (Wayland): a session of the
// desktop portal's ScreenCast (CreateSession, SelectSources, Start, OpenPipeWireRemote). The
// portal's own chooser picks the monitor or window; its frames arrive as a PipeWire node, which
// `pipewiresrc` reads through the remote's file descriptor. Runs on the Qt thread.
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QHash>
#include <QObject>
#include <QSize>
#include <functional>

class QDBusMessage;

class PortalScreenCast : public QObject {
  Q_OBJECT
public:
  // What the member chose in the portal's chooser.
  struct Stream {
    quint32 node = 0;
    QSize size;
    bool window = false;
  };

  explicit PortalScreenCast(QDBusConnection bus, QObject* parent = nullptr);
  // Closes the portal session: the compositor stops the capture.
  ~PortalScreenCast() override;

  // Runs the portal's four steps; `done` receives an empty text once the stream is ready, else
  // why it is not (the member closed the chooser, no portal, ...). `done` runs once.
  void start(std::function<void(const QString& error)> done);
  const Stream& stream() const { return stream_; }
  // The PipeWire remote's descriptor (valid after start succeeded); owned here.
  int pipeWireFd() const { return remote_.fileDescriptor(); }
  // The GStreamer source that reads the chosen node.
  QString sourceElement() const;

signals:
  // The portal ended the session (the member stopped it from the desktop, the source went away).
  void closed();

private slots:
  void onResponse(const QDBusMessage& message);
  void onSessionClosed();

private:
  using Answer = std::function<void(uint response, const QVariantMap& results)>;
  // Calls a portal method that answers through a Request object's Response signal.
  void request(const QString& method, QVariantList arguments, QVariantMap options,
               const Answer& answer);
  void selectSources(uint types, uint cursors);
  void startStream();
  void openRemote();
  void finish(const QString& error);

  QDBusConnection bus_;
  QString session_;
  QHash<QString, Answer> pending_;
  Stream stream_;
  QDBusUnixFileDescriptor remote_;
  std::function<void(const QString&)> done_;
  int tokens_ = 0;
};

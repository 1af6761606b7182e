#pragma once
// Named message channels between the application library and the host program. Both ends live in
// this one process and this one event loop: a call is a method name and arguments, and it is
// answered with a value, "not implemented" or an error (code, message, details). Arguments and
// results are copied on the way across and restricted to what a channel may carry: absent,
// booleans, integers, doubles, texts, byte arrays, lists and maps with text keys. A message is
// delivered on the next turn of the event loop, never inside the sender's call.
//
// Event channels carry a stream of values from one side to the other. The listening side calls the
// methods "listen" and "cancel" on the channel like any other method; the answering side's handler
// of those two is its stream handler (see HostEventChannel), which posts events while someone
// listens. Events arrive on the Qt loop in posting order, from whatever thread they were posted.
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>

struct HostChannelError {
  QString code;
  QString message;
  QVariant details;
};

struct HostReply {
  enum class Kind {
    Value,           // a value, possibly absent
    NotImplemented,  // the handler does not know the method
    Error,           // the handler failed: see `error`
    MissingHandler,  // nobody listens on that channel at the other end
  };
  Kind kind = Kind::Value;
  QVariant value;
  HostChannelError error;

  static HostReply success(QVariant value = {}) { return {Kind::Value, std::move(value), {}}; }
  static HostReply notImplemented() { return {Kind::NotImplemented, {}, {}}; }
  static HostReply failure(QString code, QString message, QVariant details = {}) {
    return {Kind::Error, {}, {std::move(code), std::move(message), std::move(details)}};
  }
  static HostReply missingHandler() { return {Kind::MissingHandler, {}, {}}; }
  bool isValue() const { return kind == Kind::Value; }
  // A short description for logs: never the value itself.
  QString describe() const;
};

// The end of a channel that answers: given the method, the arguments and a callback that must be
// called once with the reply (now or later).
using HostCallHandler = std::function<void(const QString& method, const QVariant& arguments,
                                           std::function<void(HostReply)> reply)>;

// Receives the events of one event channel.
using HostEventListener = std::function<void(const QVariant& event)>;

// The arguments as a map with text keys; an empty map when they are anything else.
QVariantMap hostArgumentsMap(const QVariant& arguments);

// A copy of a value made only of what a channel carries; nullopt when it holds anything else.
std::optional<QVariant> hostChannelCopy(const QVariant& value);

namespace host_channel_detail {
// Wakes a coroutine waiting for a reply.
class ReplyWaiter : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
signals:
  void arrived();
};
}  // namespace host_channel_detail

class HostMessenger : public QObject {
  Q_OBJECT
public:
  enum class Side { Host, Library };

  // The one messenger of the process: every window talks through it.
  static HostMessenger& instance();
  explicit HostMessenger(QObject* parent = nullptr);
  // Objects made on this messenger (its children, such as the media bridge) go first: they take
  // their handlers off while the tables still exist.
  ~HostMessenger() override;

  // Sets (or, with an empty handler, removes) the answering end of a channel on one side.
  void setHandler(Side side, const QString& channel, const HostCallHandler& handler);
  bool hasHandler(Side side, const QString& channel) const;
  // The answering end of a channel on one side; empty when there is none.
  HostCallHandler handler(Side side, const QString& channel) const;

  // The library calls the host (`toSide` Host) or the host calls the library (`toSide` Library).
  // The reply comes through `onReply` on a later turn of the event loop; arguments that a channel
  // cannot carry give the error "invalid_arguments" without reaching the other end.
  void send(Side toSide, const QString& channel, const QString& method,
            const QVariant& arguments = {}, std::function<void(HostReply)> onReply = {});

  // The same, awaited. With `within`, a call the other end has not answered in that time ends
  // with the error "no_answer": a handler that keeps or loses its reply would otherwise hold its
  // caller for good. An answer that comes later goes to `late` (where the caller closes what that
  // answer opened for nobody), else it is dropped.
  QCoro::Task<HostReply> call(Side toSide, QString channel, QString method, QVariant arguments = {},
                              std::optional<std::chrono::milliseconds> within = std::nullopt,
                              std::function<void(HostReply)> late = {});

  // Library-side shorthand: calls the host.
  QCoro::Task<HostReply> invokeHost(QString channel, QString method, QVariant arguments = {},
                                    std::optional<std::chrono::milliseconds> within = std::nullopt,
                                    std::function<void(HostReply)> late = {}) {
    return call(Side::Host, std::move(channel), std::move(method), std::move(arguments), within,
                std::move(late));
  }

  // Event channels. `listen` installs the listener on the side opposite `toSide` and asks the
  // stream handler on `toSide` to start; `cancel` removes the listener at once (events still on
  // their way are dropped) and asks the stream handler to stop.
  void listen(Side toSide, const QString& channel, const HostEventListener& listener,
              std::function<void(HostReply)> onReply = {});
  void cancel(Side toSide, const QString& channel, std::function<void(HostReply)> onReply = {});
  bool hasListener(Side side, const QString& channel) const;

  // Posts one event to the listener of `channel` on `toSide`, on a later turn of the Qt loop. Safe
  // from any thread; events keep their posting order. With no listener there, it is dropped.
  void postEvent(Side toSide, const QString& channel, const QVariant& event);

private:
  QHash<QString, HostCallHandler> host_;
  QHash<QString, HostCallHandler> library_;
  QHash<QString, HostEventListener> hostListeners_;
  QHash<QString, HostEventListener> libraryListeners_;
};

// The answering end of an event channel: registers the channel's "listen" and "cancel" methods on
// `side` and gives a sink while someone listens. The sink may be called from any thread.
class HostEventChannel {
public:
  using Sink = std::function<void(const QVariant& event)>;
  struct StreamHandler {
    std::function<void(Sink sink)> onListen;
    std::function<void()> onCancel;
  };
  HostEventChannel(HostMessenger& messenger, HostMessenger::Side side, QString name,
                   StreamHandler handler);
  ~HostEventChannel();
  HostEventChannel(const HostEventChannel&) = delete;
  HostEventChannel& operator=(const HostEventChannel&) = delete;
  const QString& name() const { return name_; }
  // Stops answering: the stream handler is no longer called.
  void clearStreamHandler();

private:
  HostMessenger& messenger_;
  HostMessenger::Side side_;
  QString name_;
};

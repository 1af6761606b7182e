#include "common/host/host_channel.h"

#include <qcoro/qcorosignal.h>
#include <QMetaType>
#include <QPointer>
#include <QTimer>
#include <limits>
#include <memory>

QString HostReply::describe() const {
  switch (kind) {
    case Kind::Value:
      return QStringLiteral("value");
    case Kind::NotImplemented:
      return QStringLiteral("not implemented");
    case Kind::MissingHandler:
      return QStringLiteral("no handler");
    case Kind::Error:
      return QStringLiteral("error ") + error.code + QStringLiteral(": ") + error.message;
  }
  return {};
}

QVariantMap hostArgumentsMap(const QVariant& arguments) {
  if (arguments.typeId() == QMetaType::QVariantMap) return arguments.toMap();
  if (arguments.typeId() == QMetaType::QVariantHash) {
    QVariantMap map;
    const QVariantHash hash = arguments.toHash();
    for (auto it = hash.begin(); it != hash.end(); ++it) map.insert(it.key(), it.value());
    return map;
  }
  return {};
}

std::optional<QVariant> hostChannelCopy(const QVariant& value) {
  if (!value.isValid()) return QVariant();
  switch (value.typeId()) {
    case QMetaType::Nullptr:
      return QVariant();
    case QMetaType::Bool:
      return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
      return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
      bool ok = false;
      const qulonglong v = value.toULongLong(&ok);
      if (!ok || v > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
      return QVariant(qint64(v));
    }
    case QMetaType::Float:
    case QMetaType::Double:
      return QVariant(value.toDouble());
    case QMetaType::QString:
      return QVariant(QString(value.toString()));
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      return QVariant(QByteArray(bytes.constData(), bytes.size()));
    }
    case QMetaType::QStringList: {
      QVariantList list;
      for (const QString& s : value.toStringList()) list.append(QString(s));
      return QVariant(list);
    }
    case QMetaType::QVariantList: {
      QVariantList list;
      for (const QVariant& item : value.toList()) {
        auto copy = hostChannelCopy(item);
        if (!copy) return std::nullopt;
        list.append(*copy);
      }
      return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
      QVariantMap map;
      const QVariantMap source = hostArgumentsMap(value);
      for (auto it = source.begin(); it != source.end(); ++it) {
        auto copy = hostChannelCopy(it.value());
        if (!copy) return std::nullopt;
        map.insert(QString(it.key()), *copy);
      }
      return QVariant(map);
    }
    default:
      return std::nullopt;
  }
}

HostMessenger& HostMessenger::instance() {
  static HostMessenger* messenger = new HostMessenger;
  return *messenger;
}

HostMessenger::HostMessenger(QObject* parent) : QObject(parent) {}

HostMessenger::~HostMessenger() {
  const QObjectList owned = children();
  for (QObject* child : owned) delete child;
}

void HostMessenger::setHandler(Side side, const QString& channel, const HostCallHandler& handler) {
  auto& table = side == Side::Host ? host_ : library_;
  if (handler)
    table.insert(channel, handler);
  else
    table.remove(channel);
}

bool HostMessenger::hasHandler(Side side, const QString& channel) const {
  return (side == Side::Host ? host_ : library_).contains(channel);
}

HostCallHandler HostMessenger::handler(Side side, const QString& channel) const {
  return (side == Side::Host ? host_ : library_).value(channel);
}

namespace {
// Copies a reply on its way back; a value the channel cannot carry becomes an error.
HostReply copyReply(HostReply reply) {
  if (reply.kind == HostReply::Kind::Value) {
    auto value = hostChannelCopy(reply.value);
    if (!value)
      return HostReply::failure(QStringLiteral("invalid_result"),
                                QStringLiteral("the result cannot be sent"));
    reply.value = *value;
  } else if (reply.kind == HostReply::Kind::Error) {
    reply.error.details = hostChannelCopy(reply.error.details).value_or(QVariant());
  }
  return reply;
}
}  // namespace

void HostMessenger::send(Side toSide, const QString& channel, const QString& method,
                         const QVariant& arguments, std::function<void(HostReply)> onReply) {
  auto deliverReply = [onReply = std::move(onReply)](HostReply reply) {
    if (!onReply) return;
    // The reply, too, arrives on a later turn of the loop, whenever the handler gives it.
    QTimer::singleShot(0, [onReply, reply = copyReply(std::move(reply))] { onReply(reply); });
  };
  auto copied = hostChannelCopy(arguments);
  if (!copied) {
    deliverReply(HostReply::failure(QStringLiteral("invalid_arguments"),
                                    QStringLiteral("the arguments cannot be sent")));
    return;
  }
  QPointer<HostMessenger> self(this);
  QTimer::singleShot(0, this, [self, toSide, channel, method, args = *copied, deliverReply] {
    if (!self) return;
    const auto& table = toSide == Side::Host ? self->host_ : self->library_;
    const auto it = table.constFind(channel);
    if (it == table.constEnd()) {
      deliverReply(HostReply::missingHandler());
      return;
    }
    // The handler may replace itself while it runs: keep this one alive for the call.
    const HostCallHandler handler = it.value();
    auto once = std::make_shared<bool>(false);
    handler(method, args, [once, deliverReply](HostReply reply) {
      if (*once) return;  // a second answer to one call is ignored
      *once = true;
      deliverReply(std::move(reply));
    });
  });
}

QCoro::Task<HostReply> HostMessenger::call(Side toSide, QString channel, QString method,
                                           QVariant arguments,
                                           std::optional<std::chrono::milliseconds> within,
                                           std::function<void(HostReply)> late) {
  auto waiter = std::make_unique<host_channel_detail::ReplyWaiter>();
  auto result = std::make_shared<std::optional<HostReply>>();
  QPointer<host_channel_detail::ReplyWaiter> target(waiter.get());
  send(toSide, channel, method, arguments,
       [result, target, late = std::move(late)](HostReply reply) {
         // An answer after the caller stopped waiting reaches the caller's late handler alone.
         if (!target) {
           if (late) late(std::move(reply));
           return;
         }
         *result = std::move(reply);
         emit target->arrived();
       });
  if (!*result) {
    if (within)
      co_await qCoro(waiter.get(), &host_channel_detail::ReplyWaiter::arrived, *within);
    else
      co_await qCoro(waiter.get(), &host_channel_detail::ReplyWaiter::arrived);
  }
  if (!*result)
    co_return HostReply::failure(QStringLiteral("no_answer"),
                                 method + QStringLiteral(" had no answer in time"));
  co_return std::move(**result);
}

namespace {
HostMessenger::Side otherSide(HostMessenger::Side side) {
  return side == HostMessenger::Side::Host ? HostMessenger::Side::Library
                                           : HostMessenger::Side::Host;
}
}  // namespace

void HostMessenger::listen(Side toSide, const QString& channel, const HostEventListener& listener,
                           std::function<void(HostReply)> onReply) {
  auto& listeners = otherSide(toSide) == Side::Host ? hostListeners_ : libraryListeners_;
  listeners.insert(channel, listener);
  send(toSide, channel, QStringLiteral("listen"), {}, std::move(onReply));
}

void HostMessenger::cancel(Side toSide, const QString& channel,
                           std::function<void(HostReply)> onReply) {
  auto& listeners = otherSide(toSide) == Side::Host ? hostListeners_ : libraryListeners_;
  listeners.remove(channel);
  send(toSide, channel, QStringLiteral("cancel"), {}, std::move(onReply));
}

bool HostMessenger::hasListener(Side side, const QString& channel) const {
  return (side == Side::Host ? hostListeners_ : libraryListeners_).contains(channel);
}

void HostMessenger::postEvent(Side toSide, const QString& channel, const QVariant& event) {
  auto copied = hostChannelCopy(event);
  if (!copied) {
    qWarning("host channel %s: an event that cannot be sent is dropped", qPrintable(channel));
    return;
  }
  // A queued call on this object's thread: one queue for every poster keeps the posting order.
  QMetaObject::invokeMethod(
      this,
      [this, toSide, channel, value = *copied] {
        const auto& listeners = toSide == Side::Host ? hostListeners_ : libraryListeners_;
        const auto it = listeners.constFind(channel);
        if (it == listeners.constEnd()) return;
        const HostEventListener listener = it.value();  // it may cancel itself while it runs
        listener(value);
      },
      Qt::QueuedConnection);
}

HostEventChannel::HostEventChannel(HostMessenger& messenger, HostMessenger::Side side, QString name,
                                   StreamHandler handler)
    : messenger_(messenger), side_(side), name_(std::move(name)) {
  const QString channel = name_;
  HostMessenger* target = &messenger_;
  const HostMessenger::Side listenerSide = otherSide(side_);
  messenger_.setHandler(
      side_, name_,
      [handler = std::move(handler), channel, target, listenerSide](
          const QString& method, const QVariant&, const std::function<void(HostReply)>& reply) {
        if (method == QLatin1String("listen")) {
          QPointer<HostMessenger> messenger(target);
          if (handler.onListen)
            handler.onListen([messenger, channel, listenerSide](const QVariant& event) {
              if (messenger) messenger->postEvent(listenerSide, channel, event);
            });
          return reply(HostReply::success());
        }
        if (method == QLatin1String("cancel")) {
          if (handler.onCancel) handler.onCancel();
          return reply(HostReply::success());
        }
        reply(HostReply::notImplemented());
      });
}

HostEventChannel::~HostEventChannel() { clearStreamHandler(); }

void HostEventChannel::clearStreamHandler() { messenger_.setHandler(side_, name_, {}); }

#include "moc_host_channel.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

#include "dock_channel.h"

#include "common/host/host_channel.h"

#include <QDBusConnection>
#include <QDBusMessage>

std::optional<qint64> dockBadgeCount(const QVariant& arguments) {
  const QVariantMap map = hostArgumentsMap(arguments);
  const QVariant count = map.value(QStringLiteral("count"));
  switch (count.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return count.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
      // A number's integer value, as the codec gives it for a whole double.
      const double value = count.toDouble();
      if (!(value == value)) return std::nullopt;  // NaN
      if (value >= 9.2e18) return std::numeric_limits<qint64>::max();
      if (value <= -9.2e18) return std::numeric_limits<qint64>::min();
      return qint64(value);
    }
    default:
      return std::nullopt;
  }
}

namespace {
std::optional<QString> textFor(std::optional<qint64> count) {
  if (!count || *count <= 0) return std::nullopt;
  if (*count >= 100) return QStringLiteral("99+");
  return QString::number(*count);
}
}  // namespace

std::optional<QString> dockBadgeText(const QVariant& arguments) {
  return textFor(dockBadgeCount(arguments));
}

DockTile& DockTile::shared() {
  static DockTile* tile = new DockTile;
  return *tile;
}

DockTile::DockTile(QObject* parent) : QObject(parent) {}

QString DockTile::applicationUri() { return QStringLiteral("application://tarvo.desktop"); }

void DockTile::setBadge(std::optional<qint64> count) {
  const QString label = textFor(count).value_or(QString());
  if (label != label_) {
    label_ = label;
    emit badgeLabelChanged();
  }
  QDBusConnection bus = bus_ ? bus_() : QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;  // no desktop session: nothing to tell
  const bool visible = !label.isEmpty();
  // The launcher protocol carries a number, not a text: it gets the true count (the launcher
  // decides how to shorten it), while the program's own label (tray tooltip) says "99+".
  const qint64 shown = visible ? *count : 0;
  QDBusMessage signal = QDBusMessage::createSignal(
      QStringLiteral("/com/canonical/unity/launcherentry/tarvo"),
      QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  signal << applicationUri()
         << QVariantMap{{QStringLiteral("count"), QVariant::fromValue<qint64>(shown)},
                        {QStringLiteral("count-visible"), visible}};
  bus.send(signal);
}

void registerDockChannel(HostMessenger& messenger, DockTile& tile) {
  messenger.setHandler(HostMessenger::Side::Host, QStringLiteral("tarvo/dock"),
                       [&tile](const QString& method, const QVariant& arguments, auto reply) {
                         if (method != QLatin1String("setBadge"))
                           return reply(HostReply::notImplemented());
                         // The answer does not wait for the launcher.
                         reply(HostReply::success());
                         tile.setBadge(dockBadgeCount(arguments));
                       });
}

#include "moc_dock_channel.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

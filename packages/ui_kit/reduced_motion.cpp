/*
 * Follows the desktop's animation setting over D-Bus and keeps its inverse as the `reduced` flag.
 * create() starts the watch, which subscribes to changes and sends one asynchronous read; both the
 * answer and later change signals pass through animationsEnabled() into setReduced(). An error or
 * a value that is not a boolean leaves the flag as it was.
 */
#include "ui_kit/reduced_motion.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QQmlEngine>

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");
}  // namespace

ReducedMotion& ReducedMotion::instance() {
  // Never deleted, so references stay valid until the process ends and no destructor runs during
  // static teardown.
  static auto* shared = new ReducedMotion;
  return *shared;
}

ReducedMotion* ReducedMotion::create(QQmlEngine*, QJSEngine*) {
  ReducedMotion* motion = &instance();
  QQmlEngine::setObjectOwnership(motion, QQmlEngine::CppOwnership);
  // A second engine may call create() again; watch() then returns early, so there is one
  // subscription and one initial read.
  motion->watch(QDBusConnection::sessionBus());
  return motion;
}

void ReducedMotion::setReduced(bool reduced) {
  if (reduced == reduced_) return;
  reduced_ = reduced;
  emit reducedChanged();
}

std::optional<bool> ReducedMotion::animationsEnabled(const QVariant& answer) {
  // A Read answer holding false arrives as variant(variant(false)) and takes two rounds, a ReadOne
  // answer one. The limit of three bounds the loop; anything wrapped deeper fails the type check
  // below.
  QVariant value = answer;
  // Unwrap as many variant layers as the portal's version puts around the value.
  for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>() &&
                      value.metaType() == QMetaType::fromType<QDBusVariant>();
       ++depth)
    value = value.value<QDBusVariant>().variant();
  // toBool() would also convert numbers and strings, so the exact type is checked first.
  if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
  return value.toBool();
}

void ReducedMotion::watch(const QDBusConnection& bus) {
  // An unconnected bus leaves `watching_` false, so a later call can still succeed.
  if (watching_ || !bus.isConnected()) return;
  watching_ = true;
  // Subscribing before reading means a change made while the read is under way is not missed.
  // connect() is not const, hence the copy, which refers to the same bus connection.
  QDBusConnection(bus).connect(kPortalService, kPortalPath, kSettings,
                               QStringLiteral("SettingChanged"), this,
                               SLOT(onSettingChanged(QDBusMessage)));
  read(bus, QStringLiteral("ReadOne"));
}

void ReducedMotion::read(const QDBusConnection& bus, const QString& method) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings, method);
  call << kGroup << kKey;
  // The call gives up after 3000 ms and ends as an error. Watcher and handler are both tied to
  // this object, so no answer reaches a destroyed one.
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(call, 3000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, bus, method](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *w;
            // Only an unknown ReadOne leads to a second call. The method test stops a failing Read
            // from calling itself again.
            if (reply.isError()) {
              // Portals before version 2 only know Read; no portal at all keeps animations on.
              if (method == QLatin1String("ReadOne") &&
                  reply.error().type() == QDBusError::UnknownMethod)
                read(bus, QStringLiteral("Read"));
              return;
            }
            if (const auto enabled = animationsEnabled(QVariant::fromValue(reply.value())))
              setReduced(!*enabled);
          });
}

void ReducedMotion::onSettingChanged(const QDBusMessage& change) {
  const QVariantList args = change.arguments();
  // The signal arrives for every setting of the portal, so others are filtered out here; the size
  // test must come before the indexing.
  if (args.size() < 3 || args[0].toString() != kGroup || args[1].toString() != kKey) return;
  if (const auto enabled = animationsEnabled(args[2])) setReduced(!*enabled);
}

#include "moc_reduced_motion.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

/*
 * Runs one alert at a time for its channel. A "show" closes whatever is up, records the new
 * identifier and puts up either a QML window or a desktop notification; a button, a dismissal or a
 * matching "hide" ends it through close(). Identifiers are compared before an alert is ended, so
 * late news of an earlier one leaves the present one alone, and showSerial_ does the same for
 * notifications still being posted. Subclasses supply the popup's values and the notification's
 * wording.
 */
#include "floating_alert.h"

#include "desktop/desktop_notifications.h"
#include "desktop/desktop_windows.h"
#include "ui_kit/util/ringtone.h"

#include "common/detached_task.h"
#include "common/logger.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegion>
#include <QScreen>

QColor defaultPopupColor() { return QColor(142, 142, 147); }

QColor popupColor(const QVariant& value) {
  quint32 argb = 0;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      // Only the low 32 bits count, so a colour that arrives as a negative signed number still
      // works. 0xFF8E8E93 gives red 0x8E = 142, green 142 and blue 0x93 = 147.
      argb = quint32(value.toULongLong() & 0xFFFFFFFFull);
      break;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      // NaN is the one value unequal to itself, and it has no integer form to take bits from.
      if (!(d == d)) return defaultPopupColor();
      argb = quint32(qint64(d) & 0xFFFFFFFFll);
      break;
    }
    default:
      return defaultPopupColor();
  }
  return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

std::optional<QUrl> popupPhotoUrl(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString text = value.toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  const QUrl url(text, QUrl::StrictMode);
  // Only an encrypted, authenticated fetch: a popup must not reach plain-text, local-file or other
  // schemes on the word of a message.
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
    return std::nullopt;
  return url;
}

QString popupText(const QVariantMap& map, const QString& key, const QString& fallback) {
  const QVariant value = map.value(key);
  return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

namespace {
// On X11 the popup is on every workspace: _NET_WM_DESKTOP 0xFFFFFFFF, set before it is mapped.
void showOnAllWorkspaces(QWindow* window) {
  // Null on any platform other than X11, where there is no such property to set.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* c = x11->connection();
  const char name[] = "_NET_WM_DESKTOP";
  // Waits for the server's answer. The 0 asks for the atom to be created if it does not exist yet,
  // and the length leaves out the terminating zero. The reply is allocated by xcb and must be
  // freed here.
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr);
  if (!reply) return;
  const quint32 everywhere = 0xFFFFFFFFu;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), reply->atom,
                      XCB_ATOM_CARDINAL, 32, 1, &everywhere);
  free(reply);
  xcb_flush(c);
}
}  // namespace

QPoint popupPosition(const QScreen* screen, QSize size) {
  if (!screen) return {0, 0};
  const QRect area = screen->availableGeometry();
  // With an available area at (0, 27) that is 1920 wide and a popup 360 wide, x is 0 + 1920 - 360
  // - 16 = 1544 and y is 27 + 16 = 43.
  return {area.x() + area.width() - size.width() - 16, area.y() + 16};
}

namespace {
// Carries the view's "action" signal to a function.
class ActionRelay : public QObject {
  Q_OBJECT
public:
  // A real slot is needed because the view's signal is known only by name at run time and is
  // connected by its index, which a plain function cannot be.
  ActionRelay(QObject* parent, std::function<void(const QString&)> f)
      : QObject(parent), f_(std::move(f)) {}
public slots:
  void relay(const QString& action) { f_(action); }

private:
  std::function<void(const QString&)> f_;
};
}  // namespace

FloatingAlert::FloatingAlert(Config config, QObject* parent)
    : QObject(parent), config_(std::move(config)) {}

FloatingAlert::~FloatingAlert() {
  // The window is no child of this object, so it has to be released here; the ringtone is a child
  // and goes by itself.
  if (panel_) panel_->deleteLater();
}

FloatingAlert::Presentation FloatingAlert::presentationFor(const QString& platformName) {
  // A prefix test, since Qt has several Wayland platform names, such as "wayland-egl".
  return platformName.startsWith(QLatin1String("wayland")) ? Presentation::Notification
                                                           : Presentation::Window;
}

void FloatingAlert::registerChannel(HostMessenger& messenger, QQmlEngine* engine) {
  messenger_ = &messenger;
  engine_ = engine;
  presentation_ = presentationFor(QGuiApplication::platformName());
  // The messenger keeps the handler and may outlive this alert, so the handler holds a guarded
  // pointer; calls after the alert's end are answered with success and do nothing.
  QPointer<FloatingAlert> self(this);
  messenger.setHandler(HostMessenger::Side::Host, config_.channel,
                       [self](const QString& method, const QVariant& arguments,
                              const std::function<void(HostReply)>& reply) {
                         if (!self) return reply(HostReply::success());
                         self->handle(method, arguments, reply);
                       });
}

void FloatingAlert::onNotificationEvent(const NotificationEvent& event) {
  // Events are not limited to this alert's notification. Zero is refused explicitly because
  // notificationId_ is also 0 while none is known, and the two would match.
  if (!current_ || event.id == 0 || event.id != notificationId_) return;
  if (!event.closedReason) {
    if (config_.actions.contains(event.action)) onAction(event.action, *current_);
    return;
  }
  notificationId_ = 0;  // already gone from the screen
  // With a dismissal action set, onAction both closes the alert and reports it; without one the
  // alert closes and the library is told nothing.
  if (*event.closedReason == 2 && !config_.dismissedAction.isEmpty())
    onAction(config_.dismissedAction, *current_);
  else if (*event.closedReason == 2)
    close();
}

void FloatingAlert::handle(const QString& method, const QVariant& arguments,
                           const std::function<void(HostReply)>& reply) {
  const QVariantMap map = hostArgumentsMap(arguments);
  if (method == QLatin1String("show")) {
    // Arguments without a usable identifier leave a popup that is already up untouched, and the
    // caller still gets success.
    if (auto popup = readPopup(map)) show(*popup);
    return reply(HostReply::success());
  }
  if (method == QLatin1String("hide")) {
    const QVariant id = map.value(config_.idKey);
    // The identifier must match, so a late "hide" for an earlier call cannot take down the one
    // that replaced it.
    if (id.typeId() == QMetaType::QString && current_ && *current_ == id.toString()) close();
    return reply(HostReply::success());
  }
  reply(HostReply::notImplemented());
}

void FloatingAlert::show(const QVariantMap& popup) {
  close();  // a popup that is up goes without a message
  // Set before the popup is built, because showWindow() ties the buttons to this identifier.
  current_ = popup.value(config_.idKey).toString();
  ++showSerial_;
  if (config_.rings) {
    // Made on the first ring and kept for later alerts; close() only stops it.
    if (!ringtone_) ringtone_ = new Ringtone(this);
    ringtone_->start();
  }
  if (presentation_ == Presentation::Notification)
    showNotification(popup);
  else
    showWindow(popup);
  emit shown(*current_);
}

void FloatingAlert::showWindow(const QVariantMap& popup) {
  if (!engine_) {
    consoleLog(QStringLiteral("Alert on %1 has no engine to show in").arg(config_.channel));
    return;
  }
  QQmlComponent component(engine_, config_.view);
  // Checked straight after construction, so the view must be one that loads synchronously, such as
  // a compiled-in or local file.
  if (!component.isReady()) {
    consoleLog(QStringLiteral("Alert on %1 could not be made: %2")
                   .arg(config_.channel, component.errorString()));
    return;
  }
  // Passed as an initial property so that the view's bindings see the popup's values from their
  // first evaluation.
  QObject* made = component.createWithInitialProperties({{QStringLiteral("popup"), popup}});
  auto* window = qobject_cast<QQuickWindow*>(made);
  if (!window) {
    consoleLog(QStringLiteral("Alert on %1 could not be made: %2")
                   .arg(config_.channel, component.errorString()));
    delete made;
    return;
  }
  // close() and the destructor decide when the window goes; the QML garbage collector must not.
  QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
  // ChatWindowDrops looks for this property when a window becomes active, so it has to be set
  // before the window is shown.
  window->setProperty("tarvoHostPopup", true);
  const QString id = *current_;
  QPointer<FloatingAlert> self(this);
  // The view's buttons call back through its "action" signal, bound to this popup's identifier.
  const int index = window->metaObject()->indexOfSignal("action(QString)");
  // A view without this signal is still shown; its buttons just have nothing to report through.
  // The relay is a child of the window and is deleted with it.
  if (index >= 0) {
    auto* relay = new ActionRelay(window, [self, id](const QString& action) {
      if (self) self->onAction(action, id);
    });
    QMetaObject::connect(window, index, relay, relay->metaObject()->indexOfSlot("relay(QString)"));
  }
  // Outside its rounded corners the popup is see-through even where no compositor blends windows.
  if (const qreal radius = window->property("cornerRadius").toReal(); radius > 0) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), window->size()), radius, radius);
    window->setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }
  window->setPosition(popupPosition(QGuiApplication::primaryScreen(), window->size()));
  showOnAllWorkspaces(window);
  window->show();
  panel_ = window;
}

void FloatingAlert::showNotification(const QVariantMap& popup) {
  // One subscription, made at the first notification and before it is posted, serves all later
  // ones; onNotificationEvent() picks out the events that concern the present alert.
  if (!notificationEvents_.active()) {
    QPointer<FloatingAlert> self(this);
    notificationEvents_ = DesktopNotifications::events().listen([self](const NotificationEvent& e) {
      if (self) self->onNotificationEvent(e);
    });
  }
  const NotificationText text = notificationText(popup);
  NotificationRequest request{
      .summary = text.summary,
      .body = text.body,
      .actions = text.actions,
      .hints = {{QStringLiteral("desktop-entry"), QStringLiteral("tarvo")},
                {QStringLiteral("urgency"), QVariant::fromValue<uchar>(text.critical ? 2 : 1)}},
      .replaces = 0,
      // A ringing call or a knock stays until the member acts or it is hidden.
      .timeout = 0,
  };
  detachLogged(postNotification(std::move(request), showSerial_), "posting an alert notification");
}

QCoro::Task<void> FloatingAlert::postNotification(NotificationRequest request, quint64 serial) {
  // This object may be destroyed while the coroutine waits, so members are touched after the wait
  // only once the pointer has been tested.
  QPointer<FloatingAlert> self(this);
  auto posting = DesktopNotifications::notify(std::move(request));
  const uint id = co_await std::move(posting);
  // show() and close() both raise showSerial_, so a different number means this notification's
  // alert is over. Its identifier was never stored, so it has to be closed here or it would stay
  // on the screen.
  if (!self || self->showSerial_ != serial || !self->current_) {
    // Closed or replaced while the service was answering.
    auto closing = DesktopNotifications::close(id);
    co_await std::move(closing);
    co_return;
  }
  if (id == 0)
    consoleLog(QStringLiteral("Alert on %1: the desktop did not show the notification")
                   .arg(config_.channel));
  notificationId_ = id;
}

void FloatingAlert::close() {
  const bool wasUp = current_.has_value();
  // State is cleared before the signal at the end, so listeners to closed() already find no alert
  // showing. Calling this with nothing up is harmless and emits nothing.
  current_.reset();
  ++showSerial_;
  if (ringtone_) ringtone_->stop();
  if (panel_) {
    panel_->hide();
    // Not deleted at once: a button press arrives here from inside the window's own signal, which
    // must return first. Hiding makes it vanish meanwhile.
    panel_->deleteLater();
    panel_ = nullptr;
  }
  if (notificationId_ != 0)
    detachLogged(DesktopNotifications::close(notificationId_), "closing an alert notification");
  notificationId_ = 0;
  if (wasUp) emit closed();
}

void FloatingAlert::onAction(const QString& actionName, const QString& callerId) {
  // Copies: the caller may hand in the very identifier that closing clears.
  const QString action = actionName;  // NOLINT(performance-unnecessary-copy-initialization)
  const QString id = callerId;        // NOLINT(performance-unnecessary-copy-initialization)
  // A second press, or one from a popup already replaced, stops here, so an alert reports at most
  // one action.
  if (!current_ || *current_ != id) return;
  close();
  // Runs after the alert has closed and before the library hears of the action, so the application
  // is asked to come forward first.
  if (config_.activating.contains(action)) {
    if (activate_)
      activate_();
    else
      DesktopWindows::instance().showMain();
  }
  if (messenger_)
    messenger_->send(HostMessenger::Side::Library, config_.channel, QStringLiteral("action"),
                     QVariantMap{{config_.idKey, id}, {QStringLiteral("action"), action}});
}

#include "floating_alert.moc"

#include "moc_floating_alert.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

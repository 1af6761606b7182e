/*
 * Reads a call's channel arguments into a typed popup, flattens that into the map the view binds
 * to, and gives the base alert its channel, view, ringing and action names. readPopup runs both
 * conversions in a row; notificationText builds a desktop notification from a map with the same
 * keys. Those key strings tie the steps together, so a key renamed in toViewMap has to change in
 * notificationText too, or its text comes out empty.
 */
#include "incoming_call_alert.h"

std::optional<IncomingCallPopup> IncomingCallPopup::fromArguments(const QVariantMap& map) {
  const QVariant id = map.value(QStringLiteral("callId"));
  // A number is refused, not converted: a callId of 7 yields no popup, and neither does a missing
  // key. An empty text passes.
  if (id.typeId() != QMetaType::QString) return std::nullopt;
  IncomingCallPopup popup;
  popup.callId = id.toString();
  popup.title = popupText(map, QStringLiteral("title"));
  popup.subtitle = popupText(map, QStringLiteral("subtitle"));
  popup.initials = popupText(map, QStringLiteral("initials"));
  popup.color = popupColor(map.value(QStringLiteral("color")));
  popup.photoUrl = popupPhotoUrl(map.value(QStringLiteral("photoUrl")));
  popup.acceptVideo =
      popupText(map, QStringLiteral("acceptVideo"), QStringLiteral("Accept with video"));
  popup.acceptAudio =
      popupText(map, QStringLiteral("acceptAudio"), QStringLiteral("Accept with audio"));
  popup.decline = popupText(map, QStringLiteral("decline"), QStringLiteral("Decline call"));
  popup.close = popupText(map, QStringLiteral("close"), QStringLiteral("Close"));
  return popup;
}

QVariantMap IncomingCallPopup::toViewMap() const {
  // An absent photo becomes an empty text, so the key is there either way. The color goes out as
  // "#rrggbb", which drops its alpha.
  return {{QStringLiteral("callId"), callId},
          {QStringLiteral("title"), title},
          {QStringLiteral("subtitle"), subtitle},
          {QStringLiteral("initials"), initials},
          {QStringLiteral("color"), color.name()},
          {QStringLiteral("photoUrl"), photoUrl ? photoUrl->toString() : QString()},
          {QStringLiteral("acceptVideo"), acceptVideo},
          {QStringLiteral("acceptAudio"), acceptAudio},
          {QStringLiteral("decline"), decline},
          {QStringLiteral("close"), close}};
}

IncomingCallAlert& IncomingCallAlert::shared() {
  // Allocated once and not deleted, so no destructor runs at exit after the application object is
  // gone.
  static IncomingCallAlert* alert = new IncomingCallAlert;
  return *alert;
}

IncomingCallAlert::IncomingCallAlert(QObject* parent)
    : FloatingAlert({.channel = QStringLiteral("tarvo/incoming_call"),
                     .idKey = QStringLiteral("callId"),
                     .view = QUrl(QStringLiteral("qrc:/TarvoHost/qml/IncomingCallView.qml")),
                     .rings = true,
                     .actions = {QStringLiteral("acceptVideo"), QStringLiteral("acceptAudio"),
                                 QStringLiteral("decline"), QStringLiteral("dismiss")},
                     .activating = {QStringLiteral("acceptVideo"), QStringLiteral("acceptAudio")},
                     .dismissedAction = QStringLiteral("dismiss")},
                    parent) {}

std::optional<QVariantMap> IncomingCallAlert::readPopup(const QVariantMap& arguments) const {
  const auto popup = IncomingCallPopup::fromArguments(arguments);
  if (!popup) return std::nullopt;
  return popup->toViewMap();
}

FloatingAlert::NotificationText IncomingCallAlert::notificationText(
    const QVariantMap& popup) const {
  const auto text = [&](const char* key) { return popup.value(QLatin1String(key)).toString(); };
  // The action list alternates name and label, six entries for three buttons; "dismiss" gets no
  // button here.
  return {
      .summary = text("title"),
      .body = text("subtitle"),
      .actions = {QStringLiteral("acceptVideo"), text("acceptVideo"), QStringLiteral("acceptAudio"),
                  text("acceptAudio"), QStringLiteral("decline"), text("decline")},
      .critical = true};
}

#include "moc_incoming_call_alert.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

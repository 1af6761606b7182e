/*
 * Turns a knock's channel arguments into a popup record, then into the view's map, and sets up an
 * alert that does not ring. readPopup and notificationText rely on the key strings toViewMap
 * writes. Separately, knockStrength computes the hand's swing from the time passed in alone,
 * keeping no state between calls.
 */
#include "office_knock_alert.h"

#include <cmath>
#include <numbers>

std::optional<OfficeKnockPopup> OfficeKnockPopup::fromArguments(const QVariantMap& map) {
  const QVariant id = map.value(QStringLiteral("knockId"));
  // Only a real text counts as an id: a missing key or a number gives no popup, while an empty
  // text is accepted.
  if (id.typeId() != QMetaType::QString) return std::nullopt;
  OfficeKnockPopup popup;
  popup.knockId = id.toString();
  popup.name = popupText(map, QStringLiteral("name"));
  popup.text = popupText(map, QStringLiteral("text"));
  popup.initials = popupText(map, QStringLiteral("initials"));
  popup.color = popupColor(map.value(QStringLiteral("color")));
  popup.photoUrl = popupPhotoUrl(map.value(QStringLiteral("photoUrl")));
  popup.notNow = popupText(map, QStringLiteral("notNow"), QStringLiteral("Not now"));
  popup.letIn = popupText(map, QStringLiteral("letIn"), QStringLiteral("Let in"));
  return popup;
}

QVariantMap OfficeKnockPopup::toViewMap() const {
  return {{QStringLiteral("knockId"), knockId},
          {QStringLiteral("name"), name},
          {QStringLiteral("text"), text},
          {QStringLiteral("initials"), initials},
          {QStringLiteral("color"), color.name()},
          {QStringLiteral("photoUrl"), photoUrl ? photoUrl->toString() : QString()},
          {QStringLiteral("notNow"), notNow},
          {QStringLiteral("letIn"), letIn}};
}

// Two swings fill the first 0.7 s of a 1.4 s cycle, then the hand rests. At 0.175 s the phase is
// 0.125 and the strength |sin(π/2)| = 1; at 0.35 s it is back to 0.
double knockStrength(double seconds) {
  const double p = std::fmod(seconds, 1.4) / 1.4;
  // fmod keeps the sign of its input, so a negative time is shifted into range: -0.35 s gives p =
  // -0.25 and phase 0.75, at rest.
  const double phase = p < 0 ? p + 1 : p;
  return phase < 0.5 ? std::abs(std::sin(4 * std::numbers::pi * phase)) : 0.0;
}

OfficeKnockAlert& OfficeKnockAlert::shared() {
  static OfficeKnockAlert* alert = new OfficeKnockAlert;
  return *alert;
}

OfficeKnockAlert::OfficeKnockAlert(QObject* parent)
    : FloatingAlert({.channel = QStringLiteral("tarvo/office_knock"),
                     .idKey = QStringLiteral("knockId"),
                     .view = QUrl(QStringLiteral("qrc:/TarvoHost/qml/OfficeKnockView.qml")),
                     .rings = false,
                     .actions = {QStringLiteral("decline"), QStringLiteral("admit")},
                     .activating = {QStringLiteral("admit")},
                     .dismissedAction = QString()},
                    parent) {}

std::optional<QVariantMap> OfficeKnockAlert::readPopup(const QVariantMap& arguments) const {
  const auto popup = OfficeKnockPopup::fromArguments(arguments);
  if (!popup) return std::nullopt;
  return popup->toViewMap();
}

FloatingAlert::NotificationText OfficeKnockAlert::notificationText(const QVariantMap& popup) const {
  const auto text = [&](const char* key) { return popup.value(QLatin1String(key)).toString(); };
  // Labels are stored under other names than their actions: "decline" shows the text of "notNow",
  // "admit" that of "letIn".
  return {.summary = text("name") + QLatin1Char(' ') + text("text"),
          .body = QString(),
          .actions = {QStringLiteral("decline"), text("notNow"), QStringLiteral("admit"),
                      text("letIn")},
          .critical = false};
}

#include "moc_office_knock_alert.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

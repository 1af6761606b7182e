/*
 * Gives kinds and payloads their text forms and recognises meeting links. The kinds are repeated
 * in three tables: the list deepLinkFromPush walks, the push texts it compares with, and the names
 * used in logs and in the key that marks one-time links as used. A new kind has to be added to all
 * three. The payload's text is part of that key too, so changing it changes which links count as
 * repeated.
 */
#include "account/deep_link/deeplink_view_item.h"

#include "common/json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

// A kind left out here is never matched by deepLinkFromPush, which would then read its pushes as
// addContact.
const QList<NotificationType>& allNotificationTypes() {
  static const QList<NotificationType> all{
      NotificationType::contactPayload,  NotificationType::resetPassword,
      NotificationType::addContact,      NotificationType::sortContact,
      NotificationType::remindContact,   NotificationType::syncContact,
      NotificationType::shareContact,    NotificationType::googleSignIn,
      NotificationType::apple,           NotificationType::entraIdSignIn,
      NotificationType::passkey,         NotificationType::qrLogin,
      NotificationType::callRecordLogin, NotificationType::emailOtp,
      NotificationType::message,         NotificationType::meetingLink};
  return all;
}

// Without a default branch, compilers can warn about a kind that has no text; the empty result is
// for values outside the enum.
QString notificationTypeText(NotificationType type) {
  // The push sender's texts; "message" is the chat's.
  switch (type) {
    case NotificationType::contactPayload:
      return QStringLiteral("contact_payload");
    case NotificationType::resetPassword:
      return QStringLiteral("reset_password");
    case NotificationType::addContact:
      return QStringLiteral("add_contact");
    case NotificationType::sortContact:
      return QStringLiteral("sort_contact");
    case NotificationType::remindContact:
      return QStringLiteral("remind_contact");
    case NotificationType::syncContact:
      return QStringLiteral("sync_contact");
    case NotificationType::shareContact:
      return QStringLiteral("share_contact");
    case NotificationType::googleSignIn:
      return QStringLiteral("google_sign_in");
    case NotificationType::apple:
      return QStringLiteral("apple");
    case NotificationType::entraIdSignIn:
      return QStringLiteral("entra_id_sign_in");
    case NotificationType::passkey:
      return QStringLiteral("passkey");
    case NotificationType::qrLogin:
      return QStringLiteral("qr_login");
    case NotificationType::callRecordLogin:
      return QStringLiteral("call_record_login");
    case NotificationType::emailOtp:
      return QStringLiteral("email_otp");
    case NotificationType::message:
      return QStringLiteral("message");
    case NotificationType::meetingLink:
      return QStringLiteral("meeting_link");
  }
  return {};
}

// The enum value is the index, so the names must follow the declaration order without gaps:
// addContact is value 2 and reads the third name.
QString enumText(NotificationType type) {
  static const char* names[] = {"contactPayload",  "resetPassword", "addContact",   "sortContact",
                                "remindContact",   "syncContact",   "shareContact", "googleSignIn",
                                "apple",           "entraIdSignIn", "passkey",      "qrLogin",
                                "callRecordLogin", "emailOtp",      "message",      "meetingLink"};
  return QStringLiteral("NotificationType.") + QString::fromLatin1(names[int(type)]);
}

QString MeetingLinkData::toString() const {
  return QStringLiteral("MeetingLinkData(") + code + QStringLiteral(", ") +
         host.value_or(QStringLiteral("null")) + QStringLiteral(")");
}

std::optional<MeetingLinkData> MeetingLinkData::parse(const QUrl& link) {
  // Empty parts are skipped, so a doubled or trailing slash does not change the count.
  const QStringList segments = link.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QString scheme = link.scheme().toLower();
  // In the app's own scheme "meet" is the host and the code the sole segment: path "/abc" gives
  // "abc". With no host stored, openMeeting does not look for another organisation.
  if (scheme == QLatin1String("tarvo") && link.host() == QLatin1String("meet") &&
      segments.size() == 1)
    return MeetingLinkData{segments[0], std::nullopt};
  // On the web "meet" is the first segment instead: "/meet/abc" gives "abc" and keeps the host for
  // openMeeting to compare, while "/meet/abc/x" has three segments and is no meeting link.
  if ((scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
      segments.size() == 2 && segments[0] == QLatin1String("meet"))
    return MeetingLinkData{segments[1], link.host()};
  return std::nullopt;
}

QString DeeplinkViewItem::payloadText() const {
  // std::visit needs an overload accepting each alternative of the payload, so a new one wants its
  // text here.
  struct Visitor {
    QString operator()(std::monostate) const { return QStringLiteral("null"); }
    QString operator()(const MeetingLinkData& d) const { return d.toString(); }
    QString operator()(const QString& s) const { return s; }
    QString operator()(const MessagePushData& d) const { return d.toString(); }
    QString operator()(qint64 n) const { return QString::number(n); }
    // Ids that could not be read keep their place: 5, none, 7 becomes "[5, null, 7]", and an empty
    // list "[]".
    QString operator()(const ContactIds& ids) const {
      QStringList parts;
      for (const auto& id : ids) parts << (id ? QString::number(*id) : QStringLiteral("null"));
      return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
  };
  return std::visit(Visitor{}, payload);
}

// Shows the payload in full, tokens included, where routeItem's log hides it.
QString DeeplinkViewItem::toString() const {
  return QStringLiteral("DeeplinkViewItem(id: ") + id + QStringLiteral(", type: ") +
         enumText(type) + QStringLiteral(", payload: ") + payloadText() + QStringLiteral(")");
}

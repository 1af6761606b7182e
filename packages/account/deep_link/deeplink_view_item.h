#pragma once
// A link or push message read into one value: its kind and its payload.
#include "common/value_type.h"
#include "ui_kit/view/view_models/message_push_data.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

// The kinds, in the order a push's "type" text is matched.
enum class NotificationType {
  contactPayload,
  resetPassword,
  addContact,
  sortContact,
  remindContact,
  syncContact,
  shareContact,
  googleSignIn,
  apple,
  entraIdSignIn,
  passkey,
  qrLogin,
  callRecordLogin,
  emailOtp,
  message,
  meetingLink,
};
const QList<NotificationType>& allNotificationTypes();
// The text a push names the kind by in its "type" field.
QString notificationTypeText(NotificationType type);
// "NotificationType.message".
QString enumText(NotificationType type);

// A meeting link's code and, for a web link, the host it came from.
struct MeetingLinkData {
  QString code;
  std::optional<QString> host;
  bool operator==(const MeetingLinkData&) const = default;
  QString toString() const;
  // The meeting link's data, or none when the link is not a meeting link.
  static std::optional<MeetingLinkData> parse(const QUrl& link);
};

using ContactIds = QList<std::optional<qint64>>;
using DeeplinkPayload =
    std::variant<std::monostate, MeetingLinkData, QString, MessagePushData, qint64, ContactIds>;

struct DeeplinkViewItem {
  QString id;  // when it was made, milliseconds since the epoch
  NotificationType type = NotificationType::addContact;
  DeeplinkPayload payload;
  // A social sign-in answer's state value: the page that started the sign-in takes the answer
  // only when it is the state of its own start.
  std::optional<QString> state;
  bool operator==(const DeeplinkViewItem&) const = default;
  // The payload's text form ("null" without one).
  QString payloadText() const;
  QString toString() const;

  template <class T>
  const T* get() const {
    return std::get_if<T>(&payload);
  }
};
Q_DECLARE_METATYPE(DeeplinkViewItem)

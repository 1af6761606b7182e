/*
 * Builds the words shown for a message by checking its states in a fixed order and stopping at the
 * first that applies. displayText looks at deletion, system event, own text, forwarded text, first
 * attachment and kind, in that order; previewText answers a few cases itself and hands the rest to
 * displayText. System events go to systemText, which passes calls and meetings to their own
 * helpers, and all three read the loosely typed payload through payloadText and userName. Nothing
 * is kept between calls but the compiled patterns.
 */
#include "conversation/extensions/message_display.h"

#include "chat_kit/text/message_markup.h"
#include "localization/translations.h"

#include <QRegularExpression>

namespace {

// Writes a JSON value as text, so that an id sent as 42 and one sent as "42" compare equal. An
// array or object comes out as its JSON source.
QString textOf(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return {};
  // Integers are taken before the general number case, which would match them too: as a double,
  // 1234567 would be written "1.23457e+06".
  if (value.is_number_integer()) return QString::number(value.get<qint64>());
  if (value.is_number()) return QString::number(value.get<double>());
  if (value.is_boolean())
    return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
  return QString::fromStdString(value.dump());
}

// A payload that is no object, a missing key and a null all give none, so callers need one
// fallback. An empty string is still a value and does not trigger that fallback.
std::optional<QString> payloadText(const Json& payload, const char* key) {
  if (!payload.is_object() || !payload.contains(key) || payload[key].is_null()) return std::nullopt;
  return textOf(payload[key]);
}

// Looks the id up in the payload's own "users" object. None, for an unknown id or an entry with
// blank fields, lets the caller fall back to the message's sender name.
std::optional<QString> userName(const Json& payload, const std::optional<QString>& ssoId) {
  if (!ssoId || !payload.is_object() || !payload.contains("users")) return std::nullopt;
  const Json& users = payload["users"];
  const std::string key = ssoId->toStdString();
  if (!users.is_object() || !users.contains(key) || !users[key].is_object()) return std::nullopt;
  const Json& user = users[key];
  const auto field = [&](const char* name) {
    return user.contains(name) && !user[name].is_null() ? textOf(user[name]).trimmed() : QString();
  };
  if (const QString display = field("display_name"); !display.isEmpty()) return display;
  // Trimming the joined name covers a missing half: "Ann" and nothing give "Ann", and two missing
  // halves give an empty string, which moves on to the e-mail address.
  const QString full = (field("first_name") + QLatin1Char(' ') + field("last_name")).trimmed();
  if (!full.isEmpty()) return full;
  if (const QString email = field("email"); !email.isEmpty()) return email;
  return std::nullopt;
}

// The status picks the line, and for missed, busy and cancelled calls the caller reads another
// line than the others. A missing or unlisted status falls through to the "started call" lines.
QString callText(const MessageEntity& message, const Json& payload,
                 const std::optional<QString>& myId) {
  const auto by = payloadText(payload, "by_sso");
  const bool byMe = by && myId && *by == *myId;
  // The number 1 and the string "1" both mean video, since textOf writes them alike.
  const bool video = payloadText(payload, "video").value_or(QString()) == QStringLiteral("1");
  // Stays false when the duration is absent or not a whole number; an ended call then gets the
  // line without a duration. A duration of 65 is shown as "1:05".
  bool parsed = false;
  const qint64 seconds = payloadText(payload, "duration").value_or(QString()).toLongLong(&parsed);
  const QString status = payloadText(payload, "status").value_or(QString());
  QString missed =
      tr(video ? QStringLiteral("system_video_call_missed") : QStringLiteral("system_call_missed"));
  if (status == QStringLiteral("ended")) {
    if (parsed)
      return tr(video ? QStringLiteral("system_video_call_duration")
                      : QStringLiteral("system_call_duration"),
                {MessageDisplay::callDuration(seconds)});
    return tr(QStringLiteral("system_call_ended"));
  }
  if (status == QStringLiteral("missed") && byMe)
    return tr(QStringLiteral("system_call_no_answer"));
  if (status == QStringLiteral("declined")) return tr(QStringLiteral("system_call_declined"));
  if (status == QStringLiteral("busy") && byMe) return tr(QStringLiteral("system_call_busy"));
  if (status == QStringLiteral("cancelled") && byMe)
    return tr(QStringLiteral("system_call_you_cancelled"));
  // The caller's own cases have returned above, so these three statuses get here only for the
  // other members, to whom each is a missed call.
  if (status == QStringLiteral("missed") || status == QStringLiteral("busy") ||
      status == QStringLiteral("cancelled"))
    return missed;
  if (byMe) return tr(QStringLiteral("system_you_started_call"));
  return tr(QStringLiteral("system_call_started"),
            {userName(payload, by).value_or(message.senderName.value_or(QString()))});
}

// Without "by_sso" the message's sender counts as the scheduler, whereas callText has no such
// fallback when it decides whether the call is the member's own.
QString meetingText(const MessageEntity& message, const Json& payload,
                    const std::optional<QString>& myId) {
  const QString scheduler = payloadText(payload, "by_sso").value_or(message.senderId);
  if (myId && scheduler == *myId) return tr(QStringLiteral("system_you_scheduled_meeting"));
  return tr(QStringLiteral("system_meeting_scheduled"),
            {userName(payload, scheduler).value_or(message.senderName.value_or(QString()))});
}

// Gathers the actor, the target and their names once, then picks the sentence by event type. The
// actor is the message's sender when the payload names none.
QString systemText(const MessageEntity& message, const SystemEventEntity& event,
                   const std::optional<QString>& myId) {
  const Json& p = event.payload;
  const QString actor = payloadText(p, "actor_sso").value_or(message.senderId);
  const QString actorName = userName(p, actor).value_or(message.senderName.value_or(QString()));
  const auto target = payloadText(p, "target_sso");
  const auto targetName = target ? userName(p, target) : std::nullopt;
  const QString newName = payloadText(p, "new_name").value_or(QString());
  // With nobody signed in both flags are false, so the lines name the actor instead of saying
  // "you".
  const bool actorIsMe = myId && actor == *myId;
  const bool targetIsMe = target && myId && *target == *myId;
  const auto t = [](const char* key, const QStringList& args = {}) {
    return tr(QString::fromLatin1(key), args);
  };
  switch (event.type) {
    case SystemEventType::memberJoined:
      return actorIsMe ? t("system_you_joined") : t("system_member_joined", {actorName});
    case SystemEventType::memberLeft:
      return actorIsMe ? t("system_you_left") : t("system_member_left", {actorName});
    case SystemEventType::memberAdded:
      // The order matters: the member's own action comes first, and "added you" is tested before
      // the target's name, or the added member would read their own name. Removal below follows
      // the same order.
      if (actorIsMe && targetName) return t("system_you_added_user", {*targetName});
      if (actorIsMe) return t("system_you_added");
      if (targetIsMe) return t("system_member_added_you", {actorName});
      if (targetName) return t("system_member_added_user", {actorName, *targetName});
      return t("system_member_added", {actorName});
    case SystemEventType::memberRemoved:
      if (actorIsMe && targetName) return t("system_you_removed_user", {*targetName});
      if (actorIsMe) return t("system_you_removed");
      if (targetIsMe) return t("system_member_removed_you", {actorName});
      if (targetName) return t("system_member_removed_user", {actorName, *targetName});
      return t("system_member_removed", {actorName});
    case SystemEventType::conversationRenamed:
      return actorIsMe ? t("system_you_renamed", {newName})
                       : t("system_conversation_renamed", {actorName, newName});
    case SystemEventType::conversationPhotoChanged:
      return actorIsMe ? t("system_you_changed_photo")
                       : t("system_conversation_photo_changed", {actorName});
    case SystemEventType::dmConvertedToGroup:
      return actorIsMe ? t("system_you_converted_to_group")
                       : t("system_converted_to_group", {actorName});
    case SystemEventType::call:
      return callText(message, p, myId);
    case SystemEventType::meetingScheduled:
      return meetingText(message, p, myId);
    case SystemEventType::unknown:
      // For an unknown event, a text without "|" is shown as it stands; one with it is replaced by
      // a general "updated" line.
      if (!message.text.contains(QLatin1Char('|'))) return message.text;
      return actorIsMe ? t("system_you_updated") : t("system_conversation_updated", {actorName});
  }
  // Reached only when the type holds a value that no case above names, as each case returns.
  return message.text;
}

}  // namespace

namespace MessageDisplay {

bool isDeleted(const MessageEntity& message) { return message.deletedAt.has_value(); }

// 65 seconds give "1:05"; 3725 give h = 1, m = 2, s = 5 and so "1:02:05". The leading unit is not
// padded.
QString callDuration(qint64 seconds) {
  const qint64 h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
  const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  if (h == 0) return QString::number(m) + QLatin1Char(':') + two(s);
  return QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

// Replaces the everyone token first, then copies the text piece by piece around the member tokens.
// With u1 named Ann, "Hi <@u1>!" becomes "Hi " + "@Ann" + "!". Inserted names are not scanned
// again, so a name that itself looks like a token stays as it is.
QString textWithMentions(const QString& text, const NameMap& mentionedUsers) {
  static const QRegularExpression all(QStringLiteral("<!all>"),
                                      QRegularExpression::CaseInsensitiveOption);
  // The id needs at least one character and may hold neither ">" nor white space, so "<@>" and
  // "<@a b>" remain plain text.
  static const QRegularExpression mention(QStringLiteral("<@([^>\\s]+)>"));
  QString out = text;
  out.replace(all, QStringLiteral("@") + tr(QStringLiteral("all_key")));
  QString result;
  qsizetype at = 0;
  auto it = mention.globalMatch(out);
  while (it.hasNext()) {
    const auto m = it.next();
    result += out.mid(at, m.capturedStart() - at);
    const QString* name = mentionedUsers.find(m.captured(1));
    result += name ? QStringLiteral("@") + *name : m.captured(0);
    at = m.capturedEnd();
  }
  // Adds what follows the last token, or the whole text when there was none.
  return result + out.mid(at);
}

QString textWithMentions(const MessageEntity& message) {
  return textWithMentions(message.text, message.mentionedUsers);
}

QString textWithMentions(const ForwardedMessageEntity& forwarded) {
  return textWithMentions(forwarded.text, forwarded.mentionedUsers);
}

// Deletion is tested first so that no content of a deleted message is shown, and system events
// come before the text because theirs may be raw.
QString displayText(const MessageEntity& message, const std::optional<QString>& myId) {
  if (message.deletedAt) return tr(QStringLiteral("message_deleted"));
  if (message.systemEvent) return systemText(message, *message.systemEvent, myId);
  if (!message.text.isEmpty()) return textWithMentions(message);
  if (message.forwarded) {
    QString forwarded = textWithMentions(*message.forwarded).trimmed();
    // A forwarded text of nothing but blanks is passed over, so that an attachment or the kind can
    // still supply a word.
    if (!forwarded.isEmpty()) return forwarded;
  }
  if (!message.attachments.isEmpty()) {
    // The first attachment alone decides the word, even when others of another type follow.
    switch (message.attachments.first().type()) {
      case AttachmentType::media:
        return tr(QStringLiteral("media"));
      case AttachmentType::voice:
        return tr(QStringLiteral("voice"));
      case AttachmentType::document:
        return tr(QStringLiteral("document"));
    }
  }
  if (message.kind == MessageKind::file) return tr(QStringLiteral("document"));
  if (message.kind == MessageKind::approval)
    return tr(QStringLiteral("agent_chat_waiting_preview"));
  // Any non-empty text has returned earlier, so the result here is empty.
  return message.text;
}

// Each shortcut excludes deleted messages, which thereby reach displayText and get its "deleted"
// line whatever their kind.
QString previewText(const MessageEntity& message, const std::optional<QString>& myId) {
  const bool deleted = isDeleted(message);
  if (!deleted && message.kind == MessageKind::notes) return tr(QStringLiteral("notes"));
  if (!deleted && message.kind == MessageKind::poll) {
    // A missing poll or empty question falls back to the message's text, and if that is blank too,
    // to the word for a poll.
    QString question = message.poll ? message.poll->question : QString();
    if (question.isEmpty()) question = message.text;
    question = question.trimmed();
    return QStringLiteral("📊 ") + (question.isEmpty() ? tr(QStringLiteral("poll")) : question);
  }
  // Taken before displayText, so an attachment without text gets one general word here instead of
  // the word for its type. The kind of attachment is enough, even if the list of attachments is
  // empty.
  if (!deleted && !message.systemEvent && message.text.isEmpty() &&
      (message.attachmentKind || !message.attachments.isEmpty()))
    return tr(QStringLiteral("attachment"));
  return MessageMarkup::plain(displayText(message, myId));
}

// Gives "you" for the member's own message, else the first word of the sender's name: " Ann  Lee "
// gives "Ann". System events, notes and blank names get no label.
std::optional<QString> previewSender(const MessageEntity& message,
                                     const std::optional<QString>& myId) {
  if (message.systemEvent || message.kind == MessageKind::notes) return std::nullopt;
  if (myId && message.senderId == *myId) return tr(QStringLiteral("you_key"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QString first = message.senderName.value_or(QString()).trimmed().split(blanks).value(0);
  if (first.isEmpty()) return std::nullopt;
  return first;
}

}  // namespace MessageDisplay

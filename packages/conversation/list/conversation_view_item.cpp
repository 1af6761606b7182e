/*
 * Turns a conversation entity into a list row, and a row into the map QML draws. `fromEntity`
 * picks title, picture, type and presence by the conversation's kind, going through a chain of
 * substitutes where the service left a text blank. `toVariantMap` then adds what depends on the
 * reader and the moment: the relative time, the preview and whether a status still holds. The row
 * keeps plain values, so the map can be built again later with another `now`.
 */
#include "conversation/list/conversation_view_item.h"

#include "common/parser.h"
#include "conversation/extensions/message_display.h"
#include "localization/translations.h"

#include <QRegularExpression>

QString enumText(ConversationType type) {
  switch (type) {
    case ConversationType::chats:
      return QStringLiteral("ConversationType.chats");
    case ConversationType::groups:
      return QStringLiteral("ConversationType.groups");
    case ConversationType::channels:
      return QStringLiteral("ConversationType.channels");
    case ConversationType::agents:
      return QStringLiteral("ConversationType.agents");
  }
  return {};
}

namespace conversation_titles {

// Upper-casing goes through a string, not a single character, as one letter can become two: "ßa"
// gives "SSa".
QString capitalized(const QString& text) {
  if (text.isEmpty()) return text;
  // The first code point, which may be a surrogate pair.
  const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
  return text.left(first).toUpper() + text.mid(first);
}

// In a group "Red" and "Fox" give "Red F."; elsewhere a display name wins over first and last
// name, which win over the email. A group member without a first name is shortened from the
// display name instead: "Ann Mary Lee" becomes "Ann L.".
QString memberName(const ConversationMemberEntity& member, bool inGroup) {
  QString first = member.firstName.trimmed();
  QString last = member.lastName.trimmed();
  const bool shortForm = inGroup && !first.isEmpty();
  if (!shortForm) {
    // Reached in a group only when the first name is blank, so the joined text is then the last
    // name alone, or the email when that is blank too.
    if (member.displayName.isEmpty()) {
      const QString joined = (first + QLatin1Char(' ') + last).trimmed();
      return joined.isEmpty() ? member.email : joined;
    }
    if (!inGroup) return member.displayName;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = member.displayName.trimmed().split(blanks, Qt::SkipEmptyParts);
    // A single word has no last name to shorten, so it stays whole.
    if (words.size() < 2) return member.displayName;
    first = words.first();
    last = words.last();
  }
  // Must come before `last.at(0)`, which may not be called on an empty string.
  if (last.isEmpty()) return first;
  return first + QLatin1Char(' ') + capitalized(last.left(last.at(0).isHighSurrogate() ? 2 : 1)) +
         QLatin1Char('.');
}

}  // namespace conversation_titles

namespace {

// A text of blanks counts as missing, which lets `derivedTitle` go on to its next candidate
// instead of showing an empty title.
std::optional<QString> presentText(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// None, rather than an empty text, when there are no preview members: that is what sends
// `derivedTitle` on to the fallback title.
std::optional<QString> titleFromMembers(const ConversationEntity& entity) {
  if (entity.membersPreview.isEmpty()) return std::nullopt;
  const bool inGroup = entity.kind == ConversationKind::group;
  QStringList names;
  for (const auto& member : entity.membersPreview)
    names << conversation_titles::memberName(member, inGroup);
  return names.join(QStringLiteral(", "));
}

// Direct messages, rooms and conversations without a kind all come out as chats.
ConversationType typeOf(const std::optional<ConversationKind>& kind) {
  if (kind == ConversationKind::channel) return ConversationType::channels;
  if (kind == ConversationKind::group) return ConversationType::groups;
  if (kind == ConversationKind::agent) return ConversationType::agents;
  return ConversationType::chats;
}

// Used only when the conversation has no title of its own. Support is tested before the kind, so a
// support conversation is named after its provider or line whatever its kind. An agent
// conversation never takes its members' names.
QString derivedTitle(const ConversationEntity& entity,
                     const std::optional<QString>& fallbackTitle) {
  if (entity.support) {
    if (auto provider = presentText(entity.support->providerName)) return *provider;
    if (auto line = presentText(entity.support->lineName)) return *line;
    return ::tr(QStringLiteral("support"));
  }
  if (entity.kind == ConversationKind::agent) {
    if (entity.agent)
      if (auto name = presentText(entity.agent->name)) return *name;
    if (fallbackTitle) return *fallbackTitle;
    return ::tr(QStringLiteral("ai_agent"));
  }
  if (auto members = titleFromMembers(entity)) return *members;
  return fallbackTitle.value_or(QString());
}

}  // namespace

ConversationViewItem ConversationViewItem::fromEntity(const ConversationEntity& entity,
                                                      const std::optional<QString>& fallbackTitle) {
  ConversationViewItem item;
  item.id = entity.id;
  const QString own = entity.title.trimmed();
  // Remembered in the row because `ConversationsController::updateConversation` keeps an agent
  // row's earlier title when the fresh one is only derived.
  item.isUntitled = own.isEmpty();
  item.title =
      conversation_titles::capitalized(item.isUntitled ? derivedTitle(entity, fallbackTitle) : own);
  item.memberCount = entity.memberCount;
  item.lastMessage = entity.lastMessage;
  item.lastSeq = entity.lastSeq;
  item.createdAt = entity.createdAt;
  item.updatedAt = entity.lastMessageAt;
  item.type = typeOf(entity.kind);
  item.kind = entity.kind;
  item.unreadCount = entity.unreadCount;
  const bool dm = entity.kind == ConversationKind::dm;
  // The first preview member stands for the other side of a direct message. The pointer leads into
  // `entity`, so what is needed from it is copied into the row before returning.
  const ConversationMemberEntity* peer =
      entity.membersPreview.isEmpty() ? nullptr : &entity.membersPreview.first();
  if (dm) {
    item.imageUrl = peer ? peer->photoUrl : std::nullopt;
  } else if (entity.kind == ConversationKind::agent) {
    item.imageUrl =
        entity.agent && entity.agent->avatarUrl ? entity.agent->avatarUrl : entity.photoUrl;
  } else {
    item.imageUrl = entity.photoUrl;
  }
  item.isMuted = entity.isMuted;
  item.isOnline = entity.isOnline;
  item.presenceLevel = entity.presenceLevel;
  // An offline peer is never shown in a call.
  item.isInCall = entity.isOnline.value_or(false) && entity.isInCall.value_or(false);
  item.presenceVersion = entity.presenceVersion;
  if (dm && peer) {
    item.dmPeerId = peer->ssoId;
    item.status = peer->activeStatus();
  }
  item.agentId = entity.agentId;
  item.agentName = entity.agent ? presentText(entity.agent->name) : std::nullopt;
  item.isSupport = entity.support.has_value();
  item.isMeeting = entity.isMeeting;
  return item;
}

std::optional<QDateTime> ConversationViewItem::shownTime() const {
  if (lastMessage && lastMessage->sentAt) return lastMessage->sentAt;
  if (updatedAt) return updatedAt;
  return createdAt;
}

// An unknown online state ends this first, so no later step reads an empty `isOnline`. Being in a
// call outranks the level: an idle peer in a call gives "inCall".
QString ConversationViewItem::presenceDot() const {
  if (!isOnline) return {};
  if (isInCall) return QStringLiteral("inCall");
  const PresenceLevel level =
      presenceLevel.value_or(*isOnline ? PresenceLevel::active : PresenceLevel::offline);
  // Keeps what follows the last dot, so a text such as "PresenceLevel.idle" becomes "idle".
  return enumText(level).section(QLatin1Char('.'), -1);
}

QVariantMap ConversationViewItem::toVariantMap(const std::optional<QString>& myId,
                                               const std::optional<QDateTime>& now) const {
  QVariantMap map;
  map.insert(QStringLiteral("id"), id);
  map.insert(QStringLiteral("title"), title);
  map.insert(QStringLiteral("kind"), kind ? wireText(*kind) : QString());
  map.insert(QStringLiteral("type"), enumText(type));
  map.insert(QStringLiteral("unreadCount"), unreadCount);
  map.insert(QStringLiteral("imageUrl"), imageUrl.value_or(QString()));
  map.insert(QStringLiteral("isSelected"), isSelected);
  map.insert(QStringLiteral("isMuted"), isMuted);
  map.insert(QStringLiteral("isMeeting"), isMeeting);
  map.insert(QStringLiteral("isInCall"), isInCall);
  map.insert(QStringLiteral("isSupport"), isSupport);
  map.insert(QStringLiteral("presence"), presenceDot());
  // Emoji and label appear or vanish together: a status that has run out by `now`, or has no
  // emoji, leaves both texts empty.
  const bool activeStatus = status && status->isActive(now) && !status->emoji.isEmpty();
  map.insert(QStringLiteral("statusEmoji"), activeStatus ? status->emoji : QString());
  map.insert(QStringLiteral("statusLabel"), activeStatus ? status->label() : QString());
  const auto moment = shownTime();
  // A row with no message time, activity or creation time gets an empty text.
  map.insert(QStringLiteral("time"), moment ? ::tr(formatRelativeTime(*moment, now)) : QString());
  QString sender;
  if (lastMessage)
    if (auto name = MessageDisplay::previewSender(*lastMessage, myId)) sender = *name;
  map.insert(QStringLiteral("previewSender"), sender);
  map.insert(QStringLiteral("preview"), lastMessage
                                            ? MessageDisplay::previewText(*lastMessage, myId)
                                            : ::tr(QStringLiteral("no_messages")));
  return map;
}

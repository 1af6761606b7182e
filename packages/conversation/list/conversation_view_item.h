#pragma once
// One row of a conversation list, and the one place a conversation's display title is made: the
// lists, the conversation view, chat information, call history and alerts all title a
// conversation through `fromEntity`. A row is a value; only its selection mark and unread count
// change in place.
#include "conversation_domain/entities/chat_entities.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

enum class ConversationType { chats, groups, channels, agents };
QString enumText(ConversationType type);

struct ConversationViewItem {
  QString id;
  QString title;
  qint64 memberCount = 0;
  std::optional<MessageEntity> lastMessage;
  qint64 lastSeq = 0;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> updatedAt;
  ConversationType type = ConversationType::chats;
  std::optional<ConversationKind> kind;
  qint64 unreadCount = 0;
  std::optional<QString> imageUrl;
  bool isSelected = false;
  bool isUntitled = false;
  bool isMuted = false;
  std::optional<bool> isOnline;
  std::optional<PresenceLevel> presenceLevel;
  bool isInCall = false;
  std::optional<qint64> presenceVersion;
  std::optional<QString> dmPeerId;
  std::optional<QString> agentId;
  std::optional<QString> agentName;
  bool isSupport = false;
  bool isMeeting = false;
  std::optional<MemberStatusEntity> status;

  static ConversationViewItem fromEntity(const ConversationEntity& entity,
                                         const std::optional<QString>& fallbackTitle = {});

  // The moment the row shows: the newest message's sending time, else the last activity, else
  // the creation.
  std::optional<QDateTime> shownTime() const;
  // The presence dot: "" when the online state is unknown, "inCall" in a call, else the level
  // ("active", "idle", "offline"), taken from being online when the service gave none.
  QString presenceDot() const;
  // The row as the list's QML reads it: every field, plus the texts the row draws.
  QVariantMap toVariantMap(const std::optional<QString>& myId,
                           const std::optional<QDateTime>& now = std::nullopt) const;
};

namespace conversation_titles {
// The name of one preview member in a title: short ("Red F.") in a group, full elsewhere.
QString memberName(const ConversationMemberEntity& member, bool inGroup);
// The first character upper-cased, the rest unchanged.
QString capitalized(const QString& text);
}  // namespace conversation_titles

/*
 * Turns parsed transfer objects into domain entities. A page converts its rows one by one, and a
 * conversation in turn converts its last message, members and agent through their own toEntity.
 * Absent counts become 0, absent flags mostly false and absent texts mostly empty, while fields
 * that are optional in the entity stay none. The free functions are field readers for values that
 * come in more than one shape, and they run while the JSON is read, before any toEntity.
 */
#include "conversation_data/models/chat_dtos.h"

#include "common/parser.h"

namespace {

// Blank text counts as none, so "  " does not reach the entity as an avatar address.
std::optional<QString> trimmedNonEmpty(const std::optional<QString>& s) {
  if (!s) return std::nullopt;
  const QString t = s->trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace

TARVO_WIRE_IO(MemberStatusApiDto)
TARVO_WIRE_IO(ConversationMemberUserApiDto)
TARVO_WIRE_IO(ConversationMemberApiDto)
TARVO_WIRE_IO(ConversationPresenceApiDto)
TARVO_WIRE_IO(ConversationAgentApiDto)
TARVO_WIRE_IO(SupportLineRefApiDto)
TARVO_WIRE_IO(SupportProviderApiDto)
TARVO_WIRE_IO(ConversationApiDto)
TARVO_WIRE_IO(UnreadCountsApiDto)
TARVO_WIRE_IO(UnreadSummaryApiDto)
TARVO_WIRE_IO(UserPhotoApiDto)
TARVO_WIRE_IO(UserApiDto)

std::optional<QString> readLargePhoto(JsonFields& f, const char* key) {
  // A non-null value under the key decides alone: if it is a number or an empty text, the result
  // is none and "photo" is not tried. The photo's "large_url" is a fallback for a missing or null
  // value.
  const Json& large = f.value(key);
  const Json* taken = nullptr;
  if (!large.is_null()) {
    taken = &large;
  } else if (const Json& photo = f.value("photo"); photo.is_object()) {
    if (auto l = photo.find("large_url"); l != photo.end()) taken = &*l;
  }
  if (taken && taken->is_string() && !taken->get<std::string>().empty())
    return fromStd(taken->get<std::string>());
  return std::nullopt;
}

// A bare text such as "sales" becomes a line with just its first field set and the other two none.
// Any other shape reads as none, but an object must satisfy the DTO's own reader.
std::optional<SupportLineRefApiDto> readLine(JsonFields& f, const char* key) {
  const Json& line = f.value(key);
  if (line.is_object()) return SupportLineRefApiDto::fromJson(line);
  if (line.is_string()) return SupportLineRefApiDto{fromStd(line.get<std::string>()), {}, {}};
  return std::nullopt;
}

// Unlike the lenient readers above, this one throws when there is no id, because UserEntity takes
// the id without a fallback.
qint64 readUserId(JsonFields& f, const char* key) {
  auto id = f.optTruncatedInteger(key);
  if (!id) throw JsonTypeError("\"id\" is required and should be a number");
  return *id;
}
Json writeUserId(qint64 id) { return id; }

std::optional<MemberStatusEntity> MemberStatusApiDto::toEntity() const {
  // Both parts are trimmed before the test, so a status of spaces alone is none, while an emoji
  // without text is still a status.
  const QString e = emoji.value_or(QString()).trimmed();
  const QString t = text.value_or(QString()).trimmed();
  if (e.isEmpty() && t.isEmpty()) return std::nullopt;
  return MemberStatusEntity{e, t, toLocalDateTime(expiresAt)};
}

ConversationMemberEntity ConversationMemberApiDto::toEntity() const {
  ConversationMemberEntity e;
  // A member without a user gets an empty one here, so the lines below need no null checks and
  // yield empty texts and false.
  const ConversationMemberUserApiDto u = user.value_or(ConversationMemberUserApiDto{});
  e.ssoId = u.ssoId.value_or(QString());
  e.email = u.email.value_or(QString());
  e.firstName = u.firstName.value_or(QString());
  e.lastName = u.lastName.value_or(QString());
  e.displayName = u.displayName.value_or(QString());
  e.isActive = u.isActive.value_or(false);
  e.isOnline = u.isOnline;
  e.lastSeenAt = toLocalDateTime(u.lastSeenAt);
  e.photoUrl = u.photoUrl;
  e.role = role;
  e.joinedAt = toLocalDateTime(joinedAt);
  e.lastReadSeq = lastReadSeq.value_or(0);
  e.mutedAt = toLocalDateTime(mutedAt);
  if (status) e.status = status->toEntity();
  return e;
}

std::optional<ConversationAgentEntity> ConversationAgentApiDto::toEntity() const {
  // An agent without a usable id is dropped whole, even if it has a name or avatar.
  const QString trimmedId = id.value_or(QString()).trimmed();
  if (trimmedId.isEmpty()) return std::nullopt;
  return ConversationAgentEntity{trimmedId, name.value_or(QString()).trimmed(),
                                 trimmedNonEmpty(avatarUrl)};
}

ConversationEntity ConversationApiDto::toEntity(const std::optional<QDateTime>& now) const {
  ConversationEntity e;
  e.id = id;
  e.kind = conversationKindFromValue(kind);
  e.title = name.value_or(QString());
  e.topic = topic;
  e.isPrivate = isPrivate.value_or(false);
  e.createdAt = toLocalDateTime(createdAt);
  e.archivedAt = toLocalDateTime(archivedAt);
  e.lastMessageAt = toLocalDateTime(lastMessageAt);
  e.lastSeq = lastSeq.value_or(0);
  // The conversation's id is handed down to the message conversion.
  if (lastMessage) e.lastMessage = lastMessage->toEntity(id);
  e.unreadCount = unreadCount.value_or(0);
  e.unreadMentions = unreadMentions.value_or(0);
  e.myLastReadSeq = myLastReadSeq.value_or(0);
  e.myRole = myRole;
  const auto until = toLocalDateTime(myMutedUntil);
  // A mute without an end lasts until it is lifted; one with an end stops at that very moment.
  // With an end of 10:00, it is muted at 09:59 and no longer at 10:00. The now parameter replaces
  // the system clock when given.
  e.isMuted =
      myMuted.value_or(false) && (!until || *until > (now ? *now : QDateTime::currentDateTime()));
  // An expired end time is not copied, so mutedUntil is set only together with isMuted.
  if (e.isMuted) e.mutedUntil = until;
  if (membersPreview)
    for (const auto& m : *membersPreview) e.membersPreview << m.toEntity();
  e.memberCount = memberCount.value_or(0);
  if (presence) {
    e.isOnline = presence->online;
    // A known level wins over the online flag: "idle" with online true gives idle. With an unknown
    // or missing level the flag decides, and with neither the entity keeps its default level.
    const QString level = presence->level.value_or(QString());
    if (level == QLatin1String("active"))
      e.presenceLevel = PresenceLevel::active;
    else if (level == QLatin1String("idle"))
      e.presenceLevel = PresenceLevel::idle;
    else if (level == QLatin1String("offline"))
      e.presenceLevel = PresenceLevel::offline;
    else if (presence->online)
      e.presenceLevel = *presence->online ? PresenceLevel::active : PresenceLevel::offline;
    e.presenceVersion = presence->version;
    e.lastSeenAt = toLocalDateTime(presence->lastSeenAt);
    e.isInCall = presence->inCall;
  }
  e.isMeeting = isMeeting.value_or(false);
  e.photoUrl = photoUrl;
  // Falls back to the ordinary photo, so callers can use the large address without checking both.
  e.photoLargeUrl = photoLargeUrl ? photoLargeUrl : photoUrl;
  // An explicit agentId takes precedence over the id inside the embedded agent.
  e.agentId = agentId ? agentId : (agent ? agent->id : std::nullopt);
  if (agent) e.agent = agent->toEntity();
  // One of the three parts is enough to create the support block; the missing ones leave empty
  // names or none.
  if (threadMode || line || provider) {
    ConversationSupportEntity s;
    s.threadMode = supportThreadModeFromValue(threadMode);
    s.lineId = line ? line->id : std::nullopt;
    s.lineName = line ? line->name.value_or(QString()) : QString();
    s.providerName = provider ? provider->displayName.value_or(QString()) : QString();
    s.providerAvatarUrl = provider ? provider->avatarUrl : std::nullopt;
    e.support = s;
  }
  return e;
}

ConversationsPageEntity ConversationsPageApiDto::toEntity() const {
  ConversationsPageEntity e;
  if (results)
    for (const auto& c : *results) e.conversations << c.toEntity();
  e.nextCursor = nextCursor;
  return e;
}

UnreadCountsEntity UnreadCountsApiDto::toEntity() const {
  return {unreadConversations.value_or(0), totalUnread.value_or(0),
          totalUnreadMentions.value_or(0)};
}

UnreadSummaryEntity UnreadSummaryApiDto::toEntity() const {
  UnreadSummaryEntity e;
  e.meetings = meetings ? meetings->toEntity() : UnreadCountsEntity{};
  // Keys that conversationKindFromValue does not recognise are skipped, so a new kind from the
  // service does not break the summary, though the total below still comes from the service's own
  // counts.
  if (byKind)
    for (const auto& [key, counts] : byKind->entries())
      if (auto kind = conversationKindFromValue(key)) {
        UnreadCountsEntity c = counts.toEntity();
        // Meetings are reported separately, so they are taken out of the group counts and, below,
        // out of the total; otherwise they would show twice. This needs e.meetings to be filled
        // first.
        if (*kind == ConversationKind::group) c = c.without(e.meetings);
        e.byKind.insert(*kind, c);
      }
  // The qualified name reaches the base's conversion of the overall counts; a plain toEntity()
  // would name this method itself.
  e.total = UnreadCountsApiDto::toEntity().without(e.meetings);
  return e;
}

// ---- User directory ----

UserEntity UserApiDto::toEntity() const {
  UserEntity e;
  e.id = id;
  e.ssoId = ssoId;
  e.firstName = firstName.value_or(QString());
  e.lastName = lastName.value_or(QString());
  e.email = email.value_or(QString());
  e.phone = phone;
  e.position = position;
  e.photoUrl = photo ? photo->file : std::nullopt;
  e.language = language;
  e.aboutMe = aboutMe;
  e.linkedinUrl = linkedinUrl;
  // The birth date does not go through toLocalDateTime as the two timestamps below do: a shift
  // between time zones could move a date to a neighbouring day.
  e.birthDate = toDateTime(birthDate);
  e.lastLogin = toLocalDateTime(lastLogin);
  e.dateJoined = toLocalDateTime(dateJoined);
  e.isActive = isActive.value_or(false);
  e.archived = archived.value_or(false);
  return e;
}

UsersPageEntity UsersPageApiDto::toEntity() const {
  UsersPageEntity e;
  e.count = count.value_or(0);
  e.next = next;
  e.previous = previous;
  if (results)
    for (const auto& u : *results) e.users << u.toEntity();
  return e;
}

#include "conversation_data/models/chat_dtos.h"

#include "common/logger.h"
#include "common/parser.h"

using namespace chatjson;  // the writers and the page reader

namespace {

template <class T>
std::optional<T> nested(JsonFields& f, const char* key) {
  if (auto v = f.optObject(key)) return T::fromJson(*v);
  return std::nullopt;
}

std::optional<QString> trimmedNonEmpty(const std::optional<QString>& s) {
  if (!s) return std::nullopt;
  const QString t = s->trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace

MemberStatusApiDto MemberStatusApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("status"), JsonFields::OnError::Throw);
  return {f.optString("text"), f.optString("emoji"), f.optString("expires_at")};
}
Json MemberStatusApiDto::toJson() const {
  return Json{{"text", chatjson::text(this->text)},
              {"emoji", chatjson::text(emoji)},
              {"expires_at", chatjson::text(expiresAt)}};
}
std::optional<MemberStatusEntity> MemberStatusApiDto::toEntity() const {
  const QString e = emoji.value_or(QString()).trimmed();
  const QString t = text.value_or(QString()).trimmed();
  if (e.isEmpty() && t.isEmpty()) return std::nullopt;
  return MemberStatusEntity{e, t, toLocalDateTime(expiresAt)};
}

ConversationMemberUserApiDto ConversationMemberUserApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("user"), JsonFields::OnError::Throw);
  ConversationMemberUserApiDto d;
  d.ssoId = f.optString("sso_id");
  d.email = f.optString("email");
  d.firstName = f.optString("first_name");
  d.lastName = f.optString("last_name");
  d.displayName = f.optString("display_name");
  d.isActive = f.optBoolean("is_active");
  if (auto p = j.find("photo"); p != j.end()) d.photoUrl = photoUrlFromJson(*p);
  d.isOnline = f.optBoolean("is_online");
  d.lastSeenAt = f.optString("last_seen_at");
  return d;
}
Json ConversationMemberUserApiDto::toJson() const {
  return Json{{"sso_id", text(ssoId)},
              {"email", text(email)},
              {"first_name", text(firstName)},
              {"last_name", text(lastName)},
              {"display_name", text(displayName)},
              {"is_active", boolean(isActive)},
              {"photo", text(photoUrl)},
              {"is_online", boolean(isOnline)},
              {"last_seen_at", text(lastSeenAt)}};
}

ConversationMemberApiDto ConversationMemberApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("member"), JsonFields::OnError::Throw);
  return {nested<ConversationMemberUserApiDto>(f, "user"),
          f.optString("role"),
          f.optString("joined_at"),
          f.optTruncatedInteger("last_read_seq"),
          f.optString("muted_at"),
          nested<MemberStatusApiDto>(f, "status")};
}
Json ConversationMemberApiDto::toJson() const {
  return Json{{"user", object(user)},        {"role", text(role)},
              {"joined_at", text(joinedAt)}, {"last_read_seq", integer(lastReadSeq)},
              {"muted_at", text(mutedAt)},   {"status", object(status)}};
}
ConversationMemberEntity ConversationMemberApiDto::toEntity() const {
  ConversationMemberEntity e;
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

ConversationPresenceApiDto ConversationPresenceApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("presence"), JsonFields::OnError::Throw);
  return {f.optBoolean("online"), f.optString("level"), f.optBoolean("in_call"),
          f.optTruncatedInteger("version"), f.optString("last_seen_at")};
}
Json ConversationPresenceApiDto::toJson() const {
  return Json{{"online", boolean(online)},
              {"level", text(level)},
              {"in_call", boolean(inCall)},
              {"version", integer(version)},
              {"last_seen_at", text(lastSeenAt)}};
}

ConversationAgentApiDto ConversationAgentApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("agent"), JsonFields::OnError::Throw);
  return {f.optString("id"), f.optString("name"), f.optString("avatar_url")};
}
Json ConversationAgentApiDto::toJson() const {
  return Json{{"id", text(id)}, {"name", text(name)}, {"avatar_url", text(avatarUrl)}};
}
std::optional<ConversationAgentEntity> ConversationAgentApiDto::toEntity() const {
  const QString trimmedId = id.value_or(QString()).trimmed();
  if (trimmedId.isEmpty()) return std::nullopt;
  return ConversationAgentEntity{trimmedId, name.value_or(QString()).trimmed(),
                                 trimmedNonEmpty(avatarUrl)};
}

SupportLineRefApiDto SupportLineRefApiDto::fromJson(const Json& j) {
  JsonFields f(j, {}, JsonFields::OnError::Throw);
  return {f.optString("id"), f.optString("key"), f.optString("name")};
}
Json SupportLineRefApiDto::toJson() const {
  return Json{{"id", text(id)}, {"key", text(key)}, {"name", text(name)}};
}

SupportProviderApiDto SupportProviderApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("provider"), JsonFields::OnError::Throw);
  return {f.optString("id"), f.optString("display_name"), f.optString("avatar_url")};
}
Json SupportProviderApiDto::toJson() const {
  return Json{
      {"id", text(id)}, {"display_name", text(displayName)}, {"avatar_url", text(avatarUrl)}};
}

ConversationApiDto ConversationApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("conversation"), JsonFields::OnError::Throw);
  ConversationApiDto d;
  d.id = f.string("id");
  d.kind = f.optString("kind");
  d.name = f.optString("name");
  d.topic = f.optString("topic");
  d.isPrivate = f.optBoolean("is_private");
  d.createdAt = f.optString("created_at");
  d.archivedAt = f.optString("archived_at");
  d.lastMessageAt = f.optString("last_message_at");
  d.lastSeq = f.optTruncatedInteger("last_seq");
  d.lastMessage = nested<ConversationMessageApiDto>(f, "last_message");
  d.unreadCount = f.optTruncatedInteger("unread_count");
  d.unreadMentions = f.optTruncatedInteger("unread_mentions");
  d.myLastReadSeq = f.optTruncatedInteger("my_last_read_seq");
  d.myRole = f.optString("my_role");
  d.myMuted = f.optBoolean("my_muted");
  d.myMutedUntil = f.optString("my_muted_until");
  d.membersPreview = f.optObjectList<ConversationMemberApiDto>("members_preview",
                                                               &ConversationMemberApiDto::fromJson);
  d.memberCount = f.optTruncatedInteger("member_count");
  d.presence = nested<ConversationPresenceApiDto>(f, "presence");
  d.isMeeting = f.optBoolean("is_meeting");
  if (auto p = j.find("photo"); p != j.end()) d.photoUrl = photoUrlFromJson(*p);
  // The large photo: "photo_large_url"; only when that is absent or null, "large_url" of an
  // object "photo". A present but empty or non-text value gives none without falling back.
  auto large = j.find("photo_large_url");
  const Json* taken = nullptr;
  if (large != j.end() && !large->is_null()) {
    taken = &*large;
  } else if (auto p = j.find("photo"); p != j.end() && p->is_object()) {
    if (auto l = p->find("large_url"); l != p->end()) taken = &*l;
  }
  if (taken && taken->is_string() && !taken->get<std::string>().empty())
    d.photoLargeUrl = fromStd(taken->get<std::string>());
  d.agentId = f.optString("agent_id");
  d.agent = nested<ConversationAgentApiDto>(f, "agent");
  d.threadMode = f.optString("thread_mode");
  if (auto l = j.find("line"); l != j.end()) {
    if (l->is_object())
      d.line = SupportLineRefApiDto::fromJson(*l);
    else if (l->is_string())
      d.line = SupportLineRefApiDto{fromStd(l->get<std::string>()), {}, {}};
  }
  d.provider = nested<SupportProviderApiDto>(f, "provider");
  return d;
}

Json ConversationApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"kind", text(kind)},
              {"name", text(name)},
              {"topic", text(topic)},
              {"is_private", boolean(isPrivate)},
              {"created_at", text(createdAt)},
              {"archived_at", text(archivedAt)},
              {"last_message_at", text(lastMessageAt)},
              {"last_seq", integer(lastSeq)},
              {"last_message", object(lastMessage)},
              {"unread_count", integer(unreadCount)},
              {"unread_mentions", integer(unreadMentions)},
              {"my_last_read_seq", integer(myLastReadSeq)},
              {"my_role", text(myRole)},
              {"my_muted", boolean(myMuted)},
              {"my_muted_until", text(myMutedUntil)},
              {"members_preview", objectList(membersPreview)},
              {"member_count", integer(memberCount)},
              {"presence", object(presence)},
              {"is_meeting", boolean(isMeeting)},
              {"photo", text(photoUrl)},
              {"photo_large_url", text(photoLargeUrl)},
              {"agent_id", text(agentId)},
              {"agent", object(agent)},
              {"thread_mode", text(threadMode)},
              {"line", object(line)},
              {"provider", object(provider)}};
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
  if (lastMessage) e.lastMessage = lastMessage->toEntity(id);
  e.unreadCount = unreadCount.value_or(0);
  e.unreadMentions = unreadMentions.value_or(0);
  e.myLastReadSeq = myLastReadSeq.value_or(0);
  e.myRole = myRole;
  const auto until = toLocalDateTime(myMutedUntil);
  e.isMuted =
      myMuted.value_or(false) && (!until || *until > (now ? *now : QDateTime::currentDateTime()));
  if (e.isMuted) e.mutedUntil = until;
  if (membersPreview)
    for (const auto& m : *membersPreview) e.membersPreview << m.toEntity();
  e.memberCount = memberCount.value_or(0);
  if (presence) {
    e.isOnline = presence->online;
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
  e.photoLargeUrl = photoLargeUrl ? photoLargeUrl : photoUrl;
  e.agentId = agentId ? agentId : (agent ? agent->id : std::nullopt);
  if (agent) e.agent = agent->toEntity();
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

ConversationsPageApiDto ConversationsPageApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("conversations page"), JsonFields::OnError::Throw);
  ConversationsPageApiDto d;
  if (const Json* array = f.optArray("results")) {
    QList<ConversationApiDto> list;
    for (const auto& item : *array) {
      try {
        list << ConversationApiDto::fromJson(requireJsonObject(item, "results"));
      } catch (const JsonTypeError& e) {
        consoleLog(QStringLiteral("skipped a conversation that does not read: ") +
                   QString::fromUtf8(e.what()));
      }
    }
    d.results = list;
  }
  d.nextCursor = f.optString("next_cursor");
  return d;
}
Json ConversationsPageApiDto::toJson() const {
  return Json{{"results", objectList(results)}, {"next_cursor", text(nextCursor)}};
}
ConversationsPageEntity ConversationsPageApiDto::toEntity() const {
  ConversationsPageEntity e;
  if (results)
    for (const auto& c : *results) e.conversations << c.toEntity();
  e.nextCursor = nextCursor;
  return e;
}

UnreadCountsApiDto UnreadCountsApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("counts"), JsonFields::OnError::Throw);
  return {f.optTruncatedInteger("unread_conversations"), f.optTruncatedInteger("total_unread"),
          f.optTruncatedInteger("total_unread_mentions")};
}
Json UnreadCountsApiDto::toJson() const {
  return Json{{"unread_conversations", integer(unreadConversations)},
              {"total_unread", integer(totalUnread)},
              {"total_unread_mentions", integer(totalUnreadMentions)}};
}
UnreadCountsEntity UnreadCountsApiDto::toEntity() const {
  return {unreadConversations.value_or(0), totalUnread.value_or(0),
          totalUnreadMentions.value_or(0)};
}

UnreadSummaryApiDto UnreadSummaryApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("unread summary"), JsonFields::OnError::Throw);
  UnreadSummaryApiDto d;
  d.unreadConversations = f.optTruncatedInteger("unread_conversations");
  d.totalUnread = f.optTruncatedInteger("total_unread");
  d.totalUnreadMentions = f.optTruncatedInteger("total_unread_mentions");
  if (auto byKind = f.optObject("by_kind")) {
    OrderedMap<QString, UnreadCountsApiDto> map;
    for (auto it = byKind->begin(); it != byKind->end(); ++it)
      map.insert(fromStd(it.key()),
                 UnreadCountsApiDto::fromJson(requireJsonObject(it.value(), "by_kind")));
    d.byKind = map;
  }
  d.meetings = nested<UnreadCountsApiDto>(f, "meetings");
  return d;
}
Json UnreadSummaryApiDto::toJson() const {
  Json kinds = nullptr;
  if (byKind) {
    kinds = Json::object();
    for (const auto& [k, v] : byKind->entries()) kinds[toStd(k)] = v.toJson();
  }
  return Json{{"unread_conversations", integer(unreadConversations)},
              {"total_unread", integer(totalUnread)},
              {"total_unread_mentions", integer(totalUnreadMentions)},
              {"by_kind", kinds},
              {"meetings", object(meetings)}};
}
UnreadSummaryEntity UnreadSummaryApiDto::toEntity() const {
  UnreadSummaryEntity e;
  e.meetings = meetings ? meetings->toEntity() : UnreadCountsEntity{};
  if (byKind)
    for (const auto& [key, counts] : byKind->entries())
      if (auto kind = conversationKindFromValue(key)) {
        UnreadCountsEntity c = counts.toEntity();
        if (*kind == ConversationKind::group) c = c.without(e.meetings);
        e.byKind.insert(*kind, c);
      }
  e.total = UnreadCountsEntity{unreadConversations.value_or(0), totalUnread.value_or(0),
                               totalUnreadMentions.value_or(0)}
                .without(e.meetings);
  return e;
}

// ---- User directory ----

UserPhotoApiDto UserPhotoApiDto::fromJson(const Json& j) {
  JsonFields f(j, {}, JsonFields::OnError::Throw);
  return {f.optTruncatedInteger("id"),   f.optString("title"),  f.optString("file"),
          f.optTruncatedInteger("size"), f.optString("status"), f.optString("type")};
}
Json UserPhotoApiDto::toJson() const {
  return Json{{"id", integer(id)},     {"title", text(title)},   {"file", text(file)},
              {"size", integer(size)}, {"status", text(status)}, {"type", text(type)}};
}

UserApiDto UserApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("user"), JsonFields::OnError::Throw);
  UserApiDto d;
  auto id = f.optTruncatedInteger("id");
  if (!id) throw JsonTypeError("\"id\" is required and should be a number");
  d.id = *id;
  d.lastLogin = f.optString("last_login");
  d.isActive = f.optBoolean("is_active");
  d.dateJoined = f.optString("date_joined");
  d.firstName = f.optString("first_name");
  d.lastName = f.optString("last_name");
  d.email = f.optString("email");
  d.phone = f.optString("phone");
  d.position = f.optString("position");
  d.ssoId = f.optString("sso_id");
  d.language = f.optString("language");
  d.archived = f.optBoolean("archived");
  if (auto p = j.find("photo"); p != j.end() && p->is_object())
    d.photo = UserPhotoApiDto::fromJson(*p);
  d.aboutMe = f.optString("about_me");
  d.linkedinUrl = f.optString("linkedin_url");
  d.birthDate = f.optString("birth_date");
  d.settings = f.optObject("settings");
  return d;
}
Json UserApiDto::toJson() const {
  return Json{{"id", id},
              {"last_login", text(lastLogin)},
              {"is_active", boolean(isActive)},
              {"date_joined", text(dateJoined)},
              {"first_name", text(firstName)},
              {"last_name", text(lastName)},
              {"email", text(email)},
              {"phone", text(phone)},
              {"position", text(position)},
              {"sso_id", text(ssoId)},
              {"language", text(language)},
              {"archived", boolean(archived)},
              {"photo", object(photo)},
              {"about_me", text(aboutMe)},
              {"linkedin_url", text(linkedinUrl)},
              {"birth_date", text(birthDate)},
              {"settings", settings ? *settings : Json(nullptr)}};
}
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
  e.birthDate = toDateTime(birthDate);
  e.lastLogin = toLocalDateTime(lastLogin);
  e.dateJoined = toLocalDateTime(dateJoined);
  e.isActive = isActive.value_or(false);
  e.archived = archived.value_or(false);
  return e;
}

UsersPageApiDto UsersPageApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("users page"), JsonFields::OnError::Throw);
  return {f.optTruncatedInteger("count"), f.optTruncatedInteger("next"),
          f.optTruncatedInteger("previous"),
          f.optObjectList<UserApiDto>("results", &UserApiDto::fromJson)};
}
Json UsersPageApiDto::toJson() const {
  return Json{{"count", integer(count)},
              {"next", integer(next)},
              {"previous", integer(previous)},
              {"results", objectList(results)}};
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

#include "conversation_data/models/chat_dtos.h"
#include "conversation_data/models/page_reading.h"

#include "common/logger.h"
#include "common/parser.h"

#include <algorithm>

using namespace chatjson;  // the writers and the page reader

namespace {

std::optional<SendersById> sendersStrict(JsonFields& f, const char* key) {
  auto obj = f.optObject(key);
  if (!obj) return std::nullopt;
  SendersById out;
  for (auto it = obj->begin(); it != obj->end(); ++it)
    out.insert(fromStd(it.key()),
               MessageSenderApiDto::fromJson(requireJsonObject(it.value(), key)));
  return out;
}

std::optional<SendersById> sendersLenient(const Json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_object()) return std::nullopt;
  SendersById out;
  for (auto e = it->begin(); e != it->end(); ++e) {
    if (!e.value().is_object()) continue;
    try {
      out.insert(fromStd(e.key()), MessageSenderApiDto::fromJson(e.value()));
    } catch (const JsonTypeError&) {
      // a user that does not read is left out, as any other odd entry
    }
  }
  return out;
}

Json sendersJson(const std::optional<SendersById>& users) {
  if (!users) return nullptr;
  Json out = Json::object();
  for (const auto& [k, v] : users->entries()) out[toStd(k)] = v.toJson();
  return out;
}

Json raw(const std::optional<Json>& v) { return v ? *v : Json(nullptr); }

// Each object of a page; an item that does not read is logged and left out.
QList<AttachmentEntity> attachmentsOf(const std::optional<QList<AttachmentApiDto>>& list) {
  QList<AttachmentEntity> out;
  if (list)
    for (const auto& a : *list) out << a.toEntity();
  return out;
}

std::optional<QString> senderId(const std::optional<MessageSenderApiDto>& s) {
  return s ? s->ssoId : std::nullopt;
}

}  // namespace

// ---- Meetings ----

MeetingUserApiDto MeetingUserApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("user"), JsonFields::OnError::Throw);
  MeetingUserApiDto d;
  d.ssoId = f.optString("sso_id");
  d.email = f.optString("email");
  d.firstName = f.optString("first_name");
  d.lastName = f.optString("last_name");
  d.displayName = f.optString("display_name");
  d.position = f.optString("position");
  if (auto p = j.find("photo"); p != j.end()) d.photoUrl = photoUrlFromJson(*p);
  d.isActive = f.optBoolean("is_active");
  return d;
}
Json MeetingUserApiDto::toJson() const {
  return Json{{"sso_id", text(ssoId)},
              {"email", text(email)},
              {"first_name", text(firstName)},
              {"last_name", text(lastName)},
              {"display_name", text(displayName)},
              {"position", text(position)},
              {"photo", text(photoUrl)},
              {"is_active", boolean(isActive)}};
}
MeetingUserEntity MeetingUserApiDto::toEntity() const {
  return MeetingUserEntity{ssoId.value_or(QString()),
                           email.value_or(QString()),
                           firstName.value_or(QString()),
                           lastName.value_or(QString()),
                           displayName.value_or(QString()),
                           position,
                           photoUrl,
                           isActive.value_or(false)};
}

MeetingOccurrenceApiDto MeetingOccurrenceApiDto::fromJson(const Json& j) {
  JsonFields f(j, {}, JsonFields::OnError::Throw);
  return {f.optString("starts_at"), f.optString("ends_at")};
}
Json MeetingOccurrenceApiDto::toJson() const {
  return Json{{"starts_at", text(startsAt)}, {"ends_at", text(endsAt)}};
}

MeetingInvitationApiDto MeetingInvitationApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("invitation"), JsonFields::OnError::Throw);
  MeetingInvitationApiDto d;
  d.id = f.string("id");
  if (auto u = f.optObject("user")) d.user = MeetingUserApiDto::fromJson(*u);
  d.email = f.optString("email");
  d.channel = f.optString("channel");
  d.delivery = f.optString("delivery");
  d.response = f.optString("response");
  d.respondedAt = f.optString("responded_at");
  return d;
}
Json MeetingInvitationApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"user", object(user)},
              {"email", text(email)},
              {"channel", text(channel)},
              {"delivery", text(delivery)},
              {"response", text(response)},
              {"responded_at", text(respondedAt)}};
}
MeetingInvitationEntity MeetingInvitationApiDto::toEntity() const {
  MeetingInvitationEntity e;
  e.id = id;
  if (user) e.user = user->toEntity();
  e.email = email.value_or(QString());
  e.channel = channel.value_or(QString());
  e.delivery = delivery.value_or(QString());
  e.response = response.value_or(QStringLiteral("none"));
  e.respondedAt = toLocalDateTime(respondedAt);
  return e;
}

MeetingApiDto MeetingApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("meeting"), JsonFields::OnError::Throw);
  MeetingApiDto d;
  d.id = f.string("id");
  d.conversationId = f.optString("conversation_id");
  d.code = f.optString("code");
  d.path = f.optString("path");
  d.title = f.optString("title");
  d.startsAt = f.optString("starts_at");
  d.nextStartsAt = f.optString("next_starts_at");
  d.durationMinutes = f.optTruncatedInteger("duration_minutes");
  d.timezone = f.optString("timezone");
  d.repeat = f.optString("repeat");
  d.reminderMinutes = f.optTruncatedInteger("reminder_minutes");
  d.remindGuests = f.optBoolean("remind_guests");
  d.source = f.optString("source");
  d.calendarProvider = f.optString("calendar_provider");
  d.guestsAllowed = f.optBoolean("guests_allowed");
  if (auto u = f.optObject("created_by")) d.createdBy = MeetingUserApiDto::fromJson(*u);
  d.createdAt = f.optString("created_at");
  d.invitations =
      f.optObjectList<MeetingInvitationApiDto>("invitations", &MeetingInvitationApiDto::fromJson);
  d.occurrences =
      f.optObjectList<MeetingOccurrenceApiDto>("occurrences", &MeetingOccurrenceApiDto::fromJson);
  d.unreadCount = f.optTruncatedInteger("unread_count");
  return d;
}
Json MeetingApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"conversation_id", text(conversationId)},
              {"code", text(code)},
              {"path", text(path)},
              {"title", text(title)},
              {"starts_at", text(startsAt)},
              {"next_starts_at", text(nextStartsAt)},
              {"duration_minutes", integer(durationMinutes)},
              {"timezone", text(timezone)},
              {"repeat", text(repeat)},
              {"reminder_minutes", integer(reminderMinutes)},
              {"remind_guests", boolean(remindGuests)},
              {"source", text(source)},
              {"calendar_provider", text(calendarProvider)},
              {"guests_allowed", boolean(guestsAllowed)},
              {"created_by", object(createdBy)},
              {"created_at", text(createdAt)},
              {"invitations", objectList(invitations)},
              {"occurrences", objectList(occurrences)},
              {"unread_count", integer(unreadCount)}};
}
std::optional<MeetingEntity> MeetingApiDto::toEntity() const {
  const auto start = toLocalDateTime(startsAt);
  if (!start) return std::nullopt;
  MeetingEntity e;
  e.id = id;
  e.conversationId = conversationId;
  e.code = code.value_or(QString());
  e.path = path.value_or(QString());
  e.title = title.value_or(QString());
  e.startsAt = *start;
  e.nextStartsAt = toLocalDateTime(nextStartsAt);
  e.durationMinutes = durationMinutes.value_or(0);
  e.timezone = timezone;
  e.repeat = repeat.value_or(QStringLiteral("none"));
  e.reminderMinutes = reminderMinutes;
  e.remindGuests = remindGuests.value_or(false);
  e.source = source.value_or(QString());
  e.calendarProvider = calendarProvider.value_or(QString());
  e.guestsAllowed = guestsAllowed.value_or(false);
  if (createdBy) e.createdBy = createdBy->toEntity();
  e.createdAt = toLocalDateTime(createdAt);
  if (invitations)
    for (const auto& i : *invitations) e.invitations << i.toEntity();
  if (occurrences) {
    for (const auto& o : *occurrences) {
      const auto s = toLocalDateTime(o.startsAt);
      if (!s) continue;
      const auto end = toLocalDateTime(o.endsAt);
      e.occurrences << MeetingOccurrenceEntity{*s, end ? *end : s->addSecs(e.durationMinutes * 60)};
    }
    std::stable_sort(e.occurrences.begin(), e.occurrences.end(),
                     [](const auto& a, const auto& b) { return a.startsAt < b.startsAt; });
  }
  e.unreadCount = unreadCount.value_or(0);
  return e;
}

// ---- Messages ----

MessageReplyToApiDto MessageReplyToApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("reply_to"), JsonFields::OnError::Throw);
  MessageReplyToApiDto d;
  d.id = f.optString("id");
  d.seq = f.optTruncatedInteger("seq");
  if (auto s = f.optObject("sender")) d.sender = MessageSenderApiDto::fromJson(*s);
  d.kind = f.optString("kind");
  d.body = f.optString("body");
  d.attachments = f.optObjectList<AttachmentApiDto>("attachments", &AttachmentApiDto::fromJson);
  d.attachmentKind = f.optString("attachment_kind");
  d.deletedAt = f.optString("deleted_at");
  d.mentionedUsers = sendersStrict(f, "mentioned_users");
  return d;
}
Json MessageReplyToApiDto::toJson() const {
  return Json{{"id", text(id)},
              {"seq", integer(seq)},
              {"sender", object(sender)},
              {"kind", text(kind)},
              {"body", text(body)},
              {"attachments", objectList(attachments)},
              {"attachment_kind", text(attachmentKind)},
              {"deleted_at", text(deletedAt)},
              {"mentioned_users", sendersJson(mentionedUsers)}};
}
MessageEntity MessageReplyToApiDto::toEntity(const QString& conversationId) const {
  MessageEntity e;
  e.id = id.value_or(QString());
  e.conversationId = conversationId;
  e.senderId = senderId(sender).value_or(QString());
  e.text = body.value_or(QString());
  e.seq = seq;
  e.kind = messageKindFromValue(kind);
  e.senderName = sender ? sender->displayName : std::nullopt;
  e.senderPhotoUrl = sender ? sender->photoUrl : std::nullopt;
  e.deletedAt = toLocalDateTime(deletedAt);
  e.attachments = attachmentsOf(attachments);
  e.attachmentKind = attachmentKind;
  e.mentionedUsers = mentionNames(mentionedUsers);
  return e;
}

MessageForwardedApiDto MessageForwardedApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("forwarded"), JsonFields::OnError::Throw);
  MessageForwardedApiDto d;
  d.messageId = f.optString("message_id");
  d.conversationId = f.optString("conversation_id");
  d.conversationName = f.optString("conversation_name");
  d.conversationKind = f.optString("conversation_kind");
  if (auto s = f.optObject("sender")) d.sender = MessageSenderApiDto::fromJson(*s);
  d.createdAt = f.optString("created_at");
  d.body = f.optString("body");
  d.mentionedUsers = sendersLenient(j, "mentioned_users");
  return d;
}
Json MessageForwardedApiDto::toJson() const {
  return Json{{"message_id", text(messageId)},
              {"conversation_id", text(conversationId)},
              {"conversation_name", text(conversationName)},
              {"conversation_kind", text(conversationKind)},
              {"sender", object(sender)},
              {"created_at", text(createdAt)},
              {"body", text(body)},
              {"mentioned_users", sendersJson(mentionedUsers)}};
}
ForwardedMessageEntity MessageForwardedApiDto::toEntity() const {
  ForwardedMessageEntity e;
  e.messageId = messageId.value_or(QString());
  e.conversationId = conversationId.value_or(QString());
  e.conversationName = conversationName.value_or(QString());
  e.conversationKind = conversationKindFromValue(conversationKind);
  e.senderId = senderId(sender).value_or(QString());
  e.senderName = sender ? personName(*sender) : QString();
  e.sentAt = toLocalDateTime(createdAt);
  e.text = body.value_or(QString());
  e.mentionedUsers = mentionNames(mentionedUsers);
  return e;
}

MessageReactionApiDto MessageReactionApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("reaction"), JsonFields::OnError::Throw);
  return {f.optString("emoji"), f.optTruncatedInteger("count"), f.optBoolean("me"),
          f.optObjectList<MessageSenderApiDto>("users", &MessageSenderApiDto::fromJson)};
}
Json MessageReactionApiDto::toJson() const {
  return Json{{"emoji", text(emoji)},
              {"count", integer(count)},
              {"me", boolean(me)},
              {"users", objectList(users)}};
}

MessageThreadApiDto MessageThreadApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("thread"), JsonFields::OnError::Throw);
  return {f.optTruncatedInteger("reply_count"), f.optTruncatedInteger("last_reply_seq"),
          f.optObjectList<MessageApiDto>("latest_replies", &MessageApiDto::fromJson)};
}
Json MessageThreadApiDto::toJson() const {
  return Json{{"reply_count", integer(replyCount)},
              {"last_reply_seq", integer(lastReplySeq)},
              {"latest_replies", objectList(latestReplies)}};
}

MessageApiDto MessageApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("message"), JsonFields::OnError::Throw);
  MessageApiDto d;
  d.id = f.string("id");
  d.conversationId = f.optString("conversation_id");
  d.seq = f.optTruncatedInteger("seq");
  if (auto s = f.optObject("sender")) d.sender = MessageSenderApiDto::fromJson(*s);
  d.kind = f.optString("kind");
  d.body = f.optString("body");
  d.subject = f.optString("subject");
  d.systemEvent = f.optObject("system_event");
  d.attachments = f.optObjectList<AttachmentApiDto>("attachments", &AttachmentApiDto::fromJson);
  d.clientMsgId = f.optString("client_msg_id");
  d.createdAt = f.optString("created_at");
  d.deletedAt = f.optString("deleted_at");
  d.editedAt = f.optString("edited_at");
  d.mentionedUsers = sendersStrict(f, "mentioned_users");
  d.mentionsAll = f.optBoolean("mentions_all");
  d.threadSeq = f.optTruncatedInteger("thread_seq");
  if (auto t = f.optObject("thread")) d.thread = MessageThreadApiDto::fromJson(*t);
  if (auto r = f.optObject("reply_to")) d.replyTo = MessageReplyToApiDto::fromJson(*r);
  d.reactions =
      f.optObjectList<MessageReactionApiDto>("reactions", &MessageReactionApiDto::fromJson);
  d.payload = f.optObject("payload");
  if (auto fw = f.optObject("forwarded")) d.forwarded = MessageForwardedApiDto::fromJson(*fw);
  d.meetingNotes = f.optObject("meeting_notes");
  if (auto m = f.optObject("meeting")) d.meeting = MeetingApiDto::fromJson(*m);
  if (auto p = j.find("pinned"); p != j.end()) d.pinned = *p;
  d.poll = f.optObject("poll");
  return d;
}
Json MessageApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"conversation_id", text(conversationId)},
              {"seq", integer(seq)},
              {"sender", object(sender)},
              {"kind", text(kind)},
              {"body", text(body)},
              {"subject", text(subject)},
              {"system_event", raw(systemEvent)},
              {"attachments", objectList(attachments)},
              {"client_msg_id", text(clientMsgId)},
              {"created_at", text(createdAt)},
              {"deleted_at", text(deletedAt)},
              {"edited_at", text(editedAt)},
              {"mentioned_users", sendersJson(mentionedUsers)},
              {"mentions_all", boolean(mentionsAll)},
              {"thread_seq", integer(threadSeq)},
              {"thread", thread ? thread->toJson() : Json(nullptr)},
              {"reply_to", object(replyTo)},
              {"reactions", objectList(reactions)},
              {"payload", raw(payload)},
              {"forwarded", object(forwarded)},
              {"meeting_notes", raw(meetingNotes)},
              {"meeting", object(meeting)},
              {"pinned", pinned},
              {"poll", raw(poll)}};
}

MessageEntity MessageApiDto::toEntity(const QString& askedConversationId) const {
  MessageEntity e;
  e.id = id;
  e.conversationId = conversationId.value_or(askedConversationId);
  e.senderId = senderId(sender).value_or(QString());
  e.text = body.value_or(QString());
  e.sentAt = toLocalDateTime(createdAt);
  e.subject = subject;
  e.seq = seq;
  e.kind = messageKindFromValue(kind);
  e.senderName = sender ? sender->displayName : std::nullopt;
  e.senderPhotoUrl = sender ? sender->photoUrl : std::nullopt;
  e.deletedAt = toLocalDateTime(deletedAt);
  e.editedAt = toLocalDateTime(editedAt);
  e.systemEvent = systemEventFrom(systemEvent, body, kind);
  e.attachments = attachmentsOf(attachments);
  e.clientMsgId = clientMsgId;
  e.mentionedUsers = mentionNames(mentionedUsers);
  e.mentionsAll = mentionsAll.value_or(false);
  e.threadSeq = threadSeq;
  if (thread) {
    e.replyCount = thread->replyCount.value_or(0);
    e.lastReplySeq = thread->lastReplySeq;
    if (const auto& replies = thread->latestReplies; replies && !replies->isEmpty()) {
      const MessageApiDto* newest = nullptr;
      for (const auto& r : *replies)
        if (!newest || r.seq.value_or(0) > newest->seq.value_or(0)) newest = &r;
      e.latestReply = newest->toEntity(askedConversationId);
    }
  }
  if (replyTo) e.replyTo = replyTo->toEntity(e.conversationId);
  if (forwarded) e.forwarded = forwarded->toEntity();
  if (reactions) {
    for (const auto& r : *reactions) {
      if (!r.emoji || r.emoji->isEmpty()) continue;
      MessageReactionEntity re;
      re.emoji = *r.emoji;
      re.count = r.count ? *r.count : (r.users ? r.users->size() : 1);
      re.me = r.me.value_or(false);
      if (r.users) {
        for (const auto& u : *r.users) {
          if (!u.ssoId || u.ssoId->isEmpty()) continue;
          QString name;
          for (const auto& candidate : {u.displayName, u.firstName, u.email})
            if (candidate && !candidate->trimmed().isEmpty()) {
              name = *candidate;
              break;
            }
          re.users.insert(*u.ssoId, name);
        }
      }
      e.reactions << re;
    }
  }
  e.payload = payload;
  e.meetingNotes = meetingNotesFrom(meetingNotes, body);
  if (meeting) e.meeting = meeting->toEntity();
  e.pin = pinFrom(pinned);
  e.poll = pollFrom(poll);
  return e;
}

ConversationMessageApiDto ConversationMessageApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("last_message"), JsonFields::OnError::Throw);
  ConversationMessageApiDto d;
  d.id = f.string("id");
  d.seq = f.optTruncatedInteger("seq");
  d.kind = f.optString("kind");
  d.body = f.optString("body");
  d.senderSsoId = f.optString("sender_sso_id");
  d.senderName = f.optString("sender_name");
  d.createdAt = f.optString("created_at");
  d.deletedAt = f.optString("deleted_at");
  d.systemEvent = f.optObject("system_event");
  d.attachments = f.optObjectList<AttachmentApiDto>("attachments", &AttachmentApiDto::fromJson);
  d.attachmentKind = f.optString("attachment_kind");
  d.mentionedUsers = sendersStrict(f, "mentioned_users");
  d.mentionsAll = f.optBoolean("mentions_all");
  return d;
}
Json ConversationMessageApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"seq", integer(seq)},
              {"kind", text(kind)},
              {"body", text(body)},
              {"sender_sso_id", text(senderSsoId)},
              {"sender_name", text(senderName)},
              {"created_at", text(createdAt)},
              {"deleted_at", text(deletedAt)},
              {"system_event", raw(systemEvent)},
              {"attachments", objectList(attachments)},
              {"attachment_kind", text(attachmentKind)},
              {"mentioned_users", sendersJson(mentionedUsers)},
              {"mentions_all", boolean(mentionsAll)}};
}
MessageEntity ConversationMessageApiDto::toEntity(const QString& conversationId) const {
  MessageEntity e;
  e.id = id;
  e.conversationId = conversationId;
  e.kind = messageKindFromValue(kind);
  e.senderId = senderSsoId.value_or(QString());
  e.sentAt = toLocalDateTime(createdAt);
  e.text = body.value_or(QString());
  e.seq = seq;
  e.senderName = senderName;
  e.deletedAt = toLocalDateTime(deletedAt);
  e.systemEvent = systemEventFrom(systemEvent, body, kind);
  e.attachments = attachmentsOf(attachments);
  e.attachmentKind = attachmentKind;
  e.mentionedUsers = mentionNames(mentionedUsers);
  e.mentionsAll = mentionsAll.value_or(false);
  return e;
}

MessagesPageApiDto MessagesPageApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("messages page"), JsonFields::OnError::Throw);
  return {lenientPage<MessageApiDto>(f, "results", "message"), f.optBoolean("has_more"),
          f.optTruncatedInteger("conversation_last_seq")};
}
Json MessagesPageApiDto::toJson() const {
  return Json{{"results", objectList(results)},
              {"has_more", boolean(hasMore)},
              {"conversation_last_seq", integer(conversationLastSeq)}};
}
MessagesPageEntity MessagesPageApiDto::toEntity(const QString& conversationId) const {
  MessagesPageEntity e;
  if (results)
    for (const auto& m : *results) e.messages << m.toEntity(conversationId);
  e.hasMore = hasMore.value_or(false);
  e.conversationLastSeq = conversationLastSeq.value_or(0);
  return e;
}

ThreadPageApiDto ThreadPageApiDto::fromJson(const Json& j) {
  JsonFields f(j, QStringLiteral("thread page"), JsonFields::OnError::Throw);
  auto it = j.find("post");
  if (it == j.end() || !it->is_object()) throw JsonTypeError("\"post\" should be an object");
  return {MessageApiDto::fromJson(*it), lenientPage<MessageApiDto>(f, "results", "thread reply"),
          f.optBoolean("has_more")};
}
Json ThreadPageApiDto::toJson() const {
  return Json{
      {"post", post.toJson()}, {"results", objectList(results)}, {"has_more", boolean(hasMore)}};
}
ThreadPageEntity ThreadPageApiDto::toEntity(const QString& conversationId) const {
  ThreadPageEntity e;
  e.post = post.toEntity(conversationId);
  if (results)
    for (const auto& m : *results) e.replies << m.toEntity(conversationId);
  std::stable_sort(e.replies.begin(), e.replies.end(), [](const auto& a, const auto& b) {
    return a.seq.value_or(0) < b.seq.value_or(0);
  });
  e.hasMore = hasMore.value_or(false);
  return e;
}

// The parse operations of the chat repository: the realtime client's decoders pick out each
// event's checked fields, and the chat readers turn the objects among them into entities.
#include "conversation_data/repositories/conversation_repository_impl.h"

#include "common/logger.h"
#include "realtime/realtime_event_decoding.h"

namespace {

// Runs the read and turns a thrown std::exception into a log line, prefix plus what(), and a
// value-initialised result, which is nullopt for the optionals used here. The lambdas spell out
// their return type because it becomes this function's own, and return {} must build an empty
// optional from it. Anything not derived from std::exception passes through.
template <class F>
auto caught(const char* what, F read) -> decltype(read()) {
  try {
    return read();
  } catch (const std::exception& e) {
    consoleLog(QString::fromLatin1(what) + QString::fromUtf8(e.what()));
    return {};
  }
}

// Shared by new and edited messages. An empty source is quiet, while a source whose message throws
// during conversion is logged and dropped. The decoder runs in the caller's argument, outside
// caught, so its exceptions are not handled here.
std::optional<MessageEntity> messageOf(
    const std::optional<realtime_events::MessageSource>& source) {
  if (!source) return std::nullopt;
  return caught("realtime message parse failed: ", [&]() -> std::optional<MessageEntity> {
    const MessageApiDto dto = MessageApiDto::fromJson(source->message);
    // A message without a conversation id is not dropped here: toEntity receives an empty QString
    // in its place.
    return dto.toEntity(dto.conversationId.value_or(QString()));
  });
}

}  // namespace

std::optional<MessageEntity> ConversationRepositoryImpl::parseRealtimeMessage(const Json& body) {
  return messageOf(realtime_events::realtimeMessage(body));
}

std::optional<MessageEntity> ConversationRepositoryImpl::parseEditedMessage(const Json& body) {
  return messageOf(realtime_events::editedMessage(body));
}

std::optional<MessageDeletion> ConversationRepositoryImpl::parseDeletedMessage(const Json& body) {
  const auto d = realtime_events::deletedMessage(body);
  if (!d) return std::nullopt;
  return MessageDeletion{d->conversationId, d->messageId};
}

std::optional<MessagePinChange> ConversationRepositoryImpl::parseMessagePinned(const Json& body) {
  const auto p = realtime_events::messagePinned(body);
  if (!p) return std::nullopt;
  std::optional<MessagePinEntity> pin;
  // An event without a pin source still yields a change, with pin left empty, so callers must tell
  // that apart from the nullopt returned when the event does not decode.
  if (p->pinSource) pin = pinFrom(*p->pinSource);
  return MessagePinChange{p->conversationId, p->messageId, pin, p->seq};
}

std::optional<PollChange> ConversationRepositoryImpl::parsePollChanged(const Json& body) {
  const auto p = realtime_events::pollChanged(body);
  if (!p) return std::nullopt;
  // The poll is mandatory, unlike the pin source above: when pollFrom gives nothing, the whole
  // event is dropped.
  const auto poll = pollFrom(p->poll);
  if (!poll) return std::nullopt;
  return PollChange{p->conversationId, p->messageId, *poll, p->hasMyVotes};
}

std::optional<ReactionChange> ConversationRepositoryImpl::parseReactionChanged(const Json& body) {
  const auto r = realtime_events::reactionChanged(body);
  if (!r) return std::nullopt;
  // Braced values are matched by position, so this order must follow ReactionChange's own.
  return ReactionChange{r->conversationId, r->messageId, r->emoji,   r->count,
                        r->added,          r->userId,    r->userName};
}

std::optional<AttachmentUpdate> ConversationRepositoryImpl::parseUpdatedAttachment(
    const Json& body) {
  const auto u = realtime_events::updatedAttachment(body);
  if (!u) return std::nullopt;
  return caught("realtime attachment parse failed: ", [&]() -> std::optional<AttachmentUpdate> {
    return AttachmentUpdate{u->messageId, AttachmentApiDto::fromJson(u->attachment).toEntity()};
  });
}

std::optional<TypingEventEntity> ConversationRepositoryImpl::parseTypingEvent(const Json& body) {
  const auto t = realtime_events::typingEvent(body);
  if (!t) return std::nullopt;
  return caught("realtime typing parse failed: ", [&]() -> std::optional<TypingEventEntity> {
    // The DTO is discarded and the name comes from the decoded event; the call matters for its
    // exception, which drops the event. An event without a user skips the check.
    if (t->user) ConversationMemberUserApiDto::fromJson(*t->user);  // the member reader's checks
    return TypingEventEntity{t->conversationId, t->userId, t->name, t->isTyping};
  });
}

std::optional<MemberReadChange> ConversationRepositoryImpl::parseMemberRead(const Json& body) {
  const auto m = realtime_events::memberRead(body);
  if (!m) return std::nullopt;
  return MemberReadChange{m->conversationId, m->ssoId, m->lastReadSeq};
}

std::shared_ptr<AgentDeltaEntity> ConversationRepositoryImpl::parseAgentDelta(const Json& body) {
  const auto a = realtime_events::agentDelta(body);
  // Absence is a null pointer here, not an empty optional as in the sibling operations.
  if (!a) return nullptr;
  return std::make_shared<AgentDeltaEntity>(a->conversationId, a->runId, a->seq, a->events);
}

std::optional<UserStatusChange> ConversationRepositoryImpl::parseUserStatus(const Json& body) {
  const auto s = realtime_events::userStatus(body);
  if (!s) return std::nullopt;
  // A status object that does not read is logged and gives nothing.
  return caught("realtime status parse failed: ", [&]() -> std::optional<UserStatusChange> {
    std::optional<MemberStatusEntity> status;
    // A missing status object leaves status empty inside a change that is still returned.
    if (s->status) status = MemberStatusApiDto::fromJson(*s->status).toEntity();
    return UserStatusChange{s->ssoId, status};
  });
}

std::optional<PresenceChange> ConversationRepositoryImpl::parsePresenceChanged(const Json& body) {
  const auto p = realtime_events::presenceChanged(body);
  if (!p) return std::nullopt;
  // The online flag supplies the fallback, and a recognised level name then overrides it. Online
  // true with "idle" gives idle; online true with an unrecognised name stays active; online false
  // with "active" gives level active while the online field passed on below still says false.
  PresenceLevel level = p->online ? PresenceLevel::active : PresenceLevel::offline;
  if (p->level == QLatin1String("active"))
    level = PresenceLevel::active;
  else if (p->level == QLatin1String("idle"))
    level = PresenceLevel::idle;
  else if (p->level == QLatin1String("offline"))
    level = PresenceLevel::offline;
  return PresenceChange{p->ssoId,      p->online,      level,     p->inCall,
                        p->lastSeenAt, p->hasLastSeen, p->version};
}

std::optional<PresenceInCallChange> ConversationRepositoryImpl::parsePresenceInCall(
    const Json& body) {
  const auto p = realtime_events::presenceInCall(body);
  if (!p) return std::nullopt;
  return PresenceInCallChange{p->ssoId, p->inCall, p->version};
}

std::optional<IncomingMessageNotice> ConversationRepositoryImpl::parseIncomingMessage(
    const Json& body) {
  const auto i = realtime_events::incomingMessage(body);
  if (!i) return std::nullopt;
  return IncomingMessageNotice{i->conversationId, i->messageSeq};
}

std::optional<QString> ConversationRepositoryImpl::parseUnreadChanged(const Json& body) {
  return realtime_events::unreadChanged(body);
}

std::optional<QList<ReadAllItem>> ConversationRepositoryImpl::parseReadAll(const Json& body) {
  const auto items = realtime_events::readAll(body);
  // A decoded event without items returns an empty list, which differs from the nullopt given when
  // the event does not decode.
  if (!items) return std::nullopt;
  QList<ReadAllItem> out;
  for (const auto& i : *items) out << ReadAllItem{i.conversationId, i.lastReadSeq};
  return out;
}

std::optional<ConversationEntity> ConversationRepositoryImpl::parseAddedConversation(
    const Json& body) {
  const auto data = realtime_events::addedConversation(body);
  if (!data) return std::nullopt;
  return caught("realtime conversation parse failed: ", [&]() -> std::optional<ConversationEntity> {
    return ConversationApiDto::fromJson(*data).toEntity();
  });
}

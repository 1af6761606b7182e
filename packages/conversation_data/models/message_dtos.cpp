/*
 * Turns message, thread and meeting transfer objects into entities, filling a default for many
 * values the service left out. A page's toEntity maps its items one after another, and a message
 * in turn maps its quoted message, its forwarded origin, its newest thread reply, its reactions
 * and its meeting. The fields shared by the message forms come from coreEntity, and each form then
 * adds its own identity and sender. The page forms also pass their messages through one
 * RepeatedTexts, which lives only for that conversion.
 */
#include "conversation_data/models/chat_dtos.h"

#include "common/parser.h"

#include <QSet>
#include <algorithm>

namespace {

// Every message of a page is read on its own, so the texts most of them repeat (the
// conversation's id, the senders' ids, names and photos) arrive as one copy per message. A page
// keeps one copy of each and hands it to every message that says the same, so a long history
// holds a sender's texts once per page rather than once per message.
class RepeatedTexts {
public:
  // QString is implicitly shared, so assigning the kept copy makes `text` point at the same buffer
  // and releases its own. With 50 messages from one sender, the first inserts the id and the other
  // 49 take over its buffer. The buffers are reference counted, so they outlive this object.
  void share(QString& text) {
    if (text.isEmpty()) return;
    const auto kept = kept_.constFind(text);
    if (kept == kept_.cend())
      kept_.insert(text);
    else
      text = *kept;
  }
  void share(std::optional<QString>& text) {
    if (text) share(*text);
  }
  // Covers the message's own fields only: the texts inside latestReply, replyTo and forwarded keep
  // their separate copies.
  void share(MessageEntity& message) {
    share(message.conversationId);
    share(message.senderId);
    share(message.senderName);
    share(message.senderPhotoUrl);
  }

private:
  QSet<QString> kept_;
};

// A missing list and an empty one both give an empty result, so the entity does not tell them
// apart.
QList<AttachmentEntity> attachmentsOf(const std::optional<QList<AttachmentApiDto>>& list) {
  QList<AttachmentEntity> out;
  if (list)
    for (const auto& a : *list) out << a.toEntity();
  return out;
}

// None either when there is no sender or when the sender carries no id.
std::optional<QString> senderId(const std::optional<MessageSenderApiDto>& s) {
  return s ? s->ssoId : std::nullopt;
}

}  // namespace

TARVO_WIRE_IO(MeetingUserApiDto)
TARVO_WIRE_IO(MeetingOccurrenceApiDto)
TARVO_WIRE_IO(MeetingInvitationApiDto)
TARVO_WIRE_IO(MeetingApiDto)
TARVO_WIRE_IO(MessageReplyToApiDto)
TARVO_WIRE_IO(MessageForwardedApiDto)
TARVO_WIRE_IO(MessageReactionApiDto)
TARVO_WIRE_IO(MessageApiDto)
TARVO_WIRE_IO(MessageThreadApiDto)
TARVO_WIRE_IO(ConversationMessageApiDto)
TARVO_WIRE_IO(MessagesPageApiDto)
TARVO_WIRE_IO(ThreadPageApiDto)

Shared<MessageThreadApiDto> readThread(JsonFields& f, const char* key) {
  // A thread holds messages and a message can hold a thread, so this read can recurse through
  // fromJson.
  if (auto t = f.optObject(key))
    return Shared<MessageThreadApiDto>(MessageThreadApiDto::fromJson(*t));
  return std::nullopt;
}
// An absent thread is written as an explicit null, in line with the rule that writers put every
// key.
Json writeThread(const Shared<MessageThreadApiDto>& thread) {
  return thread ? thread->toJson() : Json(nullptr);
}

// The post is mandatory: null or any other value that is not an object throws, and the whole
// thread page then fails to read. An odd post is not skipped the way an odd item of a lenient page
// is.
MessageApiDto readPost(JsonFields& f, const char* key) {
  const Json& post = f.value(key);
  if (!post.is_object()) throw JsonTypeError("\"post\" should be an object");
  return MessageApiDto::fromJson(post);
}
Json writePost(const MessageApiDto& post) { return post.toJson(); }

// ---- Meetings ----

MeetingUserEntity MeetingUserApiDto::toEntity() const {
  // The values are positional, so their order must follow the entity's fields; two swapped texts
  // would still compile.
  return MeetingUserEntity{ssoId.value_or(QString()),
                           email.value_or(QString()),
                           firstName.value_or(QString()),
                           lastName.value_or(QString()),
                           displayName.value_or(QString()),
                           position,
                           photoUrl,
                           isActive.value_or(false)};
}

MeetingInvitationEntity MeetingInvitationApiDto::toEntity() const {
  MeetingInvitationEntity e;
  e.id = id;
  if (user) e.user = user->toEntity();
  e.email = email.value_or(QString());
  e.channel = channel.value_or(QString());
  e.delivery = delivery.value_or(QString());
  // An invitation with no response reads as "none", so the entity holds a text here in either
  // case.
  e.response = response.value_or(QStringLiteral("none"));
  e.respondedAt = toLocalDateTime(respondedAt);
  return e;
}

// A meeting without a start time gives no entity at all, since the entity's startsAt is a plain
// value and not an optional one.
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
  // Has to be set before the occurrences are mapped, because their missing end times are worked
  // out from it.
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
      // An occurrence without a start is dropped alone; the others are kept.
      if (!s) continue;
      const auto end = toLocalDateTime(o.endsAt);
      // A missing end is the start plus the meeting's length in seconds: 30 minutes adds 1800.
      // With no duration either, the end equals the start.
      e.occurrences << MeetingOccurrenceEntity{*s, end ? *end : s->addSecs(e.durationMinutes * 60)};
    }
    // Puts the occurrences in order of start whatever order they arrived in; those with equal
    // starts keep their arrival order.
    std::stable_sort(e.occurrences.begin(), e.occurrences.end(),
                     [](const auto& a, const auto& b) { return a.startsAt < b.startsAt; });
  }
  e.unreadCount = unreadCount.value_or(0);
  return e;
}

// ---- Messages ----

MessageEntity MessageCoreApiDto::coreEntity() const {
  // Designated initializers must follow the declaration order of MessageEntity's fields. Fields
  // not named here keep their defaults until the calling toEntity sets them.
  return MessageEntity{.text = body.value_or(QString()),
                       .seq = seq,
                       .kind = messageKindFromValue(kind),
                       .deletedAt = toLocalDateTime(deletedAt),
                       .attachments = attachmentsOf(attachments),
                       .mentionedUsers = mentionNames(mentionedUsers)};
}

// The quote takes its conversation from the caller, which passes the id of the message that quotes
// it.
MessageEntity MessageReplyToApiDto::toEntity(const QString& conversationId) const {
  MessageEntity e = coreEntity();
  e.id = id.value_or(QString());
  e.conversationId = conversationId;
  e.senderId = senderId(sender).value_or(QString());
  e.senderName = sender ? sender->displayName : std::nullopt;
  e.senderPhotoUrl = sender ? sender->photoUrl : std::nullopt;
  e.attachmentKind = attachmentKind;
  return e;
}

ForwardedMessageEntity MessageForwardedApiDto::toEntity() const {
  ForwardedMessageEntity e;
  e.messageId = messageId.value_or(QString());
  e.conversationId = conversationId.value_or(QString());
  e.conversationName = conversationName.value_or(QString());
  e.conversationKind = conversationKindFromValue(conversationKind);
  e.senderId = senderId(sender).value_or(QString());
  // Uses personName, while the other message forms carry displayName over as it is, possibly none.
  e.senderName = sender ? personName(*sender) : QString();
  e.sentAt = toLocalDateTime(createdAt);
  e.text = body.value_or(QString());
  e.mentionedUsers = mentionNames(mentionedUsers);
  return e;
}

MessageEntity MessageApiDto::toEntity(const QString& askedConversationId) const {
  MessageEntity e = coreEntity();
  e.id = id;
  // The asked id stands in only when the message names no conversation; an empty text from the
  // service is kept. The quoted message below is given this result, so it must be set first.
  e.conversationId = conversationId.value_or(askedConversationId);
  e.senderId = senderId(sender).value_or(QString());
  e.sentAt = toLocalDateTime(createdAt);
  e.subject = subject;
  e.senderName = sender ? sender->displayName : std::nullopt;
  e.senderPhotoUrl = sender ? sender->photoUrl : std::nullopt;
  e.editedAt = toLocalDateTime(editedAt);
  e.systemEvent = systemEventFrom(systemEvent, body, kind);
  e.clientMsgId = clientMsgId;
  e.mentionsAll = mentionsAll.value_or(false);
  e.threadSeq = threadSeq;
  if (thread) {
    e.replyCount = thread->replyCount.value_or(0);
    e.lastReplySeq = thread->lastReplySeq;
    if (const auto& replies = thread->latestReplies; replies && !replies->isEmpty()) {
      // Picks the highest seq, a missing one counting as 0, and the first of equals wins. Seqs 7,
      // 12, 9 give the reply with 12. The list is known not to be empty, so `newest` is set before
      // it is dereferenced.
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
      // A reaction without an emoji has nothing to show or to be told apart by, so it is left out.
      if (!r.emoji || r.emoji->isEmpty()) continue;
      MessageReactionEntity re;
      re.emoji = *r.emoji;
      // The service's own count wins, even 0. Without it the listed users are counted, so three
      // users give 3 and an empty list gives 0; with neither, the reaction counts as 1.
      re.count = r.count ? *r.count : (r.users ? r.users->size() : 1);
      re.me = r.me.value_or(false);
      if (r.users) {
        for (const auto& u : *r.users) {
          if (!u.ssoId || u.ssoId->isEmpty()) continue;
          QString name;
          // The first candidate that is not blank wins, and it is stored untrimmed. A display name
          // of two spaces falls through to the first name, then to the email. If none fits, the
          // user is still inserted with an empty name.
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
  // Stays empty too when the meeting has no start time, since its toEntity then returns none.
  if (meeting) e.meeting = meeting->toEntity();
  e.pin = pinFrom(pinned);
  e.poll = pollFrom(poll);
  return e;
}

// This form carries the sender as flat fields instead of an object, and has no conversation id of
// its own, so the caller's is used.
MessageEntity ConversationMessageApiDto::toEntity(const QString& conversationId) const {
  MessageEntity e = coreEntity();
  e.id = id;
  e.conversationId = conversationId;
  e.senderId = senderSsoId.value_or(QString());
  e.sentAt = toLocalDateTime(createdAt);
  e.senderName = senderName;
  e.systemEvent = systemEventFrom(systemEvent, body, kind);
  e.attachmentKind = attachmentKind;
  e.mentionsAll = mentionsAll.value_or(false);
  return e;
}

MessagesPageEntity MessagesPageApiDto::toEntity(const QString& conversationId) const {
  MessagesPageEntity e;
  RepeatedTexts repeated;
  if (results) {
    e.messages.reserve(results->size());
    for (const auto& m : *results) {
      e.messages << m.toEntity(conversationId);
      // Runs on the element already in the list, so that the stored message is the one that gives
      // up its duplicate texts.
      repeated.share(e.messages.last());
    }
  }
  // A missing flag reads as no further messages.
  e.hasMore = hasMore.value_or(false);
  e.conversationLastSeq = conversationLastSeq.value_or(0);
  return e;
}

ThreadPageEntity ThreadPageApiDto::toEntity(const QString& conversationId) const {
  ThreadPageEntity e;
  e.post = post.toEntity(conversationId);
  RepeatedTexts repeated;
  // The post goes first, so replies by its author reuse the post's texts.
  repeated.share(e.post);
  if (results) {
    e.replies.reserve(results->size());
    for (const auto& m : *results) {
      e.replies << m.toEntity(conversationId);
      repeated.share(e.replies.last());
    }
  }
  // Replies end up in ascending seq whatever order the service sent, unlike a messages page, which
  // keeps the order received. Replies without a seq count as 0 and keep their order among
  // themselves.
  std::stable_sort(e.replies.begin(), e.replies.end(), [](const auto& a, const auto& b) {
    return a.seq.value_or(0) < b.seq.value_or(0);
  });
  e.hasMore = hasMore.value_or(false);
  return e;
}

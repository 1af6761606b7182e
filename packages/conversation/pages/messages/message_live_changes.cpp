/*
 * Applies one realtime change to a copy of a message or of the pin bar and returns the result,
 * which takes effect only when the caller keeps it. Reaction counts are set from the change and
 * not added up, so the same reaction change applied twice gives the same message.
 */
#include "conversation/pages/messages/message_live_changes.h"

#include <algorithm>

namespace MessageLiveChanges {

MessageEntity edited(MessageEntity message, const MessageEntity& edit) {
  message.text = edit.text;
  message.editedAt = edit.editedAt;
  message.mentionedUsers = edit.mentionedUsers;
  message.mentionsAll = edit.mentionsAll;
  // An edit without attachments leaves the present ones, so an empty list here cannot be used to
  // remove them.
  if (!edit.attachments.isEmpty()) message.attachments = edit.attachments;
  return message;
}

MessageEntity deleted(MessageEntity message, const QDateTime& now) {
  message.deletedAt = now;
  return message;
}

MessageEntity reacted(MessageEntity message, const ReactionChange& change, const QString& myId) {
  QList<MessageReactionEntity> reactions;
  bool found = false;
  for (auto r : message.reactions) {
    if (r.emoji == change.emoji) {
      found = true;
      r.count = change.count;
      // Someone else's reaction with the same emoji must not move the member's own mark.
      if (change.userId == myId) r.me = change.added;
      if (change.added) {
        r.users.insert(change.userId, change.userName);
      } else {
        NameMap kept;
        for (const auto& [id, name] : r.users)
          if (id != change.userId) kept.insert(id, name);
        r.users = kept;
      }
    }
    if (r.count > 0) reactions << r;
  }
  // An emoji new to the message goes last. A removal whose count is still above 0 also adds it,
  // but with neither a voter nor the member's mark.
  if (!found && change.count > 0) {
    MessageReactionEntity r;
    r.emoji = change.emoji;
    r.count = change.count;
    r.me = change.added && change.userId == myId;
    if (change.added) r.users.insert(change.userId, change.userName);
    reactions << r;
  }
  message.reactions = reactions;
  return message;
}

MessageEntity pollChanged(MessageEntity message, const PollChange& change, const QString& myId) {
  PollEntity poll = change.poll;
  if (!change.hasMyVotes) {
    if (poll.anonymous) {
      poll.myVotes = message.poll ? message.poll->myVotes : QList<qint64>{};
    } else {
      poll.myVotes.clear();
      // When the member is among the voters of option 2 but not of option 1, the votes become {2}.
      for (const auto& option : poll.options)
        if (option.voterIds.contains(myId)) poll.myVotes << option.id;
    }
  }
  message.poll = poll;
  return message;
}

std::optional<MessageEntity> attachmentUpdated(MessageEntity message,
                                               const AttachmentUpdate& update) {
  bool changed = false;
  for (auto& a : message.attachments) {
    if (a.id != update.attachment.id) continue;
    const AttachmentEntity& u = update.attachment;
    // Unset fields are skipped, so an update with only a status leaves the known address and size
    // in place.
    if (u.url) a.url = u.url;
    if (u.thumbnailUrl) a.thumbnailUrl = u.thumbnailUrl;
    if (u.status) a.status = u.status;
    if (u.width) a.width = u.width;
    if (u.height) a.height = u.height;
    if (u.duration) a.duration = u.duration;
    if (!u.waveform.isEmpty()) a.waveform = u.waveform;
    changed = true;
  }
  if (!changed) return std::nullopt;
  return message;
}

bool asksPins(const QList<MessageEntity>& pins, bool messageLoaded,
              const MessagePinChange& change) {
  const bool knownPin = std::any_of(
      pins.begin(), pins.end(), [&](const MessageEntity& m) { return m.id == change.messageId; });
  // An unpin asks for nothing, since taking an unknown message out of the bar changes nothing.
  return change.pin && !messageLoaded && !knownPin;
}

QList<MessageEntity> pinsAfter(QList<MessageEntity> pins,
                               const std::optional<MessageEntity>& message,
                               const MessagePinChange& change) {
  // The loaded message is preferred to the bar's copy. That copy has to be taken before the erase
  // below removes it.
  std::optional<MessageEntity> pinned = message;
  for (const auto& m : std::as_const(pins))
    if (!pinned && m.id == change.messageId) pinned = m;
  pins.erase(std::remove_if(pins.begin(), pins.end(),
                            [&](const MessageEntity& m) { return m.id == change.messageId; }),
             pins.end());
  // With the old entry already erased, a repeated pin moves the message to the front instead of
  // showing it twice. A message found in neither place is left out.
  if (change.pin && pinned) {
    pinned->pin = change.pin;
    pins.prepend(*pinned);
  }
  return pins;
}

}  // namespace MessageLiveChanges

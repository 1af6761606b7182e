/*
 * Answers yes or no for each menu action from plain values alone: the facts of the conversation,
 * and one row with its message. The small predicates at the top carry the shared conditions, a
 * live message being a stored one with two more tests. Editing builds on deleting, so whatever
 * bars a deletion bars the edit as well.
 */
#include "conversation/pages/messages/message_action_rules.h"

namespace {

// A seq marks a message as stored. Once this holds, `t.message` is set, which the callers that go
// on to dereference it rely on.
bool isStored(const MessageActionTarget& t) { return t.message && t.message->seq; }

// Stored, not deleted and no system event: a message the member can act on.
bool isLive(const MessageActionTarget& t) {
  return isStored(t) && !t.message->deletedAt && !t.message->systemEvent;
}

bool isPlainRow(const MessageActionTarget& t) {
  return t.row && t.row->kind != ChatRowKind::system && t.row->kind != ChatRowKind::custom;
}

// Dereferences `t.message`, so the caller must have checked it first.
bool byItsComment(const MessageActionTarget& t) {
  return !t.message->forwarded || t.rowId.endsWith(QLatin1String(":comment"));
}

}  // namespace

bool MessageActionRules::canDelete(const MessageActionTarget& t) const {
  if (!t.row || agentChat || kind == ConversationKind::agent) return false;
  // `myId` is tested for emptiness because an empty id would equal an empty `authorId`.
  if (t.row->authorId != myId || myId.isEmpty() || t.row->kind == ChatRowKind::system ||
      t.row->status == ChatRowStatus::sending)
    return false;
  return isStored(t);
}

bool MessageActionRules::canEdit(const MessageActionTarget& t) const {
  if (supportChat || !t.message || !byItsComment(t) || t.failed || t.sending) return false;
  // Deletion is tested here because canDelete asks only for a stored message.
  return canDelete(t) && !t.message->deletedAt && !t.message->text.trimmed().isEmpty();
}

bool MessageActionRules::canReply(const MessageActionTarget& t) const {
  if (inThread || supportChat) return false;
  // Once loaded, an unknown kind is refused too: an empty optional differs from both values.
  if (loaded && kind != ConversationKind::dm && kind != ConversationKind::group) return false;
  if (t.row && t.row->kind == ChatRowKind::system) return false;
  return isStored(t);
}

bool MessageActionRules::canPin(const MessageActionTarget& t) const {
  if (!t.row || t.row->kind == ChatRowKind::system || agentChat || kind == ConversationKind::agent)
    return false;
  return isLive(t);
}

bool MessageActionRules::canForward(const MessageActionTarget& t) const {
  if (agentChat || kind == ConversationKind::agent || !isPlainRow(t)) return false;
  // isLive must stay first, as it guarantees the message the other tests read.
  return isLive(t) && (!t.message->text.trimmed().isEmpty() || !t.message->attachments.isEmpty() ||
                       t.message->forwarded);
}

bool MessageActionRules::canReact(const MessageActionTarget& t) const {
  if (agentChat || supportChat) return false;
  return isPlainRow(t) && isLive(t);
}

bool MessageActionRules::canSeeReaders(const MessageActionTarget& t) const {
  if (kind != ConversationKind::group || !isPlainRow(t) || !isLive(t)) return false;
  return t.message->senderId == myId && !myId.isEmpty();
}

bool MessageActionRules::canClosePoll(const MessageActionTarget& t) const {
  return t.message && t.message->poll && !myId.isEmpty() && t.message->senderId == myId &&
         !t.message->poll->isClosed();
}

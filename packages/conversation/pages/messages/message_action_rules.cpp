#include "conversation/pages/messages/message_action_rules.h"

#include "conversation/components/message_components.h"

namespace {

bool isStored(const MessageActionTarget& t) { return t.message && t.message->seq; }

// Stored, not deleted and no system event: a message the member can act on.
bool isLive(const MessageActionTarget& t) {
  return isStored(t) && !t.message->deletedAt && !t.message->systemEvent;
}

bool isPlainRow(const MessageActionTarget& t) {
  return t.row && t.row->kind != ChatRowKind::system && t.row->kind != ChatRowKind::custom;
}

bool byItsComment(const MessageActionTarget& t) {
  return !t.message->forwarded || t.rowId.endsWith(QLatin1String(":comment"));
}

}  // namespace

bool MessageActionRules::canDelete(const MessageActionTarget& t) const {
  if (!t.row || kind == ConversationKind::agent) return false;
  if (t.row->authorId != myId || myId.isEmpty() || t.row->kind == ChatRowKind::system ||
      t.row->status == ChatRowStatus::sending)
    return false;
  return isStored(t);
}

bool MessageActionRules::canEdit(const MessageActionTarget& t) const {
  if (supportChat || !t.message || !byItsComment(t) || t.failed || t.sending) return false;
  return canDelete(t) && !t.message->deletedAt && !t.message->text.trimmed().isEmpty();
}

bool MessageActionRules::canReply(const MessageActionTarget& t) const {
  if (inThread || supportChat) return false;
  if (loaded && kind != ConversationKind::dm && kind != ConversationKind::group) return false;
  if (t.row && t.row->kind == ChatRowKind::system) return false;
  return isStored(t);
}

bool MessageActionRules::canPin(const MessageActionTarget& t) const {
  if (!t.row || t.row->kind == ChatRowKind::system || kind == ConversationKind::agent) return false;
  return isLive(t);
}

bool MessageActionRules::canForward(const MessageActionTarget& t) const {
  if (kind == ConversationKind::agent || !t.row) return false;
  if (t.row->kind == ChatRowKind::system || PollCard::pollOf(t.row->metadata)) return false;
  return isLive(t) &&
         (!t.message->text.isEmpty() || !t.message->attachments.isEmpty() || t.message->forwarded);
}

bool MessageActionRules::canReact(const MessageActionTarget& t) const {
  if (agentChat || supportChat) return false;
  return isPlainRow(t) && isLive(t);
}

bool MessageActionRules::canSeeReaders(const MessageActionTarget& t) const {
  if (kind != ConversationKind::group || !isPlainRow(t) || !isStored(t)) return false;
  return !t.message->deletedAt && t.message->senderId == myId && !myId.isEmpty();
}

bool MessageActionRules::canClosePoll(const MessageActionTarget& t) const {
  return t.message && t.message->poll && !myId.isEmpty() && t.message->senderId == myId &&
         !t.message->poll->isClosed();
}

QStringList MessageActionRules::menuValues(const MessageActionTarget& t, bool copyable,
                                           bool mediaCopyable) const {
  if (!t.message) return {};
  if (t.failed) return {QStringLiteral("resend"), QStringLiteral("remove")};
  if (t.message->deletedAt || !t.message->seq) return {};
  QStringList values;
  if (copyable) values << QStringLiteral("copy");
  if (mediaCopyable) values << QStringLiteral("copy_media");
  if (canReply(t)) values << QStringLiteral("reply");
  if (canPin(t)) values << QStringLiteral("pin");
  if (canForward(t)) values << QStringLiteral("forward");
  if (canSeeReaders(t)) values << QStringLiteral("readers");
  if (canEdit(t)) values << QStringLiteral("edit");
  if (canDelete(t)) values << QStringLiteral("delete");
  return values;
}

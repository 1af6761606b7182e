/*
 * Keeps a conversation's member list and last known photos, and tells callers when either changed.
 */
#include "conversation/pages/messages/page_members.h"

bool PageMembers::listsMembers(const ConversationEntity& conversation) {
  return conversation.kind == ConversationKind::group ||
         conversation.kind == ConversationKind::channel;
}

void PageMembers::setList(QList<ConversationMemberEntity> members) {
  list_ = std::move(members);
  ++version_;
}

bool PageMembers::notePhotos(const QList<ConversationMemberEntity>& members) {
  bool changed = false;
  for (const auto& member : members) {
    const QString photo = member.photoUrl.value_or(QString());
    // A photo already known is no change, so passing the same list twice returns false the second
    // time.
    if (photo.isEmpty() || photos_.value(member.ssoId) == photo) continue;
    photos_[member.ssoId] = photo;
    changed = true;
  }
  return changed;
}

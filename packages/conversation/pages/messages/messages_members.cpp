// The conversation's members as the page knows them: the mention candidates, the member list the
// rows and read marks use, and the photos the reply previews show.
#include "common/domain_resources/injector.h"
#include "conversation/pages/messages/messages_controller.h"

void MessagesController::loadMentionMembers(const ConversationEntity& conversation) {
  if (!PageMembers::listsMembers(conversation)) {
    // No suggestions here, but the other member's read mark still turns the ticks to seen.
    mentionComposer_->setMembers({}, false, userId());
    reads_.noteMembers(conversation.membersPreview);
    return;
  }
  auto take = [this](const QList<ConversationMemberEntity>& members) {
    mentionComposer_->setMembers(members, true, userId());
    noteMemberPhotos(members);
    setMembers(members);
  };
  take(conversation.membersPreview);
  const QString id = conversation.id;
  launchUseCase<MemberList, GetConversationMembersUseCaseParams>(
      getIt().get<GetConversationMembersUseCase>(), GetConversationMembersUseCaseParams{id}, {},
      [this, id, take](const Either<MemberList>& answer) {
        if (!answer || isClosed() || conversationId_ != id) return;
        take(*answer);
      },
      false);
}

void MessagesController::setMembers(const QList<ConversationMemberEntity>& members) {
  members_.setList(members);
  reads_.noteMembers(members);
  if (members.isEmpty()) reads_.forgetMembers();
  emit membersChanged();
}

void MessagesController::noteMemberPhotos(const QList<ConversationMemberEntity>& members) {
  if (!members_.notePhotos(members) || replies_.isEmpty()) return;
  // Reply previews under posts show the repliers' photos.
  for (const auto& message : std::as_const(messages_))
    if (message.seq && replies_.isLoaded(*message.seq)) redrawMessage(message.id);
}

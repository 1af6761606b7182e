/*
 * Fills the three ChatListLookups slots with functions that read the conversation list or its row
 * rule. The list is looked up in the registry at each call, so one made after installation is
 * found and no pointer to it is kept here.
 */
#include "conversation/list/chat_list_lookups.h"

#include "conversation/list/conversation_view_item.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/module/chat_lookups.h"
#include "ui_kit/controllers/base/controller.h"

void installChatListLookups() {
  ChatListLookups::muted() = [](const QString& conversationId) -> std::optional<bool> {
    // Only a list that is already there answers; the services never make one.
    const auto list = ControllerRegistry::instance().find<ConversationsController>(
        QString::fromLatin1(ConversationsController::tag));
    // None means that the state is unknown, which callers must not confuse with "not muted".
    return list ? list->isMutedConversation(conversationId) : std::nullopt;
  };
  ChatListLookups::title() = [](const ConversationEntity& conversation) {
    return ConversationViewItem::fromEntity(conversation).title;
  };
  ChatListLookups::listed() = []() -> QList<ConversationEntity> {
    const auto list = ControllerRegistry::instance().find<ConversationsController>(
        QString::fromLatin1(ConversationsController::tag));
    return list ? list->listedEntities() : QList<ConversationEntity>{};
  };
}

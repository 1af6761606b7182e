// The inbox's route of CrmAppRouter.
#include "crm/crm_app_router.h"
#include "crm/inbox/crm_conversation_controller.h"

// The page gets only the id, so the entity must be staged before the push and stay staged until
// the awaited page ends.
QCoro::Task<void> CrmAppRouter::openConversationPage(CrmConversationEntity conversation) {
  const QString id = conversation.id;
  CrmConversationModel::stage(conversation);
  QVariantMap properties{{"conversationId", id}};
  co_await openFullScreen("CrmConversationPage", std::move(properties));
  CrmConversationModel::unstage(id);
}

// The inbox's route of CrmAppRouter.
#include "crm/crm_app_router.h"
#include "crm/inbox/crm_conversation_controller.h"

QCoro::Task<void> CrmAppRouter::openConversationPage(CrmConversationEntity conversation) {
  CrmConversationModel::stage(conversation);
  QVariantMap properties{{"conversationId", conversation.id}};
  co_await openFullScreen("CrmConversationPage", std::move(properties));
}

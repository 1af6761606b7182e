/*
 * Ties a messages controller's life to a QML page. The constructor only builds it; once QML has
 * set the page's inputs, componentComplete registers it and opens the conversation or starts the
 * agent chat. The inputs are read that one time, so a later change to them only emits
 * inputsChanged. Destruction undoes the registration under the same tag.
 */
#include "conversation/pages/messages/messages_page_state.h"

#include "conversation/chat_info/chat_info_controller.h"
#include "conversation/components/message_components.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/pickers/membership_controllers.h"
#include "desktop/app_router.h"

MessagesPageState::MessagesPageState(QObject* parent)
    : QObject(parent), controller_(std::make_shared<MessagesController>()) {}

MessagesPageState::~MessagesPageState() {
  // A state destroyed before componentComplete was never registered, so there is nothing to take
  // back.
  if (!started_) return;
  // The page goes: its channel hold is released, then the registry closes its controller.
  controller_->unsubscribeChatChannel();
  ControllerRegistry::instance().remove<MessagesController>(tag_);
}

void MessagesPageState::componentComplete() {
  // Built once and kept, because the destructor must remove the same key. Conversation "c1" in a
  // state at address 0x7f10 gives "c1:7f10".
  tag_ = conversationId_ + QLatin1Char(':') + QString::number(reinterpret_cast<quintptr>(this), 16);
  ControllerRegistry::instance().put<MessagesController>(controller_, tag_);
  started_ = true;
  if (agentId_.isEmpty() && !conversationId_.isEmpty())
    controller_->open(conversationId_, focusSeq_, threadSeq_);
  else if (!agentId_.isEmpty())
    controller_->agent()->startNewAgentChat(agentId_);
}

void MessagesPageState::setRouteName(const QString& name) {
  if (controller_->routeName() == name) return;
  controller_->setRouteName(name);
  emit inputsChanged();
}

void registerConversationPages() {
  AppRouter::registerPage(QStringLiteral("MessagesPage"),
                          QStringLiteral("qrc:/Tarvo/Conversation/MessagesPage.qml"));
  AppRouter::registerPage(QStringLiteral("VideoPlayerPage"),
                          QStringLiteral("qrc:/Tarvo/Conversation/VideoPlayerPage.qml"));
  AppRouter::registerPage(QStringLiteral("CameraCapturePage"),
                          QStringLiteral("qrc:/Tarvo/Conversation/CameraCapturePage.qml"));
  registerConversationListPages();
  registerChatInfoPages();
  registerMessageComponentPages();
  registerMembershipPages();
}

#include "moc_messages_page_state.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

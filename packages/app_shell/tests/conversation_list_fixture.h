#pragma once
// The conversation list against the real chat data layer over TLS: the fake chat service and the
// Centrifugo test server of the conversation view's fixture, with the list's use cases and
// realtime parsers registered over whichever fixture runs now. The kept list controller is removed
// after each test, as a logout would.
#include "app_shell/tests/conversation_view_fixture.h"
#include "conversation/list/conversations_controller.h"
#include "conversation/pickers/colleague_picker_controller.h"
#include "conversation/pickers/membership_controllers.h"

class ConversationListFixture : public ConversationViewFixture {
protected:
  void SetUp() override {
    ConversationViewFixture::SetUp();
    registerListUseCases();
    chat->conversations.clear();
    ConversationsController::setUnreadSummary(std::nullopt);
  }
  void TearDown() override {
    ControllerRegistry::instance().remove<ConversationsController>(
        QString::fromLatin1(ConversationsController::tag), true);
    ConversationsController::setUnreadSummary(std::nullopt);
    ConversationViewFixture::TearDown();
  }

  // A conversation as the service lists it.
  static Json conversation(const QString& id, const QString& kind, const QString& name,
                           qint64 unread = 0, qint64 lastSeq = 0) {
    return Json{{"id", toStd(id)},        {"kind", toStd(kind)}, {"name", toStd(name)},
                {"unread_count", unread}, {"last_seq", lastSeq}, {"member_count", 2}};
  }
  void seedConversations(int count, const QString& kind = QStringLiteral("group")) {
    for (int i = 1; i <= count; ++i)
      chat->conversations << conversation(QStringLiteral("g%1").arg(i), kind,
                                          QStringLiteral("Group %1").arg(i));
  }
  std::shared_ptr<ConversationsController> startList() {
    auto controller = ConversationsController::kept();
    EXPECT_TRUE(realtime->waitFor(
        [&] { return !realtime->subscribers(QStringLiteral("user:me")).isEmpty(); }, 20000));
    return controller;
  }
  static QStringList ids(const ConversationListModel* list) {
    QStringList out;
    for (const auto& r : list->items()) out << r.id;
    return out;
  }
  bool listed(const std::shared_ptr<ConversationsController>& c, const QStringList& expected,
              std::optional<ConversationKind> kind = std::nullopt) {
    return waitUntil([&] { return ids(c->listFor(kind)) == expected; }, 20000);
  }

private:
  // The container keeps a registration for the rest of the program, where other fixtures run
  // after this one: it reaches the running fixture's objects, never this one's.
  template <class T>
  static void listUseCase() {
    if (!getIt().isRegistered<T>())
      getIt().registerFactory<T>([] { return std::make_shared<T>(currentRepository()); });
  }
  static void registerListUseCases() {
    listUseCase<GetConversationsUseCase>();
    listUseCase<GetAgentConversationsUseCase>();
    listUseCase<GetCachedConversationsUseCase>();
    listUseCase<GetUnreadSummaryUseCase>();
    listUseCase<MarkAllConversationsReadUseCase>();
    listUseCase<ArchiveConversationUseCase>();
    listUseCase<GetConversationTabOrderUseCase>();
    listUseCase<SaveConversationTabOrderUseCase>();
    listUseCase<ParseAddedConversationUseCase>();
    listUseCase<ParseUnreadChangedUseCase>();
    listUseCase<ParseReadAllUseCase>();
    listUseCase<ParseDeletedMessageUseCase>();
    listUseCase<CreateConversationUseCase>();
    listUseCase<CreateDirectConversationUseCase>();
    listUseCase<AddConversationMembersUseCase>();
    listUseCase<RemoveConversationMemberUseCase>();
    listUseCase<GetConversationMembersUseCase>();
    // The list loads the member's status and meeting-notes mode as it starts.
    listUseCase<GetMyStatusUseCase>();
    listUseCase<GetAutoNotesUseCase>();
    if (!getIt().isRegistered<GetUsersUseCase>())
      getIt().registerFactory<GetUsersUseCase>([] {
        // The fake chat service also answers the directory's "users/".
        return std::make_shared<GetUsersUseCase>(std::make_shared<UserRepositoryImpl>(
            std::make_shared<UserApiService>(currentChatClient()), currentStorage()));
      });
  }
};

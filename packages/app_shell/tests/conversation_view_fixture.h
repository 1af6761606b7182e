#pragma once
// The conversation view against the real chat data layer and realtime client: the fake chat
// service and the Centrifugo test server over TLS on 127.0.0.1, linked so that every write is
// announced on "chat:" + id; the chat store in a temporary folder; the dependency container
// serving the use cases over whichever fixture runs now. Controllers are put into the registry as
// the messages page puts them.
#include "auth_data/tests/auth_fixture.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation_data/data_module.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "conversation_data/store/store_schema.h"
#include "desktop/app_router.h"
#include "realtime/realtime_module.h"
#include "realtime/realtime_usecases.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <QTemporaryDir>
#include <QUuid>

#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/realtime_as_me.h"

class ConversationViewFixture : public AuthFixture {
public:
  // The container keeps registrations for the process, and they build over these: the running
  // fixture's, or once it is gone the last one's, whose services have stopped. A later test in
  // the same program that opens a chat screen then gets use cases that fail, not a fixture that
  // no longer exists.
  struct Services {
    std::shared_ptr<ConversationRepositoryImpl> repository;
    std::shared_ptr<HttpClient> chatClient;
    std::shared_ptr<MemorySecureStorage> storage;
    std::shared_ptr<RealtimeRepository> realtime;
  };
  static inline Services current;

  static inline const Json me{{"sso_id", "me"}, {"display_name", "Mia Me"}, {"first_name", "Mia"}};
  static inline const Json bob{
      {"sso_id", "bob"}, {"display_name", "Bob Brown"}, {"first_name", "Bob"}};
  static inline const QString chatId = QStringLiteral("c1");
  // The current services (see above), for registrations made by fixtures built on this one.
  static std::shared_ptr<ConversationRepositoryImpl> currentRepository() {
    return current.repository;
  }
  static std::shared_ptr<HttpClient> currentChatClient() { return current.chatClient; }
  static std::shared_ptr<MemorySecureStorage> currentStorage() { return current.storage; }

protected:
  // The chat client and repository for the chat service at `baseUrl`, over the fixture's store,
  // session and tokens; the registrations made next serve them.
  void useChatService(const QString& baseUrl) {
    chatClient = ConversationDataModule().getSquadDio(headers, session, refresher, baseUrl);
    repository = std::make_shared<ConversationRepositoryImpl>(
        std::make_shared<ConversationApiService>(chatClient), chatClient,
        ConversationDataModule().getUploadDio(),
        std::make_shared<ConversationPreferencesSourceImpl>(storage),
        std::make_shared<ConversationsLocalSourceImpl>(store),
        std::make_shared<MessagesLocalSourceImpl>(store), session);
    current = Services{repository, chatClient, storage, realtimeRepository};
  }

  // A realtime client for the Centrifugo test server, quick to reconnect, with that time-out; the
  // registrations made next serve it.
  void useRealtimeClient(Milliseconds timeout) {
    CentrifugeConfig config = RealtimeRepository::defaultClientConfig();
    config.timeout = timeout;
    config.minReconnectDelay = Milliseconds(50);
    config.maxReconnectDelay = Milliseconds(200);
    realtimeRepository = std::make_shared<RealtimeRepository>(
        realtime->url().toString(),
        WebsocketModule::tokenProvider(NetworkUtil().buildDio({}, chat->baseUrl())), config);
    current.realtime = realtimeRepository;
  }
  void SetUp() override {
    AuthFixture::SetUp();
    chat = std::make_unique<FakeChatService>(TestCertificates::get().serverConfiguration());
    realtime =
        std::make_unique<CentrifugoTestServer>(TestCertificates::get().serverConfiguration());
    chat->me = me;
    linkRealtimeAsMe(*chat, *realtime);
    session->setApps({App{QStringLiteral("chat"), QStringLiteral("chat-app-token")}});
    storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));

    store = runTask(conversation_store::openStore(dir.path() + "/obx-conversation", "group.test"));
    useChatService(chat->baseUrl());
    useRealtimeClient(RealtimeRepository::defaultClientConfig().timeout);
    registerOnce();
    runTask(realtimeRepository->connect(QStringLiteral("me")));
    EXPECT_TRUE(realtime->waitFor([&] {
      return realtime->connectionCount() == 1 && realtime->subscriptions(0).contains("user:me");
    }));

    MessagesController::setCurrentUserLookup([] {
      CurrentUserModel me;
      me.ssoId = QStringLiteral("me");
      return std::optional(me);
    });
    MessagesController::setActiveCheck([this] { return active; });
    MessagesController::setResyncClock([this] { return now; });
    MessagesController::setLauncher([this](const QUrl& url) { launched << url; });
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars << bar.title; });
    events = rootPersistentController().eventBus.stream().listen(
        [this](const EventViewModel& e) { busEvents << e; });

    chat->conversations << Json{{"id", toStd(chatId)},
                                {"kind", "group"},
                                {"name", "Design review"},
                                {"member_count", 2},
                                {"my_last_read_seq", 0}};
    chat->members[chatId] = {Json{{"user", me}, {"role", "member"}},
                             Json{{"user", bob}, {"role", "member"}}};
  }

  void TearDown() override {
    for (const auto& tag : tags) ControllerRegistry::instance().remove<MessagesController>(tag);
    tags.clear();
    // Each test is a member of its own: nothing it left unsent shows in the next one.
    ControllerRegistry::instance().remove<Outbox>({}, true);
    events.cancel();
    AppRouter::setPresenter({});
    MessagesController::setCurrentUserLookup({});
    MessagesController::setActiveCheck({});
    MessagesController::setResyncClock({});
    MessagesController::setLauncher({});
    runTask(realtimeRepository->disconnect());
    AuthFixture::TearDown();
  }

  // Messages of Bob, seq 1..count, in the chat.
  void seed(int count, const QString& prefix = QStringLiteral("hello ")) {
    for (int i = 1; i <= count; ++i)
      chat->addMessage(chatId, Json{{"sender", bob},
                                    {"kind", "text"},
                                    {"body", toStd(prefix + QString::number(i))},
                                    {"created_at", "2025-03-05T09:00:00.000Z"}});
  }

  // A controller as a page makes it: registered (which starts it) and opened on the chat.
  std::shared_ptr<MessagesController> openView(const QString& id = chatId) {
    auto controller = std::make_shared<MessagesController>();
    const QString tag = id + QStringLiteral(":%1").arg(tags.size());
    tags << tag;
    ControllerRegistry::instance().put<MessagesController>(controller, tag);
    controller->open(id);
    return controller;
  }
  // The page goes away: its channel hold is released and the registry closes the controller.
  void closeView(const std::shared_ptr<MessagesController>& controller) {
    controller->unsubscribeChatChannel();
    for (const auto& tag : tags)
      if (ControllerRegistry::instance().find<MessagesController>(tag) == controller) {
        ControllerRegistry::instance().remove<MessagesController>(tag);
        tags.removeAll(tag);
        break;
      }
  }
  // The rows are shown and the server has the chat channel subscribed, so that what is posted
  // from now on reaches the view.
  bool loaded(const std::shared_ptr<MessagesController>& c, int rows) {
    const QString channel = QStringLiteral("chat:") + c->conversationId();
    return waitUntil([&] { return !c->isLoading() && c->chatController()->count() == rows; },
                     20000) &&
           realtime->waitFor([&] { return !realtime->subscribers(channel).isEmpty(); }, 20000);
  }

  // The realtime client connects again while the server holds every subscription unanswered, as
  // a busy server may: what starts next may read its state before its channel is followed.
  void reconnectWithSubscriptionsHeld() {
    runTask(realtimeRepository->disconnect());
    realtime->setSubscriptionsHeld(true);
    const int connection = realtime->connectionCount();
    runTask(realtimeRepository->connect(QStringLiteral("me")));
    ASSERT_TRUE(realtime->waitFor(
        [&] { return realtime->commands(QStringLiteral("subscribe"), connection).size() == 1; }));
  }
  // The realtime address refuses connections from now on (the server stops listening, as behind a
  // network that blocks WebSockets while the chat service answers), and the client starts again
  // against it. Its time-out is longer than any test: a read that waited for it never goes out.
  // `realtime->resumeListening()` lets the server accept again.
  void reconnectWhileRefused() {
    runTask(realtimeRepository->disconnect());
    realtime->stopListening();
    useRealtimeClient(Milliseconds(600000));
    runTask(realtimeRepository->connect(QStringLiteral("me")));
    ASSERT_NE(realtimeRepository->client(), nullptr);
  }
  bool realtimeConnected() const {
    return realtimeRepository->client() &&
           realtimeRepository->client()->state() == CentrifugeState::connected;
  }
  // The read held by `chat->holdIf` has arrived: while the server still holds the subscriptions
  // (it was sent before its channel was followed), or only once the server answered them.
  bool readArrived() {
    if (waitUntil([&] { return chat->heldCount() == 1; }, 1000)) return true;
    realtime->setSubscriptionsHeld(false);
    return waitUntil([&] { return chat->heldCount() == 1; }, 20000);
  }

  // With a send held by `chat->holdIf`, the view goes on to the budget conversation; once that
  // shows, the service answers and the send ends. False when the budget conversation never showed.
  template <class Sending>
  bool goOnToTheBudgetChatThenAnswer(const std::shared_ptr<MessagesController>& view,
                                     Sending sending) {
    view->open(QStringLiteral("c2"));
    const bool shown = waitUntil(
        [&] { return !view->isLoading() && texts(*view) == QStringList{"budget 1"}; }, 20000);
    chat->holdIf = nullptr;
    chat->releaseHeld();
    runTask(std::move(sending));
    return shown;
  }

  static QStringList texts(const MessagesController& c) {
    QStringList out;
    for (const auto& row : c.chatController()->rows()) out << row.text;
    return out;
  }
  static QStringList statuses(const MessagesController& c) {
    QStringList out;
    for (const auto& row : c.chatController()->rows()) out << chatRowStatusName(row.status);
    return out;
  }
  static const ChatRow* rowWithText(const MessagesController& c, const QString& text) {
    for (const auto& row : c.chatController()->rows())
      if (row.text == text) return &row;
    return nullptr;
  }
  int requestCount(const QString& method, const QString& path) const {
    return int(chat->requestsTo(method, path).size());
  }
  QStringList busTags() const {
    QStringList out;
    for (const auto& e : busEvents) out << e.tag;
    return out;
  }

  QTemporaryDir dir;
  std::unique_ptr<FakeChatService> chat;
  std::unique_ptr<CentrifugoTestServer> realtime;
  std::shared_ptr<HttpClient> chatClient;
  std::shared_ptr<objectstore::Store> store;
  std::shared_ptr<ConversationRepositoryImpl> repository;
  std::shared_ptr<RealtimeRepository> realtimeRepository;
  QStringList tags;
  QStringList snackBars;
  QList<QUrl> launched;
  QList<EventViewModel> busEvents;
  Subscription events;
  bool active = true;
  QDateTime now = QDateTime::currentDateTime();

private:
  template <class T>
  static void chatUseCase() {
    getIt().registerFactory<T>([] { return std::make_shared<T>(current.repository); });
  }
  template <class T>
  static void realtimeUseCase() {
    getIt().registerFactory<T>([] { return std::make_shared<T>(current.realtime); });
  }
  static void registerOnce() {
    if (getIt().isRegistered<GetMessagesUseCase>()) return;
    chatUseCase<GetMessagesUseCase>();
    chatUseCase<GetCachedMessagesUseCase>();
    chatUseCase<GetThreadUseCase>();
    chatUseCase<GetConversationUseCase>();
    chatUseCase<GetConversationMembersUseCase>();
    chatUseCase<WatchConversationUseCase>();
    chatUseCase<GetPinnedMessagesUseCase>();
    chatUseCase<MarkConversationReadUseCase>();
    chatUseCase<SendMessageUseCase>();
    chatUseCase<EditMessageUseCase>();
    chatUseCase<CreatePollUseCase>();
    chatUseCase<SendTypingUseCase>();
    chatUseCase<SetMessagePinnedUseCase>();
    chatUseCase<SetReactionUseCase>();
    chatUseCase<DeleteMessageUseCase>();
    chatUseCase<VotePollUseCase>();
    chatUseCase<UploadAttachmentUseCase>();
    chatUseCase<ParseRealtimeMessageUseCase>();
    chatUseCase<ParseEditedMessageUseCase>();
    chatUseCase<ParseDeletedMessageUseCase>();
    chatUseCase<ParseMessagePinnedUseCase>();
    chatUseCase<ParsePollChangedUseCase>();
    chatUseCase<ParseReactionChangedUseCase>();
    chatUseCase<ParseUpdatedAttachmentUseCase>();
    chatUseCase<ParseTypingEventUseCase>();
    chatUseCase<ParseMemberReadUseCase>();
    chatUseCase<ParseAgentDeltaUseCase>();
    chatUseCase<ParseUserStatusUseCase>();
    chatUseCase<ParsePresenceChangedUseCase>();
    chatUseCase<ParsePresenceInCallUseCase>();
    realtimeUseCase<StreamRealtimeEventsUseCase>();
    realtimeUseCase<StreamRealtimeReconnectedUseCase>();
    realtimeUseCase<SubscribeConversationUseCase>();
    realtimeUseCase<UnsubscribeConversationUseCase>();
    realtimeUseCase<WhenSubscribedUseCase>();
  }
};

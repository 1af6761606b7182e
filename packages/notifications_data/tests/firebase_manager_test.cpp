/*
 * Drives the push manager through an injected provider and recording hooks, and checks what
 * reaches the registration repository, the banner, the router and the log. The fixture resets the
 * process-wide state around each test and configures it in two steps, as the application does. The
 * hooks read fixture members when they are called, so a test can sign a member in, open a chat or
 * remove the window midway. Events added to a stream are given event-loop time before their effect
 * is checked.
 */
#include "notifications_data/push/firebase_manager.h"
#include "common/logger.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include "support/async.h"

namespace {

// A push provider the test drives: tokens, refreshes and messages are injected.
class InjectedPushProvider : public PushProvider {
public:
  QCoro::Task<void> initialize() override {
    // Thrown inside the coroutine, so the error reaches the manager through its co_await, within
    // the try block there.
    if (failInit) throw std::runtime_error("no configuration");
    co_return;
  }
  QCoro::Task<void> fetchAndActivateRemoteConfig(std::chrono::seconds timeout,
                                                 std::chrono::seconds interval) override {
    fetchTimeout = timeout;
    fetchInterval = interval;
    co_return;
  }
  QCoro::Task<std::optional<QString>> getToken() override {
    if (failToken) throw std::runtime_error("service unavailable");
    co_return std::optional<QString>(token);
  }
  Stream<QString> onTokenRefresh() override { return refreshes.stream(); }
  Stream<PushMessage> onMessage() override { return foreground.stream(); }
  Stream<PushMessage> onMessageOpenedApp() override { return opened.stream(); }
  QCoro::Task<std::optional<PushMessage>> getInitialMessage() override {
    // Counts the questions, so a test can tell that a second set-up did not ask for the launch
    // message again.
    ++initialAsked;
    co_return std::optional<PushMessage>(initial);
  }
  QCoro::Task<void> requestPermission() override {
    ++permissionRequests;
    co_return;
  }

  std::optional<QString> token;
  bool failInit = false, failToken = false;
  std::optional<PushMessage> initial;
  int initialAsked = 0, permissionRequests = 0;
  std::chrono::seconds fetchTimeout{0}, fetchInterval{0};
  StreamController<QString> refreshes;
  StreamController<PushMessage> foreground, opened;
};

// Stands behind the real registration use case: an entry "token@sso" in the list shows that the
// token went through the hook and the use case with the right member. The other methods just
// succeed with empty results.
class RecordingRepository : public NotificationsRepository {
public:
  QStringList registered;
  QCoro::Task<Either<NotificationsPageEntity>> getNotifications(qint64, QString) override {
    co_return NotificationsPageEntity{};
  }
  QCoro::Task<Either<QList<NotificationTemplateEntity>>> getNotificationTemplates(
      std::optional<QString>) override {
    co_return QList<NotificationTemplateEntity>{};
  }
  QCoro::Task<Either<DisabledCategories>> getDisabledNotifications(
      std::optional<QString>) override {
    co_return DisabledCategories{};
  }
  QCoro::Task<Either<void>> saveDisabledNotifications(std::optional<QString>,
                                                      DisabledCategories) override {
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> setFirebaseToken(QString token, QString sso) override {
    registered << token + "@" + sso;
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> deleteFirebaseToken(QString) override { co_return Either<void>{}; }
  QCoro::Task<Either<void>> deleteCallPushToken(QString) override { co_return Either<void>{}; }
};

// Passing std::nullopt as the title leaves out the whole notification and gives a data-only push.
// A notification that is present but has no title must be built by hand, as one case below does.
PushMessage chatPush(QVariant data, const std::optional<QString>& title = QStringLiteral("Ana")) {
  PushMessage m;
  m.data = {{"type", "message"}, {"data", data}};
  if (title) m.notification = PushNotificationPart{title, QStringLiteral("Hello")};
  return m;
}

class FirebaseManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    FirebaseManager::resetForTesting();
    // The lines are collected so that tests can check both what is logged and that token text is
    // absent from it.
    setConsoleLogSink([this](const QString& line) { log << line; });
    FirebaseManagerHooks hooks;
    hooks.currentSsoId = [this] { return ssoId; };
    hooks.openConversationId = [this] { return openConversation; };
    hooks.hasNavigationContext = [this] { return window; };
    hooks.showBanner = [this](const QString& title, const QString& body,
                              std::function<void()> onTap) {
      banners << title + ": " + body;
      tap = std::move(onTap);
    };
    hooks.routeMessage = [this](const QVariantMap& data) { routed << data; };
    FirebaseManager::configure(provider, hooks);
    // As start-up gives it, separately from the screens' hooks.
    FirebaseManagerHooks registration;
    registration.setDeviceToken = [this] {
      return std::make_shared<SetDeviceTokenUseCase>(repository);
    };
    // The null provider and the empty hooks of this call must leave the first call's values in
    // place; otherwise the tests would run without the injected provider.
    FirebaseManager::configure(nullptr, registration);
  }
  void TearDown() override {
    // The hooks and the log sink capture this fixture, so both are dropped before it is destroyed.
    FirebaseManager::resetForTesting();
    setConsoleLogSink(nullptr);
  }

  std::shared_ptr<InjectedPushProvider> provider = std::make_shared<InjectedPushProvider>();
  std::shared_ptr<RecordingRepository> repository = std::make_shared<RecordingRepository>();
  std::optional<QString> ssoId;
  std::optional<QString> openConversation;
  // Starts as true so that banners are possible unless a test takes the window away.
  bool window = true;
  QStringList banners, log;
  QList<QVariantMap> routed;
  std::function<void()> tap;
};

}  // namespace

TEST_F(FirebaseManagerTest, ThePlatformLayerAnswersNoToken) {
  FirebaseManager::resetForTesting();  // the default provider of this platform
  EXPECT_EQ(runTask(FirebaseManager::getToken()), std::nullopt);
  EXPECT_EQ(runTask(FirebaseManager::getCallPushToken()), std::nullopt);
  runTask(FirebaseManager::requestToken());
  // The reset removed the provider and the hooks but not the log sink, so this line still arrives.
  EXPECT_TRUE(log.contains("OnFirebaseToken null"));
}

TEST_F(FirebaseManagerTest, ATokenIsRegisteredOnlyForASignedInMemberAndOncePerRefresh) {
  provider->token = QStringLiteral("push-secret-1");
  runTask(FirebaseManager::requestToken());
  EXPECT_TRUE(repository->registered.isEmpty());  // nobody signed in yet
  ssoId = QStringLiteral("sso-7");
  // Requests are not merged: two of them after sign-in register the same token twice, while the
  // earlier one, made when signed out, left nothing behind.
  runTask(FirebaseManager::requestToken());
  runTask(FirebaseManager::requestToken());
  EXPECT_EQ(repository->registered, (QStringList{"push-secret-1@sso-7", "push-secret-1@sso-7"}));
  repository->registered.clear();
  // Three requests have run by now, so one subscription per request would register this token
  // three times.
  provider->refreshes.add(QStringLiteral("push-secret-2"));
  ASSERT_TRUE(waitUntil([&] { return !repository->registered.isEmpty(); }));
  // Gives a possible second delivery the chance to arrive before the exact comparison.
  QCoreApplication::processEvents();
  EXPECT_EQ(repository->registered,
            QStringList{"push-secret-2@sso-7"});  // once, not once per request
  // Both tokens start with "push-secret", so one search covers the requested and the refreshed
  // token.
  for (const auto& line : log) EXPECT_FALSE(line.contains("push-secret")) << line.toStdString();
}

TEST_F(FirebaseManagerTest, FailuresAreLoggedAndStartUpGoesOn) {
  provider->failInit = true;
  runTask(FirebaseManager::initialize());
  provider->failToken = true;
  runTask(FirebaseManager::requestToken());
  // Meets the same provider error as requestToken() above but adds no log line, which is why
  // "getToken failed" is counted once below.
  EXPECT_EQ(runTask(FirebaseManager::getCallPushToken()), std::nullopt);
  EXPECT_EQ(log.filter("Firebase initialization failed ").size(), 1);
  EXPECT_EQ(log.filter("getToken failed ").size(), 1);
  runTask(FirebaseManager::initRemoteConfig());
  // The provider's fields start at zero, so these values show that the manager's constants of 30
  // and 1800 seconds were passed, in the right order.
  EXPECT_EQ(provider->fetchTimeout, std::chrono::seconds(30));
  EXPECT_EQ(provider->fetchInterval, std::chrono::seconds(1800));
  runTask(FirebaseManager::askPushNotifications());
  EXPECT_EQ(provider->permissionRequests, 1);
}

TEST_F(FirebaseManagerTest, ForegroundMessagesShowABannerUnlessForTheOpenChat) {
  FirebaseManager::initPushNotifications();
  // Set after the listeners are installed; this works because the open conversation is asked for
  // anew with each message.
  openConversation = QStringLiteral("c1");
  struct Case {
    PushMessage message;
    bool banner;
  };
  // Each case without a banner ends at a different check of the foreground handler or reaches the
  // same check by another form of the data; the third passes them all.
  const Case cases[] = {
      {chatPush(QVariantMap{{"conversation_id", "c1"}, {"seq", 4}}), false},  // the chat on screen
      {chatPush(QStringLiteral(R"({"conversation_id":"c1","seq":4})")),
       false},                                                                  // data as JSON text
      {chatPush(QVariantMap{{"conversation_id", "c2"}}), true},                 // another chat
      {chatPush(QVariantMap{{"conversation_id", "c2"}}, std::nullopt), false},  // data only
      {PushMessage{{{"type", "task"}}, PushNotificationPart{std::nullopt, "b"}},
       false},  // no title
  };
  for (const auto& c : cases) {
    banners.clear();
    provider->foreground.add(c.message);
    QCoreApplication::processEvents();
    EXPECT_EQ(!banners.isEmpty(), c.banner)
        << c.message.data.value("data").toString().toStdString();
  }
  // Showing a banner routes nothing; that waits for the tap.
  EXPECT_TRUE(routed.isEmpty());
  // The banner of the third case left its callback here. Clearing it makes the wait below depend
  // on the new message.
  tap = nullptr;
  provider->foreground.add(chatPush(QVariantMap{{"conversation_id", "c3"}}));
  ASSERT_TRUE(waitUntil([&] { return bool(tap); }));
  tap();
  ASSERT_EQ(routed.size(), 1);
  EXPECT_EQ(pushConversationId(routed[0].value("data")), "c3");
  // The message below has a title and belongs to a chat that is not open, so the missing window is
  // the one reason left for no banner.
  window = false;
  banners.clear();
  provider->foreground.add(chatPush(QVariantMap{{"conversation_id", "c4"}}));
  QCoreApplication::processEvents();
  EXPECT_TRUE(banners.isEmpty());  // no window yet
}

TEST_F(FirebaseManagerTest, ListenersInstallOnceAndOpenedMessagesRouteAfterASecond) {
  provider->initial = chatPush(QVariantMap{{"conversation_id", "launch"}});
  FirebaseManager::initPushNotifications();
  // The second call must change nothing; the counts at the end depend on it.
  FirebaseManager::initPushNotifications();
  EXPECT_TRUE(FirebaseManager::pushListenersInstalled());
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(waitUntil([&] { return routed.size() == 1; }, 3000));
  // The clock starts slightly after the launch message was taken up, so the bound is 900 and not
  // the full 1000 ms of the routing delay.
  EXPECT_GE(clock.elapsed(), 900);
  provider->opened.add(chatPush(QVariantMap{{"conversation_id", "clicked"}}));
  ASSERT_TRUE(waitUntil([&] { return routed.size() == 2; }, 3000));
  // The condition is constantly false, so this simply lets 1200 ms pass. That is longer than the
  // 1000 ms routing delay, so a duplicate route would have shown up by then.
  waitUntil([] { return false; }, 1200);
  EXPECT_EQ(routed.size(), 2);  // one set of listeners; the launch message once
  EXPECT_EQ(provider->initialAsked, 1);
  EXPECT_EQ(pushConversationId(routed[1].value("data")), "clicked");
}

// The push manager as the program starts and uses it. This platform has no push service, so the
// program runs it over `NoPushProvider`; here a provider that has a token and delivers a message
// stands in for a platform that has one, plugged in before the start as the platform layer. The
// start initialises the service beside the texts and fetches the remote configuration after the
// templates are asked for and before the member is read; the main page's notification prompt
// registers the token at the notifications service for the signed-in member and starts the
// listeners, a message opened from the background is routed as a link, and logout deletes the
// token twice over.
#include "account/current_user_controller.h"
#include "app_shell/main.h"
#include "common/deployment_settings.h"
#include "conversation/pages/messages/messages_controller.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "notifications_data/push/firebase_manager.h"

#include <gtest/gtest.h>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/fake_notifications_service.h"
#include "whole_program.h"

using whole_program::application;

namespace {

// A platform's push service: one token, messages the test delivers, and a note of each call with
// what the program's log held at that moment.
class PlatformWithPush : public PushProvider {
public:
  explicit PlatformWithPush(LogCapture& log) : log_(log) {}
  struct Call {
    QString name;
    QString logBefore;
  };
  QList<Call> calls;

  QCoro::Task<void> initialize() override {
    note("initialize");
    co_return;
  }
  QCoro::Task<void> fetchAndActivateRemoteConfig(std::chrono::seconds timeout,
                                                 std::chrono::seconds interval) override {
    note(QStringLiteral("remoteConfig %1 %2").arg(timeout.count()).arg(interval.count()));
    co_return;
  }
  QCoro::Task<std::optional<QString>> getToken() override {
    note("getToken");
    co_return QStringLiteral("device-token-1");
  }
  Stream<QString> onTokenRefresh() override { return refreshes_.stream(); }
  Stream<PushMessage> onMessage() override { return messages_.stream(); }
  Stream<PushMessage> onMessageOpenedApp() override {
    note("listening");
    return opened_.stream();
  }
  QCoro::Task<std::optional<PushMessage>> getInitialMessage() override { co_return std::nullopt; }
  QCoro::Task<void> requestPermission() override { co_return; }

  void open(const PushMessage& message) { opened_.add(message); }
  int indexOf(const QString& prefix) const {
    for (int i = 0; i < calls.size(); ++i)
      if (calls[i].name.startsWith(prefix)) return i;
    return -1;
  }

private:
  void note(const QString& name) { calls << Call{name, log_.text()}; }
  LogCapture& log_;
  StreamController<QString> refreshes_;
  StreamController<PushMessage> messages_;
  StreamController<PushMessage> opened_;
};

}  // namespace

TEST(PushManager, TheProgramsStartRegistersTheTokenRoutesMessagesAndLogoutDeletesIt) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  whole_program::useHome(home);
  whole_program::withoutSessionBus();
  FakeCoreService core;
  whole_program::addAna(core, Json::array({application(1, "chat", "app-chat")}));
  FakeNotificationsService notifications;
  DeploymentSettings settings = whole_program::settingsFor(core);
  settings.notificationHost = notifications.host();
  DeploymentSettings::setCurrent(settings);

  LogCapture log;
  auto platform = std::make_shared<PlatformWithPush>(log);
  FirebaseManager::configure(platform, {});
  QQmlApplicationEngine engine;
  runTask(appMain(engine), 60000);

  // Start: the service first, once the container is filled; the remote configuration (30 s,
  // 30 minutes) after it, before the member is read.
  const int initialize = platform->indexOf("initialize");
  const int remoteConfig = platform->indexOf("remoteConfig");
  ASSERT_GE(initialize, 0);
  ASSERT_GT(remoteConfig, initialize);
  EXPECT_EQ(platform->calls[remoteConfig].name, "remoteConfig 30 1800");
  EXPECT_TRUE(platform->calls[initialize].logBefore.contains("dependencies ready"));
  EXPECT_FALSE(platform->calls[remoteConfig].logBefore.contains("get user session"));
  EXPECT_TRUE(log.contains("get user session null"));
  EXPECT_EQ(platform->indexOf("getToken"), -1) << "no token is asked for before a member";
  EXPECT_FALSE(FirebaseManager::pushListenersInstalled());

  // The main page opens for Ana: its prompt registers the token under her sign-in id and starts
  // the listeners.
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  ASSERT_NE(navigator, nullptr);
  ASSERT_NO_FATAL_FAILURE(whole_program::signInAna(*navigator));
  ASSERT_TRUE(
      waitUntil([&] { return notifications.deviceTokens.contains("device-token-1"); }, 20000))
      << log.text().toStdString();
  EXPECT_EQ(notifications.deviceTokens.value("device-token-1"), "sso-7");
  EXPECT_TRUE(FirebaseManager::pushListenersInstalled());
  EXPECT_GE(platform->indexOf("listening"), 0);

  // A chat message's notification the member clicked while the program was in the background:
  // routed as the message link, which opens that conversation.
  PushMessage message;
  message.data = {{"type", "message"},
                  {"data", R"({"conversation_id": "c-42", "seq": 3, "domain": "acme"})"}};
  platform->open(message);
  EXPECT_TRUE(waitUntil(
      [&] {
        return log.contains("get model response NotificationType.message: MessagePushData(c-42");
      },
      20000))
      << log.text().toStdString();
  EXPECT_TRUE(waitUntil([&] { return MessagesController::openConversationId == "c-42"; }, 20000))
      << navigator->routes().join(", ").toStdString();

  // Logout deletes the token at both of its places.
  currentUserController().logout({});
  EXPECT_TRUE(waitUntil(
      [&] {
        return notifications.deletedDeviceTokens.contains("device-token-1") &&
               notifications.deletedCallTokens.contains("device-token-1");
      },
      20000))
      << log.text().toStdString();
  FirebaseManager::resetForTesting();
}

TEST(PushManager, OnThisPlatformTheMainPageAsksNothingAndStartsListening) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  whole_program::useHome(home);
  whole_program::withoutSessionBus();
  FakeCoreService core;
  whole_program::addAna(core, Json::array({application(1, "chat", "app-chat")}));
  DeploymentSettings::setCurrent(whole_program::settingsFor(core));

  LogCapture log;
  QQmlApplicationEngine engine;
  runTask(appMain(engine), 60000);
  EXPECT_FALSE(FirebaseManager::pushListenersInstalled());

  // The program's own push service, the one without a platform behind it: the permission is
  // granted here, so the main page's prompt shows no popup and starts the listeners at once.
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  ASSERT_NE(navigator, nullptr);
  ASSERT_NO_FATAL_FAILURE(whole_program::signInAna(*navigator));
  ASSERT_TRUE(waitUntil([] { return FirebaseManager::pushListenersInstalled(); }, 20000))
      << log.text().toStdString();
  EXPECT_EQ(navigator->routes().size(), 1) << navigator->routes().join(", ").toStdString();
  currentUserController().logout({});
  FirebaseManager::resetForTesting();
}

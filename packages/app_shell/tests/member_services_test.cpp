// The member's services as the program wires them: the main page starts the real chat services
// and the one task controller; the desktop shell's coming and going leaves them as they are;
// the member's end stops them all.
#include "workspace/member_services.h"
#include "call/incoming_call.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/member_lifetime.h"
#include "conversation/calls/live_calls.h"
#include "conversation/module/chat_services.h"
#include "tasks/task_controller.h"
#include "workspace/desktop/desktop_shell_controller.h"
#include "workspace/main_home/main_included_controller.h"

#include "production_registrations.h"

#include <gtest/gtest.h>

namespace {

bool chatRunning() {
  ChatServices& chat = ChatServices::instance();
  return chat.running() && chat.alert().running() && chat.heartbeat().running() &&
         LiveCalls::instance().running() && calls::IncomingCallListener::instance().listening();
}

// The program's services; only who the member is and which applications they have are the
// test's, as the account core would report them.
MainIncludedController::Services memberWithChat() {
  MainIncludedController::Services services = MainIncludedController::Services::defaults();
  services.applicationTypes = [] {
    return QList<ApplicationType>{ApplicationType::chat, ApplicationType::tms};
  };
  services.applicationsNotifier = [] { return nullptr; };
  services.ssoId = [] { return std::optional<QString>(QStringLiteral("sso-a")); };
  return services;
}

}  // namespace

TEST(MemberServices, TheMainPageStartsThemOnceAndOnlyTheMembersEndStopsThem) {
  // What the services send (the presence's "active") goes to a closed local port.
  QStringList hosts;
  for (const char* key : {"relationshipApi", "coreApi", "squadApi", "crmApi", "hrmApi", "tmsApi",
                          "notificationApi", "chatApi", "realtimeWebsocket", "releaseFeedHost"})
    hosts << QStringLiteral("\"%1\": \"127.0.0.1:9\"").arg(QLatin1String(key));
  const auto settings = DeploymentSettings::fromJson(
      QStringLiteral("{\"hosts\": {%1}}").arg(hosts.join(u',')).toUtf8());
  ASSERT_TRUE(settings) << settings.error().toStdString();
  DeploymentSettings::setCurrent(*settings);
  useProductionRegistrations();
  MemberLifetime::instance().end(MemberEnd::signOut);
  ASSERT_FALSE(MemberServices::instance().chatRunning());
  ASSERT_EQ(tms::TaskController::registered(), nullptr);

  auto page = std::make_unique<MainIncludedController>(memberWithChat(), nullptr);
  EXPECT_TRUE(chatRunning());
  const auto tasks = tms::TaskController::registered();
  ASSERT_NE(tasks, nullptr);

  // A desktop shell made and ended, as a window crosses 900 px: the same services go on, and
  // the task controller is still the one registered.
  for (int crossing = 0; crossing < 3; ++crossing) {
    DesktopShellController shell;
    shell.setChatAvailable(true);
    shell.start();
    shell.stop();
  }
  EXPECT_TRUE(chatRunning());
  EXPECT_EQ(tms::TaskController::registered(), tasks);

  // A main page made again for the same member, and the first one's end: nothing stops.
  auto again = std::make_unique<MainIncludedController>(memberWithChat(), nullptr);
  page.reset();
  EXPECT_TRUE(chatRunning());
  EXPECT_EQ(tms::TaskController::registered(), tasks);

  // The member's end stops them and drops the controller.
  MemberLifetime::instance().end(MemberEnd::signOut);
  EXPECT_FALSE(ChatServices::instance().running());
  EXPECT_FALSE(calls::IncomingCallListener::instance().listening());
  EXPECT_FALSE(LiveCalls::instance().running());
  EXPECT_EQ(tms::TaskController::registered(), nullptr);
  again.reset();
}

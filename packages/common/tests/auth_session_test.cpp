#include "common/domain_resources/auth_session.h"

#include <gtest/gtest.h>

#include "support/async.h"

TEST(AuthSession, AppsAreLoggedByNameAndFoundByName) {
  AuthSession session;
  LogCapture log;
  session.setApps({App{"chat", "t1"}, App{"squad", "t2"}, App{"chat", "t3"}});
  EXPECT_EQ(log.lines(), QStringList({"apps: (chat, squad, chat)"}));
  EXPECT_EQ(session.getAppByName("chat"), App({"chat", "t1"}));
  EXPECT_EQ(session.getAppByName("crm"), std::nullopt);
  EXPECT_FALSE(session.organizationId.has_value());
}

TEST(AuthSession, SessionExpiredReachesItsOneListenerLater) {
  AuthSession session;
  QStringList got;
  session.sessionExpired.add("sessionExpired_super_app");
  auto sub = session.sessionExpired.stream().listen([&](const QString& v) { got << v; });
  EXPECT_TRUE(got.isEmpty());
  EXPECT_TRUE(waitUntil([&] { return got == QStringList{"sessionExpired_super_app"}; }));
}

TEST(AuthSession, SignOutDropsTheAppsAndTellsEveryListener) {
  AuthSession session;
  session.setApps({App{"chat", "t1"}});
  QStringList told;
  session.addSignOutListener([&] { told << "calls"; });
  session.addSignOutListener([&] { told << QString::number(session.apps().size()); });
  session.signOut();
  EXPECT_TRUE(session.apps().isEmpty());
  EXPECT_EQ(told, (QStringList{"calls", "0"}));
}

/*
 * Checks the session's application list, its session-expired signal and what a member's end
 * clears. Each test builds its own AuthSession. The last one ends the member through the shared
 * MemberLifetime instance, not through the session, so it shows that the session reacts to that
 * end by itself.
 */
#include "common/domain_resources/auth_session.h"

#include <gtest/gtest.h>

#include "support/async.h"

TEST(AuthSession, AppsAreLoggedByNameAndFoundByName) {
  AuthSession session;
  LogCapture log;
  session.setApps({App{"chat", "t1"}, App{"squad", "t2"}, App{"chat", "t3"}});
  EXPECT_EQ(log.lines(), QStringList({"apps: (chat, squad, chat)"}));
  // With two apps named "chat" the first one set wins: t1, not t3.
  EXPECT_EQ(session.getAppByName("chat"), App({"chat", "t1"}));
  EXPECT_EQ(session.getAppByName("crm"), std::nullopt);
  EXPECT_FALSE(session.organizationId.has_value());
}

TEST(AuthSession, SessionExpiredReachesItsOneListenerLater) {
  AuthSession session;
  QStringList got;
  session.sessionExpired.add("sessionExpired_super_app");
  // `sub` must stay in scope, since destroying a Subscription cancels its listener. The value was
  // added before anyone listened, yet `got` is still empty right after this call because delivery
  // waits for a later turn of the event loop.
  auto sub = session.sessionExpired.stream().listen([&](const QString& v) { got << v; });
  EXPECT_TRUE(got.isEmpty());
  EXPECT_TRUE(waitUntil([&] { return got == QStringList{"sessionExpired_super_app"}; }));
}

// Every kind of member end drops the applications and their tokens.
TEST(AuthSession, EveryMemberEndDropsTheApps) {
  for (const MemberEnd why :
       {MemberEnd::signOut, MemberEnd::sessionExpired, MemberEnd::organizationSwitch}) {
    AuthSession session;
    session.setApps({App{"chat", "t1"}});
    session.organizationId = QStringLiteral("3");
    MemberLifetime::instance().end(why);
    EXPECT_TRUE(session.apps().isEmpty()) << memberEndName(why).toStdString();
    // The organisation outlives its member: the sign-in page offers it to the next one.
    EXPECT_EQ(session.organizationId, QStringLiteral("3"));
  }
}

// The main router's own computations: the signed-in member's initials handed to the task sheet.
#include "account/main_app_router.h"
#include "account/current_user_controller.h"
#include "account_fakes.h"

#include "support/async.h"

#include <gtest/gtest.h>

// The member is fed through the fake world and the shared user controller, the way a real change
// arrives, and memberInitials() is then called without arguments. An empty name adds no letter, so
// "alpha" with "" gives "A" and not a blank second place.
TEST(MainAppRouterInitials, FirstLetterOfEachNameUpperCased) {
  registerAccountFakes();
  world().reset();
  // Streaming is started once; each case then only replaces the stored member and publishes it.
  currentUserController().streamCurrentUser();
  struct Case {
    std::optional<std::pair<QString, QString>> names;  // none: nobody signed in
    QString initials;
  };
  const Case cases[] = {
      {std::pair<QString, QString>{"alpha", "beta"}, "AB"},
      {std::pair<QString, QString>{"alpha", ""}, "A"},
      {std::pair<QString, QString>{"", "beta"}, "B"},
      {std::pair<QString, QString>{QString::fromUtf8("\u00e9mile"),
                                   QString::fromUtf8("\u0219tefan")},
       QString::fromUtf8("\u00c9\u0218")},
      // A letter written with a combining mark stays whole.
      {std::pair<QString, QString>{QString::fromUtf8("e\u0301va"), "x"},
       QString::fromUtf8("E\u0301X")},
      {std::nullopt, ""},
  };
  for (const Case& c : cases) {
    if (c.names) {
      CurrentUserEntity m = member(7, QStringLiteral("sso-1"));
      m.firstName = c.names->first;
      m.lastName = c.names->second;
      world().storedMember = m;
    } else {
      world().storedMember.reset();
    }
    world().publishMember();
    // Publishing is not taken to be immediate. Sign-in state and both names must match the case
    // first, or the previous member could still be read: in the second case a leftover "beta"
    // would give "AB" instead of "A".
    ASSERT_TRUE(waitUntil([&] {
      return currentUserController().isCurrentUserLoggedIn() == c.names.has_value() &&
             (!c.names || (currentUserController().firstName() == c.names->first &&
                           currentUserController().lastName() == c.names->second));
    }));
    EXPECT_EQ(MainAppRouter::memberInitials(), c.initials) << c.initials.toStdString();
  }
}

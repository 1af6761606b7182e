// The profile synchronisation that follows every sign-in, through the account core.
#include "auth_page_fixture.h"

namespace {

Json profile(const char* domain) {
  return Json{{"user", Json{{"id", 7},
                            {"sso_id", "sso-7"},
                            {"first_name", "Ana"},
                            {"last_name", "Pop"},
                            {"email", "ana@example.org"},
                            {"phone", nullptr},
                            {"photo", nullptr},
                            {"position", nullptr}}},
              {"pinned_applications", Json::array({Json{{"id", 4},
                                                        {"name", "Chat"},
                                                        {"instance_type", Json{{"type", "chat"}}},
                                                        {"token", "t4"}}})},
              {"organization",
               Json{{"id", 3}, {"name", "Acme"}, {"domain_name", domain}, {"logo", nullptr}}}};
}

class ProfileSyncTest : public AuthPageFixture {};

TEST_F(ProfileSyncTest, TheCurrentOrganisationsProfileIsFetchedAndStored) {
  auto currentUser = useAccountCoreCurrentUser();
  server->on("POST", "/users/login/user/", StubResponse::json(profile("acme")));
  const auto sync = AuthServices::defaults().syncMyProfile;
  ASSERT_TRUE(sync);

  // No organisation chosen and none stored: nothing is asked, and the step still completes.
  runTask(sync());
  EXPECT_EQ(requestsTo("/users/login/user/"), 0);
  EXPECT_FALSE(runTask(currentUser->getCurrentUser()).has_value());

  runTask(organizations->setCurrentOrganization("acme", 3));
  runTask(sync());
  const auto request = lastRequestTo("/users/login/user/");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->json(), (Json{{"domain_name", "acme"}}));
  EXPECT_TRUE(request->hasHeader("Authorization"));
  const auto member = runTask(currentUser->getCurrentUser());
  ASSERT_TRUE(member.has_value());
  EXPECT_EQ(member->firstName, "Ana");
  EXPECT_EQ(member->email, "ana@example.org");

  // The service failing ends the step too, keeping what was stored.
  server->on("POST", "/users/login/user/", StubResponse::json(Json{{"detail", "down"}}, 500));
  runTask(sync());
  EXPECT_EQ(requestsTo("/users/login/user/"), 2);
  EXPECT_EQ(runTask(currentUser->getCurrentUser())->firstName, "Ana");
}

}  // namespace

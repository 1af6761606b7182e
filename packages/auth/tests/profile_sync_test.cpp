// The profile synchronisation that follows every sign-in: the account core controller's own, with
// its busy marks, its error bar and the restart of the application stream.
#include "account/current_user_controller.h"
#include "account/tests/account_fakes.h"
#include "auth_page_fixture.h"

namespace {

class ProfileSyncTest : public AuthPageFixture {};

TEST_F(ProfileSyncTest, TheSignInSyncIsTheAccountCoresWithItsBusyMarksAndItsErrorBar) {
  world().reset();
  world().organization = {QStringLiteral("acme"), 1};
  world().serverMember = member(7, QStringLiteral("sso-7"));
  world().serverApps["acme"] = {app(1, ApplicationType::crm, "t-crm")};
  const auto sync = AuthServices::defaults().syncMyProfile;
  ASSERT_TRUE(sync);
  auto& controller = currentUserController();
  QStringList seenBusy;
  auto busy = QObject::connect(&controller, &BaseGetXController::pendingIdsChanged,
                               [&] { seenBusy << controller.pendingIds(); });

  runTask(sync());
  EXPECT_EQ(world().journal.count("getProfileFromApi acme"), 1);
  EXPECT_EQ(world().storedMember, world().serverMember) << "the profile is stored";
  EXPECT_TRUE(seenBusy.contains("getProfile") && seenBusy.contains("getApps"))
      << seenBusy.join(", ").toStdString();
  EXPECT_FALSE(controller.pendingIds().contains("getProfile"));
  EXPECT_TRUE(snackBars.isEmpty());

  // The service refusing ends the step too, keeps what was stored, and says why.
  world().syncFailure = ServerFailure(Json{{"detail", "down"}}, 400);
  runTask(sync());
  EXPECT_EQ(world().journal.count("getProfileFromApi acme"), 2);
  EXPECT_EQ(world().storedMember, world().serverMember);
  EXPECT_EQ(snackBars, QStringList{"down"});
  EXPECT_FALSE(controller.pendingIds().contains("getApps"));
  QObject::disconnect(busy);
  world().reset();
}

}  // namespace

// The organisations picker's controller: preselection, the continue button, switching once.
#include "account/organizations_controller.h"
#include "account/current_user_controller.h"
#include "account_fakes.h"
#include "desktop/app_router.h"
#include "localization/translations.h"

#include "support/async.h"

#include <gtest/gtest.h>

namespace {

// Every test begins with a reset world that holds Acme at index 0 and Beta at index 1, and with a
// newly started controller. The tests change the world's answers, call the controller and then
// wait, because its results arrive later.
class OrganizationsControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerAccountFakes();
    world().reset();
    world().organizations = {{1, "Acme", "acme", std::nullopt},
                             {2, "Beta", "beta.io", std::nullopt}};
    controller = std::make_shared<OrganizationsController>();
    controller->start();
  }
  void TearDown() override { controller->close(); }
  // Gives the selected flags in list order, so {false, true} means that Beta alone is selected.
  QList<bool> selection() const {
    QList<bool> out;
    for (const auto& i : controller->organizations()) out << i.selected;
    return out;
  }
  std::shared_ptr<OrganizationsController> controller;
};

TEST_F(OrganizationsControllerTest, SelectsTheCurrentOrganisationOrElseTheFirst) {
  struct Case {
    std::optional<QString> current;
    QList<bool> selected;
  };
  // "beta.io" matches the second entry. With no current organisation the first is taken. "gone" is
  // a current organisation that is not in the list: nothing is selected then, with no fallback to
  // the first.
  for (const Case& c : {Case{"beta.io", {false, true}}, Case{std::nullopt, {true, false}},
                        Case{"gone", {false, false}}}) {
    world().organization = {c.current, std::nullopt};
    controller->getOrganizations("ana@acme.io");
    // The list from the previous case is still there with its two entries, so the size alone would
    // pass too early; the selection has to match as well.
    ASSERT_TRUE(waitUntil([&] {
      return controller->organizations().size() == 2 && selection() == c.selected;
    })) << c.current.value_or("none").toStdString();
    EXPECT_EQ(controller->canContinue(), c.selected.contains(true));
  }
}

TEST_F(OrganizationsControllerTest, FailedLookupKeepsTheList) {
  controller->getOrganizations("ana@acme.io");
  ASSERT_TRUE(waitUntil([&] { return controller->organizations().size() == 2; }));
  world().organizationsFailure = ServerFailure(Json(nullptr), 500);
  controller->getOrganizations("ana@acme.io");
  // Success here means that nothing changes, so there is no condition to wait for; the failed
  // answer simply gets 50 ms to do its damage.
  waitUntil([] { return false; }, 50);
  EXPECT_EQ(controller->organizations().size(), 2);
}

TEST_F(OrganizationsControllerTest, WorkspaceChoiceSwitchesOnceAndIgnoresTheSelectedOne) {
  world().organization = {QStringLiteral("acme"), 1};
  world().serverMember = member(7, "sso-1");
  world().serverApps["beta.io"] = {app(5, ApplicationType::chat, "b")};
  // The delayed profile answer keeps the switch open long enough for the two calls below to land
  // while it is running.
  world().profileDelayMs = 100;
  controller->getOrganizations("ana@acme.io");
  ASSERT_TRUE(waitUntil([&] { return controller->organizations().size() == 2; }));
  controller->switchTo(0);  // already selected
  EXPECT_FALSE(controller->switching());
  int finished = 0;
  QObject::connect(controller.get(), &OrganizationsController::finished, [&] { ++finished; });
  controller->switchTo(1);
  EXPECT_TRUE(controller->switching());
  // Neither this tap nor the continue call may start or queue another switch. The journal proves
  // it: one write for beta.io and none for acme.
  controller->switchTo(0);  // while a switch runs
  controller->continueWithSelection();
  ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
  EXPECT_FALSE(controller->switching());
  EXPECT_EQ(world().journal.count("setCurrentOrganization beta.io"), 1);
  EXPECT_EQ(world().journal.count("setCurrentOrganization acme"), 0);
  EXPECT_EQ(selection(), (QList<bool>{false, true}));
}

TEST_F(OrganizationsControllerTest, AChoiceRefusedOrUnansweredEndsTheSwitchAndSaysSo) {
  struct Case {
    const char* name;
    std::optional<QString> refusal;
    int delayMs;
  };
  // The first case fails at once with a refusal. In the second the write takes 400 ms against a
  // wait of 100 ms, so the wait gives up while the write is still on its way.
  for (const Case& c : {Case{"the keyring refuses the write", "the keyring refused a write", 0},
                        Case{"the keyring does not answer in time", std::nullopt, 400}}) {
    SCOPED_TRACE(c.name);
    // The late write of one case makes Beta current, so the world is built anew for each pass.
    world().reset();
    world().organizations = {{1, "Acme", "acme", std::nullopt},
                             {2, "Beta", "beta.io", std::nullopt}};
    world().organization = {QStringLiteral("acme"), 1};
    world().organizationWriteRefusal = c.refusal;
    world().organizationWriteDelayMs = c.delayMs;
    controller->switchWaitMs = 100;
    QStringList errorBars;
    AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) {
      if (bar.isError) errorBars << bar.title;
    });
    controller->getOrganizations("ana@acme.io");
    ASSERT_TRUE(waitUntil([&] { return controller->organizations().size() == 2; }));
    int finished = 0;
    auto connection =
        QObject::connect(controller.get(), &OrganizationsController::finished, [&] { ++finished; });
    // Recording each change, and not just the last value, shows that the spinner went on once and
    // off once.
    QList<bool> spinner;
    auto spinning = QObject::connect(controller.get(), &OrganizationsController::switchingChanged,
                                     [&] { spinner << controller->switching(); });
    controller->switchTo(1);
    ASSERT_TRUE(waitUntil(
        [&] {
          return spinner == QList<bool>{true, false};
        },
        5000))
        << "the spinner ends";
    EXPECT_EQ(errorBars, QStringList{::tr(QStringLiteral("organization_switch_failed"))});
    EXPECT_EQ(finished, 0) << "the sheet stays for another try";
    EXPECT_EQ(selection(), (QList<bool>{true, false})) << "the current one is shown again";
    EXPECT_FALSE(world().journal.join(",").contains("getProfileFromApi beta.io"))
        << "no switch after a choice that was not made current";
    // The "login" entry must also leave the root controller's pending ids; it is waited for
    // because the spinner's end does not promise that it is already gone.
    EXPECT_TRUE(
        waitUntil([] { return !rootPersistentController().pendingIds().contains("login"); }));
    // The spinner list has been checked by now, and in the late case the switch goes on after this
    // point, so its signals are no longer recorded.
    QObject::disconnect(spinning);
    // A refused choice leaves the old organisation current. One whose write lands after the wait
    // gave up is current everywhere then, so the switch the member asked for completes and the
    // list shows it; nothing of it outlives the case.
    if (c.delayMs > 0) {
      EXPECT_TRUE(waitUntil([] { return world().organization.domainName == "beta.io"; }));
      EXPECT_TRUE(waitUntil(
          [] { return world().journal.join(",").contains("getProfileFromApi beta.io"); }, 5000))
          << "the late write completes the switch";
      EXPECT_TRUE(waitUntil([&] { return selection() == QList<bool>{false, true}; }));
    } else {
      EXPECT_EQ(world().organization.domainName, QStringLiteral("acme"));
    }
    // The controller outlives the pass, while the handler and the presenter refer to variables of
    // the loop body, so both are detached before those go out of scope.
    QObject::disconnect(connection);
    AppRouter::setPresenter({});
    controller->switchWaitMs = 30000;
  }
}

// A choice whose write lands after the wait gave up goes on to the switch; when the organisation's
// service then refuses the member, the list shows the organisation that is current again and the
// member is told, as when the wait sees the refusal.
TEST_F(OrganizationsControllerTest, ASwitchCompletedByALateWriteStillHonoursARefusal) {
  world().organization = {QStringLiteral("acme"), 1};
  // The member works in the first organisation.
  runTask(currentUserController().syncMyProfile());
  settleQueuedCalls();
  // The sync above may have left entries of its own; clearing them means that what is found later
  // belongs to the switch.
  world().journal.clear();
  // At about 100 ms the wait gives up and shows the first error; at about 300 ms the write lands
  // and the switch goes on to the profile request.
  world().organizationWriteDelayMs = 300;
  // The failure is set only after the first sync, which had to succeed for the member to be at
  // work in Acme.
  world().syncFailure = ServerFailure(Json{{"detail", "Not found."}}, 404);
  controller->switchWaitMs = 100;
  QStringList errorBars;
  AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) {
    if (bar.isError) errorBars << bar.title;
  });
  controller->getOrganizations("ana@acme.io");
  ASSERT_TRUE(waitUntil([&] { return controller->organizations().size() == 2; }));
  controller->switchTo(1);
  ASSERT_TRUE(waitUntil(
      [] { return world().journal.join(",").contains("getProfileFromApi beta.io"); }, 5000))
      << "the late write goes on to the switch";
  const QString failed = ::tr(QStringLiteral("organization_switch_failed"));
  // The same message is expected twice: once when the wait gives up and once when the 404 answers
  // the profile request.
  EXPECT_TRUE(waitUntil([&] {
    return errorBars == QStringList{failed, failed};
  })) << errorBars.join(',').toStdString()
      << ": the refusal after the late write said nothing";
  // The late write had made Beta current, so the refusal has to restore the stored organisation as
  // well as the list.
  EXPECT_TRUE(waitUntil([] { return world().organization.domainName == "acme"; }));
  EXPECT_TRUE(waitUntil([&] {
    return selection() == QList<bool>{true, false};
  })) << "the list shows the refused organisation";
  AppRouter::setPresenter({});
  controller->switchWaitMs = 30000;
}

// The switch outlasts the wait: the sheet closes as if it had finished. The organisation's
// service then refuses the member: the list shows the organisation that is current again, and the
// member is told.
TEST_F(OrganizationsControllerTest, ASwitchRefusedAfterTheWaitGaveUpShowsTheCurrentOneAndSaysSo) {
  world().organization = {QStringLiteral("acme"), 1};
  runTask(currentUserController().syncMyProfile());
  settleQueuedCalls();
  world().journal.clear();
  // While this promise is unfinished the fake service withholds its profile answer, so the test
  // decides when the refusal arrives and does not depend on a delay.
  world().profileHold = std::make_shared<QPromise<void>>();
  world().profileHold->start();
  world().syncFailure = ServerFailure(Json{{"detail", "Not a member."}}, 403);
  controller->switchWaitMs = 100;
  QStringList errorBars;
  AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) {
    if (bar.isError) errorBars << bar.title;
  });
  controller->getOrganizations("ana@acme.io");
  ASSERT_TRUE(waitUntil([&] { return controller->organizations().size() == 2; }));
  int finished = 0;
  QObject::connect(controller.get(), &OrganizationsController::finished, [&] { ++finished; });
  // Here the choice itself is written without delay and only the profile answer is missing. Giving
  // up therefore counts as finished and shows no error, unlike a wait that ends before the write.
  controller->switchTo(1);
  // The service holds its answer, so the wait gives up first.
  ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 5000)) << "the sheet stayed";
  ASSERT_TRUE(world().journal.join(",").contains("getProfileFromApi beta.io"));
  EXPECT_TRUE(errorBars.isEmpty());
  EXPECT_EQ(selection(), (QList<bool>{false, true})) << "the choice is shown while it runs";

  // Finishing the promise releases the 403. Only now may the error appear and the selection go
  // back from Beta to Acme.
  world().profileHold->finish();
  EXPECT_TRUE(waitUntil([&] {
    return errorBars == QStringList{::tr(QStringLiteral("organization_switch_failed"))};
  })) << "the late refusal said nothing";
  EXPECT_TRUE(waitUntil([] { return world().organization.domainName == "acme"; }));
  EXPECT_TRUE(waitUntil([&] {
    return selection() == QList<bool>{true, false};
  })) << "the list shows the refused organisation";
  // The late refusal must not announce the end of the switch a second time.
  EXPECT_EQ(finished, 1);
  AppRouter::setPresenter({});
  world().profileHold.reset();
  controller->switchWaitMs = 30000;
}

}  // namespace

namespace {

TEST(OrganizationLogoTest, BadgeColourInitialAndSvgReading) {
  const QList<quint32> palette{0xFF0F7B5F, 0xFF2F6FED, 0xFF7C3AED, 0xFFB54708};
  // FNV-1a: "acme" 0x..., taken modulo 4, picks the colour; the same domain always the same one.
  for (const QString& domain : {QStringLiteral("acme"), QStringLiteral("beta.io"), QString()}) {
    // The expected colour is computed here independently. Each byte is mixed in by XOR before the
    // multiplication, and the unsigned 32-bit product wraps around, which the hash relies on.
    quint32 hash = 2166136261u;
    for (char c : domain.toUtf8()) {
      // The cast keeps a byte above 127 from being sign-extended on platforms where char is
      // signed, which would change the upper bits of the hash.
      hash ^= quint8(c);
      hash *= 16777619u;
    }
    // Worked through, the remainder is 3 for both "acme" and "beta.io", so they share the last
    // colour. An empty domain skips the loop, and 2166136261 modulo 4 is 1, the second colour.
    EXPECT_EQ(organizationBadgeColor(domain), palette[int(hash % 4)]) << domain.toStdString();
  }
  // Leading spaces are skipped and the letter is upper-cased; a name made only of spaces gives an
  // empty initial.
  EXPECT_EQ(organizationInitial("  acme inc"), "A");
  EXPECT_EQ(organizationInitial("   "), "");
  // A name that starts beyond the first UTF-16 plane, or with a decomposed accent, keeps its
  // first character whole.
  EXPECT_EQ(organizationInitial(QStringLiteral(" 𐐨ster")), QStringLiteral("𐐀"));  // Deseret
  // A flag is two code points, four UTF-16 units in all, so taking the first unit or even the
  // first code point would break it.
  EXPECT_EQ(organizationInitial(QStringLiteral("🇫🇷 Paris Labs")), QStringLiteral("🇫🇷"));
  EXPECT_EQ(organizationInitial(QStringLiteral("e\u0301clair")), QStringLiteral("E\u0301"));
  // The ending is matched whatever its case and with the query ignored, but it needs the dot: a
  // path that merely ends in "/svg" does not count.
  EXPECT_TRUE(isSvgAddress("https://cdn.io/logos/ACME.SVG"));
  EXPECT_TRUE(isSvgAddress("https://cdn.io/l.svg?v=2"));
  EXPECT_FALSE(isSvgAddress("https://cdn.io/l.png"));
  EXPECT_FALSE(isSvgAddress("https://cdn.io/svg"));
}

}  // namespace

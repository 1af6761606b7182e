// The launcher's rules: which tiles a member's applications give, what a tap does, and that no tap
// goes through while a mini-app is being opened.
#include "account/current_user_controller.h"
#include "account/tests/account_fakes.h"
#include "desktop/app_router.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/constants/pending_ids_constants.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "workspace/launcher/app_launcher.h"
#include "workspace/main_home/main_included_controller.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QJSEngine>
#include <cmath>
#include <limits>

namespace {

// Defaults to shown on mobile, so a test only passes false when it wants the tile filtered out.
ApplicationEntity namedApp(qint64 id, ApplicationType type, const QString& name,
                           bool showOnMobile = true) {
  ApplicationEntity a = app(id, type, "t");
  a.name = name;
  a.showOnMobile = showOnMobile;
  return a;
}

TEST(AppTiles, FromTheMembersApplications) {
  // Without applications: the mail tile alone, pinned.
  const QList<AppViewItem> none = appItemsOf({}, std::nullopt);
  // ASSERT rather than EXPECT, because the lines below index the first element and must not run on
  // an empty list.
  ASSERT_EQ(none.size(), 1);
  EXPECT_EQ(none[0].type, IncludedAppType::mail);
  EXPECT_EQ(none[0].section, AppSection::pinned);
  EXPECT_EQ(none[0].name, "mail");

  // Seven applications go in and seven tiles come out: the one with showOnMobile false is dropped
  // and the mail tile is appended. 1000 is the unread count, which must reach the chat tile alone.
  const QList<AppViewItem> tiles = appItemsOf(
      {namedApp(1, ApplicationType::crm, "Sales"),
       namedApp(2, ApplicationType::crmFinance, "Finance"),
       namedApp(3, ApplicationType::hrm, "People"),
       namedApp(4, ApplicationType::squad, "Agents", false),
       namedApp(5, ApplicationType::tms, "Tasks"), namedApp(6, ApplicationType::unknown, "Odd"),
       namedApp(7, ApplicationType::chat, "Chat")},
      1000);
  struct Row {
    QString name;
    IncludedAppType type;
    AppSection section;
    qint64 badge;
  };
  // Order matters: tiles follow the order of the applications, with mail last. Sales and Finance
  // keep separate tiles but share the type crm, which later makes them open the same module.
  const Row expected[] = {
      {"Sales", IncludedAppType::crm, AppSection::pinned, 0},
      {"Finance", IncludedAppType::crm, AppSection::pinned, 0},
      // Hiring opens its mini-app for the member who has the application.
      {"People", IncludedAppType::hrm, AppSection::pinned, 0},
      {"Tasks", IncludedAppType::unavailable, AppSection::notSetUp, 0},
      {"Odd", IncludedAppType::unavailable, AppSection::notSetUp, 0},
      // The whole unread count, without a cap.
      {"Chat", IncludedAppType::chat, AppSection::pinned, 1000},
      {"mail", IncludedAppType::mail, AppSection::pinned, 0},
  };
  ASSERT_EQ(tiles.size(), std::size(expected)) << "the agents app is hidden on mobile";
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(tiles[i].name, expected[i].name) << i;
    EXPECT_EQ(tiles[i].type, expected[i].type) << i;
    EXPECT_EQ(tiles[i].section, expected[i].section) << i;
    EXPECT_EQ(tiles[i].badge, expected[i].badge) << i;
  }
  // Index 4 is "Odd", the application of unknown type: it still gets a tile, but without a
  // description.
  EXPECT_FALSE(tiles[4].description.has_value());
  // Until the unread summary is known the chat tile has no badge.
  EXPECT_EQ(appViewItemOf(namedApp(7, ApplicationType::chat, "Chat")).badge, 0);
  EXPECT_EQ(enumText(AppSection::notSetUp), "AppSection.notSetUp");
  EXPECT_EQ(enumText(IncludedAppType::crm), "IncludedAppType.crm");
  EXPECT_EQ(enumText(IncludedAppType::hrm), "IncludedAppType.hrm");
}

TEST(AppTiles, GridColumnsClampBetweenOneAndSix) {
  // The pairs sit on both sides of each step. A column is gained every 242 from 230 on: 230 gives
  // 1, 472 gives 2, 714 gives 3 and 1440 (230 + 5 * 242) gives 6. Below 230 the result is held at
  // 1, also for zero and negative widths, and 5000 is held at 6. NaN needs its own case because it
  // compares false with everything and cannot be converted to an int with a defined result.
  const std::pair<qreal, int> cases[] = {
      {0, 1},    {100, 1},  {229, 1}, {230, 1},
      {471, 1},  {472, 2},  {713, 2}, {714, 3},
      {1440, 6}, {5000, 6}, {-50, 1}, {std::numeric_limits<qreal>::quiet_NaN(), 1}};
  for (const auto& [width, columns] : cases) EXPECT_EQ(appGridColumns(width), columns) << width;
}

class Launcher : public ::testing::Test {
protected:
  // The member must be in place before the stream starts, and the wait makes sure a test never
  // taps before the login has arrived. The language is fixed because a test compares the English
  // notice text.
  void SetUp() override {
    memberInAcme();
    currentUserController().streamCurrentUser();
    ASSERT_TRUE(waitUntil([] { return currentUserController().isCurrentUserLoggedIn(); }));
    Translations::instance().changeLanguage("en");
    // The presenter, page opener, gate and sign-in hook are reached through static calls and
    // outlive the fixture. These lambdas capture this, so TearDown has to replace them.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    AppRouter::setPageOpener([this](const QString& name) { pages << name; });
    bus = rootPersistentController().eventBus.stream().listen(
        [this](const EventViewModel& e) { events << e.tag; });
    // An empty gate lets openApp go on without asking; tests that need a gate install their own.
    AppLauncher::biometricGate() = {};
    AppLauncher::openSignIn() = [this] { pages << "sign-in"; };
    // Shortens the hand-off so that settle() returns quickly.
    launcher.handOffMs = 10;
  }
  // Undoes everything shared between tests. A pending identifier left behind would make the next
  // test's launcher count as opening and ignore its taps, so the removal is also waited for.
  void TearDown() override {
    bus.cancel();
    AppRouter::setPresenter({});
    AppRouter::setPageOpener({});
    AppLauncher::biometricGate() = {};
    AppLauncher::openSignIn() = {};
    const QStringList leftOver = rootPersistentController().pendingIds();
    rootPersistentController().removePendingIds(leftOver);
    waitUntil([] { return rootPersistentController().pendingIds().isEmpty(); });
  }
  // Lets the bus deliver and the hand-off run.
  void settle() {
    // Waits only for the launcher's own mark to clear and ignores a timeout. It does not prove
    // that an event has arrived, which is why callers wait on events separately.
    waitUntil([this] { return !launcher.tapped(); }, 2000);
  }

  AppLauncher launcher;
  // What the tests observe: tags from the event bus, notice titles, and opened page names, where
  // "sign-in" stands for a call of the sign-in hook.
  QStringList events, snacks, pages;
  Subscription bus;
};

TEST_F(Launcher, BothCrmTilesPostOpenCrmAndShowOpeningTogether) {
  const AppViewItem sales = appViewItemOf(namedApp(1, ApplicationType::crm, "Sales"));
  const AppViewItem finance = appViewItemOf(namedApp(2, ApplicationType::crmFinance, "Finance"));
  launcher.openApp(sales);
  // Checked before the event loop runs again, so the mark has to be set within openApp itself.
  EXPECT_TRUE(launcher.isOpeningApp(sales));
  EXPECT_TRUE(launcher.isOpeningApp(finance)) << "the same module opens for both";
  EXPECT_FALSE(launcher.isOpeningApp(mailAppItem()));
  settle();
  ASSERT_TRUE(waitUntil([this] { return !events.isEmpty(); }));
  // Only possible after settle(): while the first tap is still marked, this one would be ignored.
  launcher.openApp(finance);
  settle();
  ASSERT_TRUE(waitUntil([this] { return events.size() == 2; }));
  EXPECT_EQ(events, QStringList({"openCrm", "openCrm"}));
}

TEST_F(Launcher, EachModuleTilePostsItsModulesTag) {
  const std::pair<ApplicationType, const char*> cases[] = {
      {ApplicationType::crm, "openCrm"},
      {ApplicationType::hrm, "openHrm"},
      {ApplicationType::networking, "openNetworking"},
  };
  QStringList expected;
  for (const auto& [type, tag] : cases) {
    const AppViewItem tile = appViewItemOf(namedApp(1, type, "X"));
    EXPECT_EQ(moduleTag(tile.type), QString::fromLatin1(tag));
    launcher.openApp(tile);
    EXPECT_TRUE(launcher.isOpeningApp(tile)) << tag;
    // Each round must clear its mark, or the next tile's tap would be dropped and the wait below
    // would fail.
    settle();
    expected << QString::fromLatin1(tag);
    ASSERT_TRUE(waitUntil([&] { return events.size() == expected.size(); })) << tag;
  }
  EXPECT_EQ(events, expected);
  EXPECT_TRUE(snacks.isEmpty()) << "no tile of a built module says it is coming soon";
}

TEST_F(Launcher, TapsAreIgnoredWhileOneOpens) {
  const AppViewItem crm = appViewItemOf(namedApp(1, ApplicationType::crm, "Sales"));
  launcher.openApp(crm);
  launcher.openApp(mailAppItem());  // during the mark
  settle();
  ASSERT_TRUE(waitUntil([this] { return !events.isEmpty(); }));
  // The shell holds the module's identifier until it has opened.
  rootPersistentController().addPendingIds({PendingIdsConstants::openApp("openCrm")});
  // From here the launcher's own mark is gone and the pending identifier alone blocks taps, so
  // both ways of being busy are covered.
  ASSERT_TRUE(waitUntil([this] { return launcher.isAnyAppOpening(); }));
  EXPECT_TRUE(launcher.isOpeningApp(crm));
  launcher.openApp(mailAppItem());
  launcher.openApp(appViewItemOf(namedApp(3, ApplicationType::hrm, "People")));
  // Gives anything wrongly queued a chance to arrive before its absence is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(snacks.isEmpty()) << "not even the coming-soon notice";
  rootPersistentController().removePendingIds({PendingIdsConstants::openApp("openCrm")});
  ASSERT_TRUE(waitUntil([this] { return !launcher.isAnyAppOpening(); }));
  launcher.openApp(mailAppItem());
  settle();
  ASSERT_TRUE(waitUntil([this] { return events.size() == 2; }));
  // The exact list shows that the three ignored taps were dropped, not queued: only the mail tap
  // made after the release is posted.
  EXPECT_EQ(events, QStringList({"openCrm", "openMail"}));
}

// The gate here stores the action and never runs it, so no hand-off can clear the mark; it goes
// once guardMs has passed.
TEST_F(Launcher, AGateThatSaysNoKeepsTheMarkUntilTheGuard) {
  launcher.guardMs = 40;
  std::function<void()> held;
  AppLauncher::biometricGate() = [&held](std::function<void()> action) {
    held = std::move(action);
  };
  launcher.openApp(mailAppItem());
  ASSERT_TRUE(held);
  // Still mail after the gate was asked.
  EXPECT_EQ(launcher.tapped(), IncludedAppType::mail);
  launcher.openApp(appViewItemOf(namedApp(1, ApplicationType::crm, "Sales")));
  ASSERT_TRUE(waitUntil([this] { return !launcher.tapped(); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(Launcher, TilesThatCannotOpenAnswerComingSoonUnmarked) {
  for (ApplicationType type :
       {ApplicationType::calendar, ApplicationType::tms, ApplicationType::office}) {
    // No settle() between taps: these tiles leave no mark, so three taps in a row each get their
    // own notice.
    launcher.openApp(appViewItemOf(namedApp(1, type, "X")));
    EXPECT_FALSE(launcher.tapped());
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(snacks, QStringList({"Coming soon", "Coming soon", "Coming soon"}));
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(Launcher, ChatAndAgentsRunThePagesActions) {
  QJSEngine js;
  int chats = 0, agents = 0;
  // The Callback has the launcher as parent, so the script engine does not take ownership of it.
  launcher.setProperty(
      "openChatAction",
      QVariant::fromValue(js.newQObject(new Callback([&] { ++chats; }, &launcher))));
  const AppViewItem chat = appViewItemOf(namedApp(1, ApplicationType::chat, "Chat"));
  const AppViewItem ai = appViewItemOf(namedApp(2, ApplicationType::squad, "Agents"));
  launcher.openApp(chat);
  // Read straight after the tap, as the action runs inside openApp.
  EXPECT_EQ(chats, 1);
  // (Without an agents action the agents page opens: the app shell's launcher routes test, over
  // the program's registrations.)
  launcher.setProperty(
      "openAgentsAction",
      QVariant::fromValue(js.newQObject(new Callback([&] { ++agents; }, &launcher))));
  launcher.openApp(ai);
  EXPECT_EQ(agents, 1);
  EXPECT_TRUE(pages.isEmpty()) << "the page's action, not the router";
  EXPECT_FALSE(launcher.tapped()) << "neither marks a tile";
}

TEST_F(Launcher, TheVoiceAgentOpensLikeATileBehindTheGate) {
  EXPECT_EQ(moduleTag(IncludedAppType::voiceAgent), "openElevenAgent");
  EXPECT_EQ(enumText(IncludedAppType::voiceAgent), "IncludedAppType.voiceAgent");
  std::function<void()> held;
  AppLauncher::biometricGate() = [&held](std::function<void()> action) {
    held = std::move(action);
  };
  launcher.openVoiceAgent();
  EXPECT_TRUE(launcher.isVoiceAgentOpening()) << "marked from the tap";
  launcher.openVoiceAgent();
  ASSERT_TRUE(held);
  QCoreApplication::processEvents();
  EXPECT_TRUE(events.isEmpty()) << "nothing before the gate lets the member through";
  // Running the stored action is the gate's yes; only now may the event be posted.
  held();
  settle();
  ASSERT_TRUE(waitUntil([this] { return !events.isEmpty(); }));
  // One more pass of the event loop, so that a second event would show up in the exact comparison.
  QCoreApplication::processEvents();
  EXPECT_EQ(events, QStringList({"openElevenAgent"})) << "the second tap was ignored";
  // The shell's mark keeps it opening until the module is open.
  const QString opening = PendingIdsConstants::openApp("openElevenAgent");
  rootPersistentController().addPendingIds({opening});
  // The tap's own mark has cleared by now, so this is true through the pending identifier alone.
  ASSERT_TRUE(waitUntil([this] { return launcher.isVoiceAgentOpening(); }));
  rootPersistentController().removePendingIds({opening});
  ASSERT_TRUE(waitUntil([this] { return !launcher.isVoiceAgentOpening(); }));
  // Never listed among the member's tiles.
  for (const AppViewItem& item : launcher.userAppItems())
    EXPECT_NE(item.type, IncludedAppType::voiceAgent);
}

TEST_F(Launcher, NetworkingWithoutAMemberOpensSignIn) {
  const AppViewItem networking = appViewItemOf(namedApp(1, ApplicationType::networking, "Net"));
  launcher.openApp(networking);
  settle();
  // With a member the same tile posts its event, which gives the baseline of one for the second
  // half.
  ASSERT_TRUE(waitUntil([this] { return !events.isEmpty(); }));
  EXPECT_EQ(events, QStringList({"openNetworking"}));

  world().storedMember = std::nullopt;
  world().publishMember();
  // Without this wait the tap could still see the old member and post a second event.
  ASSERT_TRUE(waitUntil([] { return !currentUserController().isCurrentUserLoggedIn(); }));
  launcher.openApp(networking);
  settle();
  EXPECT_EQ(pages, QStringList({"sign-in"}));
  // Still the one event from the first tap: sign-in replaces the opening instead of coming before
  // it.
  EXPECT_EQ(events.size(), 1);
}

}  // namespace

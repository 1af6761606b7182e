// The entry view's dispatcher of app-wide events, logout and the session-expired popup, with the
// account area and the router replaced by recorders.
#include "app_shell/entry_controller.h"
#include "app_shell/module_registry.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/constants/pending_ids_constants.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <QQmlEngine>
#include <QQuickItem>

#include "recording_module.h"
#include "support/async.h"
#include "support/qml_view.h"

namespace {

// Stands for the popup route: completes when told to.
class PopupRoute : public QObject {
  Q_OBJECT
signals:
  // A test emits this to let the coroutine waiting in showSessionExpired run on; until then the
  // popup counts as open.
  void closed();
};

// The controller's surroundings as plain fields. The service lambdas capture this and read the
// fields at call time, so a test may change signedIn or email after the controller is built. The
// object must therefore stay where it is and outlive every use of its services.
struct EntryWorld {
  bool signedIn = true;
  bool chatApp = true;
  QString email = QStringLiteral("ana@acme.example");
  QStringList calls;
  // Lent out by reference through sessionExpiredShown. Nothing in this struct writes it, so a
  // change that a test sees was made through that reference.
  bool shownFlag = false;
  int popups = 0;
  PopupRoute route;

  EntryController::Services services() {
    EntryController::Services s;
    s.isSignedIn = [this] { return signedIn; };
    s.hasChatApp = [this] { return chatApp; };
    s.email = [this] { return email; };
    s.currentOrganization = []() -> QCoro::Task<CurrentOrganization> {
      co_return CurrentOrganization{QStringLiteral("acme"), 1};
    };
    // As the real sign-out: the member ends, then the completion runs.
    s.logout = [this](const std::function<void()>& done) {
      // Recorded before done() runs, so "logout" stands ahead of whatever page the completion
      // opens. The expected lists below rely on that order.
      calls << "logout";
      MemberLifetime::instance().end(MemberEnd::signOut);
      done();
    };
    s.openSignInReplacingAll = [this](const QString& e, const QString& d) {
      calls << "sign in " + e + " " + d;
    };
    s.openOnboardingReplacingAll = [this] { calls << "onboarding"; };
    s.openMainPageReplacingAll = [this] { calls << "main page"; };
    s.openChangePassword = [this] { calls << "change password"; };
    s.openPermissionsPage = [this] { calls << "permissions page"; };
    s.showLogoutConfirmation = [this] { calls << "confirm logout"; };
    // The count rises before the wait, so a test can see the popup while it is still open. The
    // task ends only when route emits closed.
    s.showSessionExpired = [this]() -> QCoro::Task<void> {
      ++popups;
      co_await qCoro(&route, &PopupRoute::closed);
    };
    // The written return type matters: without bool& the lambda would return a copy, and a write
    // by the caller would never reach shownFlag.
    s.sessionExpiredShown = [this]() -> bool& { return shownFlag; };
    return s;
  }
};

// One controller with its four recording modules. The order of the members counts: entry is built
// from registry, locator and world, so they come before it, and being last it is destroyed first,
// while they still exist.
struct Dispatcher {
  std::shared_ptr<RecordingModule> crm = std::make_shared<RecordingModule>("openCrm");
  // The one module built with true; the dispatch of its tag is expected to throw.
  std::shared_ptr<RecordingModule> mail = std::make_shared<RecordingModule>("openMail", true);
  std::shared_ptr<RecordingModule> chat = std::make_shared<RecordingModule>("openConversations");
  std::shared_ptr<RecordingModule> networking = std::make_shared<RecordingModule>("openNetworking");
  ModuleRegistry registry{{crm, mail, chat, networking}};
  ServiceLocator locator;
  EntryWorld world;
  EntryController entry{registry, locator, world.services()};
};

// Looks only at the open-app ids and ignores any other pending id; with nothing pending it is
// true. The ids belong to the shared root controller, so a mark left by one test would show up in
// the next.
bool noOpenAppPending() {
  for (const auto& id : rootPersistentController().pendingIds())
    if (PendingIdsConstants::isOpenApp(id)) return false;
  return true;
}

}  // namespace

TEST(EntryDispatcher, MiniAppsOpenOnlyForAMember) {
  Dispatcher d;
  d.world.signedIn = false;
  runTask(d.entry.dispatch({"openCrm", {}}));
  runTask(d.entry.dispatch({"openConversations", {}}));
  runTask(d.entry.dispatch({"openPermission", {}}));
  // The sum is zero only if none of the three modules was initialised.
  EXPECT_EQ(d.crm->inits + d.chat->inits + d.networking->inits, 0);
  EXPECT_TRUE(d.world.calls.isEmpty()) << "no permissions page without a member";
  EXPECT_TRUE(noOpenAppPending());

  // Two quick ones with a member: one initialisation, two openings, the mark gone afterwards.
  d.world.signedIn = true;
  // A QCoro task starts running when it is called, so the second dispatch begins before the first
  // is awaited. Awaiting a before making b would run them one after the other and lose the overlap
  // this checks.
  auto twice = [&]() -> QCoro::Task<void> {
    auto a = d.entry.dispatch({"openCrm", {}});
    auto b = d.entry.dispatch({"openCrm", {}});
    co_await std::move(a);
    co_await std::move(b);
  };
  runTask(twice());
  EXPECT_EQ(d.crm->inits, 1);
  EXPECT_EQ(d.crm->opens, 2);
  EXPECT_TRUE(d.crm->pendingDuringInit);
  // Polled, not checked once, because the mark may go a little after the dispatch itself has
  // ended.
  EXPECT_TRUE(waitUntil(noOpenAppPending));
}

TEST(EntryDispatcher, AFailedModuleStillClearsItsMarkAndPassesTheFailureOn) {
  Dispatcher d;
  // The exception has to travel through the dispatch task and out of runTask; a dispatcher that
  // swallowed it would fail here.
  EXPECT_THROW(runTask(d.entry.dispatch({"openMail", {}})), std::runtime_error);
  EXPECT_TRUE(d.mail->pendingDuringInit);
  EXPECT_TRUE(waitUntil(noOpenAppPending));
  EXPECT_EQ(d.mail->opens, 0);
}

// Each row gets a fresh Dispatcher, so the counts start at zero. The first two rows differ only in
// chatApp: without the chat application the tag initialises nothing, with it the chat module is
// initialised once but not opened. The "logout" tag only asks for confirmation, so no "logout"
// call is recorded.
TEST(EntryDispatcher, OtherTagsInTheirOrder) {
  struct Case {
    const char* tag;
    bool chatApp;
    int chatInits, networkingInits;
    QStringList calls;
  };
  const QList<Case> cases{
      {"openConversations", false, 0, 0, {}},
      {"openConversations", true, 1, 0, {}},
      {"networkingDeepLink", true, 0, 1, {}},
      {"openPermission", true, 0, 1, {"permissions page"}},
      {"changePassword", true, 0, 0, {"change password"}},
      {"logout", true, 0, 0, {"confirm logout"}},
      {"organizationChanged", true, 0, 0, {}},
  };
  for (const auto& c : cases) {
    Dispatcher d;
    d.world.chatApp = c.chatApp;
    LogCapture log;
    runTask(d.entry.dispatch({c.tag, {}}));
    EXPECT_EQ(d.chat->inits, c.chatInits) << c.tag;
    EXPECT_EQ(d.chat->opens, 0) << c.tag << ": the chat module is never opened from here";
    EXPECT_EQ(d.networking->inits, c.networkingInits) << c.tag;
    EXPECT_EQ(d.world.calls, c.calls) << c.tag;
    EXPECT_FALSE(log.contains("is not in this build")) << c.tag;
  }
}

TEST(EntryLogout, LeavesForSignInWithTheEmailOrForOnboarding) {
  struct Case {
    bool signedIn;
    QString email;
    QStringList calls;
  };
  const QList<Case> cases{
      {true, "ana@acme.example", {"logout", "sign in ana@acme.example acme"}},
      {true, "", {"logout", "onboarding"}},
      {false, "ana@acme.example", {"logout", "onboarding"}},
  };
  for (const auto& c : cases) {
    Dispatcher d;
    d.world.signedIn = c.signedIn;
    d.world.email = c.email;
    runTask(d.entry.logout());
    EXPECT_EQ(d.world.calls, c.calls) << c.email.toStdString();
    // The chat and relationship modules are readied to clear their data; both readyings end
    // before this round's registry goes (a module still starting would wake into a dead one).
    EXPECT_EQ(d.chat->inits, 1);
    EXPECT_EQ(d.networking->inits, 1);
    EXPECT_TRUE(runTask(d.registry.ensureInit("openConversations", d.locator)));
    EXPECT_TRUE(runTask(d.registry.ensureInit("openNetworking", d.locator)));
    // Gives events still queued a turn while this round's Dispatcher exists.
    QCoreApplication::processEvents();
  }
}

// Each kind of member end clears the chat cache and the relationship store; an organisation switch
// then opens the new organisation's workspace over the whole stack, once every area has ended.
TEST(EntryMemberEnd, ClearsTheStoresAndAfterASwitchOpensTheWorkspace) {
  struct Case {
    MemberEnd why;
    QStringList calls;
  };
  const QList<Case> cases{{MemberEnd::signOut, {}},
                          {MemberEnd::sessionExpired, {}},
                          {MemberEnd::organizationSwitch, {"main page"}}};
  for (const auto& c : cases) {
    Dispatcher d;
    // Ends the member directly, not through the logout service, so no "logout" is recorded and the
    // sign-out row expects an empty list.
    MemberLifetime::instance().end(c.why);
    // No event has been processed since end() returned, so a page opened from inside it would show
    // up here.
    EXPECT_TRUE(d.world.calls.isEmpty()) << "the page opens after every end ran";
    EXPECT_TRUE(waitUntil([&] { return d.chat->inits == 1 && d.networking->inits == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(d.world.calls, c.calls) << memberEndName(c.why).toStdString();
    EXPECT_TRUE(runTask(d.registry.ensureInit("openConversations", d.locator)));
    EXPECT_TRUE(runTask(d.registry.ensureInit("openNetworking", d.locator)));
  }
}

TEST(EntrySessionExpiry, TwoExpiriesShowOnePopupAfterTheDelay) {
  Dispatcher d;
  // Shortened so that the test does not sit through the normal delay.
  d.entry.sessionExpiredDelayMs = 50;
  StreamController<QString> expiries{StreamController<QString>::Kind::SingleListener};
  LogCapture log;
  d.entry.listenSessionExpiry(expiries.stream());
  expiries.add("sessionExpired_super_app");
  expiries.add("sessionExpired_super_app");
  // Waits until both expiries were handled. Checking the popup count sooner could pass merely
  // because the second one had not run yet.
  ASSERT_TRUE(waitUntil([&] { return log.count("_handleSessionExpired ") == 2; }));
  EXPECT_EQ(log.count("get session expired sessionExpired_super_app"), 2);
  EXPECT_EQ(d.world.popups, 1);
  EXPECT_TRUE(d.world.shownFlag);
  EXPECT_TRUE(log.contains("_handleSessionExpired true"));
  // The member ended once, before the one popup.
  EXPECT_EQ(log.count("member end (session expiry)"), 1);

  // Once the popup's route is gone, a later expiry shows it again.
  emit d.world.route.closed();
  // The closed signal lets the popup's task finish, after which the flag drops. The next expiry is
  // sent only then, since one that arrives while the flag is set shows no popup.
  EXPECT_TRUE(waitUntil([&] { return !d.world.shownFlag; }));
  expiries.add("sessionExpired_super_app");
  EXPECT_TRUE(waitUntil([&] { return d.world.popups == 2; }));
}

// The first page, shown in a window's navigator as the main window shows it.
TEST(EntryFirstPage, OnboardingWithoutAMemberTheMainPageWithOne) {
  EntryController::registerPages();
  Translations::instance().initialise();
  QQmlEngine engine;
  setUpKitEngine(engine);
  for (const bool signedIn : {false, true}) {
    auto& windows = DesktopWindows::instance();
    auto view =
        QmlView::fromText(R"(import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
Window { id: window; width: 1280; height: 820; visible: true
  property Navigator navigator
  NavigatorHost { anchors.fill: parent; navigator: window.navigator } })",
                          {{"navigator", QVariant::fromValue(windows.mainNavigator())}}, &engine);
    ASSERT_TRUE(view && view->window());
    windows.setMainWindow(view->window());
    Dispatcher d;
    d.entry.showFirstPage(signedIn);
    const QString page = EntryController::firstPage(signedIn);
    // The exact list also catches a page of the first round that is still on the navigator in the
    // second.
    EXPECT_EQ(windows.mainNavigator()->routes(), QStringList{page});
    const char* shown = signedIn ? "desktopShell" : "onboardingPage";
    const char* absent = signedIn ? "onboardingPage" : "mainIncludedPage";
    // An item can exist before it is laid out, so visibility and a real width are awaited too.
    EXPECT_TRUE(waitUntil([&] {
      auto* item = view->item(shown);
      return item && item->isVisible() && item->width() > 0;
    })) << shown;
    EXPECT_EQ(view->item(absent), nullptr);
    view->snapshot(QStringLiteral("first_page_") + page);
    // The view and its window are destroyed at the end of the round, so the shared DesktopWindows
    // is told to let go of the window first.
    windows.setMainWindow(nullptr);
  }
}

#include "entry_controller_test.moc"

// The two popups of the entry view: logout can be cancelled, the expired session cannot, and its
// clock animation plays.
TEST(EntryPopups, LogoutCanBeCancelledTheExpiredSessionCannot) {
  Translations::instance().initialise();
  QQmlEngine engine;
  setUpKitEngine(engine);
  for (const char* name : {"LogoutConfirmPopup", "SessionExpiredPopup"}) {
    const bool expired = QString(name) == "SessionExpiredPopup";
    // The popup's type name replaces %1, so both popups are loaded in the same 900 by 640
    // surroundings.
    auto view = QmlView::fromText(QString(R"(import QtQuick
import Tarvo.AppShell
Item { width: 900; height: 640
  %1 { anchors.fill: parent } })")
                                      .arg(name)
                                      .toUtf8(),
                                  {}, &engine);
    ASSERT_TRUE(view && view->root()) << name;
    view->settle();
    // The button must exist in both popups, as the item is used without a null check; only its
    // visibility differs.
    EXPECT_EQ(view->item("cancelButton")->isVisible(), !expired) << name;
    EXPECT_EQ(view->text("confirmTitle"), expired ? "Session expired" : "Log out");
    if (expired) {
      QQuickItem* clock = view->item("sessionExpiredClock");
      ASSERT_NE(clock, nullptr);
      EXPECT_TRUE(waitUntil([&] { return clock->property("status").toInt() == 2; }))
          << "the clock animation loads (status " << clock->property("status").toInt() << ")";
    }
    view->snapshot(name);
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  }
}

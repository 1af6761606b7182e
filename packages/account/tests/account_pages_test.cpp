// The account pages offscreen: what they show for a signed-in member, driven through their
// controllers, written to PNG when TARVO_SNAPSHOT_DIR is set.
#include "account/current_user_controller.h"
#include "account/main_app_controller.h"
#include "account/main_app_router.h"
#include "account/main_entry_app_controller.h"
#include "account_fakes.h"
#include "common/detached_task.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"
#include "ui_kit/routing/app_popup.h"
#include "ui_kit/tests/kit_engine.h"

#include "support/async.h"
#include "support/dark_theme.h"
#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/route_catcher.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// Every item of the scene, depth first (Repeater rows included).
QList<QQuickItem*> sceneItems(QmlView& view) {
  // Parents come before their children, and siblings in childItems order. Tests that index rows or
  // compare whole lists of titles rely on that order.
  QList<QQuickItem*> out;
  // A std::function captured by reference, because the lambda has to call itself by name.
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    out << item;
    for (QQuickItem* child : item->childItems()) walk(child);
  };
  walk(view.window()->contentItem());
  return out;
}

// Whether the rows of an animated list, each the content of its row's window, are shown whole.
bool rowsWhole(const QList<QQuickItem*>& contents) {
  // An empty list counts as whole, so a caller first waits for the number of rows it expects.
  for (QQuickItem* content : contents) {
    // The content's parent is the window and the window's parent is the row. Content taken out of
    // the scene has no such chain and counts as not whole. So does a row without a sizeFactor
    // property, which reads as 0.
    QQuickItem* row = content->parentItem() ? content->parentItem()->parentItem() : nullptr;
    if (!row || row->property("sizeFactor").toDouble() != 1.0 || row->opacity() != 1.0)
      return false;
  }
  return true;
}

// isVisible is the effective state, so with visibleOnly an item inside a hidden parent is left out
// too.
QList<QQuickItem*> named(QmlView& view, const QString& name, bool visibleOnly = false) {
  QList<QQuickItem*> out;
  for (QQuickItem* i : sceneItems(view))
    if (i->objectName() == name && (!visibleOnly || i->isVisible())) out << i;
  return out;
}

// An item without a text property adds an empty string, so the result keeps one entry for each
// item.
QStringList texts(const QList<QQuickItem*>& items) {
  QStringList out;
  for (QQuickItem* i : items) out << i->property("text").toString();
  return out;
}

// Signs a member in before each test and gives it a fresh engine. A test opens its page through
// openThrough, or loads a component by its address, and keeps it in view, which TearDown destroys.
class AccountPagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to come first, because it resets the world and would wipe the fields set below.
    memberInAcme();
    world().storedMember->jobTitle = QStringLiteral("Product lead");
    world().storedApps["acme"] = {app(1, ApplicationType::chat, "t")};
    world().organizations = {{1, "Acme Inc", "acme", std::nullopt},
                             {2, "Beta Ltd", "beta.io", std::nullopt},
                             {3, "Gamma Studio", "gamma", std::nullopt}};
    engine = kitEngine();
    // The expected texts are English and the translations are shared by the process, so the
    // language is set anew for each test.
    Translations::instance().changeLanguage("en");
    // The controller is shared between tests, and the reset has dropped the stream controllers it
    // listened to. Without a new subscription publishMember would not reach it. The stored member
    // is already complete here, as the stream is seeded at this call.
    currentUserController().streamCurrentUser();
    ASSERT_TRUE(waitUntil([] { return currentUserController().isCurrentUserLoggedIn(); }));
  }
  void TearDown() override {
    // The view goes before the engine, since its items were created by that engine and must not
    // outlive it.
    view.reset();
    engine.reset();
    // The pages made the shared MainEntry, which keeps listening to the app's events; the next
    // test starts without it, as the program does.
    ControllerRegistry::instance().remove<MainEntryAppController>();
  }
  // What `open`, one of the program's openers, asks the navigator of a main window of
  // `windowSize` for, loaded at `size` with `extra` added to the properties it was given: the page
  // a person reaches from the program.
  std::unique_ptr<QmlView> openThrough(const std::function<void()>& open, QSize windowSize,
                                       QSize size, const QVariantMap& extra = {}) {
    // Stands in for the navigator of a window of this size, which is what makes an opener choose
    // between dialog and page. It lives for this call, so a test that expects a further route sets
    // up its own.
    RouteCatcher router(windowSize);
    open();
    // An opener may ask for its route later, from a task, so the route is waited for.
    if (!waitUntil([&] { return !router.routes.isEmpty(); })) {
      // The ASSERT macros need a function returning void, so this records the failure and returns
      // null; callers check the view before using it.
      ADD_FAILURE() << "the opener opened nothing";
      return nullptr;
    }
    // A copy of what the program passed. Where extra has the same key, its value replaces the
    // program's.
    QVariantMap props = router.routes.constLast().properties;
    props.insert(extra);
    return load(router.routes.constLast().url, props, size);
  }
  // A popup's content on its own, by its address.
  std::unique_ptr<QmlView> load(const QString& url, const QVariantMap& props, QSize size) {
    auto v = QmlView::fromUrl(QUrl(url), props, engine.get());
    if (v && v->root()) {
      // The window and the root get their size before the view is shown, so the first visible
      // layout already has the final dimensions.
      v->window()->resize(size);
      if (auto* item = qobject_cast<QQuickItem*>(v->root())) item->setSize(size);
      v->show();
      v->settle();
    }
    return v;
  }
  // Declared before view, so that the members' own destruction, which runs in reverse, also takes
  // the view first.
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
};

TEST_F(AccountPagesTest, SettingsDialogShowsTheMemberAndItsRows) {
  view = openThrough(&MainAppRouter::openSuperSettingsPage, {1280, 800}, {520, 640});
  ASSERT_TRUE(view && view->root());
  EXPECT_TRUE(view->root()->property("asDialog").toBool()) << "a wide window opens the dialog";
  // The name arrives from a lookup the page starts, so it may still be missing when the page is
  // first shown.
  ASSERT_TRUE(
      waitUntil([&] { return currentUserController().workspaceNameText() == "Acme Inc"; }, 2000));
  view->settle();
  EXPECT_EQ(view->text("memberName"), "Ana Pop");
  EXPECT_EQ(view->text("memberEmail"), "ana@acme.io");
  EXPECT_EQ(view->text("memberInitials"), "AP");
  EXPECT_TRUE(view->property("memberJob", "visible").toBool());
  EXPECT_TRUE(view->property("settingsDialogTitle", "visible").toBool());
  // The workspace row shows the organisation's name; the sign-out row has no chevron.
  const QStringList titles = texts(named(*view, "settingsRowTitle"));
  // Only visible values are read: of the seven rows, workspace and language show one. The titles
  // above are taken unfiltered.
  const QStringList values = texts(named(*view, "settingsRowValue", true));
  const auto chevrons = named(*view, "settingsRowChevron", true).size();
  EXPECT_EQ(titles, (QStringList{"Workspace", "Notifications", "Devices", "Security", "Privacy",
                                 "Voice and language", "Sign out"}));
  EXPECT_EQ(values, (QStringList{"Acme Inc", "English"}));
  // Seven rows, less the workspace row with its arrow and the sign-out row without a mark, leave
  // five chevrons.
  EXPECT_EQ(chevrons, 5) << "the workspace row opens in place and shows an arrow instead";
  EXPECT_TRUE(view->property("workspaceArrow", "visible").toBool());
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  view->snapshot("account_settings_dialog");

  // The workspace row opens the organisations in place; choosing another one switches.
  ASSERT_TRUE(waitUntil(
      [&] { return currentUserController().containPendingKey("getOrganizations") == false; }));
  // The click waits for the organisations request to end, so that the list opens on loaded data.
  ASSERT_TRUE(view->click("workspaceArrow"));
  ASSERT_TRUE(waitUntil([&] { return named(*view, "organizationOption").size() == 3; }));
  view->settle();
  view->snapshot("account_settings_workspace_dropdown");
  // Index 2 is the third organisation of SetUp, Gamma Studio, whose domain "gamma" the journal
  // must show.
  ASSERT_TRUE(view->click(named(*view, "organizationOption")[2]));
  EXPECT_TRUE(waitUntil([] { return world().journal.contains("setCurrentOrganization gamma"); }));
}

// The workspace is renamed while the workspace row's organisations are open in place: the row
// shows the new name, and the open list stays open on the same rows.
TEST_F(AccountPagesTest, TheOpenWorkspaceListStaysOpenWhenTheWorkspaceIsRenamed) {
  // The rows' value texts are read again on each change, so a rename could easily rebuild them;
  // the test therefore watches the items themselves and not just their texts.
  view = openThrough(&MainAppRouter::openSuperSettingsPage, {1280, 800}, {520, 640});
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(
      waitUntil([&] { return currentUserController().workspaceNameText() == "Acme Inc"; }, 2000));
  ASSERT_TRUE(waitUntil(
      [&] { return currentUserController().containPendingKey("getOrganizations") == false; }));
  view->settle();
  // A QPointer turns null when its item is destroyed, so a rebuilt row shows up as null below
  // instead of as a dangling address.
  const QPointer<QQuickItem> workspaceRow = view->item(QStringLiteral("settingsRow_workspace"));
  ASSERT_TRUE(workspaceRow);
  ASSERT_TRUE(view->click("workspaceArrow"));
  ASSERT_TRUE(waitUntil([&] { return named(*view, "organizationOption").size() == 3; }));
  const QPointer<QQuickItem> option = named(*view, "organizationOption").at(2);
  // Changes what the service would answer; nothing is published for organisations, so the name has
  // to be loaded again to reach the page.
  world().organizations[0].name = QStringLiteral("Acme Group");
  runTask(currentUserController().loadWorkspaceName());
  ASSERT_TRUE(
      waitUntil([&] { return currentUserController().workspaceNameText() == "Acme Group"; }, 2000));
  view->settle();
  EXPECT_TRUE(texts(named(*view, "settingsRowValue", true)).contains(QStringLiteral("Acme Group")));
  EXPECT_TRUE(workspaceRow) << "the workspace row was built again";
  EXPECT_EQ(workspaceRow, view->item(QStringLiteral("settingsRow_workspace")));
  EXPECT_EQ(named(*view, "organizationOption").size(), 3) << "the list stays open";
  EXPECT_TRUE(option) << "on the same rows";
  // Choosing an entry after the rename shows that the kept rows still act, not merely that they
  // are drawn.
  ASSERT_TRUE(view->click(named(*view, "organizationOption")[2]));
  EXPECT_TRUE(waitUntil([] { return world().journal.contains("setCurrentOrganization gamma"); }));
}

// The member card's photo is cut to its circle over the initials; where it cannot be loaded the
// initials stay, in both forms.
TEST_F(AccountPagesTest, TheMemberCardsPhotoIsCutToItsCircleAndTheInitialsStandInForIt) {
  PhotoServer photos;
  struct Case {
    const char* name;
    QSize window;
    const char* path;
    bool shown;
  };
  // Each photo, the one that loads and the one that doesn't, is tried at both window widths, 1280
  // for the dialog and 420 for the page.
  for (const Case& c : {Case{"the dialog, a photo", {1280, 800}, "/photo.png", true},
                        Case{"the page, a photo", {420, 700}, "/photo.png", true},
                        Case{"the dialog, a photo that is gone", {1280, 800}, "/gone.png", false},
                        Case{"the page, a photo that is gone", {420, 700}, "/gone.png", false}}) {
    SCOPED_TRACE(c.name);
    world().storedMember->photo.file = photos.url(c.path);
    world().publishMember();
    // The page reads the controller, so it is opened once the new address has arrived there. In
    // the second case the address is the same as in the first and the wait ends at once.
    ASSERT_TRUE(
        waitUntil([&] { return currentUserController().photoUrl() == photos.url(c.path); }));
    view = openThrough(&MainAppRouter::openSuperSettingsPage, c.window, {c.window.width(), 640});
    ASSERT_TRUE(view && view->root());
    QQuickItem* photo = view->item("memberPhoto");
    ASSERT_NE(photo, nullptr);
    QQuickItem* initials = view->item("memberInitials");
    if (c.shown) {
      EXPECT_TRUE(isCutToItsCorners(*view, photo, {22, 22, 22, 22}, Qt::red));
      view->settle();
      EXPECT_FALSE(initials->isVisible()) << "the photo covers them";
      view->snapshot(view->root()->property("asDialog").toBool() ? "account_member_photo_dialog"
                                                                 : "account_member_photo_page");
    } else {
      // The initials also show while a photo is still loading, so checking them before the load
      // has failed would prove nothing.
      ASSERT_TRUE(waitUntil([&] { return photo->property("failed").toBool(); }));
      view->settle();
      EXPECT_TRUE(initials->isVisible());
      EXPECT_EQ(view->text("memberInitials"), "AP");
    }
    // Without this the old page would live on until the next one had been built, because the
    // assignment above replaces it after openThrough returns.
    view.reset();
  }
}

TEST_F(AccountPagesTest, SettingsPageFormWithFirstNameOnlyAndRomanian) {
  CurrentUserEntity m = member(8, "sso-2");
  // With no last name the name must read "Ana" without a trailing space, and the initials "A"
  // instead of "AP".
  m.lastName.clear();
  world().storedMember = m;
  world().publishMember();
  // The published member reaches the controller through its stream; the page is opened after that,
  // so its first state is already the new member's.
  ASSERT_TRUE(waitUntil([] { return currentUserController().lastName().isEmpty(); }));
  runTask(mainSuperAppController().iniCurrentLanguageApp("ro"));
  view = openThrough(&MainAppRouter::openSuperSettingsPage, {420, 700}, {420, 700});
  ASSERT_TRUE(view && view->root());
  EXPECT_FALSE(view->root()->property("asDialog").toBool()) << "a narrow window opens the page";
  EXPECT_EQ(view->text("memberName"), "Ana");
  EXPECT_EQ(view->text("memberInitials"), "A");
  EXPECT_FALSE(view->property("settingsDialogTitle", "visible").toBool());
  // The expectation goes through tr while Romanian is active, so both sides use the same
  // translation of the language's name.
  EXPECT_TRUE(texts(named(*view, "settingsRowValue", true)).contains(tr("romanian")));
  view->snapshot("account_settings_page");
  // The language is held by objects that outlive the test, so it is put back to English.
  runTask(mainSuperAppController().iniCurrentLanguageApp("en"));
}

TEST_F(AccountPagesTest, SettingsPageInTheDarkTheme) {
  // Comes before the page is opened, so the page is built with the dark colours instead of
  // switching to them.
  const DarkThemeScope dark;
  const Theme& theme = Theme::instance();
  view = openThrough(&MainAppRouter::openSuperSettingsPage, {420, 700}, {420, 700});
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(
      waitUntil([&] { return currentUserController().workspaceNameText() == "Acme Inc"; }, 2000));
  view->settle();
  EXPECT_EQ(view->root()->property("color").value<QColor>(), theme.backgroundAlt());
  EXPECT_EQ(view->property("memberName", "color").value<QColor>(), theme.textPrimary());
  const auto titles = named(*view, "settingsRowTitle");
  // The loop below would pass without checking anything if no title were found.
  ASSERT_FALSE(titles.isEmpty());
  // Beyond matching the theme's own values, each title must really be light: a lightness above 0.6
  // on a scale from 0 to 1.
  for (QQuickItem* title : titles)
    EXPECT_GT(title->property("color").value<QColor>().lightnessF(), 0.6)
        << title->property("text").toString().toStdString();
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
  view->snapshot("account_settings_page_dark");
}

TEST_F(AccountPagesTest, DeviceManagerListsTheOtherDevicesAndOffersTheScanner) {
  // This session has no device name, so its title is made from the user agent: "iOS 17.2" in it
  // becomes "Mobile app on iOS". The laptop's given name is shown as it stands.
  AccountSessionEntity phone = session("s2", "qr_login");
  phone.userAgent = "Tarvo/3.1.0 (42; iOS 17.2)";
  phone.ipAddress = "10.0.0.9";
  phone.createdAt = "2026-03-01T10:15:00Z";
  AccountSessionEntity laptop = session("s3", "password");
  laptop.deviceName = "Firefox on Linux";
  laptop.ipAddress = "192.168.1.4";
  // Three sessions give two rows, because s1 is the current one and the list shows the other
  // devices.
  world().sessions = {session("s1", "password", true), phone, laptop};
  view = openThrough(&MainAppRouter::openDeviceManagerPage, {480, 760}, {480, 760});
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(waitUntil([&] { return named(*view, "sessionTitle").size() == 2; }));
  // The rows come in through the list's transition; the member sees them once it ends.
  const auto rowsStill = [&] { return rowsWhole(named(*view, "sessionRow")); };
  ASSERT_TRUE(waitUntil(rowsStill));
  view->settle();
  EXPECT_FALSE(view->property("emptySessions", "visible").toBool());
  EXPECT_TRUE(view->property("addSessionSection", "visible").toBool());
  EXPECT_EQ(texts(named(*view, "sessionTitle")),
            (QStringList{"Mobile app on iOS", "Firefox on Linux"}));
  view->snapshot("account_device_manager_page");

  // Revoking the phone: its row leaves through the list's transition, and the laptop's row is the
  // same item throughout, moved up rather than built again.
  // The question is the kit's message with the page's texts; its "ok" revokes, and the message
  // stays up until the service has agreed.
  QQuickItem* laptopRow = named(*view, "sessionRow")[1];
  // The catcher used by openThrough is gone by now, so the question that the tap opens needs one
  // of its own.
  RouteCatcher router({480, 760});
  ASSERT_TRUE(view->click(named(*view, "sessionRow")[0]));
  ASSERT_TRUE(waitUntil([&] { return !router.routes.isEmpty(); }));
  const CaughtRoute asked = router.routes.constLast();
  EXPECT_EQ(asked.how, "dialog");
  EXPECT_EQ(asked.url, ui_kit::AppPopup::kMessageDialog);
  EXPECT_EQ(asked.properties.value("iconName").toString(), "unplugIcon");
  // The catcher records the dialog without showing it, so the question is built here from the
  // recorded properties. Its button still runs the page's own action, as the journal entry below
  // shows.
  auto question = load(asked.url, asked.properties, {400, 520});
  ASSERT_TRUE(question && question->root());
  EXPECT_EQ(question->text("messagePopupTitle"), tr("revoke_session"));
  EXPECT_EQ(question->text("messagePopupDescription"), tr("revoke_session_description"));
  EXPECT_EQ(question->text("messagePopupButton"), tr("ok"));
  EXPECT_TRUE(router.navigator->holds(asked.name));
  question->snapshot("account_revoke_question");
  // While the service has not answered, the question stays up with its button busy, and a second
  // "ok" sends nothing.
  world().revokeHold = std::make_shared<QPromise<void>>();
  world().revokeHold->start();
  ASSERT_TRUE(question->click("messagePopupButton"));
  // The fake journals the call before it waits on the hold, so this entry proves that the service
  // was asked while its answer is still out.
  ASSERT_TRUE(waitUntil([] { return world().journal.contains("revokeSession s2"); }));
  ASSERT_TRUE(waitUntil([&] { return question->property("messagePopupButton", "busy").toBool(); }));
  EXPECT_TRUE(router.navigator->holds(asked.name));
  question->snapshot("account_revoke_question_busy");
  // Past the button's burst of taps, so that the press counts as a tap of its own.
  ASSERT_TRUE(
      waitUntil([&] { return !question->property("messagePopupButton", "windowOpen").toBool(); }));
  ASSERT_TRUE(question->click("messagePopupButton"));
  // A second request would have been journalled as a second entry.
  EXPECT_EQ(world().journal.count("revokeSession s2"), 1);
  // Finishing lets the fake remove the session and publish the shorter list. The fake has its own
  // copy of the pointer, so the world's can be dropped straight away.
  world().revokeHold->finish();
  world().revokeHold.reset();
  ASSERT_TRUE(waitUntil([&] { return !router.navigator->holds(asked.name); }))
      << "closed once the device was revoked";
  ASSERT_TRUE(waitUntil([&] { return named(*view, "sessionTitle").size() == 1; }));
  ASSERT_TRUE(waitUntil(rowsStill));
  view->settle();
  EXPECT_EQ(texts(named(*view, "sessionTitle")), QStringList{"Firefox on Linux"});
  // Compares addresses: a row built again would be another item. value(0) gives null on an empty
  // list, where an index would assert.
  EXPECT_EQ(named(*view, "sessionRow").value(0), laptopRow);
  EXPECT_FALSE(view->property("emptySessions", "visible").toBool());
  // Scanning and the pair question: DeviceManagerScan (app_popup_test.cpp).
}

// Pulled past the kit's trigger and let go, the device list synchronises again; its header says
// "refreshing" while the synchronisation runs and closes as it ends, however it ended.
TEST_F(AccountPagesTest, PullingTheDeviceListSaysRefreshingWhileItSynchronisesThenCloses) {
  AccountSessionEntity laptop = session("s3", "password");
  laptop.deviceName = "Firefox on Linux";
  // The current session is left out of the list, so one row is expected throughout.
  world().sessions = {session("s1", "password", true), laptop};
  view = openThrough(&MainAppRouter::openDeviceManagerPage, {480, 760}, {480, 760});
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(waitUntil([&] { return named(*view, "sessionTitle").size() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return rowsWhole(named(*view, "sessionRow")); }));
  QQuickItem* list = view->item("devicesList");
  ASSERT_NE(list, nullptr);
  QQuickItem* header = refreshHeader(list);
  ASSERT_NE(header, nullptr);
  // The page also synchronises as it opens, and a header still open from that would spoil the
  // heights measured below.
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return header->height() == 0;
  })) << "the opening synchronisation shows no header";
  struct Case {
    const char* name;
    std::optional<Failure> failure;
  };
  // The header has to close after a failure as well as after a success, so both rounds run the
  // same steps on the same page.
  for (const Case& c : {Case{"synchronised", std::nullopt},
                        Case{"the service fails", ServerFailure(Json(nullptr), 500)}}) {
    SCOPED_TRACE(c.name);
    world().sessionsSyncFailure = c.failure;
    // A new promise for each round, as a finished one would no longer hold anything back.
    world().sessionsSyncHold = std::make_shared<QPromise<void>>();
    world().sessionsSyncHold->start();
    // The journal already holds the opening synchronisation and, in the second round, the first
    // pull. The test therefore waits for one more entry than now, not for a fixed number.
    const auto syncs = world().journal.count("syncActiveSessions");
    // The callback checks the header while the list is pulled past the trigger but not yet let go;
    // "refreshing" is expected after that.
    pullDown(*view, list, 200, [&] { EXPECT_EQ(refreshHeaderText(list), ::tr("release_ready")); });
    ASSERT_TRUE(
        waitUntil([&] { return world().journal.count("syncActiveSessions") == syncs + 1; }));
    view->settle();
    EXPECT_EQ(refreshHeaderText(list), ::tr("refreshing"));
    EXPECT_GT(header->height(), 0) << "open while the synchronisation runs";
    if (!c.failure) view->snapshot("account_device_manager_refreshing");
    // Taken out of the world before it is finished, so a synchronisation that starts later isn't
    // held, while the local copy keeps the promise alive.
    const auto hold = std::exchange(world().sessionsSyncHold, nullptr);
    hold->finish();
    EXPECT_TRUE(waitUntil([&] {
      view->settle();
      return header->height() == 0;
    })) << "closed as the synchronisation ends";
    // A success publishes the same list again and a failure publishes nothing, so one row remains
    // either way.
    EXPECT_EQ(named(*view, "sessionTitle").size(), 1) << "the rows stay";
  }
  world().sessionsSyncFailure.reset();
}

TEST_F(AccountPagesTest, DeviceManagerDialogWithoutDevicesShowsTheEmptyViewAndNoScanner) {
  // The wide window asks for the dialog form, and the reset world has no sessions, so the list
  // starts empty.
  view = openThrough(&MainAppRouter::openDeviceManagerPage, {1280, 800}, {560, 600});
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(waitUntil([] { return world().journal.contains("syncActiveSessions"); }));
  view->settle();
  EXPECT_TRUE(view->property("emptySessions", "visible").toBool());
  // A dialog does not scan: the full page does.
  EXPECT_FALSE(view->property("addSessionSection", "visible").toBool());
  EXPECT_TRUE(view->property("deviceManagerClose", "visible").toBool());
  view->snapshot("account_device_manager_dialog_empty");
}

TEST_F(AccountPagesTest, OrganisationsSheetPreselectsTheCurrentAndSwitches) {
  // Switching fetches the profile, and the fake then overwrites the stored member with the
  // server's. Left unset, that would store no member at all and look like a sign-out.
  world().serverMember = world().storedMember;
  world().serverApps["beta.io"] = {app(5, ApplicationType::chat, "b")};
  // The opener returns a task while openThrough takes a plain function, so the task is detached
  // and the route is waited for instead of the task's end.
  view = openThrough(
      [] { detachLogged(MainAppRouter::openOrganizationsSheet("ana@acme.io"), "test"); },
      {1280, 800}, {460, 320}, {{"inDesktopDialog", true}});
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(waitUntil([&] { return named(*view, "organizationRow").size() == 3; }));
  ASSERT_TRUE(waitUntil([&] { return rowsWhole(named(*view, "organizationRow")); }));
  view->settle();
  // Nothing has been tapped yet, so an enabled button means that the current organisation came
  // preselected.
  EXPECT_TRUE(view->property("organizationsContinue", "enabled").toBool());
  view->snapshot("account_organizations_sheet");
  const QList<QQuickItem*> rows = named(*view, "organizationRow");
  // The second row is Beta Ltd; its domain must first become the current organisation's and then
  // be the one whose profile is fetched.
  ASSERT_TRUE(view->click(rows[1]));
  ASSERT_TRUE(view->click("organizationsContinue"));
  ASSERT_TRUE(waitUntil([] { return world().journal.contains("setCurrentOrganization beta.io"); }));
  EXPECT_TRUE(waitUntil([] { return world().journal.contains("getProfileFromApi beta.io"); }));
}

TEST_F(AccountPagesTest, CallRecorderPopupShowsTheVersionOnlyWhenGiven) {
  // The empty string stands for a recorder whose version is unknown: the version line must be
  // hidden, not shown blank.
  for (const QString& version : {QStringLiteral("2.4.1"), QString()}) {
    view = load("qrc:/Tarvo/Account/CrmIntegrationPopUpWidget.qml", {{"version", version}},
                {420, 560});
    ASSERT_TRUE(view && view->root());
    EXPECT_EQ(view->property("crmVersion", "visible").toBool(), !version.isEmpty());
    EXPECT_EQ(view->text("crmTitle"), tr("download_call_recorder_title"));
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
    view->snapshot(version.isEmpty() ? "account_call_recorder_popup_no_version"
                                     : "account_call_recorder_popup");
  }
}

// The arguments are the width, the window's height and the least and greatest dialog height. 1200
// less 80 is 1120, cut to 680; 500 gives 420, within the range; 300 gives 220, raised to 360; 900
// gives 820, cut to 760. The width passes through unchanged.
TEST(MainAppRouterTest, DialogHeightIsTheWindowLess80WithinTheRange) {
  EXPECT_EQ(MainAppRouter::dialogSize(560, 1200, 360, 680), QSize(560, 680));
  EXPECT_EQ(MainAppRouter::dialogSize(560, 500, 360, 680), QSize(560, 420));
  EXPECT_EQ(MainAppRouter::dialogSize(560, 300, 360, 680), QSize(560, 360));
  EXPECT_EQ(MainAppRouter::dialogSize(520, 900, 400, 760), QSize(520, 760));
}

}  // namespace

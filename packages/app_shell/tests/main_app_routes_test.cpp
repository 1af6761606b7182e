// Every route of the main router, run against the main window's navigator: each either opens a
// module file that exists, loads, and has every property the route hands it, or, for a feature
// that is not in this build, opens nothing, tells the member so and logs which page it was. No
// route opens a page name nobody registered.
#include "account/main_app_router.h"
#include "app_shell/entry_controller.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "support/async.h"
#include "support/route_catcher.h"

namespace {

// How a route opened, as the cases below name it: a push that replaced every route before it is
// "replace all".
QString howOpened(const CaughtRoute& route) {
  // replaceAll wins over the recorded form: the sign-in route that replaces everything is reported
  // as "replace all", the plain one as its own "push".
  return route.replaceAll ? QStringLiteral("replace all") : route.how;
}

// An event delivered in one round may post another, so a few rounds are run. The fixed number
// keeps this from looping forever when events keep coming.
void drainQueued() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Runs routes against the catcher's window and reads back what was opened and which messages were
// shown. The pages are compiled, not created.
class MainAppRoutes : public ::testing::Test {
protected:
  // Page names have to be registered before any route runs, or a route that opens by name would
  // find nothing. The import path lets the engine resolve the modules the pages import from the
  // resources.
  void SetUp() override {
    catcher.catchSnackBars();
    EntryController::registerPages();
    engine.addImportPath(QStringLiteral("qrc:/"));
  }
  void TearDown() override {
    while (!navigator->routes().isEmpty()) navigator->pop();
    // Lets work queued by the pops run while the fixture's window and engine still exist.
    drainQueued();
  }

  // The page's module file is there and compiles; its root declares every property the route
  // sets (an Item's size aside). Not created: a page's start-up would need the whole program.
  void expectRealPage(const CaughtRoute& route, const QString& label) {
    // The ASSERT checks in this function leave only the function itself; the caller goes on with
    // its own next check.
    SCOPED_TRACE(label.toStdString() + " -> " + route.url.toStdString());
    ASSERT_TRUE(route.url.startsWith(QLatin1String("qrc:/")));
    // QFile takes resource paths without the scheme's letters: "qrc:/Tarvo/Auth/SignInPage.qml"
    // becomes ":/Tarvo/Auth/SignInPage.qml".
    QFile file(route.url.mid(3));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no such module file";
    const QString source = QString::fromUtf8(file.readAll());
    QQmlComponent component(&engine, QUrl(route.url));
    // A component may load asynchronously, and isReady() is false while it does. Waiting first
    // keeps a slow load from looking like a compile error.
    ASSERT_TRUE(waitUntil([&] { return !component.isLoading(); }));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    for (auto it = route.properties.cbegin(); it != route.properties.cend(); ++it) {
      // Both are built into Item, so a page does not declare them and the search below would not
      // find them.
      if (it.key() == QLatin1String("width") || it.key() == QLatin1String("height")) continue;
      // Searches the page's text for a declaration such as "property string email" or "property
      // alias email"; a leading "required" does no harm. The page has to declare the property in
      // its own file, since one inherited from a base type is not found. The key is escaped so
      // that it is matched literally.
      const QRegularExpression declared(QStringLiteral("\\bproperty\\s+(alias|[\\w.<>]+)\\s+%1\\b")
                                            .arg(QRegularExpression::escape(it.key())));
      EXPECT_TRUE(declared.match(source).hasMatch())
          << "the page has no property " << it.key().toStdString();
    }
  }

  // Declared first because the four members after it are bound to it: window, opened and snackBars
  // are references into the catcher and navigator is its pointer.
  RouteCatcher catcher{QSize(1200, 900)};
  QQuickWindow& window = catcher.window;
  Navigator* const navigator = catcher.navigator;
  // The catcher's own list, not a copy, so clearing it here clears the record.
  QList<CaughtRoute>& opened = catcher.routes;
  QStringList& snackBars = catcher.snackBars;
  QQmlEngine engine;
};

// What a route opens: a real page of a form and a route name (none: any), or, for a feature
// that is not built yet, nothing but the message (`missing` names the page the log mentions).
struct RouteCase {
  const char* label;
  // Kept as a function so that building the table opens nothing; the route runs when its row's
  // turn comes.
  std::function<void()> run;
  QString how;
  QString url;
  // Only the keys listed here are compared. Others that the route passes are not compared, but the
  // page must still declare them.
  QVariantMap properties;
  QString routeName;
  QString missing;
};

}  // namespace

// Each row runs its route, lets queued work finish, then compares the form, address, name and
// properties of what was caught before the page file itself is examined.
TEST_F(MainAppRoutes, EveryRouteOpensARealPageOrSaysTheFeatureIsNotAvailable) {
  const QString auth = QStringLiteral("qrc:/Tarvo/Auth/");
  const QString account = QStringLiteral("qrc:/Tarvo/Account/");
  const QString workspace = QStringLiteral("qrc:/Tarvo/Workspace/");
  // The window is 1200 by 900, wide enough for dialogs. Their height starts from 900 - 80 = 820,
  // which is over both limits, so the settings get 760 and the device manager 680. For sign-in,
  // canGoBack is the opposite of replacing all: with no earlier page left there is nothing to go
  // back to.
  const QList<RouteCase> cases{
      {"sign-in",
       [] { MainAppRouter::openSignInPage("acme", "ana@acme.example"); },
       "push",
       auth + "SignInPage.qml",
       {{"domainName", "acme"}, {"email", "ana@acme.example"}, {"canGoBack", true}},
       "sign_in",
       {}},
      {"sign-in replacing all",
       [] { MainAppRouter::openSignInPage("acme", "ana@acme.example", true); },
       "replace all",
       auth + "SignInPage.qml",
       {{"domainName", "acme"}, {"email", "ana@acme.example"}, {"canGoBack", false}},
       "sign_in",
       {}},
      {"one-time code",
       [] { MainAppRouter::openOtpSignInPage("acme", "ana@acme.example", "a***@acme", "otp-t"); },
       "push",
       auth + "OtpSignInPage.qml",
       {{"domainName", "acme"},
        {"identifier", "ana@acme.example"},
        {"destination", "a***@acme"},
        {"codeAccessToken", "otp-t"}},
       {},
       {}},
      {"forgot password",
       [] { MainAppRouter::openForgotPasswordPage("ana@acme.example"); },
       "push",
       auth + "ForgotPasswordPage.qml",
       {{"email", "ana@acme.example"}},
       {},
       {}},
      {"reset password",
       [] { MainAppRouter::openResetPasswordPage("reset-1"); },
       "push",
       auth + "ResetPasswordPage.qml",
       {{"token", "reset-1"}},
       {},
       {}},
      {"change password",
       [] { runTask(MainAppRouter::openCreateNewPasswordPage()); },
       "push",
       auth + "CreateNewPasswordPage.qml",
       {{"memberEmail", ""}},
       {},
       {}},
      {"onboarding",
       [] { MainAppRouter::openIncludedOnboardingPage(); },
       "replace all",
       auth + "OnboardingPage.qml",
       {},
       "OnboardingPage",
       {}},
      {"main page",
       [] { MainAppRouter::openSuperMainPage(); },
       "replace all",
       workspace + "main_home/MainIncludedPage.qml",
       {},
       "MainIncludedPage",
       {}},
      {"launcher",
       [] { MainAppRouter::openAppsPage({}, {}); },
       "push",
       workspace + "launcher/SuperHomePage.qml",
       {{"isPushed", true}, {"isDesktop", false}},
       "SuperHomePage",
       {}},
      {"settings",
       [] { MainAppRouter::openSuperSettingsPage(); },
       "dialog",
       account + "SuperSettingsPage.qml",
       {{"asDialog", true}, {"width", 520}, {"height", 760}},
       {},
       {}},
      {"device manager",
       [] { MainAppRouter::openDeviceManagerPage(); },
       "dialog",
       account + "DeviceManagerPage.qml",
       {{"asDialog", true}, {"width", 560}, {"height", 680}},
       {},
       {}},
      {"organisations",
       [] { MainAppRouter::openOrganizationsSheet("ana@acme.example"); },
       "sheet",
       account + "OrganizationsSheet.qml",
       {{"email", "ana@acme.example"}},
       {},
       {}},
      {"agent details",
       [] { MainAppRouter::openAgentDetailsPage("agent-1"); },
       "push",
       workspace + "agent/AgentDetailsPage.qml",
       {{"agentId", "agent-1"}},
       "AgentDetailsPage",
       {}},
      {"web page",
       [] { MainAppRouter::openWebViewPage("https://tarvo.example/terms", "privacy_policy"); },
       "push",
       "qrc:/Tarvo/UiKit/WebViewPage.qml",
       {{"url", "https://tarvo.example/terms"}, {"title", "privacy_policy"}},
       {},
       {}},
      {"agents",
       [] { MainAppRouter::openAgentsPage(); },
       "push",
       "qrc:/Tarvo/Conversation/AgentsPage.qml",
       {},
       "AgentsPage",
       {}},
      {"agent call",
       [] { MainAppRouter::openAgentCall("agent-1", "Helper"); },
       "push",
       "qrc:/Tarvo/Call/RoomPage.qml",
       {{"agentId", "agent-1"}, {"title", "Helper"}},
       "RoomPage",
       {}},
      {"new agent chat",
       [] { MainAppRouter::openNewAgentChat("agent-1"); },
       {},
       {},
       {},
       {},
       "MessagesPage"},
      {"messages",
       [] { MainAppRouter::openMessagesPage("c1", 7); },
       "push",
       "qrc:/Tarvo/Conversation/MessagesPage.qml",
       {{"conversationId", "c1"}, {"focusSeq", 7}},
       "MessagesPage",
       {}},
      {"call", [] { MainAppRouter::openCallPage("c1", "Team", true); }, {}, {}, {}, {}, "CallPage"},
      {"notifications",
       [] { MainAppRouter::openNotificationsPage(); },
       "push",
       "qrc:/Tarvo/Notifications/NotificationsPage.qml",
       {},
       "NotificationsPage",
       {}},
      {"new meeting",
       [] { MainAppRouter::openNewMeetingSheet("Sync", "c1"); },
       "sheet",
       "qrc:/Tarvo/Calendar/NewMeetingSheet.qml",
       {{"title", "Sync"}, {"conversationId", "c1"}},
       "NewMeetingSheet",
       {}},
      {"task",
       [] {
         // The map is expected to arrive whole under "task", equal to the one given here.
         MainAppRouter::openTaskDetailPage({{"id", 1}});
       },
       "push",
       "qrc:/Tarvo/Tasks/TaskDetailPage.qml",
       {{"task", QVariantMap{{"id", 1}}}, {"embedded", false}},
       "TaskDetailPage",
       {}},
      {"task list",
       [] { MainAppRouter::openTaskListPage(3); },
       "push",
       "qrc:/Tarvo/Tasks/TaskListPage.qml",
       {{"projectId", 3}},
       "TaskListPage",
       {}},
      {"smart list",
       [] {
         MainAppRouter::openSmartListPage({{"kind", "today"}});
       },
       "push",
       "qrc:/Tarvo/Tasks/SmartListPage.qml",
       {{"smartList", QVariantMap{{"kind", "today"}}}},
       "SmartListPage",
       {}},
      {"new list",
       [] { MainAppRouter::openCreateListSheet(); },
       "sheet",
       "qrc:/Tarvo/Tasks/CreateListSheet.qml",
       {},
       "CreateListSheet",
       {}},
      {"new task",
       [] { MainAppRouter::openCreateTaskSheet("T-4"); },
       "sheet",
       "qrc:/Tarvo/Tasks/TaskCreateSheet.qml",
       {{"nextKey", "T-4"}},
       "TaskCreateSheet",
       {}},
  };

  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The lists are shared by all rows, and each row expects exactly one route or one message of
    // its own. The navigator's routes are not popped between rows; TearDown does that.
    opened.clear();
    snackBars.clear();
    // Made anew for each row, so a message logged by an earlier route cannot satisfy or fail this
    // one.
    LogCapture log;
    c.run();
    // Needed before an empty list means anything: a route still waiting in the queue would
    // otherwise look like one that opened nothing.
    drainQueued();
    if (!c.missing.isEmpty()) {
      // Once the named page is registered the row checks nothing more. To have the page checked,
      // the row needs a form and an address in place of the missing name.
      if (AppRouter::isPageRegistered(c.missing)) continue;  // its package has landed
      EXPECT_TRUE(opened.isEmpty());
      EXPECT_EQ(snackBars, QStringList{::tr("feature_not_available")});
      EXPECT_TRUE(log.contains(c.missing + " is not in this build")) << log.text().toStdString();
      continue;
    }
    // Stops the whole test when it fails, because first() on an empty list is not allowed.
    ASSERT_EQ(opened.size(), 1);
    const CaughtRoute& route = opened.first();
    EXPECT_EQ(howOpened(route), c.how);
    EXPECT_EQ(route.url, c.url);
    if (!c.routeName.isEmpty()) {
      EXPECT_EQ(route.name, c.routeName);
    }
    // A property the route left out reads as an invalid QVariant, which differs from the expected
    // value, so a missing key fails as well as a wrong one.
    for (auto it = c.properties.cbegin(); it != c.properties.cend(); ++it)
      EXPECT_EQ(route.properties.value(it.key()), it.value()) << it.key().toStdString();
    expectRealPage(route, QString::fromLatin1(c.label));
    EXPECT_TRUE(snackBars.isEmpty());
    EXPECT_FALSE(log.contains("no page is registered")) << log.text().toStdString();
  }
}

// The settings and the device manager are dialogs from 900 wide and pages below; the dialog is the
// window's height less 80, kept within the route's range.
TEST_F(MainAppRoutes, DialogRoutesFollowTheWindowSize) {
  // For a "push" row width and height are not read and stand at 0.
  struct Case {
    QSize window;
    std::function<void()> run;
    QString how;
    int width, height;
  };
  // The settings rows walk through the range: 1200 - 80 = 1120 is cut to 760, 600 - 80 = 520 is
  // kept, and 420 - 80 = 340 is raised to 400. A width of 899 is one short of the limit and gives
  // a page. For the device manager 500 - 80 = 420 is used as it is.
  const QList<Case> cases{
      {{1200, 1200}, [] { MainAppRouter::openSuperSettingsPage(); }, "dialog", 520, 760},
      {{1200, 600}, [] { MainAppRouter::openSuperSettingsPage(); }, "dialog", 520, 520},
      {{1200, 420}, [] { MainAppRouter::openSuperSettingsPage(); }, "dialog", 520, 400},
      {{899, 900}, [] { MainAppRouter::openSuperSettingsPage(); }, "push", 0, 0},
      {{1200, 500}, [] { MainAppRouter::openDeviceManagerPage(); }, "dialog", 560, 420},
      {{800, 900}, [] { MainAppRouter::openDeviceManagerPage(); }, "push", 0, 0},
  };
  for (const Case& c : cases) {
    opened.clear();
    // Resized before the route runs, since the route chooses between dialog and page from the
    // window's size at that moment.
    window.resize(c.window);
    c.run();
    drainQueued();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(howOpened(opened.first()), c.how) << c.window.width() << "x" << c.window.height();
    // A key that was not passed reads as false, so a pushed page may either leave asDialog out or
    // set it to false.
    EXPECT_EQ(opened.first().properties.value("asDialog").toBool(), c.how == "dialog");
    if (c.how == "dialog") {
      EXPECT_EQ(opened.first().properties.value("width").toInt(), c.width);
      EXPECT_EQ(opened.first().properties.value("height").toInt(), c.height);
    }
    while (!navigator->routes().isEmpty()) navigator->pop();
    // Settles the pops before the next round clears the list and resizes, so nothing from this
    // size reaches the next one.
    drainQueued();
  }
}

// The notification settings sheet and its controller against the notifications fake on 127.0.0.1,
// through the real notifications client. They live here because this program is the one that
// links the account screens together with the notifications data package.
#include "account/main_app_router.h"
#include "account/notification_settings_controller.h"
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "common/deployment_settings.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"
#include "notifications_data/injector.h"
#include "notifications_domain/injector.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/async.h"
#include "support/fake_notifications_service.h"
#include "support/qml_view.h"
#include "support/test_certificates.h"

namespace {

// A member signed in for the whole test: the client's token step always finds both tokens.
class SignedInTokens : public AuthLocalSource {
public:
  QCoro::Task<std::optional<QString>> getAccessToken() override {
    co_return std::optional<QString>(QStringLiteral("access-1"));
  }
  QCoro::Task<std::optional<QString>> getRefreshToken() override {
    co_return std::optional<QString>(QStringLiteral("refresh-1"));
  }
  // Storing and removing do nothing, so the token pair stays the same whatever the refresh step
  // does with it.
  QCoro::Task<void> setTokens(QString, QString) override { co_return; }
  QCoro::Task<void> removeTokens() override { co_return; }
};

// The fixture gives this to the fake and to the chat application alike, so the token the
// controller picks is the one the fake is set up with.
constexpr const char* kChatToken = "chat-app-token";

// One catalogue entry. Odd ids get an empty description and even ones a text, which the sheet test
// relies on, and a null category leaves the key out altogether. The two channels are also what a
// category is saved with when it is switched off.
Json kind(qint64 id, const char* category, bool enabled = true) {
  Json j{{"id", id},
         {"name", "Kind " + std::to_string(id)},
         {"description", id % 2 ? "" : "Told when it happens"},
         {"enabled", enabled},
         {"channels_available", Json::array({"push", "email"})}};
  if (category) j["category"] = category;
  return j;
}

ApplicationEntity application(ApplicationType type, const QString& token) {
  ApplicationEntity a;
  a.id = qint64(type) + 1;
  a.type = type;
  a.token = token;
  return a;
}

// Keeps the order of the templates, so one comparison covers which rows there are, their order and
// their state.
QList<std::pair<qint64, bool>> switches(const NotificationSettingsController& controller) {
  QList<std::pair<qint64, bool>> out;
  for (const auto& t : controller.templates()) out << std::pair{t.id, t.enabled};
  return out;
}

// Runs the real notifications data and domain layers from a locator of its own, pointed at the
// fake through the deployment settings. Tests shape the fake's templates, its settings and the
// applications list before they open a controller, then compare the controller's rows with what
// the fake received and stored.
class NotificationSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.notificationHost = fake.host();
    settings.coreHost = fake.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    fake.applicationToken = QLatin1String(kChatToken);
    // The locator is new, so the AuthSession fetched below can only come from this call, which
    // therefore has to stay ahead of it.
    initCommonDi(locator);
    auto headers = std::make_shared<HeadersInterceptor>();
    auto refresh = std::make_shared<RefreshInterceptor>(
        std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers)),
        std::make_shared<SignedInTokens>(), locator.get<AuthSession>());
    // Both factories hand out objects that are already built, so the auth client above and
    // whatever resolves HeadersInterceptor later share one instance.
    locator.registerLazy<HeadersInterceptor>([headers] { return headers; });
    locator.registerLazy<RefreshInterceptor>([refresh] { return refresh; });
    initNotificationsData(locator);
    initNotificationsDomain(locator);
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars << bar; });
  }
  // The presenter captures this fixture and the settings name its fake, so neither may stay behind
  // for the next test.
  void TearDown() override {
    AppRouter::setPresenter({});
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }

  // The applications are read when the controller asks for them, so a test can replace the list
  // before it opens one. The locator is only pointed to, so the controller must not outlive the
  // fixture.
  NotificationSettingsController::Services services() {
    return {[this] { return applications; }, &locator};
  }
  // Returns once loading has ended, whether the load succeeded or failed, so the tests of refused
  // requests can use it too.
  std::unique_ptr<NotificationSettingsController> open() {
    auto controller = std::make_unique<NotificationSettingsController>(services(), nullptr);
    controller->startPage();
    EXPECT_TRUE(waitUntil([&] { return !controller->loading(); }));
    return controller;
  }
  // Writes each request as its method and path, and adds the page only where the query has one:
  // "GET /template/ page 2", but "GET /users/organization-settings/".
  QStringList served() const {
    QStringList out;
    for (const RecordedRequest& r : fake.requests())
      out << r.method + ' ' + r.path +
                 (r.hasQuery("page") ? QStringLiteral(" page ") + r.queryValue("page") : QString());
    return out;
  }
  // Counts every PUT since the test began, refused ones included, so a test either keeps a running
  // total or compares with a count taken earlier.
  int saves() const { return int(served().filter(QStringLiteral("PUT")).size()); }

  // Members are destroyed in reverse order, so the fake, declared first, outlives the locator and
  // the clients registered in it.
  FakeNotificationsService fake;
  ServiceLocator locator;
  QList<ApplicationEntity> applications{application(ApplicationType::crm, "crm-app-token"),
                                        application(ApplicationType::chat, kChatToken)};
  QList<AppRouter::SnackBar> snackBars;
};

TEST_F(NotificationSettingsTest, TheCategoriesDecideWhatIsOnAndBothRequestsGoTogether) {
  // The service's own "enabled" is not what the sheet shows: 3 comes off the service disabled,
  // yet its category has an empty list; 4 has no category at all.
  fake.templates = {kind(1, "messages"), kind(2, "messages"), kind(3, "meetings", false),
                    kind(4, nullptr)};
  // A category is off when its list has an entry: "push" alone turns both messages kinds off,
  // while the empty list leaves meetings on.
  fake.organizationSettings = Json{{"disabled_categories", Json{{"messages", Json::array({"push"})},
                                                                {"meetings", Json::array()}}}};
  const auto controller = open();
  EXPECT_EQ(switches(*controller),
            (QList<std::pair<qint64, bool>>{{1, false}, {2, false}, {3, true}, {4, true}}));
  // The crm application comes first in the list, so the token is chosen by the application's type
  // and not by its position.
  EXPECT_EQ(controller->applicationToken(), std::optional<QString>(kChatToken));
  // The settings went out before the first catalogue page was answered, so before page 2.
  const QStringList log = served();
  // The four templates take two catalogue pages, which with the one settings request makes three.
  ASSERT_EQ(log.size(), 3) << log.join(", ").toStdString();
  EXPECT_LT(log.indexOf("GET /users/organization-settings/"), log.indexOf("GET /template/ page 2"));
  EXPECT_TRUE(log.contains("GET /template/ page 1"));
  const QVariantMap row = controller->templatesForView().value(1).toMap();
  EXPECT_EQ(row.value("id").toLongLong(), 2);
  EXPECT_EQ(row.value("name").toString(), "Kind 2");
  EXPECT_EQ(row.value("description").toString(), "Told when it happens");
  EXPECT_FALSE(row.value("enabled").toBool());
}

TEST_F(NotificationSettingsTest, AMemberWithoutAChatApplicationSeesNoRowsAndNothingIsAsked) {
  fake.templates = {kind(1, "messages")};
  applications = {application(ApplicationType::crm, "crm-app-token")};
  const auto controller = open();
  EXPECT_TRUE(controller->templates().isEmpty());
  EXPECT_EQ(controller->applicationToken(), std::nullopt);
  // No rows were loaded, so there is no template 1 to switch and nothing to save.
  controller->setEnabled(1, false);
  EXPECT_TRUE(fake.requests().isEmpty());
}

TEST_F(NotificationSettingsTest, AFailedLoadShowsNoRowsAndNoMessage) {
  struct Case {
    const char* name;
    bool settingsFail;
    bool secondPageFails;
  };
  const Case cases[] = {{"the settings refused", true, false},
                        {"a later catalogue page refused", false, true},
                        {"both answered", false, false}};
  for (const Case& c : cases) {
    // The case is captured by value because the handler stays on the server after this round of
    // the loop.
    fake.server().on("GET", QStringLiteral("/template/"), [c](const RecordedRequest& r) {
      if (r.queryValue("page").toInt() == 1)
        return StubResponse::json(
            Json{{"count", 2}, {"next", 2}, {"results", Json::array({kind(1, "messages")})}});
      // Page 1 has already delivered a template by now, so this case shows that a partly read
      // catalogue is not displayed.
      if (c.secondPageFails) return StubResponse::json(Json{{"detail", "broken"}}, 500);
      return StubResponse::json(
          Json{{"count", 2}, {"next", nullptr}, {"results", Json::array({kind(2, "meetings")})}});
    });
    // An empty object disables no category. It is the answer in the last two cases, so in the
    // second only the catalogue can be what fails.
    fake.server().on("GET", QStringLiteral("/users/organization-settings/"),
                     c.settingsFail ? StubResponse::json(Json{{"detail", "broken"}}, 500)
                                    : StubResponse::json(Json::object()));
    const auto controller = open();
    // The || binds tighter than the ?:, so either failure expects 0 rows. The last case expects 2,
    // which shows that the handlers do yield rows when nothing fails.
    EXPECT_EQ(controller->templates().size(), c.settingsFail || c.secondPageFails ? 0 : 2)
        << c.name;
    EXPECT_TRUE(snackBars.isEmpty()) << c.name;
  }
}

TEST_F(NotificationSettingsTest, TheLaterTemplateOfACategoryWinsAndUncategorisedOnesAreNotSaved) {
  fake.templates = {kind(1, "messages"), kind(2, "messages"), kind(3, nullptr)};
  auto controller = open();
  // The first of the category off, the second still on: the category is saved as on.
  controller->setEnabled(1, false);
  // Only the switch that was touched changes on the screen. In the saved map template 1 first
  // gives messages both channels, then template 2, still on, replaces them with an empty list.
  EXPECT_EQ(switches(*controller),
            (QList<std::pair<qint64, bool>>{{1, false}, {2, true}, {3, true}}));
  ASSERT_TRUE(waitUntil([&] { return saves() == 1; }));
  // The PUT being logged and its body being stored are waited for separately, so the comparison
  // does not depend on which the fake does first.
  ASSERT_TRUE(waitUntil([&] {
    return fake.disabledCategories() == Json{{"messages", Json::array()}};
  }));
  // Switched on the screen, but with no category it is not in the map.
  controller->setEnabled(3, false);
  // Checked without a wait: the switch moves at once and does not wait for the save to be
  // answered.
  EXPECT_FALSE(controller->templates()[2].enabled);
  ASSERT_TRUE(waitUntil([&] { return saves() == 2; }));
  EXPECT_EQ(fake.disabledCategories(), (Json{{"messages", Json::array()}}));
  // An unknown template changes nothing and saves nothing.
  controller->setEnabled(99, false);
  controller->closePage();
  controller = open();
  // A reload shows only what the saved map can express. Template 1 is on again because its
  // category was saved as on, and template 3 because it has no category to be saved under.
  EXPECT_EQ(switches(*controller),
            (QList<std::pair<qint64, bool>>{{1, true}, {2, true}, {3, true}}));
  // The last of the category decides it: now both read as off.
  controller->setEnabled(2, false);
  // Template 1 is on and gives an empty list, then template 2 is off and replaces it with both
  // channels.
  ASSERT_TRUE(waitUntil([&] {
    return fake.disabledCategories() == Json{{"messages", Json::array({"push", "email"})}};
  }));
  controller = open();
  EXPECT_EQ(switches(*controller),
            (QList<std::pair<qint64, bool>>{{1, false}, {2, false}, {3, true}}));
  // One save each for templates 1, 3 and 2; the unknown 99 added none.
  EXPECT_EQ(saves(), 3);
  EXPECT_TRUE(snackBars.isEmpty());
}

TEST_F(NotificationSettingsTest, AFailedSaveMovesOnlyItsOwnSwitchBackAndSaysSo) {
  fake.templates = {kind(1, "messages"), kind(2, "meetings")};
  const auto controller = open();
  // The first save (meetings still on) fails; the second, sent before the first answers, passes.
  fake.server().on("PUT", QStringLiteral("/users/organization-settings/"),
                   [this](const RecordedRequest& r) {
                     const Json categories = r.json()["disabled_categories"];
                     // The body tells the two saves apart whatever order they arrive in: the first
                     // still has an empty list for meetings, the second has channels there.
                     if (categories["meetings"].empty())
                       return StubResponse::json(Json{{"detail", "Saving failed"}}, 500);
                     // This handler takes the place of the fake's own, so it has to store the
                     // settings itself for disabledCategories() to show them.
                     fake.organizationSettings = r.json();
                     return StubResponse::json(fake.organizationSettings);
                   });
  controller->setEnabled(1, false);
  controller->setEnabled(2, false);
  // Both switches read as off straight away, before either save has been answered.
  EXPECT_EQ(switches(*controller), (QList<std::pair<qint64, bool>>{{1, false}, {2, false}}));
  ASSERT_TRUE(waitUntil([&] { return snackBars.size() == 1; }));
  EXPECT_TRUE(snackBars[0].isError);
  // The base controller's text for a failing service.
  EXPECT_EQ(snackBars[0].title, ::tr(QStringLiteral("server_error")));
  // The message and the switch moving back are waited for one after the other, so the test does
  // not assume that they happen in the same step.
  ASSERT_TRUE(waitUntil([&] { return switches(*controller).value(0).second; }));
  ASSERT_TRUE(waitUntil([&] { return saves() == 2 && !fake.disabledCategories().empty(); }));
  // Template 2 stays off. Putting back the whole list as it was before the first save would have
  // switched it on again, since at that time it was still on.
  EXPECT_EQ(switches(*controller), (QList<std::pair<qint64, bool>>{{1, true}, {2, false}}));
}

TEST_F(NotificationSettingsTest, AControllerClosedWhileLoadingKeepsNoRows) {
  fake.templates = {kind(1, "messages")};
  // Built by hand because open() waits for the load to end, and here the page must close while its
  // requests are still unanswered.
  NotificationSettingsController closed(services(), nullptr);
  closed.startPage();
  closed.closePage();
  // Opened after it, so its answers come after those of the closed one.
  const auto later = open();
  ASSERT_EQ(later->templates().size(), 1);
  // Each controller asks for the settings and one catalogue page, so four requests mean that the
  // closed one's two reached the service as well.
  ASSERT_TRUE(waitUntil([&] { return fake.requests().size() == 4; }));
  EXPECT_TRUE(closed.templates().isEmpty());
}

// The sheet as the router opens it: a desktop sheet dialog without a handle in a wide window, a
// bottom sheet with one in a narrow window; a switch saves its category.
TEST_F(NotificationSettingsTest, TheSheetShowsARowPerTemplateAndItsSwitchSaves) {
  fake.templates = {kind(1, "messages"), kind(2, "meetings"), kind(3, nullptr)};
  // The sheet is opened by the router and not handed a controller by the test, so its services
  // have to come from this shared default. They point into the fixture and are put back at the
  // end.
  NotificationSettingsController::Services::current() = services();
  Translations::instance().initialise();
  QQmlEngine engine;
  setUpKitEngine(engine);
  auto& windows = DesktopWindows::instance();
  // The order of the widths matters: the wide round switches meetings off and saves it, and the
  // narrow round expects to read that state back.
  for (const int width : {1280, 600}) {
    const bool desktop = width == 1280;
    auto view = QmlView::fromText(QByteArray(R"(import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
Window { id: window; width: )") + QByteArray::number(width) +
                                      R"(; height: 800; visible: true
  property Navigator navigator
  NavigatorHost { anchors.fill: parent; navigator: window.navigator } })",
                                  {{"navigator", QVariant::fromValue(windows.mainNavigator())}},
                                  &engine);
    ASSERT_TRUE(view && view->window());
    windows.setMainWindow(view->window());
    MainAppRouter::openNotificationSettingsSheet();
    // Walks the visual tree depth first, so the rows are found in the order of their parent's
    // children. It is a std::function because the lambda has to call itself by name.
    std::function<void(QQuickItem*, QList<QQuickItem*>&)> collect = [&](QQuickItem* item,
                                                                        QList<QQuickItem*>& out) {
      if (item->objectName() == "notificationTemplateRow") out << item;
      for (QQuickItem* child : item->childItems()) collect(child, out);
    };
    QList<QQuickItem*> rows;
    ASSERT_TRUE(waitUntil([&] {
      // The condition runs many times; without the clear, rows found by an earlier try would be
      // counted again.
      rows.clear();
      collect(view->window()->contentItem(), rows);
      return rows.size() == 3;
    }));
    view->settle();
    auto* frame = view->item(desktop ? "desktopSheetDialog" : "bottomSheet");
    ASSERT_NE(frame, nullptr) << width;
    if (desktop) {
      EXPECT_EQ(frame->width(), 460);
    }
    // The handle belongs to the bottom sheet, so it is expected at 600 and hidden at 1280.
    EXPECT_EQ(view->item("notificationSettingsHandle")->isVisible(), !desktop);
    EXPECT_EQ(view->text("notificationSettingsSection"), "Chat");
    EXPECT_FALSE(view->item("notificationSettingsLoading")->isVisible());
    EXPECT_EQ(
        rows[0]->findChild<QQuickItem*>("notificationTemplateName")->property("text").toString(),
        "Kind 1");
    // Odd identifiers have no description; only the last row has no divider under it.
    EXPECT_FALSE(rows[0]->findChild<QQuickItem*>("notificationTemplateDescription")->isVisible());
    EXPECT_TRUE(rows[1]->findChild<QQuickItem*>("notificationTemplateDescription")->isVisible());
    EXPECT_TRUE(rows[1]->findChild<QQuickItem*>("notificationTemplateDivider")->isVisible());
    EXPECT_FALSE(rows[2]->findChild<QQuickItem*>("notificationTemplateDivider")->isVisible());
    view->snapshot(QStringLiteral("notification_settings_%1").arg(width));
    if (desktop) {
      // Taken just before the click, so only the save that the switch causes is counted.
      const int before = saves();
      ASSERT_TRUE(view->click(rows[1]->findChild<QQuickItem*>("notificationTemplateSwitch")));
      ASSERT_TRUE(waitUntil([&] { return saves() == before + 1; }));
      // The whole map is saved and not just the category that was switched: messages goes along as
      // an empty list, while the third kind, without a category, is left out.
      ASSERT_TRUE(waitUntil([&] {
        return fake.disabledCategories() ==
               Json{{"messages", Json::array()}, {"meetings", Json::array({"push", "email"})}};
      }));
      view->snapshot(QStringLiteral("notification_settings_switched"));
    } else {
      // Opened again, it reads the saved state: the meetings kind stays off.
      EXPECT_FALSE(rows[1]
                       ->findChild<QQuickItem*>("notificationTemplateSwitch")
                       ->property("checked")
                       .toBool());
    }
    ASSERT_TRUE(view->click("notificationSettingsClose"));
    // Waits until the sheet has left the scene, so the next round does not begin with this one's
    // sheet still open on the shared navigator.
    ASSERT_TRUE(waitUntil([&] { return view->item("notificationSettingsSheet") == nullptr; }));
    // The view and its window are destroyed at the end of this round, so the shared DesktopWindows
    // must let go of the window first.
    windows.setMainWindow(nullptr);
  }
  NotificationSettingsController::Services::current() =
      NotificationSettingsController::Services::defaults();
}

}  // namespace

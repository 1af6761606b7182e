// The signed-out pages in a real window: the names they are opened by, the steps that close every
// sign-in, the guard of what needs a member, and the language button that re-translates the open
// page at once and keeps the choice.
#include "account/main_app_controller.h"
#include "auth/auth_qml.h"
#include "auth/on_signed_in_mixin.h"
#include "auth/sign_in_controller.h"
#include "auth_page_fixture.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>

namespace {

class SignedOutWindowTest : public AuthPageFixture {
protected:
  void SetUp() override {
    AuthPageFixture::SetUp();
    serveQrPending();
    runTask(mainSuperAppController().iniCurrentLanguageApp(QStringLiteral("en")));
    auto& windows = DesktopWindows::instance();
    windows.setEngine(engine.get());
    view = QmlView::fromText(R"(import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
Window { id: window; width: 1280; height: 820; visible: true
  property Navigator navigator
  NavigatorHost { anchors.fill: parent; navigator: window.navigator } })",
                             {{"navigator", QVariant::fromValue(windows.mainNavigator())}},
                             engine.get());
    ASSERT_TRUE(view && view->window());
    view->show();
    windows.setMainWindow(view->window());
  }
  void TearDown() override {
    closeRoutes();
    DesktopWindows::instance().setMainWindow(nullptr);
    view.reset();
    DesktopWindows::instance().setEngine(nullptr);
    runTask(mainSuperAppController().iniCurrentLanguageApp(QStringLiteral("en")));
    AuthPageFixture::TearDown();
  }
  static QStringList routes() { return DesktopWindows::instance().mainNavigator()->routes(); }
  static void closeRoutes() {
    while (!routes().isEmpty()) AppRouter::back();
  }
  bool shows(const QString& name) {
    return waitUntil([&] {
      auto* item = view->item(name);
      return item && item->isVisible() && item->width() > 0;
    });
  }
};

TEST_F(SignedOutWindowTest, EverySignedOutPageNameIsRegisteredAndItsPageBuilds) {
  QStringList names;
  for (const auto& [name, url] : authPages()) {
    SCOPED_TRACE(name.toStdString());
    names << name;
    EXPECT_TRUE(AppRouter::isPageRegistered(name));
    QQmlComponent component(engine.get(), QUrl(url));
    EXPECT_EQ(component.status(), QQmlComponent::Ready) << component.errorString().toStdString();
  }
  EXPECT_EQ(names, (QStringList{"OnboardingPage", "sign_in", "OtpSignInPage", "ForgotPasswordPage",
                                "ResetPasswordPage", "CreateNewPasswordPage"}));
}

TEST_F(SignedOutWindowTest, ASignInStartsTheProfileSyncOpensTheMainPageThenRunsTheRoute) {
  OnSignedInMixin::onUserSignedIn([this] { opened << QStringLiteral("route"); });
  EXPECT_EQ(profileSyncs, 1);
  EXPECT_EQ(opened, (QStringList{"main", "route"}));
}

// Changing the password needs a member: without one the sign-in page opens (able to go back),
// with one the registered change-password page opens, reading the member's e-mail itself.
TEST_F(SignedOutWindowTest, ThePasswordChangeOpensForAMemberAndTheSignInPageOtherwise) {
  auto& services = AuthServices::current();
  services.openCreateNewPasswordPage = AuthServices::defaults().openCreateNewPasswordPage;
  struct Case {
    bool signedIn;
    QStringList opened;
    QStringList routes;
  };
  for (const Case& c :
       {Case{false, {"signIn|||0"}, {}}, Case{true, {}, {"CreateNewPasswordPage"}}}) {
    SCOPED_TRACE(c.signedIn);
    opened.clear();
    services.isSignedIn = [&c] { return c.signedIn; };
    OnSignedInMixin::validateAccess(services.openCreateNewPasswordPage);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(routes(), c.routes);
  }
  ASSERT_TRUE(shows("createNewPasswordPage"));
  EXPECT_TRUE(view->item("resetRedirect")->isVisible());
}

// In a narrow window the sign-in page's organisation field opens the registered picker sheet on
// the window's navigator; a tap on an entry closes it and picks that organisation.
TEST_F(SignedOutWindowTest, TheNarrowOrganisationFieldOpensThePickerSheet) {
  AuthServices::current().openOrganizationPickerSheet =
      AuthServices::defaults().openOrganizationPickerSheet;
  serveOrganizations({{1, "Alpha", "alpha"}, {2, "Beta", "beta"}});
  serveMethods("alpha", {"password"});
  serveMethods("beta", {"password", "email_otp"});
  view->window()->resize(480, 820);
  AppRouter::pushPage(QStringLiteral("sign_in"));
  ASSERT_TRUE(shows("signInPage"));
  ASSERT_TRUE(shows("nextButtonNarrow"));
  auto* controller = view->item("signInPage")->property("controller").value<SignInController*>();
  ASSERT_NE(controller, nullptr);
  type("emailField", "ana@example.org");
  ASSERT_TRUE(view->click("nextButtonNarrow"));
  ASSERT_TRUE(waitUntil([&] { return controller->methodsLoaded(); }));
  ASSERT_TRUE(shows("narrowOrganizationField"));
  auto* layer = view->item("narrowOrganizationField")->findChild<QQuickItem*>("editTextPressLayer");
  const int routesBefore = int(routes().size());
  // Pressed as assistive technology presses it, once it is heard enabled there (its row has grown
  // into place).
  ASSERT_TRUE(waitUntil([&] {
    QQuickItem* face = layer->findChild<QQuickItem*>("tapFace");
    QAccessibleInterface* heard = face ? QAccessible::queryAccessibleInterface(face) : nullptr;
    return heard && !heard->state().disabled;
  }));
  ASSERT_TRUE(QMetaObject::invokeMethod(layer, "press"));
  ASSERT_TRUE(shows("sheetOrganization_1"));
  EXPECT_EQ(routes().size(), routesBefore + 1);
  view->snapshot("sign_in_narrow_organization_picker");
  // The selected organisation's row carries the filled check circle, the other an empty one.
  for (int i : {0, 1}) {
    QQuickItem* row = view->item(QStringLiteral("sheetOrganization_%1").arg(i));
    ASSERT_TRUE(row) << i;
    auto* check = row->findChild<QQuickItem*>("selectableCheck");
    EXPECT_EQ(check && check->isVisible(), i == 0) << i;
  }
  ASSERT_TRUE(view->click("sheetOrganization_1"));
  ASSERT_TRUE(waitUntil([&] { return routes().size() == routesBefore; }));
  ASSERT_TRUE(waitUntil(
      [&] { return controller->methodsLoaded() && controller->selectedDomainName() == "beta"; }));
  EXPECT_TRUE(controller->methodNames().contains("otp"));
}

// The language button of each signed-out page opens the language sheet; picking Romanian
// re-translates the open page at once and keeps the choice for the next start (the locale the
// texts load and the member's stored setting).
TEST_F(SignedOutWindowTest, TheLanguageButtonReTranslatesTheOpenPageAndKeepsTheChoice) {
  struct Case {
    const char* page;  // a registered name
    QVariantMap properties;
    const char* textItem;
    const char* key;
  };
  const QList<Case> cases{
      {"OnboardingPage", {}, "welcomeTitle", "app_description"},
      {"sign_in", {}, "signInTitle", "log_in"},
      {"OtpSignInPage",
       {{"domainName", "alpha"},
        {"identifier", "ana@example.org"},
        {"destination", "a***@example.org"},
        {"codeAccessToken", "tok"}},
       "otpTitle",
       "enter_verification_code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    AppRouter::pushPage(QString::fromLatin1(c.page), c.properties);
    ASSERT_TRUE(shows(c.textItem));
    const QString english = view->text(c.textItem);
    EXPECT_EQ(english, Translations::instance().translate(c.key));
    ASSERT_TRUE(shows("selectLanguageButton"));
    ASSERT_TRUE(view->click("selectLanguageButton"));
    ASSERT_TRUE(shows("accountLanguageSheet"));
    if (QString(c.textItem) == "signInTitle") view->snapshot("signed_out_language_sheet");
    ASSERT_TRUE(view->click("languageRow_ro"));
    ASSERT_TRUE(waitUntil([&] { return Translations::instance().language() == "ro"; }));
    const QString romanian = Translations::instance().translate(c.key);
    EXPECT_NE(romanian, english);
    ASSERT_TRUE(waitUntil([&] { return view->text(c.textItem) == romanian; }));
    EXPECT_EQ(view->text("selectLanguageCode"), "RO");
    view->snapshot(QStringLiteral("signed_out_%1_in_romanian").arg(c.textItem));
    EXPECT_EQ(mainSuperAppController().currentLanguage(), "ro");
    // What the next start reads: the texts' locale and the stored language setting.
    EXPECT_EQ(QSettings().value("locale").toString(), "ro");
    runTask(mainSuperAppController().iniCurrentLanguageApp(QStringLiteral("en")));
    runTask(mainEntryAppController().iniCurrentLanguageApp());
    EXPECT_EQ(mainSuperAppController().currentLanguage(), "ro");

    closeRoutes();
    // The closed page's items go with the next turns of the event loop.
    ASSERT_TRUE(waitUntil([&] { return view->item("selectLanguageButton") == nullptr; }));
    mainEntryAppController().changeLanguageApp(QStringLiteral("en"));
    ASSERT_TRUE(waitUntil([&] { return Translations::instance().language() == "en"; }));
  }
}

}  // namespace

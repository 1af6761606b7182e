/*
 * Gives tests of the sign-in pages a complete application around the page: real repositories send
 * real HTTPS requests to a local stub, while navigation is turned into strings a test can compare.
 * SetUp fills process-wide holders (settings, services, presenter, translations, the entry
 * controller) and TearDown puts them back or resets them. A test first scripts the server's
 * answers with the serve helpers, then loads a page into `view`, drives it through object names,
 * and finally reads `opened`, `snackBars` or the recorded requests. The helpers that touch the
 * page need a loaded `view`.
 */
#pragma once
// What the signed-out screens' tests share: a TLS stub of the core service on 127.0.0.1, a
// container whose sign-in use cases and the account core's organisation use cases talk to it,
// recorders in place of the pages the screens open, snack bars collected, and a QML engine with the
// kit and these screens.
#include "account/main_entry_app_controller.h"
#include "account_data/data_module.h"
#include "account_data/repositories/account_repositories.h"
#include "account_data/store/store_schema.h"
#include "account_domain/injector.h"
#include "auth/auth_qml.h"
#include "auth/auth_services.h"
#include "auth_data/data_module.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "auth_data/tests/auth_fixture.h"
#include "auth_domain/injector.h"
#include "common/deployment_settings.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "account/tests/account_fakes.h"
#include "support/async.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

class AuthPageFixture : public ::testing::Test {
protected:
  // The order matters: the stub server supplies the port for the settings, the settings are
  // current before the clients are built, and the container is filled before a page can ask it for
  // a use case.
  void SetUp() override {
    server = std::make_unique<StubHttpServer>(TestCertificates::get().serverConfiguration());
    DeploymentSettings settings;
    settings.coreHost = QStringLiteral("127.0.0.1:%1").arg(server->port());
    settings.deepLinkHost = QStringLiteral("link.example");
    settings.websiteHost = QStringLiteral("www.example");
    settings.supportEmail = QStringLiteral("help@example.org");
    // The stub presents a test certificate, so its issuing authority has to be added for the TLS
    // handshake to succeed.
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);

    storage = std::make_shared<MemorySecureStorage>();
    session = std::make_shared<AuthSession>();
    auto headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.4.0", "57"}; });
    auto api = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
    auto local = std::make_shared<AuthLocalSourceImpl>(storage);
    // The factory holds `api` and `local` by value, so both outlive SetUp even if the repository
    // is first asked for much later.
    locator.registerLazy<AuthRepository>(
        [api, local] { return std::make_shared<AuthRepositoryImpl>(api, local); });
    initAuthDomain(locator);
    // The account core's organisations repository on its own client (no access token before
    // sign-in), with the account core's use-case registrations.
    const account_data::DataModule account;
    // Shares `storage` and `session` with the sign-in side, so the two layers work on the same
    // objects. The fixture keeps its own pointer so that tests can reach the repository directly.
    organizations = std::make_shared<OrganizationsRepositoryImpl>(
        std::make_shared<OrganizationsApiService>(account.getPlatformMainDio(headers)),
        std::make_shared<OrganizationSettingsApiService>(account.getPlatformMainDio(headers)),
        storage, session);
    locator.registerLazy<OrganizationsRepository>([o = organizations] { return o; });
    initSuperDomain(locator);

    // The copy must be taken before the assignments below, because `s` refers to the very object
    // they change.
    saved = AuthServices::current();
    AuthServices& s = AuthServices::current();
    // A raw pointer to a fixture member: it is valid while this test runs, and TearDown replaces
    // it by restoring `saved`.
    s.locator = &locator;
    s.openOtpSignInPage = [this](const QString& d, const QString& e, const QString& dest,
                                 const QString& token) {
      opened << QStringLiteral("otp|%1|%2|%3|%4").arg(d, e, dest, token);
    };
    s.openForgotPasswordPage = [this](const QString& e) {
      opened << QStringLiteral("forgot|") + e;
    };
    s.openSignInPage = [this](const QString& e, const QString& d, bool r) {
      opened << QStringLiteral("signIn|%1|%2|%3").arg(e, d).arg(r);
    };
    s.openSuperMainPage = [this] { opened << QStringLiteral("main"); };
    s.openIncludedOnboardingPage = [this] { opened << QStringLiteral("onboarding"); };
    // No sheet is shown. Titles "A" and "B" are recorded as "organizationPicker|A,B", and the
    // callback is kept so that the test makes the choice later by calling `pickInSheet`.
    s.openOrganizationPickerSheet = [this](const QVariantList& organizations,
                                           std::function<void(int)> onSelected) {
      QStringList titles;
      for (const QVariant& o : organizations) titles << o.toMap().value("title").toString();
      opened << QStringLiteral("organizationPicker|") + titles.join(',');
      pickInSheet = std::move(onSelected);
    };
    s.openWebViewPage = [this](const QString& url, const QString& title) {
      opened << QStringLiteral("web|%1|%2").arg(url, title);
    };
    s.back = [this] { opened << QStringLiteral("back"); };
    s.backToSignIn = [this] { opened << QStringLiteral("backToSignIn"); };
    s.openExternal = [this](const QUrl& url) {
      opened << QStringLiteral("external|") + url.toString();
      // Read at the time of the call, so a test can set `externalOpens` to false after SetUp and
      // see how the page handles that result.
      return externalOpens;
    };
    s.syncMyProfile = [this]() -> QCoro::Task<void> {
      ++profileSyncs;
      co_return;
    };
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snackBars << bar.title; });
    // Saved before the language change, which would otherwise leave TearDown with the English
    // table to restore.
    savedTable = Translations::instance().table();
    Translations::instance().changeLanguage(QStringLiteral("en"));
    // The entry controller is shared by the whole process, so a countdown begun by an earlier test
    // could still be ticking here.
    mainEntryAppController().stopCountDownTimer();
    mainEntryAppController().setCountdownTickMs(1000);

    // Redirects both formats to a temporary folder, away from the user's own settings. QSettings
    // applies a new path to objects created afterwards, not to existing ones.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    // The app-wide entry controller reads its flags through the container's settings use cases.
    registerAccountFakes();
    // Must be set after the fakes are registered and before getOnboarding runs, since that call is
    // what brings the flags into the controller.
    world().termsAccepted = false;
    runTask(mainEntryAppController().getOnboarding());

    engine = kitEngine();
    registerAuthQml(*engine);
  }

  // The view goes first because it was built on the engine. The holders are then cleared of
  // callbacks that capture this fixture, which is destroyed soon after.
  void TearDown() override {
    view.reset();
    engine.reset();
    AuthServices::current() = saved;
    AppRouter::setPresenter({});
    mainEntryAppController().stopCountDownTimer();
    mainEntryAppController().setCountdownTickMs(1000);
    mainEntryAppController().signInMethodInProgress.reset();
    Translations::instance().setTable(savedTable);
    // Unlike the services and translations, the settings go back to default-constructed values,
    // not to a saved copy.
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }

  // The account core's current-user repository in the container, on a store in a temporary
  // folder, its client carrying the signed-in member's access token to the stub core service.
  std::shared_ptr<CurrentUserRepositoryImpl> useAccountCoreCurrentUser() {
    auto store =
        runTask(account_store::openStore(storeDir.path() + "/obx-super_app2", "group.test"));
    auto headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.4.0", "57"}; });
    auto authLocal = std::make_shared<AuthLocalSourceImpl>(storage);
    // Refreshing uses a client built with the headers alone, while the two user clients below also
    // carry this interceptor.
    auto refresh = std::make_shared<RefreshInterceptor>(
        std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers)), authLocal, session);
    const account_data::DataModule account;
    auto currentUser = std::make_shared<CurrentUserRepositoryImpl>(
        std::make_shared<CurrentUserApiService>(account.getUsersDio(headers, refresh)),
        std::make_shared<MainCurrentUserApiService>(account.getPlatformUsersDio(headers, refresh)),
        std::make_shared<CurrentUserLocalSourceImpl>(store, storage),
        std::make_shared<SharedPreferencesSourceImpl>(storage), authLocal, session);
    locator.registerLazy<CurrentUserRepository>([currentUser] { return currentUser; });
    // Waits until the tokens are set, so a page loaded after this call finds a signed-in member.
    // Call it after SetUp, which creates the storage and session used here.
    runTask(authLocal->setTokens("access-1", "refresh-1"));
    return currentUser;
  }

  // A page the sign-in layer registered under `page`, opened by that name as the program does.
  void loadPage(const QString& page, const QVariantMap& properties = {}, QSize size = {1280, 820}) {
    showUrl(registeredPageUrl(page), properties, size);
  }
  // A part of a page or a popup on its own, by its file.
  void load(const QString& file, const QVariantMap& properties = {}, QSize size = {1280, 820}) {
    showUrl(QUrl(QStringLiteral("qrc:/Tarvo/Auth/") + file), properties, size);
  }
  // Builds the new view before the previous one is released, so a test may load several pages in
  // turn on the same engine.
  void showUrl(const QUrl& url, const QVariantMap& properties, QSize size) {
    QVariantMap props = properties;
    // Inserted last, so `size` wins over a width or height given in `properties`.
    props.insert("width", size.width());
    props.insert("height", size.height());
    view = QmlView::fromUrl(url, props, engine.get());
    // A failed assertion leaves this helper, not the test that called it; such assertions also
    // require the function to return void.
    ASSERT_TRUE(view && view->root());
    view->show();
  }

  // The text input inside a kit text field.
  QQuickItem* input(const QString& field) {
    auto* f = view->item(field);
    if (!f) return nullptr;
    // Returns null when the field has no such child, just as for an unknown field, so callers
    // check one result for both cases.
    return f->findChild<QQuickItem*>(QStringLiteral("editTextInput"));
  }
  void type(const QString& field, const QString& text) {
    auto* i = input(field);
    ASSERT_NE(i, nullptr) << field.toStdString();
    // Key events go to the item with focus, so without this line the text could land in another
    // field.
    i->forceActiveFocus();
    view->typeText(text);
  }
  // Replaces the field's text as the member would by selecting all and typing.
  void retype(const QString& field, const QString& text) {
    auto* i = input(field);
    ASSERT_NE(i, nullptr);
    i->forceActiveFocus();
    view->pressKey(Qt::Key_A, Qt::ControlModifier);
    view->typeText(text);
  }
  // Items with that objectName in the visual tree under `root` (delegates included).
  static void collect(QQuickItem* root, const QString& name, QList<QQuickItem*>& out) {
    // Follows visual children, not QObject children, because delegates need not be QObject
    // descendants of the item that shows them. A match is added before its own descendants, which
    // fixes the order clickIn relies on; `root` itself is not tested.
    for (auto* c : root->childItems()) {
      if (c->objectName() == name) out << c;
      collect(c, name, out);
    }
  }
  // An unknown ancestor gives an empty list, so clickIn reports it in the same way as a missing
  // item.
  QList<QQuickItem*> itemsIn(const QString& ancestor, const QString& name) {
    QList<QQuickItem*> out;
    if (auto* a = view->item(ancestor)) collect(a, name, out);
    return out;
  }
  // Clicks the first visible item with that objectName under the named ancestor.
  bool clickIn(const QString& ancestor, const QString& name) {
    // Hidden and zero-width matches are passed over, as a collapsed row can still be in the tree.
    // The result is that of the one click made.
    for (auto* c : itemsIn(ancestor, name))
      if (c->isVisible() && c->width() > 0) return view->click(c);
    ADD_FAILURE() << "no visible " << name.toStdString() << " in " << ancestor.toStdString();
    return false;
  }
  // Lets the 300 ms reveal and collapse animations finish.
  void settleAnimations() {
    view->settle();
    // 380 ms leaves 80 ms of slack after a 300 ms animation.
    QTest::qWait(380);
    view->settle();
  }
  void snapshot(const QString& name) {
    settleAnimations();
    view->snapshot(name);
  }

  // A negative `count` means the number of items. Passing it explicitly describes a page of a
  // longer list: organizationsPage({}, 3) has a total of 3 and no results.
  static Json organizationsPage(const QList<std::tuple<int, QString, QString>>& items,
                                int count = -1) {
    Json results = Json::array();
    for (const auto& [id, name, domain] : items)
      results.push_back(Json{{"id", id}, {"name", toStd(name)}, {"domain_name", toStd(domain)}});
    return Json{{"count", count < 0 ? int(items.size()) : count}, {"results", results}};
  }
  // Methods not in `enabled` are absent from the answer, not listed as disabled.
  static Json methods(const QStringList& enabled) {
    Json list = Json::array();
    for (const auto& m : enabled) list.push_back(Json{{"method", toStd(m)}, {"enabled", true}});
    return Json{{"auth_methods", list}};
  }
  void serveOrganizations(const QList<std::tuple<int, QString, QString>>& items) {
    server->on("POST", "/applications/networking/organizations/by-email/",
               [items](const RecordedRequest& r) {
                 // Page "1" carries the whole list, and other pages are empty but keep the total:
                 // with two items, page 2 answers count 2 and no results. The list is captured by
                 // value because requests arrive after this function has returned.
                 return StubResponse::json(r.queryValue("page") == "1"
                                               ? organizationsPage(items)
                                               : organizationsPage({}, int(items.size())));
               });
  }
  void serveMethods(const QString& domain, const QStringList& enabled) {
    server->on("GET", "/organizations/info/" + domain + "/", StubResponse::json(methods(enabled)));
  }
  // Scripts a QR sign-in that nobody confirms: starting works, waiting stays pending and
  // cancelling is accepted.
  void serveQrPending() {
    server->on("POST", "/authorization/qr/start/",
               StubResponse::json(
                   Json{{"session_id", "s1"}, {"web_token", "w1"}, {"qr_payload", "tarvo-qr:s1"}}));
    // The 200 ms delay keeps a page that asks again after each pending answer from looping at full
    // speed.
    server->on(
        "POST", "/authorization/qr/wait/",
        StubResponse::json(Json{{"status", "pending"}}).withDelay(std::chrono::milliseconds(200)));
    server->on("POST", "/authorization/qr/cancel/", StubResponse::json(Json::object()));
  }
  int requestsTo(const QString& path) const {
    int n = 0;
    // The comparison adds 1 for an exact path match and 0 otherwise.
    for (const auto& r : server->requests()) n += r.path == path;
    return n;
  }
  // Later matches overwrite earlier ones; the result is empty when the path was not requested.
  std::optional<RecordedRequest> lastRequestTo(const QString& path) const {
    std::optional<RecordedRequest> last;
    for (const auto& r : server->requests())
      if (r.path == path) last = r;
    return last;
  }

  QTemporaryDir settingsDir;
  QTemporaryDir storeDir;
  // Members are destroyed in reverse order, so the container and its repositories go before the
  // server and the temporary folders they use.
  std::unique_ptr<StubHttpServer> server;
  ServiceLocator locator;
  std::shared_ptr<MemorySecureStorage> storage;
  std::shared_ptr<AuthSession> session;
  std::shared_ptr<OrganizationsRepositoryImpl> organizations;
  AuthServices saved;
  Json savedTable;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  QStringList opened;
  std::function<void(int)> pickInSheet;  // the open organisation picker's choice
  QStringList snackBars;
  bool externalOpens = true;
  int profileSyncs = 0;
};

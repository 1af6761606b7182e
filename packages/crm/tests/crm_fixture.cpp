/*
 * Wires the dependency container to fake services once per test program, builds the JSON those
 * services answer with, and stands in for the window whose navigator receives a screen's requests.
 * A test's fixture reaches CrmWorld::get() first, which fills the container, and then resets the
 * fakes, so seeding belongs after that reset. A SheetDesk has to exist before the screen asks for
 * a sheet, because it records requests through signal connections made in its constructor.
 */
#include "crm_fixture.h"

#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include "agents_data/data_module.h"
#include "agents_data/remote/api_services.h"
#include "agents_data/repositories/repositories_impl.h"
#include "agents_domain/usecases/agent_use_cases.h"
#include "auth_data/data_module.h"
#include "auth_data/remote/auth_api_service.h"
#include "crm_data/injector.h"
#include "crm_domain/injector.h"

#include "support/test_certificates.h"

// The first call runs the constructor. CrmScreensTest gets here through its member initializers,
// before its SetUp calls reset().
CrmWorld& CrmWorld::get() {
  static CrmWorld* world = new CrmWorld;  // lives as long as the container's clients
  return *world;
}

CrmWorld::CrmWorld() : agents(TestCertificates::get().serverConfiguration()) {
  DeploymentSettings settings;
  settings.crmHost = crm.host();
  settings.coreHost = core.host();
  settings.squadHost = QStringLiteral("127.0.0.1:%1").arg(agents.server().port());
  // This certificate comes from the same TestCertificates as the agents server's TLS configuration
  // above, so clients that use it can verify that server.
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  DeploymentSettings::setCurrent(settings);
  session->setApps({App{QStringLiteral("crm"), QStringLiteral("crm-token")},
                    App{QStringLiteral("squad"), QStringLiteral("squad-token")}});
  auto keyring = std::make_shared<MemorySecureStorage>();
  auto local = std::make_shared<AuthLocalSourceImpl>(keyring);
  runTask(local->setTokens("access-1", "refresh-1"));
  auto headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.0.0", "1"}; });
  // The auth client gets the headers interceptor alone: the refresh interceptor is built on this
  // very API two lines down, so it cannot be passed in here.
  auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
  auto refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
  ServiceLocator& locator = getIt();
  // A local copy lets the lambdas share ownership of the session without capturing `this`.
  auto s = session;
  // These hand out the instances made above, so whatever resolves them shares one session and one
  // refresh interceptor with the agents client below.
  locator.registerLazy<AuthSession>([s] { return s; });
  locator.registerLazy<HeadersInterceptor>([headers] { return headers; });
  locator.registerLazy<RefreshInterceptor>([refresh] { return refresh; });
  initCrmData(locator);
  initCrmDomain(locator);
  // Of the agents' data only the pause state: the rest of it (its store, the chats) is not the
  // CRM screens' business.
  locator.registerLazy<GetCardPauseUseCase>([s, headers, refresh] {
    auto api =
        std::make_shared<CardPauseApiService>(SquadDataModule().getSquadDio(s, headers, refresh));
    return std::make_shared<GetCardPauseUseCase>(std::make_shared<CardPauseRepositoryImpl>(api));
  });
}

// Only the CRM and agents fakes are cleared. The core fake, the session with its apps, and the
// container carry over from test to test, so a test that changes them has to put them back itself.
void CrmWorld::reset() {
  crm.reset();
  agents.server().clearRequests();
  agents.cardPauses.clear();
}

namespace {
// Probability and order are passed as text, which lets a seed carry a fraction such as "99.6". The
// name doubles as the code.
Json crmStage(qint64 id, const char* name, const char* kind, const char* probability,
              const char* order) {
  return Json{{"id", id},           {"name", name}, {"code", name},
              {"color", "#0F7B5F"}, {"kind", kind}, {"probability", probability},
              {"order", order}};
}
}  // namespace

Json crmDealsDomain(Json pipelines) {
  return Json{{"id", 2},
              {"key", "deals"},
              {"label", "Deals"},
              {"record_name", "Deal"},
              {"record_name_plural", "Deals"},
              {"position", 1},
              {"engagement_types", Json::array({Json{{"system_kind", "DEAL"}}})},
              {"pipelines", std::move(pipelines)}};
}

// Replaces whatever domains were there. Deals come first both in the array and by position.
// Pipeline 22 has no "stages" key and no default mark, so it also covers a sparse pipeline.
void seedCrmDomains(FakeCrmService& crm) {
  crm.domains = Json::array(
      {crmDealsDomain(Json::array(
           {Json{{"id", 21},
                 {"name", "Sales"},
                 {"order", "1"},
                 {"is_default", true},
                 {"requires_outcome_reason", true},
                 {"stages", Json::array({crmStage(211, "New", "OPEN", "10", "1"),
                                         crmStage(212, "Won", "WON", "99.6", "2"),
                                         crmStage(213, "Lost", "LOST", "0", "3")})}},
            Json{{"id", 22}, {"name", "Partners"}, {"order", "2"}}})),
       Json{{"id", 1},
            {"key", "leads"},
            {"label", "Leads"},
            {"record_name", "Lead"},
            {"record_name_plural", "Leads"},
            {"position", 2},
            {"engagement_types", Json::array({Json{{"system_kind", "LEAD"}}})},
            {"pipelines", Json::array({Json{{"id", 11},
                                            {"name", "Inbound"},
                                            {"order", "1"},
                                            {"is_default", true},
                                            {"stages", Json::array({crmStage(111, "Fresh", "OPEN",
                                                                             "5", "1")})}}})}}});
}

Json crmOpportunity(qint64 id, const char* name, qint64 stage, Json extra) {
  Json j{{"id", id},
         {"name", name},
         {"status", Json{{"id", stage}, {"pipeline", Json{{"id", 21}}}}},
         {"created_at", "2026-03-01T09:00:00Z"}};
  // Top-level keys of `extra` win over the defaults, and they replace whole values: an extra
  // "status" must bring its own pipeline, since the nested one is not merged.
  for (const auto& [k, v] : extra.items()) j[k] = v;
  return j;
}

QStringList crmQuery(const RecordedRequest& request) {
  QStringList out;
  for (const auto& [key, value] : request.query) out << key + '=' + value;
  return out;
}

// The window is made the main one before its navigator is asked for. `guard_` is the context of
// both connections, so they end when it is destroyed, which happens before the lists they write to
// go away.
SheetDesk::SheetDesk() : window_(std::make_unique<QQuickWindow>()) {
  DesktopWindows::instance().setMainWindow(window_.get());
  QObject::connect(DesktopWindows::instance().mainNavigator(), &Navigator::sheetRequested, &guard_,
                   [this](const QString&, const QString& url, const QVariantMap& properties, bool,
                          bool, const QColor&, qreal) {
                     sheets << Sheet{url, properties};
                   });
  QObject::connect(DesktopWindows::instance().mainNavigator(), &Navigator::pushRequested, &guard_,
                   [this](const QString&, const QString& url, const QVariantMap& properties, bool) {
                     pushes << Sheet{url, properties};
                   });
}

// Closes whatever the test left open, so no route outlives it. The main window is unset here in
// the body because `window_` is destroyed only afterwards.
SheetDesk::~SheetDesk() {
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  while (navigator && !navigator->routes().isEmpty()) navigator->pop();
  DesktopWindows::instance().setMainWindow(nullptr);
}

// Counts the sheets requested since construction, not those open now: answering does not shorten
// the list, so the second sheet is number 2 even after the first has closed.
bool SheetDesk::waitForSheet(qsizetype count) {
  return waitUntil([&] { return sheets.size() >= count; });
}

void SheetDesk::answer(const QVariant& result) {
  DesktopWindows::instance().mainNavigator()->pop(result);
}

/*
 * Builds the single world the hiring tests share, and the JSON records they feed to its fake
 * service. The constructor points the deployment settings at the fake hosts, then wires session,
 * tokens, interceptors and the hiring layers into the service locator. This happens once per
 * program, so a test starts over by emptying the fake, not by building the world again.
 */
#include "hrm_fixture.h"

#include "auth_data/data_module.h"
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/injector.h"
#include "hrm_data/injector.h"
#include "hrm_domain/injector.h"

#include "support/test_certificates.h"

HrmWorld& HrmWorld::get() {
  static HrmWorld* world = new HrmWorld;  // lives as long as the container's clients
  return *world;
}

HrmWorld::HrmWorld() {
  DeploymentSettings settings;
  settings.hrmHost = hrm.host();
  settings.coreHost = core.host();
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  // Made current before getAuthDio and initHrmData run, so that clients set up there can find the
  // fake hosts and the test certificate authority.
  DeploymentSettings::setCurrent(settings);
  auto session = std::make_shared<AuthSession>();
  // The fake service gets the same token text as applicationToken below; change both together.
  session->setApps({App{QStringLiteral("hrm"), QStringLiteral("hrm-token")}});
  auto keyring = std::make_shared<MemorySecureStorage>();
  auto local = std::make_shared<AuthLocalSourceImpl>(keyring);
  runTask(local->setTokens("access-1", "refresh-1"));
  auto headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.0.0", "1"}; });
  auto authApi = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
  auto refresh = std::make_shared<RefreshInterceptor>(authApi, local, session);
  ServiceLocator& locator = getIt();
  // The factories return the objects built above, so the locator's session is the very one
  // RefreshInterceptor holds.
  locator.registerLazy<AuthSession>([session] { return session; });
  locator.registerLazy<HeadersInterceptor>([headers] { return headers; });
  locator.registerLazy<RefreshInterceptor>([refresh] { return refresh; });
  hrm::initHrmData(locator);
  hrm::initHrmDomain(locator);
  hrm.applicationToken = QStringLiteral("hrm-token");
}

// Container, session, stored tokens and applicationToken stay as the constructor left them; a test
// that changes one must restore it itself.
void HrmWorld::reset() {
  hrm.clearScripts();
  hrm.server().clearRequests();
  hrm.candidates.clear();
  hrm.tasks.clear();
  hrm.users.clear();
  hrm.taskTypes.clear();
  hrm.priorities.clear();
  hrm.refusalReasons.clear();
  hrm.pageSize = 20;
}

Json hrmTask(qint64 id, const char* title, Json extra) {
  Json task{{"id", id}, {"title", title}, {"status", "todo"}};
  for (auto it = extra.begin(); it != extra.end(); ++it) task[it.key()] = it.value();
  return task;
}

Json hrmCandidate(qint64 id, const char* first, const char* last) {
  // The entry's id differs from that of the stage it wraps: stage 20 sits in entry 200.
  const auto stage = [](qint64 stageId, int order, const char* name) {
    return Json{{"id", stageId * 10},
                {"order", order},
                {"application_stage", {{"id", stageId}, {"name", name}}}};
  };
  // Ids derive from the candidate's: candidate 3 has application 300 and number C-3. Stages come
  // as 3, 1, 2, so list order is not stage order. The second tag has no color and the second
  // document no signed_url or created_at, which covers absent fields.
  return Json{{"id", id},
              {"first_name", first},
              {"last_name", last},
              {"email", "candidate@example.org"},
              {"phone_number", "+371 2000 0000"},
              {"linkedin_url", "linkedin.com/in/candidate"},
              {"gender", "FEMALE"},
              {"registration_number", "C-" + std::to_string(id)},
              {"created_at", "2024-03-01T09:00:00Z"},
              {"source", {{"name", "Referral"}}},
              {"owner", {{"id", 7}, {"name", "Mia Stone"}}},
              {"hiring_manager", {{"id", "h1"}, {"first_name", "Leo"}, {"last_name", "Park"}}},
              {"tags", Json::array({Json{{"id", 1}, {"name", "Senior"}, {"color", "#1d4fb8"}},
                                    Json{{"id", 2}, {"name", "Remote"}}})},
              {"documents", Json::array({Json{{"id", 1},
                                              {"name", "CV.pdf"},
                                              {"signed_url", "https://files.example.org/cv.pdf"},
                                              {"created_at", "2024-03-02T10:00:00Z"}},
                                         Json{{"id", 2}, {"name", "Notes.txt"}}})},
              {"latest_job_application",
               {{"id", id * 100},
                {"status", "active"},
                {"job", {{"title", "Backend engineer"}}},
                {"created_at", "2024-03-03T10:00:00Z"},
                {"hiring_flow",
                 {{"stages", Json::array({stage(30, 3, "Offer"), stage(10, 1, "Screen"),
                                          stage(20, 2, "Interview")})}}},
                {"hiring_flow_stage", stage(20, 2, "Interview")}}}};
}

void seedHrmOptions(FakeHrmService& hrm) {
  hrm.users = {Json{{"key", "u1"}, {"label", "Ann Lee"}},
               Json{{"key", "u2"}, {"label", "Bo Chen"}}};
  hrm.taskTypes = {Json{{"key", 4}, {"label", "Call"}}, Json{{"key", 5}, {"label", "Interview"}}};
  hrm.priorities = {Json{{"key", 2}, {"label", "High"}}, Json{{"key", 3}, {"label", "Low"}}};
  hrm.refusalReasons = {Json{{"key", 8}, {"label", "Too junior"}},
                        Json{{"key", 9}, {"label", "Salary"}}};
}

QStringList hrmQuery(const RecordedRequest& request) {
  QStringList out;
  for (const auto& [key, value] : request.query) out << key + '=' + value;
  return out;
}

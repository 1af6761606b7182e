/*
 * Builds the account repositories over their real sources, interceptors and clients, so a test
 * exercises the whole path from a repository call to the request. SetUp works from the bottom up:
 * settings, store and keyring, then interceptors, then repositories, and last a pair of tokens.
 * One keyring and one session run through these objects, so what one part saves there another can
 * read. The helpers gather stream values and build a profile answer.
 */
#pragma once
// The account core's data layer wired on the fake core service (TLS on 127.0.0.1), a temporary
// account store and an in-memory keyring.
#include "account_data/data_module.h"
#include "account_data/repositories/account_repositories.h"
#include "auth_data/data_module.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "auth_data/repositories/auth_repository_impl.h"
#include "common/deployment_settings.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/memory_keyring.h"
#include "support/test_certificates.h"

class AccountFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The current settings are global and are replaced before a client is built, so both hosts
    // lead to the fake and its certificate authority is known.
    DeploymentSettings settings;
    settings.coreHost = fake.host();
    settings.crmHost = fake.host();
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);

    store = runTask(account_store::openStore(dir.path() + "/obx-super_app2", "group.test"));
    keyring = std::make_shared<MemoryKeyring>();
    session = std::make_shared<AuthSession>();
    headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.0.0", "1"}; });
    authLocal = std::make_shared<AuthLocalSourceImpl>(keyring);
    authApi = std::make_shared<AuthApiServiceImpl>(auth_data_module.getAuthDio(headers));
    // Shares authLocal with authRepository and currentUser, and session with currentUser and
    // organizations, so no part works on tokens of its own.
    refresh = std::make_shared<RefreshInterceptor>(authApi, authLocal, session);
    authRepository = std::make_shared<AuthRepositoryImpl>(authApi, authLocal);

    local = std::make_shared<CurrentUserLocalSourceImpl>(store, keyring);
    currentUser = std::make_shared<CurrentUserRepositoryImpl>(
        std::make_shared<CurrentUserApiService>(module.getUsersDio(headers, refresh)),
        std::make_shared<MainCurrentUserApiService>(module.getPlatformUsersDio(headers, refresh)),
        local, std::make_shared<SharedPreferencesSourceImpl>(keyring), authLocal, session);
    // The first client gets the headers interceptor alone; only the settings client also gets the
    // refresh interceptor.
    organizations = std::make_shared<OrganizationsRepositoryImpl>(
        std::make_shared<OrganizationsApiService>(module.getPlatformMainDio(headers)),
        std::make_shared<OrganizationSettingsApiService>(module.getCrmMainDio(headers, refresh)),
        keyring, session);
    // Each test starts with known tokens in place, so a renewed one can be told from access-1.
    runTask(authLocal->setTokens("access-1", "refresh-1"));
  }
  // Puts default settings back so that the fake's address does not carry over into the next test.
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  // Collects what a stream emits.
  template <class T>
  struct Collector {
    std::vector<T> values;
    // Declared after values, so it is destroyed first, while the vector the callback writes to
    // still exists.
    Subscription subscription;
  };
  template <class T>
  std::unique_ptr<Collector<T>> collect(Stream<T> stream) {
    // The collector lives on the heap, so the raw pointer in the callback stays valid when the
    // unique_ptr moves to the caller. The caller has to keep the result for as long as it wants
    // values.
    auto c = std::make_unique<Collector<T>>();
    auto* raw = c.get();
    c->subscription = stream.listen([raw](const T& v) { raw->values.push_back(v); });
    return c;
  }

  // fake and dir are declared first and so destroyed last, after the fixture's own pointers to the
  // store and the clients are released.
  FakeCoreService fake;
  QTemporaryDir dir;
  std::shared_ptr<objectstore::Store> store;
  std::shared_ptr<MemoryKeyring> keyring;
  std::shared_ptr<AuthSession> session;
  std::shared_ptr<HeadersInterceptor> headers;
  std::shared_ptr<AuthLocalSourceImpl> authLocal;
  DataModule auth_data_module;
  account_data::DataModule module;
  std::shared_ptr<AuthApiServiceImpl> authApi;
  std::shared_ptr<RefreshInterceptor> refresh;
  std::shared_ptr<AuthRepositoryImpl> authRepository;
  std::shared_ptr<CurrentUserLocalSourceImpl> local;
  std::shared_ptr<CurrentUserRepositoryImpl> currentUser;
  std::shared_ptr<OrganizationsRepositoryImpl> organizations;
};

// A profile answer for one organisation with the given applications (id, type text).
inline Json profileAnswer(const char* domain,
                          const std::vector<std::pair<qint64, const char*>>& apps,
                          Json photo = nullptr, bool withOrganization = true) {
  // An explicit array, so that an empty apps list is sent as [] and not as null.
  Json list = Json::array();
  // The pair 9 and "chat" gives the name "App chat" and the token "tok-9", so a test can work out
  // a token from its id.
  for (const auto& [id, type] : apps)
    list.push_back(Json{{"id", id},
                        {"name", std::string("App ") + type},
                        {"instance_type", Json{{"type", type}}},
                        {"token", std::string("tok-") + std::to_string(id)}});
  Json answer{{"user", Json{{"id", 7},
                            {"sso_id", "sso-7"},
                            {"first_name", "Ana"},
                            {"last_name", nullptr},
                            {"email", "ana@example.org"},
                            {"phone", nullptr},
                            {"photo", photo},
                            {"position", "CTO"}}},
              {"pinned_applications", list}};
  // When false, the organization key is left out altogether, not set to null, and domain has no
  // effect.
  if (withOrganization)
    answer["organization"] =
        Json{{"id", 3},
             {"name", "Acme"},
             {"domain_name", domain},
             {"logo", nullptr},
             {"photo", Json{{"id", 1}, {"file", "https://cdn.example/acme.png"}}}};
  return answer;
}

#include "account_domain/usecases/organizations_usecases.h"
#include "account_fixture.h"

namespace {
Json org(int id) {
  return Json{{"id", id},
              {"name", "Org " + std::to_string(id)},
              {"domain_name", "org" + std::to_string(id)}};
}
}  // namespace

TEST_F(AccountFixture, OrganisationsArePagedByCount) {
  struct Case {
    int total;                  // organisations the address belongs to
    std::optional<Json> count;  // what "count" says, when not the total
    int expectedOrgs;
    int expectedRequests;
  };
  const Case cases[] = {
      {3, std::nullopt, 3, 2},   // count 3, two per page: page 2 is asked for
      {2, Json(3), 2, 2},        // page 2 comes back empty: stop with two
      {5, Json(nullptr), 2, 1},  // no count: stop after page 1
      {0, std::nullopt, 0, 1},
  };
  for (const auto& c : cases) {
    fake.server().clearRequests();
    QList<Json> orgs;
    for (int i = 1; i <= c.total; ++i) orgs << org(i);
    fake.organizationsByEmail["ana@example.org"] = orgs;
    fake.countOverride = c.count;
    const auto result = runTask(organizations->getAllOrganizations("ana@example.org"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->size(), c.expectedOrgs);
    EXPECT_EQ(fake.server().requestCount(), c.expectedRequests);
    if (!result->isEmpty()) {
      EXPECT_EQ(result->first(), (OrganizationEntity{1, "Org 1", "org1", std::nullopt}));
    }
    // No access token goes to the organisations lookup.
    for (const auto& r : fake.requests()) EXPECT_FALSE(r.hasHeader("Authorization"));
    EXPECT_EQ(fake.requests().first().queryValue("page"), "1");
  }
}

TEST_F(AccountFixture, AFailingPageFailsTheLookupAndLogoIsTheImage) {
  QList<Json> orgs{org(1), org(2),
                   Json{{"id", 3}, {"name", "Broken"}}};  // no domain_name on page 2
  orgs[0]["logo"] = Json{{"id", 1}, {"file", "https://cdn.example/1.png"}};
  orgs[1]["photo"] = Json{{"id", 2}, {"file", "https://cdn.example/2.png"}};
  fake.organizationsByEmail["ana@example.org"] = orgs;
  const auto failed = runTask(organizations->getAllOrganizations("ana@example.org"));
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().is<OtherFailure>());
  orgs.removeLast();
  fake.organizationsByEmail["ana@example.org"] = orgs;
  const auto ok = runTask(organizations->getAllOrganizations("ana@example.org"));
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ((*ok)[0].imageUrl, "https://cdn.example/1.png");
  EXPECT_EQ((*ok)[1].imageUrl, std::nullopt);  // a photo is not a logo
}

TEST_F(AccountFixture, SignInMethodsAndTheDomainIsOnePathSegment) {
  fake.authMethods["acme"] =
      Json::array({Json{{"method", "passkey"}, {"enabled", true}}, Json{{"method", "form"}}});
  const auto methods = runTask(organizations->getAuthMethods("acme"));
  ASSERT_TRUE(methods.has_value());
  EXPECT_EQ(*methods, (QList<AuthMethodEntity>{{"passkey", true}, {"form", false}}));
  // A typed domain can never reach another path.
  const auto other = runTask(organizations->getAuthMethods("../../account/user"));
  EXPECT_FALSE(other.has_value());
  EXPECT_EQ(fake.requests().last().path, "/organizations/info/..%2F..%2Faccount%2Fuser/");
  EXPECT_FALSE(runTask(organizations->getAuthMethods("..")).has_value());
}

TEST_F(AccountFixture, CrmIntegrationSendsTheApplicationTokenOnlyWhenGiven) {
  fake.crmConfig = Json{
      {"id", 2},
      {"is_active", true},
      {"mobile_app", Json{{"version_name", "2.1"}, {"download_url", "https://dl.example/r.apk"}}}};
  const auto active = runTask(organizations->validateCrmIntegration(QStringLiteral("crm-token")));
  ASSERT_TRUE(active.has_value());
  EXPECT_EQ(*active, (CrmIntegrationEntity{true, "2.1", "https://dl.example/r.apk"}));
  EXPECT_EQ(fake.requests().last().header("SAAS-APP-TOKEN"), "crm-token");
  EXPECT_TRUE(fake.requests().last().hasHeader("Authorization"));
  fake.crmConfig = Json{{"is_active", false}};
  const auto bare = runTask(organizations->validateCrmIntegration(std::nullopt));
  EXPECT_EQ(*bare, (CrmIntegrationEntity{false, std::nullopt, std::nullopt}));
  EXPECT_FALSE(fake.requests().last().hasHeader("SAAS-APP-TOKEN"));
}

TEST_F(AccountFixture, CurrentOrganisationLivesInMemoryTheKeyringAndTheSession) {
  // Nothing kept: both absent, and ensuring falls back to the stored applications' domain.
  EXPECT_EQ(runTask(organizations->getCurrentOrganization()), (CurrentOrganization{}));
  EnsureOrganizationUseCase ensure(organizations, currentUser);
  const auto none = runTask(ensure.call());
  ASSERT_FALSE(none.has_value());
  EXPECT_EQ(none.error(), Failure(OtherFailure("Organization domain not available")));

  runTask(organizations->setCurrentOrganization("acme", 42));
  EXPECT_EQ(keyring->entries.value("organization"), "acme");
  EXPECT_EQ(keyring->entries.value("organization_id"), "42");
  EXPECT_EQ(session->organizationId, "42");
  // A domain alone keeps the identifier held before and leaves the keyring's identifier.
  runTask(organizations->setCurrentOrganization("beta"));
  EXPECT_EQ(runTask(organizations->getCurrentOrganization()), (CurrentOrganization{"beta", 42}));
  EXPECT_EQ(keyring->entries.value("organization_id"), "42");
}

// A keyring that refuses the write leaves the organisation that was current in memory, in the
// session the requests carry and in the keyring; the caller still hears of the refusal.
TEST_F(AccountFixture, ARefusedWriteKeepsThePreviousOrganisationEverywhere) {
  runTask(organizations->setCurrentOrganization("acme", 42));
  keyring->failWrites = true;
  bool refused = false;
  runTask([&]() -> QCoro::Task<void> {
    try {
      co_await organizations->setCurrentOrganization("beta", 7);
    } catch (const SecureStorageError&) {
      refused = true;
    }
  }());
  EXPECT_TRUE(refused);
  EXPECT_EQ(runTask(organizations->getCurrentOrganization()), (CurrentOrganization{"acme", 42}));
  EXPECT_EQ(session->organizationId, "42");
  EXPECT_EQ(keyring->entries.value("organization"), "acme");
  EXPECT_EQ(keyring->entries.value("organization_id"), "42");
}

// The shell, the profile synchronisation and the applications' stream each read the current
// organisation in turn after a sign-in or a start: every read must find it, not only the first.
TEST_F(AccountFixture, TheCurrentOrganisationReadsTheSameEveryTime) {
  const CurrentOrganization chosen{QStringLiteral("northwind"), 5};
  runTask(organizations->setCurrentOrganization(QStringLiteral("northwind"), 5));
  for (int read = 1; read <= 3; ++read)
    EXPECT_EQ(runTask(organizations->getCurrentOrganization()), chosen) << "read " << read;

  // A new start reads it from the keyring first, then from memory.
  OrganizationsRepositoryImpl restarted(
      std::make_shared<OrganizationsApiService>(module.getPlatformMainDio(headers)),
      std::make_shared<OrganizationSettingsApiService>(module.getCrmMainDio(headers, refresh)),
      keyring, session);
  for (int read = 1; read <= 3; ++read)
    EXPECT_EQ(runTask(restarted.getCurrentOrganization()), chosen) << "read " << read;

  // Signing out forgets the identifier only.
  runTask(restarted.clearCurrentOrganization());
  for (int read = 1; read <= 2; ++read)
    EXPECT_EQ(runTask(restarted.getCurrentOrganization()),
              (CurrentOrganization{QStringLiteral("northwind"), std::nullopt}))
        << "read " << read;
}

TEST_F(AccountFixture, AnIdentifierThatIsNotANumberReadsAsAbsent) {
  keyring->entries.insert("organization", "acme");
  keyring->entries.insert("organization_id", "12abc");
  EXPECT_EQ(runTask(organizations->getCurrentOrganization()),
            (CurrentOrganization{"acme", std::nullopt}));
  EXPECT_EQ(session->organizationId, std::nullopt);
}

TEST_F(AccountFixture, EnsuringTakesTheCachedDomain) {
  fake.profiles["acme"] = profileAnswer("acme", {{1, "chat"}});
  ASSERT_TRUE(runTask(currentUser->getProfileFromApi("acme")).has_value());
  EnsureOrganizationUseCase ensure(organizations, currentUser);
  EXPECT_EQ(runTask(ensure.call()), QStringLiteral("acme"));
  EXPECT_EQ(keyring->entries.value("organization"), "acme");
}

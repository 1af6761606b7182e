/*
 * Runs the use cases against the recording repositories and compares the calls they leave behind.
 * Each test builds its fakes, hands them to the use case, runs the returned task to its end and
 * then checks the result and the log. The sign-out and organisation tests cover branching and
 * order, the profile test covers the exact request body, and the last two check that parameters
 * reach the repository in the right places. Every case that depends on earlier state gets new
 * fakes.
 */
#include "account_domain/usecases/current_user_usecases.h"
#include "account_domain/usecases/device_manager_usecases.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "fakes.h"
#include "support/async.h"

#include <gtest/gtest.h>

TEST(LogoutCurrentUserUseCase, ClearsTheMemberStateWhateverTheServerAnswered) {
  for (bool serverUp : {true, false}) {
    auto repo = std::make_shared<RecordingCurrentUserRepository>();
    auto orgs = std::make_shared<RecordingOrganizationsRepository>();
    // A domain and an identifier are both present at the start, so the test can tell what is
    // forgotten from what is kept.
    orgs->current = {QStringLiteral("acme"), 42};
    auto auth = std::make_shared<RecordingAuthRepository>();
    // Both fakes write into one list, which is what lets the test check that the tokens go after
    // the stored member.
    auth->calls = &repo->calls;
    // The same failure is compared further down, to show that the server's answer is what the
    // caller gets.
    if (!serverUp) repo->logoutResult = left(ServerFailure(nullptr, -1));
    LogoutCurrentUserUseCase useCase(repo, auth, orgs);

    const auto result = runTask(useCase.call());

    EXPECT_EQ(result.has_value(), serverUp);
    if (!serverUp) {
      EXPECT_EQ(result.error(), Failure(ServerFailure(nullptr, -1)));
    }
    // The same three steps are expected in both rounds; a refused sign-out must not shorten the
    // list.
    EXPECT_EQ(repo->calls, (QStringList{"logout", "removeCurrentUser", "clearTokens"}));
    // This fake has its own list, so its place among the other three calls isn't checked.
    EXPECT_EQ(orgs->calls, QStringList{"clearCurrentOrganization"});
    EXPECT_EQ(orgs->current.organizationId, std::nullopt);
    EXPECT_EQ(orgs->current.domainName, "acme");  // kept as the next sign-in's suggestion
  }
}

TEST(EnsureOrganizationUseCase, FallsBackToTheStoredApplicationsDomain) {
  // One row: what the two sources hold, the domain that should come out and the writes that should
  // be made.
  struct Case {
    std::optional<QString> current;
    std::optional<QString> cached;
    std::optional<QString> expected;  // none: the failure
    QStringList orgCalls;
  };
  // In the first row the current domain wins over "other" and nothing is written. In the second
  // the stored "beta" is made current. In the third both sources are empty, so the result is a
  // failure and again nothing is written.
  const Case cases[] = {
      {"acme", "other", "acme", {}},
      {std::nullopt, "beta", "beta", {"setCurrentOrganization beta null"}},
      {std::nullopt, std::nullopt, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    auto repo = std::make_shared<RecordingCurrentUserRepository>();
    repo->cachedDomain = c.cached;
    auto orgs = std::make_shared<RecordingOrganizationsRepository>();
    // The identifier 9 is there in every row, to prove that making a domain current without an
    // identifier doesn't wipe it.
    orgs->current = {c.current, 9};
    EnsureOrganizationUseCase useCase(orgs, repo);
    const auto result = runTask(useCase.call());
    if (c.expected) {
      // ASSERT ends the test here on a failure, before the next line would read a value that isn't
      // there.
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(*result, *c.expected);
      EXPECT_EQ(orgs->current.organizationId, 9);  // the identifier held before stays
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), Failure(OtherFailure("Organization domain not available")));
    }
    EXPECT_EQ(orgs->calls, c.orgCalls);
  }
}

// A missing photo and the identifier 0 must give the same body; 55 adds "photo" at the end.
TEST(UpdateProfileUseCase, BodyCarriesThePhotoOnlyForARealIdentifier) {
  const std::pair<std::optional<qint64>, const char*> cases[] = {
      {std::nullopt,
       R"({"first_name":"Ana","last_name":null,"phone":"+40","position":null,"linkedin_url":null,"birth_date":"1990-01-02"})"},
      {0,
       R"({"first_name":"Ana","last_name":null,"phone":"+40","position":null,"linkedin_url":null,"birth_date":"1990-01-02"})"},
      {55,
       R"({"first_name":"Ana","last_name":null,"phone":"+40","position":null,"linkedin_url":null,"birth_date":"1990-01-02","photo":55})"},
  };
  for (const auto& [photo, expected] : cases) {
    auto repo = std::make_shared<RecordingCurrentUserRepository>();
    UpdateProfileUseCase useCase(repo);
    // The last name, position and link are left unset and must appear as null in the body.
    UpdateProfileParams p;
    p.firstName = "Ana";
    p.phone = "+40";
    p.birthDate = "1990-01-02";
    p.photoId = photo;
    ASSERT_TRUE(runTask(useCase.call(p)).has_value());
    // Compares the serialised text, so the order of the keys counts as well as their values: they
    // must come out in the order in which they were inserted.
    EXPECT_EQ(repo->lastBody.dump(), expected);
  }
}

TEST(CurrentUserUseCases, HandTheirParametersOnInOrder) {
  // One repository serves all the calls, so its list shows the whole sequence at the end.
  auto repo = std::make_shared<RecordingCurrentUserRepository>();
  EXPECT_TRUE(runTask(SyncCurrentUserUseCase(repo).call({"acme"})).has_value());
  EXPECT_TRUE(runTask(ChangePasswordUseCase(repo).call({"old", "new", "new2"})).has_value());
  runTask(SetUserTokenIdUseCase(repo).call({"77"}));
  EXPECT_TRUE(runTask(InitRegisterPasskeyUseCase(repo).call({"laptop"})).has_value());
  // The parameters give the name first and the repository takes the credential first, hence
  // "{},laptop" in the log.
  EXPECT_TRUE(runTask(VerifyRegisterPasskeyUseCase(repo).call({"laptop", "{}"})).has_value());
  EXPECT_EQ(repo->calls, (QStringList{"getProfileFromApi acme", "changePassword old,new,new2",
                                      "setUserTokenId 77", "initRegisterPassKeyAuth laptop",
                                      "verifyRegisterPassKeyAuth {},laptop"}));
}

TEST(DeviceManagerUseCases, HandTheirParametersOnInOrder) {
  auto repo = std::make_shared<RecordingDeviceManagerRepository>();
  // The session identifier is the first parameter here but the second argument of the repository;
  // the labels in the log line prove the swap.
  EXPECT_TRUE(runTask(ScanQrAuthUseCase(repo).call({"sess", "non"})).has_value());
  // Accepting is tried without an organisation and with one, as the identifier must arrive in both
  // forms.
  EXPECT_TRUE(runTask(AcceptQrAuthUseCase(repo).call({"sess", std::nullopt})).has_value());
  EXPECT_TRUE(runTask(AcceptQrAuthUseCase(repo).call({"sess", 12})).has_value());
  EXPECT_TRUE(runTask(DenyQrAuthUseCase(repo).call({"sess"})).has_value());
  EXPECT_TRUE(runTask(RevokeSessionUseCase(repo).call({"s9"})).has_value());
  EXPECT_TRUE(runTask(RevokeAllSessionsUseCase(repo).call()).has_value());
  EXPECT_EQ(repo->calls, (QStringList{"scanQrAuth nonce=non session=sess", "acceptQrAuth null sess",
                                      "acceptQrAuth 12 sess", "denyQrAuth sess", "revokeSession s9",
                                      "revokeAllSessions"}));
}

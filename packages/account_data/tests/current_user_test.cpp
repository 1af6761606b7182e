/*
 * Exercises the signed-in member's data on its way from the service's JSON through the repository
 * into the object store and the keyring, and back out as entities. The fixture supplies a fake
 * service, a store and a keyring; most tests fill fake.profiles, call getProfileFromApi and then
 * look at the streams, the stored rows and the requests the fake recorded. Coroutine results come
 * through runTask, while stream values have to be awaited with waitUntil. The DTO tests need no
 * fixture and check parsing and writing alone. The last test swaps in a keyring that throws.
 */
#include "account_domain/usecases/current_user_usecases.h"
#include "account_fixture.h"

using namespace account_store;

TEST(CurrentUserDtos, ProfileVariantsRoundTrip) {
  const Json photos[] = {Json{{"id", 4}, {"file", "https://cdn.example/a.png"}}, Json(12),
                         Json(nullptr)};
  for (const auto& photo : photos) {
    const Json json = profileAnswer("acme", {{1, "chat"}, {2, "crm"}}, photo);
    const auto dto = CurrentUserResponseApiDtoDto::fromJson(json);
    // Parsing what toJson wrote must give an equal dto, so whichever of the three photo forms came
    // in, the written form has to be one the reader accepts.
    const auto again = CurrentUserResponseApiDtoDto::fromJson(dto.toJson());
    EXPECT_EQ(again, dto) << json.dump();
    // Equality alone would not notice applications lost in the first parse, since both sides would
    // lack them; the count of two does.
    EXPECT_EQ(dto.toJson()["pinned_applications"].size(), 2u);
  }
  // A bare identifier is a photo without a file; null is no photo.
  EXPECT_EQ(CurrentUserResponseApiDtoDto::fromJson(profileAnswer("acme", {}, 12)).user.photo,
            (PhotoApiDto{12, ""}));
  EXPECT_FALSE(
      CurrentUserResponseApiDtoDto::fromJson(profileAnswer("acme", {}, nullptr)).user.photo);
  // A text, a list or an object without its file makes the answer unreadable.
  for (const Json& bad : {Json("12"), Json::array(), Json{{"id", 1}}})
    EXPECT_THROW(CurrentUserResponseApiDtoDto::fromJson(profileAnswer("acme", {}, bad)),
                 std::runtime_error)
        << bad.dump();
  // An absent list is not the same as an empty one: the answers above with no applications parse,
  // but with the key erased the parse throws.
  Json missingApps = profileAnswer("acme", {});
  missingApps.erase("pinned_applications");
  EXPECT_THROW(CurrentUserResponseApiDtoDto::fromJson(missingApps), std::runtime_error);
}

TEST(CurrentUserDtos, RecordsAndEntities) {
  Json app{{"id", 9}, {"name", "Chat"}, {"instance_type", Json{{"type", "chat"}}}, {"token", "t"}};
  const auto dto = ApplicationApiDto::fromJson(app);
  EXPECT_TRUE(dto.showOnMobile);  // missing "show_on_mobile"
  const auto box = dto.toBox(QStringLiteral("acme"));
  // The record holds the opposite sense of the dto, so showOnMobile true becomes hiddenOnMobile
  // false.
  EXPECT_FALSE(box.hiddenOnMobile);
  EXPECT_EQ(box.token, QString());  // the credential never goes into the record
  // The whole text has to match, including its case: "crm_finance" and "CRM" both give unknown
  // instead of an error.
  const std::pair<QString, ApplicationType> types[] = {{"chat", ApplicationType::chat},
                                                       {"crm_finance", ApplicationType::unknown},
                                                       {"CRM", ApplicationType::unknown}};
  for (const auto& [text, type] : types) {
    ApplicationBox stored = box;
    stored.type = text;
    // The token is a separate argument because the stored record carries none.
    EXPECT_EQ(applicationBoxToEntity(stored, "t").type, type);
  }
  CurrentUserBox member;
  member.currentUserId = 5;
  member.photoId = 12;
  // An identifier with a null path still makes a photo: 12 and a null QString become attachment 12
  // with an empty file, not an absent photo.
  member.photoPath = QString();
  const auto entity = dbToEntity(member);
  EXPECT_EQ(entity.photo, (account_domain::AttachmentEntity{12, "", std::nullopt, std::nullopt}));
  EXPECT_EQ(entity.firstName, "");
}

TEST_F(AccountFixture, SyncStoresTheMemberAndReplacesOneOrganisationsApplications) {
  fake.profiles["acme"] = profileAnswer("acme", {{1, "chat"}, {2, "crm"}, {3, "tms"}});
  fake.profiles["beta"] = profileAnswer("beta", {{10, "chat"}});
  const auto synced = runTask(currentUser->getProfileFromApi("acme"));
  ASSERT_TRUE(synced.has_value());
  // The success value is itself optional: the outer layer says the call worked, the inner one
  // carries the domain found in the answer.
  EXPECT_EQ(*synced, std::optional<QString>("acme"));
  ASSERT_TRUE(runTask(currentUser->getProfileFromApi("beta")).has_value());
  // The second acme answer drops application 2 and turns 3 from tms into squad. Because beta was
  // stored in between, a sync that cleared all rows instead of acme's would show up as a missing
  // beta application.
  fake.profiles["acme"] = profileAnswer("acme", {{1, "chat"}, {3, "squad"}});
  ASSERT_TRUE(runTask(currentUser->getProfileFromApi("acme")).has_value());

  auto acme = collect(currentUser->streamApplications("acme"));
  auto beta = collect(currentUser->streamApplications("beta"));
  // Both collectors need a value before back() is called, as back() on an empty container is
  // undefined.
  ASSERT_TRUE(waitUntil([&] { return !acme->values.empty() && !beta->values.empty(); }));
  const auto& apps = acme->values.back();
  ASSERT_EQ(apps.size(), 2);
  // The stream joins each row with its token from the keyring: the entity has "tok-1" although the
  // row's own token is empty, as the loop below checks.
  EXPECT_EQ(apps[0], (ApplicationEntity{1, "App chat", "tok-1", ApplicationType::chat, true}));
  EXPECT_EQ(apps[1].type, ApplicationType::squad);  // replaced
  EXPECT_EQ(beta->values.back().size(), 1);         // the other organisation is untouched
  EXPECT_EQ(beta->values.back()[0].token, "tok-10");

  // Tokens are in the keyring, not in the store file.
  for (const auto& row : store->box<ApplicationBox>().getAll())
    EXPECT_TRUE(row.token.isEmpty()) << row.appId;
  EXPECT_TRUE(keyring->entries.value("application_tokens").contains("tok-3"));
  // The first request belongs to the first acme sync; those for beta and the second acme sync come
  // after it.
  EXPECT_EQ(fake.requests().first().json(), (Json{{"domain_name", "acme"}}));
  EXPECT_TRUE(fake.requests().first().hasHeader("Authorization"));

  // The acme answer was stored last, so the member shows acme's logo and not beta's.
  auto user = runTask(currentUser->getCurrentUser());
  ASSERT_TRUE(user);
  EXPECT_EQ(user->ssoId, "sso-7");
  EXPECT_EQ(user->lastName, "");
  EXPECT_EQ(user->logoUrl, "https://cdn.example/acme.png");
  EXPECT_EQ(user->jobTitle, "CTO");
}

TEST_F(AccountFixture, KeptTokensComeBackAfterARestart) {
  fake.profiles["acme"] = profileAnswer("acme", {{1, "chat"}});
  ASSERT_TRUE(runTask(currentUser->getProfileFromApi("acme")).has_value());
  // A new source over the same store and keyring, as after a restart.
  auto restarted = std::make_shared<CurrentUserLocalSourceImpl>(store, keyring);
  std::vector<ApplicationBox> rows;
  // The callback writes to rows by reference, so rows is declared before the subscription and is
  // destroyed after it.
  auto sub = restarted->streamUserApplications("acme").listen(
      [&](const std::vector<ApplicationBox>& r) { rows = r; });
  ASSERT_TRUE(waitUntil([&] { return !rows.empty(); }));
  // The new source took no part in the sync and the row holds no token, so this value has to come
  // from the keyring.
  EXPECT_EQ(rows[0].token, "tok-1");
}

TEST_F(AccountFixture, AnAnswerWithoutOrganisationStoresApplicationsWithoutADomain) {
  // The third argument is the photo; the final false leaves the organisation out of the answer.
  fake.profiles["acme"] = profileAnswer("acme", {{1, "chat"}}, nullptr, false);
  const auto result = runTask(currentUser->getProfileFromApi("acme"));
  ASSERT_TRUE(result.has_value());
  // The call succeeded but no domain came with the answer, so only the inner optional is empty.
  EXPECT_EQ(*result, std::nullopt);
  const auto rows = store->box<ApplicationBox>().getAll();
  ASSERT_EQ(rows.size(), 1u);
  // The domain is taken from the answer, not from the request: "acme" was asked for, yet the row
  // keeps a null domain.
  EXPECT_EQ(rows[0].organizationDomain, std::nullopt);
  EXPECT_EQ(runTask(currentUser->getCurrentUser())->logoUrl, std::nullopt);
  // A null domain and an empty one stay distinct, so asking for "" must not find the row stored
  // above. The stream still emits an empty list, which is what ends the wait.
  auto empty = collect(currentUser->streamApplications(""));
  ASSERT_TRUE(waitUntil([&] { return !empty->values.empty(); }));
  EXPECT_TRUE(empty->values.back().isEmpty());
}

TEST_F(AccountFixture, AnUnreadableProfileStoresNothing) {
  // A text in place of the photo makes the parse throw. That has to happen before the first write,
  // or a member or application row from a half-read answer would remain.
  fake.profiles["acme"] = profileAnswer("acme", {{1, "chat"}}, "photo.png");
  const auto result = runTask(currentUser->getProfileFromApi("acme"));
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().is<OtherFailure>());
  EXPECT_EQ(runTask(currentUser->getCurrentUser()), std::nullopt);
  EXPECT_EQ(store->box<ApplicationBox>().count(), 0u);
  // With no profile registered the fake answers 404. A status from the service becomes a
  // ServerFailure that keeps the code, whereas the unreadable answer above became an OtherFailure.
  fake.profiles.clear();
  const auto missing = runTask(currentUser->getProfileFromApi("acme"));
  ASSERT_FALSE(missing.has_value());
  ASSERT_TRUE(missing.error().is<ServerFailure>());
  EXPECT_EQ(missing.error().as<ServerFailure>()->statusCode, 404);
}

TEST_F(AccountFixture, LogoutWithTheServiceDownStillClearsTheMemberApplicationsAndTokens) {
  fake.profiles["acme"] = profileAnswer("acme", {{1, "chat"}, {2, "crm"}});
  ASSERT_TRUE(runTask(currentUser->getProfileFromApi("acme")).has_value());
  // Together with the sync above, these two calls put data in the store, the keyring and the
  // session, so the checks after logout have something to find missing in each.
  runTask(organizations->setCurrentOrganization("acme", 3));
  session->setApps({App{"chat", "tok-1"}, App{"crm", "tok-2"}});
  // Set only now, because the sync above needs a working service. From here a request gets no
  // answer, which is reported as status -1.
  fake.down = true;

  LogoutCurrentUserUseCase logout(currentUser, authRepository, organizations);
  const auto result = runTask(logout.call());

  // The remote failure is still returned to the caller, but it must not cut the logout short:
  // stopping at the first error would leave the member's rows and tokens on the device.
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().as<ServerFailure>()->statusCode, -1);
  EXPECT_EQ(runTask(currentUser->getCurrentUser()), std::nullopt);
  EXPECT_EQ(store->box<ApplicationBox>().count(), 0u);
  EXPECT_FALSE(keyring->entries.contains("access"));
  EXPECT_FALSE(keyring->entries.contains("refresh"));
  EXPECT_FALSE(keyring->entries.contains("application_tokens"));
  // Asked through the repository as well as the keyring, so a token still held in memory would be
  // noticed.
  EXPECT_EQ(runTask(currentUser->getAccessToken()), std::nullopt);
  EXPECT_TRUE(session->apps().isEmpty());
  // The next member starts without this member's organisation identifier; the domain stays as a
  // hint.
  EXPECT_FALSE(keyring->entries.contains("organization_id"));
  EXPECT_EQ(session->organizationId, std::nullopt);
  EXPECT_EQ(runTask(organizations->getCurrentOrganization()),
            (CurrentOrganization{"acme", std::nullopt}));
}

TEST_F(AccountFixture, ProfileUpdateGoesToTheStoredMemberOrToZero) {
  UpdateProfileUseCase update(currentUser);
  // No profile has been synchronised yet, so there is no stored member and the path takes 0. The
  // last field, 55, is the photo's identifier.
  ASSERT_TRUE(runTask(update.call(
      {"Ana", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 55})));
  EXPECT_EQ(fake.requests().last().path, "/users/0/");
  EXPECT_EQ(fake.requests().last().json()["photo"], 55);
  fake.profiles["acme"] = profileAnswer("acme", {});
  ASSERT_TRUE(runTask(currentUser->getProfileFromApi("acme")).has_value());
  // The stored member now supplies the 7 in the path. A photo of 0 is left out of the body
  // altogether, where 55 was sent.
  ASSERT_TRUE(runTask(update.call(
      {"Ana", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0})));
  EXPECT_EQ(fake.requests().last().path, "/users/7/");
  EXPECT_FALSE(fake.requests().last().json().contains("photo"));
}

TEST_F(AccountFixture, AccessTokenNeedsBothTokensAndTheTokenIdAnswersNoneWhenRefused) {
  // The baseline: with both tokens present the repository answers one, so the empty answer below
  // is due to the missing refresh token.
  EXPECT_TRUE(runTask(currentUser->getAccessToken()));
  // A start of the program with only the access token in the keyring.
  keyring->entries.remove("refresh");
  // A newly built repository has read no tokens yet, so its answer depends on what the keyring
  // holds now.
  CurrentUserRepositoryImpl restarted(
      std::make_shared<CurrentUserApiService>(module.getUsersDio(headers, refresh)),
      std::make_shared<MainCurrentUserApiService>(module.getPlatformUsersDio(headers, refresh)),
      local, std::make_shared<SharedPreferencesSourceImpl>(keyring),
      std::make_shared<AuthLocalSourceImpl>(keyring), session);
  EXPECT_EQ(runTask(restarted.getAccessToken()), std::nullopt);
  runTask(currentUser->setUserTokenId("7"));
  EXPECT_EQ(runTask(currentUser->getUserTokenId()), "7");
  // The identifier was written and read back just before, so the empty answer comes from the
  // refusal and not from a missing entry.
  keyring->refuseAll();
  EXPECT_EQ(runTask(currentUser->getUserTokenId()), std::nullopt);
}

TEST_F(AccountFixture, PasskeyRegistrationReadsOptionsAndRefusesACredentialThatIsNotJson) {
  // The options leave out rp, which must read as absent, and give alg as the floating-point -7.0,
  // which must read as the integer -7.
  fake.passkeyOptions =
      Json{{"challenge", "abc"},
           {"pubKeyCredParams", Json::array({Json{{"type", "public-key"}, {"alg", -7.0}}})},
           {"timeout", 60000},
           {"excludeCredentials", Json::array({Json{{"id", "x"}}})}};
  const auto options = runTask(currentUser->initRegisterPassKeyAuth("laptop"));
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->rp, std::nullopt);
  EXPECT_EQ((*options->pubKeyCredParams)[0].alg, -7);
  EXPECT_EQ(fake.requests().last().json(), (Json{{"platform", "mobile"}, {"name", "laptop"}}));
  // Text that is not JSON has to be refused before anything is sent; an unchanged request count
  // proves it.
  const int before = fake.server().requestCount();
  const auto bad = runTask(currentUser->verifyRegisterPassKeyAuth("{not json", "laptop"));
  ASSERT_FALSE(bad.has_value());
  EXPECT_TRUE(bad.error().is<OtherFailure>());
  EXPECT_EQ(fake.server().requestCount(), before);
  ASSERT_TRUE(
      runTask(currentUser->verifyRegisterPassKeyAuth(R"({"id":"cred"})", "laptop")).has_value());
  // The credential arrives as text but is sent as a nested object, not as a string inside the
  // body.
  EXPECT_EQ(
      fake.passkeyVerifications.last(),
      (Json{{"platform", "mobile"}, {"credential", Json{{"id", "cred"}}}, {"name", "laptop"}}));
}

TEST(PasskeyDtos, OptionsRoundTripAndAbsentFieldsStayAbsent) {
  const Json full{{"rp", Json{{"name", "Tarvo"}, {"id", "tarvo.app"}}},
                  {"user", Json{{"id", "dTE"}, {"name", "ana"}, {"displayName", "Ana"}}},
                  {"challenge", "c"},
                  {"pubKeyCredParams", Json::array({Json{{"type", "public-key"}, {"alg", -257}}})},
                  {"timeout", 60000},
                  {"excludeCredentials", Json::array({Json{{"id", "x"}, {"type", "public-key"}}})},
                  {"authenticatorSelection", Json{{"residentKey", "required"},
                                                  {"requireResidentKey", true},
                                                  {"userVerification", "preferred"}}},
                  {"attestation", "none"}};
  const auto dto = PasskeyRegisterApiDto::fromJson(full);
  EXPECT_EQ(dto.toJson(), full);
  EXPECT_EQ(PasskeyRegisterApiDto::fromJson(dto.toJson()).options, dto.options);
  // An empty object is a valid answer and gives default options; only a field that is present with
  // the wrong type, such as a text for timeout, throws.
  const auto empty = PasskeyRegisterApiDto::fromJson(Json::object());
  EXPECT_EQ(empty.options, PasskeyRegisterEntity{});
  EXPECT_THROW(PasskeyRegisterApiDto::fromJson(Json{{"timeout", "soon"}}), std::runtime_error);
}

TEST_F(AccountFixture, PasswordChangeSendsTheThreeFieldsAsTheSignedInMember) {
  fake.members.insert("ana@acme.io", {"old", "acme", 1});
  // The fake issues tokens for this member, and keeping them through authLocal is what makes the
  // request carry them. The binding named refresh hides the fixture's member of that name for the
  // rest of the test.
  const auto [access, refresh] = fake.tokensFor("ana@acme.io");
  runTask(authLocal->setTokens(access, refresh));
  const auto ok = runTask(currentUser->changePassword("old", "New12345", "New12345"));
  ASSERT_TRUE(ok.has_value());
  const auto request = fake.requests().last();
  EXPECT_EQ(request.method, "PATCH");
  EXPECT_EQ(request.path, "/account/user/");
  EXPECT_EQ(
      request.json(),
      (Json{{"password", "old"}, {"new_password", "New12345"}, {"confirm_password", "New12345"}}));
  EXPECT_EQ(request.header("Authorization"), "Bearer " + access.toUtf8());
  EXPECT_EQ(fake.members.value("ana@acme.io").password, "New12345");
  // The old password no longer opens the change.
  EXPECT_FALSE(runTask(currentUser->changePassword("old", "Other123", "Other123")).has_value());
  EXPECT_EQ(fake.members.value("ana@acme.io").password, "New12345");
  // With no service at all the change must also come back as an error value.
  fake.down = true;
  EXPECT_FALSE(runTask(currentUser->changePassword("old", "New12345", "New12345")).has_value());
}

namespace {
// A keyring that refuses every read and write the way it is told to: as the keyring service
// refuses (its code and message), or with an error of another kind.
class RefusingKeyring : public SecureStorage {
public:
  // Chooses which exception refuse() throws; the test sets it for each case before the first call.
  bool platform = true;
  // The co_return after refuse() is never reached, but it makes this a coroutine, so the exception
  // is kept in the task and thrown again where the task is awaited.
  QCoro::Task<std::optional<QString>> read(QString) override {
    refuse();
    co_return std::nullopt;
  }
  QCoro::Task<void> write(QString, QString) override {
    refuse();
    co_return;
  }
  QCoro::Task<void> remove(QString) override { co_return; }

private:
  // Both branches throw. The typed error carries its code and message apart from the full text,
  // and the expected log line is built from those two parts.
  void refuse() const {
    if (platform)
      throw SecureStorageError(4, QStringLiteral("Access to the keyring was denied"),
                               "the keyring refused (4): Access to the keyring was denied");
    throw std::runtime_error("the keyring's answer could not be read");
  }
};
}  // namespace

TEST(MemberTokenId, ARefusedReadOrWriteAnswersNoneAndLogsTheKeyringsWordsNotTheValue) {
  struct Case {
    const char* name;
    bool platform;
    QString line;
  };
  // One expected line serves both calls of a case, the write and the read, which is why the count
  // below is 2.
  const Case cases[] = {
      {"the keyring refuses", true, "get exception 4 |Access to the keyring was denied"},
      {"another error", false, "setTouchId  error the keyring's answer could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The keyring, the source and the log capture are made anew for each case, so lines from one
    // case cannot add to the count of the next.
    auto keyring = std::make_shared<RefusingKeyring>();
    keyring->platform = c.platform;
    SharedPreferencesSourceImpl preferences(keyring);
    LogCapture log;
    // The refusal is handled inside setUserTokenId; an exception escaping here would end the test
    // before the read.
    runTask(preferences.setUserTokenId(QStringLiteral("4471")));
    EXPECT_EQ(runTask(preferences.getUserTokenId()), std::nullopt);
    EXPECT_EQ(log.count(c.line), 2) << log.text().toStdString();
    EXPECT_FALSE(log.contains("4471")) << "the value stays out of the log";
  }
}

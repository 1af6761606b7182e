// The account's answers read and written again, or read and shown: every key in the service's
// order, nulls included, numbers truncated, defaults where a flag is absent.
#include "account_data/remote/account_dtos.h"
#include "account_data/remote/device_manager_dtos.h"
#include "common/logger.h"

#include <gtest/gtest.h>

// Each case compares the exact text that toJson gives, so a changed key order or a dropped null
// fails just as a wrong value does.
TEST(AccountWire, BodiesReadAndWrittenAgainKeepTheirKeysAndOrder) {
  // The keys are out of order on purpose, as the written order must come from the DTO and not from
  // the input. The fractions would expose rounding: 7.8 must become 7 and 2.9 must become 2.
  const Json profile = Json::parse(R"({"organization": {"photo": {"file": "p.png", "id": 2.9},
      "domain_name": "acme", "name": "Acme", "id": 3.0, "logo": {"id": 5, "file": "l.png"}},
      "pinned_applications": [{"token": "t1", "instance_type": {"type": "chat"}, "id": 1,
      "name": "Chat"}, {"id": 2.5, "name": "CRM", "instance_type": {"type": "crm"},
      "token": "t2", "show_on_mobile": false}],
      "user": {"email": "ana@acme.io", "id": 7.8, "photo": 12, "extra": 1, "first_name": "Ana"}})");
  // The pieces are joined without separators and break in mid-word, so read them as one string.
  // The unknown key extra disappears, the bare photo number 12 becomes an object with id 12, and
  // the first application, which has no show_on_mobile, is written with true.
  EXPECT_EQ(jsonText(CurrentUserResponseApiDtoDto::fromJson(profile).toJson()),
            R"({"user":{"id":7,"sso_id":null,"first_name":"Ana","last_name":null,"email":"ana)"
            R"(@acme.io","phone":null,"photo":{"id":12,"file":""},"position":null},"pinned_ap)"
            R"(plications":[{"id":1,"name":"Chat","instance_type":{"type":"chat"},"token":"t1)"
            R"(","show_on_mobile":true},{"id":2,"name":"CRM","instance_type":{"type":"crm"},")"
            R"(token":"t2","show_on_mobile":false}],"organization":{"id":3,"name":"Acme","dom)"
            R"(ain_name":"acme","logo":{"id":5,"file":"l.png"},"photo":{"id":2,"file":"p.png")"
            R"(}}})");
  const Json noOrganization = Json::parse(R"({"user": {"id": 1, "email": "e",
      "photo": {"id": 4, "file": "f"}, "sso_id": null, "phone": "+1"}, "pinned_applications": []})");
  // The missing organization is written as null, while the empty application list stays a list.
  EXPECT_EQ(jsonText(CurrentUserResponseApiDtoDto::fromJson(noOrganization).toJson()),
            R"({"user":{"id":1,"sso_id":null,"first_name":null,"last_name":null,"email":"e",")"
            R"(phone":"+1","photo":{"id":4,"file":"f"},"position":null},"pinned_applications")"
            R"(:[],"organization":null})");
  const Json session = Json::parse(R"({"kind": "web", "is_current": true, "id": "s1",
      "organization": {"id": 3, "name": "Acme", "domain_name": "acme", "logo": null},
      "application": {"id": 9, "name": "Chat", "instance_type": {"type": "chat"},
      "token": "t"}, "city": null, "auth_method": "google"})");
  // The session's nested application follows the same rule as one in a profile: its absent
  // show_on_mobile is written as true.
  EXPECT_EQ(jsonText(AccountSessionApiDto::fromJson(session).toJson()),
            R"({"id":"s1","device_name":null,"user_agent":null,"ip_address":null,"city":null,)"
            R"("country_code":null,"created_at":null,"last_used_at":null,"expires_at":null,"i)"
            R"(s_current":true,"trusted_device_id":null,"organization":{"id":3,"name":"Acme",)"
            R"("domain_name":"acme","logo":null,"photo":null},"kind":"web","application":{"id)"
            R"(":9,"name":"Chat","instance_type":{"type":"chat"},"token":"t","show_on_mobile")"
            R"(:true},"auth_method":"google"})");
  // No field of a session is required. is_current stays null, so unknown is kept apart from false,
  // unlike show_on_mobile with its default.
  EXPECT_EQ(jsonText(AccountSessionApiDto::fromJson(Json::object()).toJson()),
            R"({"id":null,"device_name":null,"user_agent":null,"ip_address":null,"city":null,)"
            R"("country_code":null,"created_at":null,"last_used_at":null,"expires_at":null,"i)"
            R"(s_current":null,"trusted_device_id":null,"organization":null,"kind":null,"appl)"
            R"(ication":null,"auth_method":null})");
  const Json templ = Json::parse(R"({"body": "b", "id": 4.6, "type": "mail", "title": "t.key"})");
  EXPECT_EQ(jsonText(TemplateApiDto::fromJson(templ).toJson()),
            R"({"id":4,"title":"t.key","type":"mail","subject":null,"body":"b"})");
  // The negative alg shows which way numbers are cut: -7.2 must become -7, towards zero, where
  // rounding down would give -8.
  const Json passkey = Json::parse(R"({"challenge": "c", "timeout": 600.7, "rp": {"id": "x"},
      "pubKeyCredParams": [{"alg": -7.2}, {"type": "public-key"}],
      "authenticatorSelection": {"requireResidentKey": false}, "excludeCredentials": []})");
  // Missing parts are null at every level: user and attestation at the top, name inside rp, and
  // type or alg inside a list entry.
  EXPECT_EQ(jsonText(PasskeyRegisterApiDto::fromJson(passkey).toJson()),
            R"({"rp":{"name":null,"id":"x"},"user":null,"challenge":"c","pubKeyCredParams":[{)"
            R"("type":null,"alg":-7},{"type":"public-key","alg":null}],"timeout":600,"exclude)"
            R"(Credentials":[],"authenticatorSelection":{"residentKey":null,"requireResidentK)"
            R"(ey":false,"userVerification":null},"attestation":null})");
}

// Several of these answers are compared through toString, which also prints null fields, so a
// value lost in reading shows up in the text.
TEST(AccountWire, AnswersReadOnlyKeepEveryField) {
  const Json page = Json::parse(R"({"results": [{"id": 3.2, "name": "Acme", "domain_name": "a",
      "photo": {"id": 1, "file": "p"}}], "count": 41.9})");
  const auto organizations = OrganizationResponseApiDto::fromJson(page);
  EXPECT_EQ(organizations.count, 41);
  ASSERT_EQ(organizations.results.size(), 1);
  EXPECT_EQ(jsonText(organizations.results[0].toJson()),
            R"({"id":3,"name":"Acme","domain_name":"a","logo":null,"photo":{"id":1,"file":"p")"
            R"(}})");
  // A null results gives an empty page and no error, and count may be absent as well.
  EXPECT_TRUE(OrganizationResponseApiDto::fromJson(Json{{"results", nullptr}}).results.isEmpty());
  const auto info = OrganizationInfoApiDto::fromJson(Json::parse(
      R"({"auth_methods": [{"method": "password", "enabled": true}, {"method": "google"}]})"));
  ASSERT_EQ(info.authMethods.size(), 2);
  EXPECT_EQ(info.authMethods[0].toString(), R"(AuthMethodApiDto(method: password, enabled: true))");
  // A method without enabled counts as disabled, the opposite of show_on_mobile, whose absence
  // means true.
  EXPECT_EQ(info.authMethods[1].toString(), R"(AuthMethodApiDto(method: google, enabled: false))");
  const auto integration = IntegrationConfigDto::fromJson(Json::parse(
      R"({"id": 5.5, "pipeline_kind": "calls", "mobile_app": {"version_name": "1.2",
      "version_code": 12.9, "size": 1024, "download_url": "https://d"}})"));
  EXPECT_EQ(integration.toString(),
            R"(IntegrationConfigDto(id: 5, isActive: false, pipelineKind: calls, mobileApp: M)"
            R"(obileAppDto(versionName: 1.2, versionCode: 12, size: 1024, downloadUrl: https:)"
            R"(//d)))");
  // id, pipeline_kind and mobile_app may all be missing, so code that uses an integration has to
  // allow for null in them.
  EXPECT_EQ(IntegrationConfigDto::fromJson(Json{{"is_active", true}}).toString(),
            R"(IntegrationConfigDto(id: null, isActive: true, pipelineKind: null, mobileApp: )"
            R"(null))");
  EXPECT_EQ(VerifyRegisterResponseApiDto::fromJson(Json{{"id", 8.4}}).toString(),
            R"(VerifyRegisterResponseApiDto(id: 8, name: null))");
  const auto scan = ScanQrAuthResponseApiDto::fromJson(Json::parse(
      R"({"status": "pending", "web_device": {"device_name": "Firefox", "city": "Cluj"},
      "expires_at": "2025-01-01T00:00:00Z"})"));
  EXPECT_EQ(scan.toString(),
            R"(ScanQrAuthResponseApiDto(status: pending, webDevice: WebDeviceApiDto(deviceNam)"
            R"(e: Firefox, ipAddress: null, city: Cluj, countryCode: null, userAgentSummary: )"
            R"(null), organizationName: null, expiresAt: 2025-01-01T00:00:00Z))");
  // The two sessions have no key in common, so the second must show a null id and not the first
  // one's.
  const auto sessions = ResponseAccountSessionDto::fromJson(
      Json{{"results", Json::array({Json{{"id", "a"}}, Json{{"kind", "mobile"}}})}});
  ASSERT_TRUE(sessions.results);
  ASSERT_EQ(sessions.results->size(), 2);
  EXPECT_EQ(jsonText((*sessions.results)[1].toJson()),
            R"({"id":null,"device_name":null,"user_agent":null,"ip_address":null,"city":null,)"
            R"("country_code":null,"created_at":null,"last_used_at":null,"expires_at":null,"i)"
            R"(s_current":null,"trusted_device_id":null,"organization":null,"kind":"mobile",")"
            R"(application":null,"auth_method":null})");
  // An absent results leaves the optional empty, whereas the organisations page turns a null one
  // into an empty list.
  EXPECT_FALSE(ResponseAccountSessionDto::fromJson(Json::object()).results);
}

TEST(AccountWire, MistypedOrMissingPartsRejectTheAnswer) {
  // Each label is paired with a lambda, so the read happens inside EXPECT_THROW and not while the
  // table is built.
  const std::vector<std::pair<const char*, std::function<void()>>> cases{
      {"photo without file",
       [] {
         // A photo sent as an object needs its file, even though a profile may send a bare number
         // instead.
         PhotoApiDto::fromJson(Json{{"id", 1}});
       }},
      {"application without instance type",
       [] {
         ApplicationApiDto::fromJson(Json{{"id", 1}, {"name", "n"}, {"token", "t"}});
       }},
      {"application with a text flag",
       [] {
         // The default of true is for an absent flag only; a text is not turned into a boolean.
         ApplicationApiDto::fromJson(Json{{"id", 1},
                                          {"name", "n"},
                                          {"token", "t"},
                                          {"instance_type", {{"type", "chat"}}},
                                          {"show_on_mobile", "no"}});
       }},
      {"profile without user",
       [] {
         CurrentUserResponseApiDtoDto::fromJson(Json{{"pinned_applications", Json::array()}});
       }},
      {"profile with an organization text",
       [] {
         // organization may be absent, but a text in its place rejects the whole profile.
         CurrentUserResponseApiDtoDto::fromJson(Json{{"user", {{"id", 1}, {"email", "e"}}},
                                                     {"pinned_applications", Json::array()},
                                                     {"organization", "acme"}});
       }},
      {"organizations page holding a text",
       [] {
         OrganizationResponseApiDto::fromJson(Json{{"results", {"acme"}}});
       }},
      {"organization info without methods",
       [] { OrganizationInfoApiDto::fromJson(Json::object()); }},
      {"integration with a text mobile app",
       [] {
         IntegrationConfigDto::fromJson(Json{{"mobile_app", "x"}});
       }},
      {"verification without id", [] { VerifyRegisterResponseApiDto::fromJson(Json::object()); }},
      {"scan with a numeric device",
       [] {
         // city may be null, but the number 4 is not converted into text.
         ScanQrAuthResponseApiDto::fromJson(Json{{"web_device", {{"city", 4}}}});
       }},
      {"sessions that are a text",
       [] {
         // An absent results is accepted and a text is not, so a wrong type is not taken for a
         // missing value.
         ResponseAccountSessionDto::fromJson(Json{{"results", "all"}});
       }},
      {"template with a text id",
       [] {
         // Numbers are cut to integers but text is not parsed, so "4" fails where 4.6 gives 4.
         TemplateApiDto::fromJson(Json{{"id", "4"}});
       }},
      {"an answer that is no object", [] { TemplateApiDto::fromJson(Json::array()); }},
  };
  // The exception has to derive from std::runtime_error; one of another kind fails the case just
  // as none at all does.
  for (const auto& [name, read] : cases) EXPECT_THROW(read(), std::runtime_error) << name;
}

// Before the member's photo is read, a line says whether it came as an object.
TEST(AccountWire, TheMembersPhotoSaysWhetherItCameAsAnObject) {
  QStringList lines;
  // The sink holds a reference to lines, so it has to be removed before lines goes out of scope.
  // Unrelated log lines are filtered out.
  setConsoleLogSink([&](const QString& line) {
    if (line.startsWith(QLatin1String("photoDynamicFromJson"))) lines << line;
  });
  // An object, a bare id and null are all accepted forms of a photo, so none of them may throw.
  for (const char* photo : {R"({"id": 4, "file": "f"})", "12", "null"})
    EXPECT_NO_THROW(static_cast<void>(CurrentUserApiDto::fromJson(
        Json::parse(std::string(R"({"id": 1, "email": "ana@acme.io", "photo": )") + photo + "}"))))
        << photo;
  // EXPECT_NO_THROW does not leave the test when it fails, so this reset is still reached.
  setConsoleLogSink({});
  // One line for each photo, in the order read; null logs false just as 12 does.
  EXPECT_EQ(lines, (QStringList{"photoDynamicFromJson true", "photoDynamicFromJson false",
                                "photoDynamicFromJson false"}));
}

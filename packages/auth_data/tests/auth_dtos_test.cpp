// The sign-in service's answers read and written again: every key, in the service's order, nulls
// included and numbers cut.
#include "auth_data/remote/auth_dtos.h"

#include <gtest/gtest.h>

#include <functional>

// The inputs carry their keys shuffled, with a stray "other" and some keys absent, so the exact
// text compare shows that toJson fixes the order, drops unknown keys and writes a missing one as
// null. Fractions are cut, not rounded: 7.9 becomes 7 and 30.5 becomes 30.
TEST(AuthDtos, BodiesReadAndWrittenAgainKeepTheirKeysAndOrder) {
  const Json tokens = Json::parse(R"({"organization_id": 7.9, "access": "a", "other": 1})");
  EXPECT_EQ(jsonText(AccessTokenApiDto::fromJson(tokens).toJson()),
            R"({"access":"a","refresh":null,"organization_id":7})");
  const Json otp = Json::parse(R"({"sent": true, "otp_access_token": "o", "wait": 30.5,
      "masked_destination": null})");
  EXPECT_EQ(jsonText(OtpRequestApiDto::fromJson(otp).toJson()),
            R"({"masked_destination":null,"wait":30,"otp_access_token":"o","sent":true})");
  const Json social = Json::parse(R"({"state": "s1", "provider": "google"})");
  EXPECT_EQ(jsonText(SocialProviderApiDto::fromJson(social).toJson()),
            R"({"provider":"google","auth_url":null,"state":"s1"})");
  const Json passkey = Json::parse(R"({"allowCredentials": ["c1", "c2"], "rpId": "example",
      "challenge": "ch", "userVerification": null})");
  // The expected text is two adjacent literals that the compiler joins in the middle of a key,
  // "all" and "owCredentials"; a space or line break added at the seam would change the expected
  // body.
  EXPECT_EQ(jsonText(PasskeyResponseApiDto::fromJson(passkey).toJson()),
            R"({"challenge":"ch","challenge_id":null,"rpId":"example","userVerification":null,"all)"
            R"(owCredentials":["c1","c2"]})");
}

// A refusal reaches the person as the failed sign-in's message, so it names the answer and the
// key in the sign-in's words, whatever broke.
TEST(AuthDtos, ARefusalNamesTheAnswerAndTheKeyInTheSignInsWords) {
  // Each read is wrapped in a function because fromJson throws: called while the table is built,
  // it would end the test before the first compare. A null "access" is refused with the same words
  // as an absent one.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[] { AccessTokenApiDto::fromJson(Json::parse(R"({"refresh": "r"})")); },
       R"(AccessTokenApiDto: "access" is missing)"},
      {[] { AccessTokenApiDto::fromJson(Json::parse(R"({"access": null})")); },
       R"(AccessTokenApiDto: "access" is missing)"},
      {[] { AccessTokenApiDto::fromJson(Json::parse(R"({"access": 5})")); },
       R"(AccessTokenApiDto: "access" is an integer, not a string)"},
      {[] {
         AccessTokenApiDto::fromJson(Json::parse(R"({"access": "a", "organization_id": "7"})"));
       },
       R"(AccessTokenApiDto: "organization_id" is a string, not a number)"},
      {[] {
         OtpRequestApiDto::fromJson(Json::parse(R"({"otp_access_token": "o", "sent": "yes"})"));
       },
       R"(OtpRequestApiDto: "sent" is a string, not a boolean)"},
      {[] { OtpRequestApiDto::fromJson(Json::parse(R"({"sent": true})")); },
       R"(OtpRequestApiDto: "otp_access_token" is missing)"},
      {[] { SocialProviderApiDto::fromJson(Json(nullptr)); },
       "SocialProviderApiDto: expected an object, found null"},
      {[] { PasskeyResponseApiDto::fromJson(Json::parse(R"({"allowCredentials": ["c", 1]})")); },
       R"(PasskeyResponseApiDto: "allowCredentials" is an array holding an integer, not only texts)"},
      {[] { QrLoginSessionApiDto::fromJson(Json::array()); },
       "QrLoginSessionApiDto: expected an object, found an array"},
  };
  // ADD_FAILURE records a missing refusal and the loop goes on to the next case. Only ApiReadError
  // is caught, so an exception of another type leaves the loop and fails the whole test.
  for (const auto& [read, expected] : cases) {
    SCOPED_TRACE(expected);
    try {
      read();
      ADD_FAILURE() << "read without a refusal";
    } catch (const ApiReadError& e) {
      EXPECT_STREQ(e.what(), expected);
    }
  }
}

// The QR sign-in's answers take what is usable and leave the rest as none.
TEST(AuthDtos, QrAnswersTakeTheirUsablePartsAndWriteEveryKey) {
  // Unlike the token answer, wrong types are no refusal here: the text "soon" and the number 5
  // both become none, while 30.9 is still cut to 30.
  const auto started = QrLoginSessionApiDto::fromJson(Json::parse(
      R"({"poll_interval": "soon", "qr_payload": "q", "session_id": 5, "web_token": "w",
          "expires_in": 30.9})"));
  EXPECT_EQ(started, (QrLoginSessionApiDto{std::nullopt, "w", "q", 30, std::nullopt}));
  EXPECT_EQ(
      jsonText(started.toJson()),
      R"({"session_id":null,"web_token":"w","qr_payload":"q","expires_in":30,"poll_interval":null})");
  // An array under "access" reads as none and 4.5 as 4, and the status text is kept as it came.
  const auto waited = QrLoginWaitApiDto::fromJson(
      Json::parse(R"({"organization_id": 4.5, "access": ["a"], "status": "approved"})"));
  EXPECT_EQ(waited, (QrLoginWaitApiDto{"approved", std::nullopt, std::nullopt, 4}));
  EXPECT_EQ(jsonText(waited.toJson()),
            R"({"status":"approved","access":null,"refresh":null,"organization_id":4})");
}

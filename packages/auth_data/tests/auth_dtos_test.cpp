// The sign-in service's answers read and written again: every key, in the service's order, nulls
// included and numbers cut.
#include "auth_data/remote/auth_dtos.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(jsonText(PasskeyResponseApiDto::fromJson(passkey).toJson()),
            R"({"challenge":"ch","challenge_id":null,"rpId":"example","userVerification":null,"all)"
            R"(owCredentials":["c1","c2"]})");
}

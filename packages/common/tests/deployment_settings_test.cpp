/*
 * Parses small JSON texts with DeploymentSettings::fromJson and checks both ways it can end:
 * settings to read, or an error text in their place. Settings that parse go on to
 * ApiHosts::fromSettings, which wraps a configured host in its scheme and path. Each test parses
 * its own text, so their order does not matter.
 */
#include "common/deployment_settings.h"
#include "common/api_url.h"

#include <gtest/gtest.h>

TEST(ApiHosts, SchemeAndPathAreFixedHostsComeFromSettings) {
  auto settings = DeploymentSettings::fromJson(R"({
    "hosts": {"coreApi": "127.0.0.1:8443", "realtimeWebsocket": "rt.example.org",
              "emailOtpLinkPage": "account.example.org", "resetPasswordConfirmPage": "pw.example.org"},
    "voiceAgentId": "agent-1", "voiceAgentHost": "voice.example.org:444"
  })");
  ASSERT_TRUE(settings) << settings.error().toStdString();
  const ApiHosts hosts = ApiHosts::fromSettings(*settings);
  EXPECT_EQ(hosts.coreApi, "https://127.0.0.1:8443/");
  EXPECT_EQ(hosts.realtimeWebsocket, "wss://rt.example.org/connection/websocket");
  EXPECT_EQ(hosts.emailOtpLinkPage, "https://account.example.org/authentication/email-otp-link");
  EXPECT_EQ(hosts.resetPasswordConfirmPage,
            "https://pw.example.org/authentication/reset-password-confirm");
  EXPECT_EQ(hosts.chatApi, "https://chat.tarvo.app/") << "keys left out keep their defaults";
  EXPECT_EQ(settings->voiceAgentId, "agent-1");
  EXPECT_EQ(settings->voiceAgentHost, "voice.example.org:444");
}

TEST(DeploymentSettings, RefusesWhatIsNotAHostAndBrokenFiles) {
  // Three strings that are more than a host, a number where a string belongs, text that ends after
  // the key, and valid JSON whose root is an array.
  const char* bad[] = {
      R"({"hosts": {"coreApi": "https://evil.example/"}})",
      R"({"hosts": {"coreApi": "user@host"}})",
      R"({"hosts": {"coreApi": "host/path"}})",
      R"({"hosts": {"coreApi": 5}})",
      R"({"hosts": )",
      R"([])",
  };
  for (const char* text : bad) EXPECT_FALSE(DeploymentSettings::fromJson(text)) << text;
}

TEST(DeploymentSettings, MissingCaFileIsAnError) {
  auto s = DeploymentSettings::fromJson(R"({"caCertificateFile": "/nonexistent/ca.pem"})");
  ASSERT_FALSE(s);
  EXPECT_TRUE(s.error().contains("ca.pem"));
}

TEST(DeploymentSettings, TheFakeCameraTakesOneEvenFormatOrKeepsItsOwn) {
  auto set = DeploymentSettings::fromJson(
      R"({"mediaFakeDevices": true,
          "mediaFakeCamera": {"width": 320, "height": 180, "frameRate": 10}})");
  ASSERT_TRUE(set) << set.error().toStdString();
  EXPECT_EQ(set->mediaFakeCameraSize, QSize(320, 180));
  EXPECT_EQ(set->mediaFakeCameraFrameRate, 10);
  auto unset = DeploymentSettings::fromJson(R"({"mediaFakeDevices": true})");
  ASSERT_TRUE(unset);
  // A default QSize is -1 by -1 and so not valid. With a rate of 0 it marks a camera left unset; a
  // configured rate cannot look the same, since 0 is refused below.
  EXPECT_FALSE(unset->mediaFakeCameraSize.isValid());
  EXPECT_EQ(unset->mediaFakeCameraFrameRate, 0);
  // Each text departs once from the accepted 320 by 180 at 10, for example with the odd width 321.
  const char* bad[] = {
      R"({"mediaFakeCamera": {"width": 321, "height": 180, "frameRate": 10}})",
      R"({"mediaFakeCamera": {"width": 320, "height": 0, "frameRate": 10}})",
      R"({"mediaFakeCamera": {"width": 320, "height": 180, "frameRate": 0}})",
      R"({"mediaFakeCamera": {"width": 320, "height": 180}})",
      R"({"mediaFakeCamera": {"width": "320", "height": 180, "frameRate": 10}})",
      R"({"mediaFakeCamera": [320, 180, 10]})",
  };
  for (const char* text : bad) EXPECT_FALSE(DeploymentSettings::fromJson(text)) << text;
}

#pragma once
// What the tests of the whole program (appMain against the fakes on 127.0.0.1) start from: a
// home of the run's own, and the member Ana Pop of "Acme" as the fake core service knows her.
#include "auth/sign_in_controller.h"
#include "auth_data/local/secure_storage.h"
#include "common/deployment_settings.h"
#include "desktop/navigator.h"
#include "desktop/single_instance.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/test_certificates.h"

namespace whole_program {

// The run's data, configuration and cache folders under `home`.
inline void useHome(const QTemporaryDir& home) {
  for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
    qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
}

// No session bus: the keyring cannot be reached at all, and the tokens live in memory.
inline void withoutSessionBus() {
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tarvo-test-bus");
  KeychainSecureStorage::resetSessionState();
}

// One application of a member's profile.
inline Json application(qint64 id, const char* type, const char* token) {
  return Json{
      {"id", id}, {"name", type}, {"instance_type", Json{{"type", type}}}, {"token", token}};
}

// Ana Pop ("ana@acme.example", password "secret-pass") of "Acme" (domain "acme", id 3), who signs
// in with her password; her profile pins `applications`.
inline void addAna(FakeCoreService& core, const Json& applications) {
  const Json organization{{"id", 3}, {"name", "Acme"}, {"domain_name", "acme"}, {"logo", nullptr}};
  core.organizationsByEmail["ana@acme.example"] = {organization};
  core.authMethods["acme"] = Json::array({Json{{"method", "password"}, {"enabled", true}}});
  core.members.insert("ana@acme.example", {"secret-pass", "acme", 3});
  core.profiles["acme"] = Json{{"user", Json{{"id", 7},
                                             {"sso_id", "sso-7"},
                                             {"first_name", "Ana"},
                                             {"last_name", "Pop"},
                                             {"email", "ana@acme.example"},
                                             {"phone", nullptr},
                                             {"photo", nullptr},
                                             {"position", nullptr}}},
                               {"organization", organization},
                               {"pinned_applications", applications}};
}

// The service's answer for Ana's applications from now on (her next profile synchronisation).
inline void pinApplications(FakeCoreService& core, const Json& applications) {
  core.profiles["acme"]["pinned_applications"] = applications;
}

// Deployment settings for `core` (trusting the test authority); every other service, until a test
// sets its host, on a closed local port.
inline DeploymentSettings settingsFor(const FakeCoreService& core) {
  DeploymentSettings settings = *DeploymentSettings::fromJson(R"({"hosts": {
      "releaseFeedHost": "127.0.0.1:9", "chatApi": "127.0.0.1:9",
      "notificationApi": "127.0.0.1:9", "realtimeWebsocket": "127.0.0.1:9"}})");
  settings.coreHost = core.host();
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  return settings;
}

// Ana signs in with her password on the program's sign-in controller; done when the main page is
// the one page of `navigator`.
inline void signInAna(Navigator& navigator) {
  SignInController signIn;
  signIn.onEmailChanged(QStringLiteral("ana@acme.example"));
  signIn.findOrganizations();
  ASSERT_TRUE(waitUntil([&] { return signIn.methodsLoaded(); }, 20000));
  signIn.onPasswordChanged(QStringLiteral("secret-pass"));
  signIn.onLoginUser();
  ASSERT_TRUE(
      waitUntil([&] { return navigator.routes() == QStringList{"MainIncludedPage"}; }, 20000))
      << navigator.routes().join(", ").toStdString();
}

// The running copy's end of the desktop's link hand-over, and second launches that hand it links.
class LinkHandOver {
public:
  LinkHandOver() : running_(sockets_.filePath(QStringLiteral("instance"))) {}
  bool listen() { return running_.listen(); }
  // A second launch with `link` as its argument, which hands it over and ends.
  bool launchWith(const QString& link) {
    SingleInstance secondLaunch(sockets_.filePath(QStringLiteral("instance")));
    return secondLaunch.notifyRunning(2000, {link});
  }

private:
  QTemporaryDir sockets_;
  SingleInstance running_;
};

}  // namespace whole_program

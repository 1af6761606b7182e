/*
 * Sends HTTP requests to the fake core service to check how it tracks the organisation a member
 * works in. The test seeds one member, two organisations' profiles and the member's list of
 * organisations, logs in for an access token, and then reads profiles with that token. Reading the
 * profile of another organisation is what moves the member: the service calls its leave callback,
 * updates its record of the current domain and changes the flags in the list. The steps share one
 * service and build on each other, so their order matters.
 */
#include <gtest/gtest.h>
#include <qcoro/qcoronetworkreply.h>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/test_certificates.h"

namespace {

// Posts a JSON body with the member's bearer token and waits for the whole answer.
Json post(QNetworkAccessManager& manager, FakeCoreService& core, const QString& path,
          const QByteArray& token, const Json& body) {
  QNetworkRequest request(core.server().url(path));
  request.setSslConfiguration(TestCertificates::get().clientConfiguration());
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token);
  QNetworkReply* reply = manager.post(request, QByteArray::fromStdString(body.dump()));
  // The lambda takes the reply as a parameter, which is copied into the coroutine frame, so the
  // coroutine does not depend on a capture in a temporary lambda object.
  runTask([](QNetworkReply* r) -> QCoro::Task<void> { co_await r; }(reply), 20000);
  const QByteArray answer = reply->readAll();
  reply->deleteLater();
  // With exceptions switched off, an answer that is not JSON gives a discarded value instead of
  // throwing.
  return Json::parse(answer.toStdString(), nullptr, false);
}

}  // namespace

TEST(FakeCoreService, AMemberReadingAnotherOrganisationsProfileMovesThereAndTellsTheOneLeft) {
  FakeCoreService core;
  core.members.insert("ana@example.test", {"pw", "north", 1});
  core.profiles["north"] =
      Json{{"organization", Json{{"domain_name", "north"}}},
           {"pinned_applications", Json::array({Json{{"token", "north-app"}}})}};
  // This profile is filed under member and domain, while north's above is filed under the domain
  // alone; the reads below find both.
  core.memberProfiles["ana@example.test"]["south"] =
      Json{{"organization", Json{{"domain_name", "south"}}},
           {"pinned_applications", Json::array({Json{{"token", "south-app"}}})}};
  core.myOrganizations = Json::array({Json{{"domain_name", "north"}, {"current", true}},
                                      Json{{"domain_name", "south"}, {"current", false}}});
  QStringList left;
  core.onOrganizationLeft = [&left](const QString& member, const Json& profile) {
    // Joining member and application token lets one string show both who left and whose profile
    // was passed: "north-app" can only come from the organisation left.
    left << member + ' ' + fromStd(profile["pinned_applications"][0].value("token", ""));
  };

  QNetworkAccessManager manager;
  const Json tokens =
      post(manager, core, "/authorization/token/", {},
           Json{{"username", "ana@example.test"}, {"password", "pw"}, {"domain_name", "north"}});
  const QByteArray access = QByteArray::fromStdString(tokens.value("access", std::string()));
  ASSERT_FALSE(access.isEmpty());

  // The first profile read places the member; reading it again leaves nothing.
  for (const char* domain : {"north", "north"})
    EXPECT_EQ(post(manager, core, "/users/login/user/", access,
                   Json{{"domain_name", domain}})["organization"]
                  .value("domain_name", ""),
              domain);
  EXPECT_TRUE(left.isEmpty());
  EXPECT_EQ(core.currentDomainOf.value("ana@example.test"), "north");

  // Another organisation's profile: the member works there now, and the one left is told with
  // its applications' tokens.
  EXPECT_EQ(post(manager, core, "/users/login/user/", access,
                 Json{{"domain_name", "south"}})["organization"]
                .value("domain_name", ""),
            "south");
  EXPECT_EQ(left, QStringList{"ana@example.test north-app"});
  EXPECT_EQ(core.currentDomainOf.value("ana@example.test"), "south");

  // The member's organisations mark the one the member works in as current.
  QNetworkRequest request(core.server().url("/customers/me/organizations/"));
  request.setSslConfiguration(TestCertificates::get().clientConfiguration());
  request.setRawHeader("Authorization", "Bearer " + access);
  QNetworkReply* reply = manager.get(request);
  runTask([](QNetworkReply* r) -> QCoro::Task<void> { co_await r; }(reply), 20000);
  const Json organizations = Json::parse(reply->readAll().toStdString(), nullptr, false);
  reply->deleteLater();
  ASSERT_EQ(organizations.size(), 2u);
  // The seed marked north as current, so both flags must have flipped. Each fallback is the
  // opposite of the expected value, so an entry without the flag fails.
  EXPECT_FALSE(organizations[0].value("current", true));
  EXPECT_TRUE(organizations[1].value("current", false));
}

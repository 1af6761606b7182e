#pragma once
// Mail's data layer wired to loopback peers: the fake core service (mail token, own mailboxes,
// directory) and a JMAP server, scripted or real.
#include "common/deployment_settings.h"
#include "common/domain_resources/network_util.h"
#include "common/logger.h"
#include "mail_data/data_module.h"
#include "mail_data/mail_repository_impl.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/jmap_server.h"
#include "support/jmap_stub_server.h"
#include "support/test_certificates.h"

class MailDataFixture : public ::testing::Test {
protected:
  // Trusts the test CA and `extra` certificates; the core service is the fake.
  void connect(const QList<QSslCertificate>& extra = {}) {
    DeploymentSettings settings;
    settings.coreHost = core.host();
    settings.extraCaCertificates = QList{TestCertificates::get().caCertificate} + extra;
    DeploymentSettings::setCurrent(settings);
    auto coreClient =
        NetworkUtil().buildDio([](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; },
                               QStringLiteral("https://%1/").arg(core.host()));
    source = std::make_shared<MailCoreSource>(coreClient);
    jmap = std::make_shared<JmapClient>(MailDataModule().jmapDio(headers), source);
    jmap->setDelay([this](Milliseconds wait) -> QCoro::Task<void> {
      waits << int(wait.count());
      co_return;
    });
    repository = std::make_shared<MailRepositoryImpl>(source, jmap);
  }
  void TearDown() override {
    DeploymentSettings::setCurrent(DeploymentSettings{});
    setConsoleLogSink(nullptr);
  }

  // Alice's own mailbox on a scripted JMAP server, reached with a fixed token.
  void connectTo(JmapStubServer& stub) {
    connect();
    core.ownMailboxes = Json::array({ownMailbox("alice@example.com")});
    core.mailToken = [&stub](const Json&) -> std::optional<Json> {
      return Json{{"access_token", "jt"}, {"jmap_session_url", toStd(stub.sessionUrl())}};
    };
  }
  // Alice's own mailbox on the real server; `token` gives each token handed out (hers by default).
  void connectTo(JmapServer& server, std::function<QString()> token = {}) {
    connect({server.certificate()});
    core.ownMailboxes = Json::array({ownMailbox("alice@example.com")});
    if (!token) token = [&server] { return server.token(QStringLiteral("alice")); };
    core.mailToken = [&server, token](const Json&) -> std::optional<Json> {
      return Json{{"access_token", toStd(token())},
                  {"expires_in", 900},
                  {"jmap_session_url", toStd(server.sessionUrlHttps())}};
    };
  }

  static Json ownMailbox(const QString& address, const QString& status = QStringLiteral("active")) {
    return Json{{"address", toStd(address)}, {"display_name", "Alice"}, {"status", toStd(status)}};
  }

  FakeCoreService core;
  std::shared_ptr<HeadersInterceptor> headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.0.0", "1"};
  });
  std::shared_ptr<MailCoreSource> source;
  std::shared_ptr<JmapClient> jmap;
  std::shared_ptr<MailRepositoryImpl> repository;
  QList<int> waits;
};

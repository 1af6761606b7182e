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

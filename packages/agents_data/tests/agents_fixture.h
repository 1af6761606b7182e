#pragma once
// The agents data tests' ground: the fake agents service over TLS on 127.0.0.1, the agents
// clients built by the data module with the real request chain, and a fresh agents store.
#include "agents_data/data_module.h"
#include "agents_data/repositories/repositories_impl.h"
#include "agents_data/store/store_schema.h"
#include "auth_data/tests/auth_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include "support/fake_agents_service.h"
#include "support/printers.h"

class SquadFixture : public AuthFixture {
protected:
  void SetUp() override {
    AuthFixture::SetUp();
    fake = std::make_unique<FakeAgentsService>(TestCertificates::get().serverConfiguration());
    DeploymentSettings settings = DeploymentSettings::current();
    settings.squadHost = QStringLiteral("127.0.0.1:%1").arg(fake->server().port());
    DeploymentSettings::setCurrent(settings);
    storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
    session->setApps({App{QStringLiteral("squad"), QStringLiteral("squad-token")}});
    store =
        runTask(agents_store::openStore(dir.path() + "/obx-squad", QStringLiteral("group.test")));
  }

  std::shared_ptr<HttpClient> squadDio() {
    return SquadDataModule().getSquadDio(session, headers, refresher);
  }

  std::shared_ptr<AgentsRepositoryImpl> agentsRepository() {
    return std::make_shared<AgentsRepositoryImpl>(std::make_shared<AgentsApiService>(squadDio()),
                                                  std::make_shared<AgentsLocalSourceImpl>(store));
  }
  std::shared_ptr<ChatRepositoryImpl> chatRepository() {
    return std::make_shared<ChatRepositoryImpl>(std::make_shared<ChatApiService>(squadDio()));
  }

  // The failure's status and body when it is a ServerFailure.
  static std::optional<std::pair<int, Json>> server(const Failure& f) {
    if (auto s = f.as<ServerFailure>()) return std::pair{s->statusCode, s->errorObject};
    return std::nullopt;
  }

  QTemporaryDir dir;
  std::unique_ptr<FakeAgentsService> fake;
  std::shared_ptr<objectstore::Store> store;
};

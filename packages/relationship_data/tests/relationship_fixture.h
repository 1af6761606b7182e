#pragma once
// The relationship data tests' ground: the fake relationship service over TLS on 127.0.0.1, the
// clients built by the data module with the real request chain, and a fresh relationship store in
// a temporary folder.
#include "auth_data/tests/auth_fixture.h"
#include "relationship_data/data_module.h"
#include "relationship_data/repositories/repositories_impl.h"
#include "relationship_data/store/store_schema.h"
#include "relationship_domain/usecases/usecases.h"

#include <QTemporaryDir>

#include "support/fake_relationship_service.h"
#include "support/printers.h"

class RelationshipFixture : public AuthFixture {
protected:
  void SetUp() override {
    AuthFixture::SetUp();
    fake = std::make_unique<FakeRelationshipService>();
    fake->seed();
    DeploymentSettings settings = DeploymentSettings::current();
    settings.relationshipHost = fake->host();
    DeploymentSettings::setCurrent(settings);
    storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"));
    session->setApps({App{QStringLiteral("networking"), QStringLiteral("net-token")}});
    store = runTask(networking_store::openStore(dir.path() + "/obx-networking_app2",
                                                QStringLiteral("group.test")));
  }

  std::shared_ptr<HttpClient> client() {
    return networking::DataModule().getRelationshipClient(session, headers, refresher);
  }
  template <class Api>
  std::shared_ptr<Api> api() {
    return std::make_shared<Api>(client());
  }

  std::shared_ptr<networking::ContactRepositoryImpl> contacts() {
    return std::make_shared<networking::ContactRepositoryImpl>(
        api<networking::ContactsApiService>(), api<networking::CrmContactsApiService>(),
        std::make_shared<networking::ContactLocalSource>(store));
  }
  std::shared_ptr<networking::GroupRepositoryImpl> groups() {
    return std::make_shared<networking::GroupRepositoryImpl>(
        api<networking::GroupApiService>(), std::make_shared<networking::GroupLocalSource>(store));
  }
  std::shared_ptr<networking::TagsRepositoryImpl> tags() {
    return std::make_shared<networking::TagsRepositoryImpl>(
        api<networking::TagApiService>(), std::make_shared<networking::TagLocalSource>(store));
  }
  std::shared_ptr<networking::RemindersRepositoryImpl> reminders() {
    return std::make_shared<networking::RemindersRepositoryImpl>(
        api<networking::ReminderApiService>());
  }
  std::shared_ptr<networking::InteractionsRepositoryImpl> interactions() {
    return std::make_shared<networking::InteractionsRepositoryImpl>(
        api<networking::InteractionsApiService>());
  }
  std::shared_ptr<networking::NotificationRepositoryImpl> notifications() {
    return std::make_shared<networking::NotificationRepositoryImpl>(
        api<networking::NotificationApiService>(),
        std::make_shared<networking::NotificationLocalSource>(store));
  }
  std::shared_ptr<networking::AppUserRepositoryImpl> appUser() {
    return std::make_shared<networking::AppUserRepositoryImpl>(
        api<networking::AppUserApiService>(),
        std::make_shared<networking::AppUserLocalSource>(store));
  }
  std::shared_ptr<networking::UserSettingsRepositoryImpl> settingsRepository() {
    return std::make_shared<networking::UserSettingsRepositoryImpl>(
        api<networking::UserSettingApiService>(),
        std::make_shared<networking::SettingsLocaleSource>(store));
  }
  std::shared_ptr<networking::MediaRepositoryImpl> media() {
    return std::make_shared<networking::MediaRepositoryImpl>(
        api<networking::MediaApiService>(), std::make_shared<networking::UnAuthMediaApiService>(
                                                networking::DataModule().getMediaClient(headers)));
  }

  // The latest value a stream gave, and how many it gave.
  template <class T>
  struct Recorder {
    std::vector<T> values;
    Subscription subscription;
    const T& last() const { return values.back(); }
  };
  template <class T>
  std::unique_ptr<Recorder<T>> record(const Stream<T>& stream) {
    auto r = std::make_unique<Recorder<T>>();
    auto* raw = r.get();
    r->subscription = stream.listen([raw](const T& v) { raw->values.push_back(v); });
    return r;
  }

  static std::optional<int> status(const Failure& f) {
    if (auto s = f.as<ServerFailure>()) return s->statusCode;
    return std::nullopt;
  }
  static QString otherError(const Failure& f) {
    if (auto o = f.as<OtherFailure>()) return o->error;
    return {};
  }

  QTemporaryDir dir;
  std::unique_ptr<FakeRelationshipService> fake;
  std::shared_ptr<objectstore::Store> store;
};

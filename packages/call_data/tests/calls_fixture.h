/*
 * Connects the calls repository to local stub servers through the interceptors and client the
 * calls module uses, so a test covers the whole path from a repository method to the recorded
 * request. SetUp builds from the bottom up: storage and a bare client feed the refresher, which
 * joins the headers and session in the calls client, and the repository sits on top. Per-call
 * tokens are static and outlive a fixture, so they are cleared on both sides of a test.
 */
#pragma once
// What the calls data tests share: the in-memory chat service, a core-service stub for the token
// refresh, the calls client built as the calls data module builds it and the repository on it.
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/auth_local_source.h"
#include "auth_data/remote/auth_api_service.h"
#include "call_data/call_app_token_interceptor.h"
#include "call_data/call_repository_impl.h"
#include "call_data/data_module.h"

#include <gtest/gtest.h>
#include <QHash>

#include "support/async.h"
#include "support/either_result.h"
#include "support/fake_chat_service.h"
#include "support/stub_http_server.h"

class CallsMemoryStorage : public SecureStorage {
public:
  // The arguments are taken by value so that they live in the coroutine's frame. An absent key
  // gives none, which differs from a stored empty text.
  QCoro::Task<std::optional<QString>> read(QString key) override {
    auto it = entries.find(key);
    co_return it == entries.end() ? std::nullopt : std::optional<QString>(*it);
  }
  QCoro::Task<void> write(QString key, QString value) override {
    entries.insert(key, value);
    co_return;
  }
  QCoro::Task<void> remove(QString key) override {
    entries.remove(key);
    co_return;
  }
  QHash<QString, QString> entries;
};

class CallsFixture : public ::testing::Test {
public:
  void SetUp() override {
    CallAppTokenInterceptor::forgetAll();
    session->setApps({App{"chat", "chat-app-token"}});
    // The tokens go straight into the map, so no coroutine has to be run before the client exists.
    storage->entries.insert("access", "access-1");
    storage->entries.insert("refresh", "refresh-1");
    auto local = std::make_shared<AuthLocalSourceImpl>(storage);
    // The refresher gets a client without interceptors, so a refresh request cannot itself trigger
    // another refresh.
    auto authClient =
        NetworkUtil().buildDio([](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; },
                               core.url("/").toString());
    refresher = std::make_shared<RefreshInterceptor>(
        std::make_shared<AuthApiServiceImpl>(authClient), local, session);
    client = CallDataModule().callsDio(headers, refresher, session, chat.baseUrl());
    repository = std::make_shared<CallRepositoryImpl>(std::make_shared<CallApiService>(client));
  }
  void TearDown() override { CallAppTokenInterceptor::forgetAll(); }

  // The "SAAS-APP-TOKEN" of the last request to that path.
  QByteArray appTokenOf(const QString& method, const QString& path) const {
    const RecordedRequest* r = chat.last(method, path);
    // The marker text keeps a request that was never made apart from one that was sent without the
    // header.
    return r ? r->header("SAAS-APP-TOKEN") : QByteArray("<no request>");
  }

  // Members are destroyed in reverse order, so the repository and client go before the servers
  // they talk to. Keep the servers first.
  FakeChatService chat;
  StubHttpServer core;
  std::shared_ptr<AuthSession> session = std::make_shared<AuthSession>();
  std::shared_ptr<CallsMemoryStorage> storage = std::make_shared<CallsMemoryStorage>();
  std::shared_ptr<HeadersInterceptor> headers = std::make_shared<HeadersInterceptor>([] {
    return PackageInfo{"1.0.0", "1"};
  });
  std::shared_ptr<RefreshInterceptor> refresher;
  std::shared_ptr<HttpClient> client;
  std::shared_ptr<CallRepositoryImpl> repository;
};

// Fields of extra are written over the base object, so an "id" in it would replace the one given.
inline Json callObject(const char* id, Json extra = Json::object()) {
  Json j{{"id", id}};
  for (const auto& [k, v] : extra.items()) j[k] = v;
  return j;
}

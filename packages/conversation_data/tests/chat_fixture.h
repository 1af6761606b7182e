#pragma once
// What the chat data tests share: the in-memory chat service, a core-service stub for the token
// refresh, the chat client built as the chat data module builds it, a store in a temporary folder
// and the repository on all of them.
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/auth_local_source.h"
#include "conversation_data/data_module.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "conversation_data/store/cache_scope.h"
#include "conversation_data/store/store_schema.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QTemporaryDir>
#include <QUuid>

#include "support/async.h"
#include "support/either_result.h"
#include "support/fake_chat_service.h"
#include "support/memory_keyring.h"
#include "support/stub_http_server.h"

// GoogleTest finds this by its name and uses it to print the values of a failed comparison;
// otherwise they would appear as raw bytes.
template <ValueType T>
void PrintTo(const T& value, std::ostream* out) {
  *out << value.toString().toStdString();
}

class ChatFixture : public ::testing::Test {
public:
  void SetUp() override {
    session = std::make_shared<AuthSession>();
    session->setApps({App{"chat", "chat-app-token"}});
    storage = std::make_shared<MemoryKeyring>();
    // These are the tokens a test starts with. The refresh stub below hands out access-2 and
    // refresh-2, so a header shows whether a refresh took place.
    storage->entries.insert("access", "access-1");
    storage->entries.insert("refresh", "refresh-1");
    local = std::make_shared<AuthLocalSourceImpl>(storage);
    headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.0.0", "1"}; });
    // Built without interceptors, so the refresh request does not itself pass through the refresh
    // interceptor.
    authClient =
        NetworkUtil().buildDio([](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; },
                               core.url("/").toString());
    refresher = std::make_shared<RefreshInterceptor>(
        std::make_shared<AuthApiServiceImpl>(authClient), local, session);
    core.on("POST", "/authorization/token/refresh/",
            StubResponse::json(Json{{"access", "access-2"}, {"refresh", "refresh-2"}}));
    chatClient = ConversationDataModule().getSquadDio(headers, session, refresher, chat.baseUrl());
    uploadClient = ConversationDataModule().getUploadDio();
    store = runTask(conversation_store::openStore(dir.path() + "/obx-conversation", "group.test"));
    conversationsSource = std::make_shared<ConversationsLocalSourceImpl>(store);
    messagesSource = std::make_shared<MessagesLocalSourceImpl>(store);
    preferences = std::make_shared<ConversationPreferencesSourceImpl>(storage);
    service = std::make_shared<ConversationApiService>(chatClient);
    repository =
        std::make_shared<ConversationRepositoryImpl>(service, chatClient, uploadClient, preferences,
                                                     conversationsSource, messagesSource, session);
  }

  QString scope() const { return conversation_store::cacheScope("chat-app-token"); }

  FakeChatService chat;
  StubHttpServer core;
  // Declared before the store and everything that holds it. Members are destroyed in reverse
  // order, so the fixture lets go of the store before the folder is deleted.
  QTemporaryDir dir;
  std::shared_ptr<AuthSession> session;
  std::shared_ptr<MemoryKeyring> storage;
  std::shared_ptr<AuthLocalSourceImpl> local;
  std::shared_ptr<HeadersInterceptor> headers;
  std::shared_ptr<HttpClient> authClient;
  std::shared_ptr<RefreshInterceptor> refresher;
  std::shared_ptr<HttpClient> chatClient;
  std::shared_ptr<HttpClient> uploadClient;
  std::shared_ptr<objectstore::Store> store;
  std::shared_ptr<ConversationsLocalSourceImpl> conversationsSource;
  std::shared_ptr<MessagesLocalSourceImpl> messagesSource;
  std::shared_ptr<ConversationPreferencesSourceImpl> preferences;
  std::shared_ptr<ConversationApiService> service;
  std::shared_ptr<ConversationRepositoryImpl> repository;
};

// An empty name falls back to the id, so conversationJson("c1", "dm") is also named "c1".
inline Json conversationJson(const QString& id, const QString& kind = "group",
                             const QString& name = {}) {
  return Json{
      {"id", toStd(id)}, {"kind", toStd(kind)}, {"name", toStd(name.isEmpty() ? id : name)}};
}

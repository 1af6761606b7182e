/*
 * Checks what the chat registrations put into a service locator: the chains and timeouts of three
 * HTTP clients, and use cases that work all the way down to the key storage. The fixture first
 * registers the session, the headers step, the storage and the refresh step, then runs the chat
 * registrations to their end before a test body starts. The tests resolve from that same locator.
 * The session and the storage stay members of the fixture, so a test can seed the storage and read
 * back what a use case wrote.
 */
#include "di/conversation.h"

#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/auth_local_source.h"
#include "conversation_data/remote/conversation_api_service.h"
#include "conversation_domain/usecases/conversation_usecases.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/memory_keyring.h"

namespace {

class ChatRegistrations : public ::testing::Test {
protected:
  void SetUp() override {
    // The chat's cache store opens with the registrations: each test in a folder of its own.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // The factories below capture `this` and read these members only when they run, so both must
    // be filled before the chat registrations start resolving.
    session = std::make_shared<AuthSession>();
    storage = std::make_shared<MemoryKeyring>();
    locator.registerLazy<AuthSession>([this] { return session; });
    locator.registerLazy<HeadersInterceptor>([] { return std::make_shared<HeadersInterceptor>(); });
    locator.registerLazy<SecureStorage>([this] { return storage; }, "secure_storage");
    locator.registerLazy<RefreshInterceptor>([this] {
      // The address is the loopback at port 1, so a refresh that did go out would stay on this
      // machine.
      auto client = std::make_shared<HttpClient>(HttpClientOptions{"http://127.0.0.1:1/"});
      return std::make_shared<RefreshInterceptor>(std::make_shared<AuthApiServiceImpl>(client),
                                                  std::make_shared<AuthLocalSourceImpl>(storage),
                                                  session);
    });
    runTask(initConversationDi(locator));
  }
  // Declared before the locator, so it is destroyed after it: the folder is removed only once the
  // locator is gone.
  QTemporaryDir data;
  ServiceLocator locator;
  std::shared_ptr<AuthSession> session;
  std::shared_ptr<MemoryKeyring> storage;
};

TEST_F(ChatRegistrations, ClientsAreNewEachTimeWithTheirOwnSteps) {
  auto chat = locator.get<HttpClient>(kChatDio);
  EXPECT_NE(chat, locator.get<HttpClient>(kChatDio));
  const auto& steps = chat->interceptors();
  ASSERT_EQ(steps.size(), 4);
  EXPECT_EQ(steps[0], std::static_pointer_cast<Interceptor>(locator.get<HeadersInterceptor>()));
  EXPECT_TRUE(std::dynamic_pointer_cast<AppInterceptor>(steps[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<AuthInterceptor>(steps[2]));
  EXPECT_TRUE(std::dynamic_pointer_cast<LogInterceptor>(steps[3]));
  EXPECT_EQ(chat->options().connectTimeout, std::chrono::seconds(60));
  EXPECT_EQ(chat->options().receiveTimeout, std::chrono::seconds(120));
  EXPECT_EQ(chat->options().sendTimeout, std::chrono::seconds(60));

  auto core = locator.get<HttpClient>(kChatCoreDio);
  ASSERT_EQ(core->interceptors().size(), 3);
  EXPECT_TRUE(std::dynamic_pointer_cast<AuthInterceptor>(core->interceptors()[1]));

  // The upload client has neither a headers nor an access token step, and its send timeout is 300
  // seconds against the chat client's 60.
  auto upload = locator.get<HttpClient>(kChatUploadDio);
  ASSERT_EQ(upload->interceptors().size(), 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<LogInterceptor>(upload->interceptors()[0]));
  EXPECT_EQ(upload->options().sendTimeout, std::chrono::seconds(300));
  EXPECT_TRUE(upload->options().baseUrl.isEmpty());
}

TEST_F(ChatRegistrations, UseCasesAreSingleInstancesThatReachTheRepository) {
  EXPECT_EQ(locator.get<SendMessageUseCase>(), locator.get<SendMessageUseCase>());
  EXPECT_EQ(locator.get<ConversationRepository>(), locator.get<ConversationRepository>());
  EXPECT_NE(locator.get<GetUsersUseCase>(), nullptr);
  EXPECT_NE(locator.get<EnterMeetingUseCase>(), nullptr);
  EXPECT_NE(locator.get<WatchConversationUseCase>(), nullptr);
  // Seeding the storage directly, in its stored form, shows that the use case reads this very
  // entry and decodes the JSON array in order.
  storage->entries.insert("conversation_tab_order", R"(["dm","all"])");
  EXPECT_EQ(runTask(locator.get<GetConversationTabOrderUseCase>()->call()),
            (QStringList{"dm", "all"}));
  // The way back: the list must replace the seeded entry, so the value read next is the new array
  // and not the two tabs from above.
  runTask(locator.get<SaveConversationTabOrderUseCase>()->call({"all"}));
  EXPECT_EQ(storage->entries.value("conversation_tab_order"), R"(["all"])");
  // Nobody is signed in: the request fails before it is sent, as a 401 without a body.
  const auto typing =
      runTask(locator.get<SendTypingUseCase>()->call(SendTypingUseCaseParams{"c1"}));
  ASSERT_FALSE(typing.has_value());
  ASSERT_TRUE(typing.error().is<ServerFailure>());
  EXPECT_EQ(typing.error().as<ServerFailure>()->statusCode, 401);
}

}  // namespace

#pragma once
// The realtime side of the chat as the program meets it, signed in as "me": the fake chat service
// hands out "rt-token" and announces its writes on the Centrifugo test server, which accepts that
// token alone. Header only; `realtimeAsMe` is for test programs that link the realtime package.
#include "realtime/realtime_repository.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"

inline void linkRealtimeAsMe(FakeChatService& chat, CentrifugoTestServer& realtime) {
  chat.realtimeToken = QStringLiteral("rt-token");
  chat.linkRealtime(&realtime);
  realtime.setConnectHandler([](const QString& token) {
    CentrifugoTestServer::ConnectDecision decision;
    decision.accept = token == QLatin1String("rt-token");
    decision.user = QStringLiteral("me");
    if (!decision.accept) decision.errorCode = 101;
    return decision;
  });
}

// The program's realtime client on the server, connected as "me" and on the member's channel.
// With the client settings given, or the system's.
inline std::shared_ptr<RealtimeRepository> realtimeAsMe(
    CentrifugoTestServer& realtime,
    CentrifugeConfig config = RealtimeRepository::defaultClientConfig()) {
  auto repository = std::make_shared<RealtimeRepository>(
      realtime.url().toString(),
      []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("rt-token"); },
      std::move(config));
  runTask(repository->connect(QStringLiteral("me")));
  EXPECT_TRUE(realtime.waitFor([&] {
    return realtime.connectionCount() == 1 && realtime.subscriptions(0).contains("user:me");
  }));
  return repository;
}

#pragma once
// The office's screens over the real office data layer: the fake chat service and the Centrifugo
// test server over TLS, the member "me" connected to realtime, the workspace of office_seed.h,
// a clock moved by hand, snack bars recorded, and the rooms' calls played by a recorder that runs
// the join the call layer would run and keeps the text it would show.
#include "common/deployment_settings.h"
#include "common/domain_resources/injector.h"
#include "common/domain_resources/network_util.h"
#include "common/logger.h"
#include "common/tls_defaults.h"
#include "desktop/app_router.h"
#include "office/office_controller.h"
#include "office_data/office_api_service.h"
#include "office_data/office_repository_impl.h"
#include "office_data/tests/office_seed.h"
#include "office_domain/injector.h"
#include "realtime/realtime_repository.h"
#include "realtime/realtime_usecases.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"
#include "support/manual_clock.h"
#include "support/realtime_as_me.h"
#include "support/test_certificates.h"

class OfficeScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    installProcessTls({TestCertificates::get().caCertificate});
    seedOfficeWorkspace(chat);
    linkRealtimeAsMe(chat, realtime);
    realtime.setPingInterval(0);
    realtimeRepository = realtimeAsMe(realtime, realtimeConfig);
    auto client = NetworkUtil().buildDio(
        [](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; }, chat.baseUrl());
    repository = std::make_shared<OfficeRepositoryImpl>(std::make_shared<OfficeApiService>(client));
    locator.registerLazy<OfficeRepository>([this] { return repository; });
    initOfficeDomain(locator);
    auto realtimeRepo = realtimeRepository;
    locator.registerLazy<StreamRealtimeEventsUseCase>(
        [realtimeRepo] { return std::make_shared<StreamRealtimeEventsUseCase>(realtimeRepo); });
    locator.registerLazy<SubscribeOfficeUseCase>(
        [realtimeRepo] { return std::make_shared<SubscribeOfficeUseCase>(realtimeRepo); });
    locator.registerLazy<UnsubscribeOfficeUseCase>(
        [realtimeRepo] { return std::make_shared<UnsubscribeOfficeUseCase>(realtimeRepo); });
    locator.registerLazy<WhenSubscribedUseCase>(
        [realtimeRepo] { return std::make_shared<WhenSubscribedUseCase>(realtimeRepo); });
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) {
      snacks << (bar.isError ? QStringLiteral("error: ") : QString()) + bar.title;
    });
    savedCalls = OfficeRoomCalls::current();
    // Not a coroutine itself: a lambda's captures live in the function object, which the test
    // may replace while the call is still joining; the member coroutine keeps what it needs.
    OfficeRoomCalls::current().open = [this](OfficeRoomCalls::Join join,
                                             OfficeRoomCalls::FailureText text, QString title,
                                             bool video) {
      return openCall(std::move(join), std::move(text), std::move(title), video);
    };
    OfficeRoomCalls::current().active = [] { return nullptr; };
    OfficeRoomCalls::current().connectResult = [this]() -> QCoro::Task<std::optional<bool>> {
      co_return connected;
    };
  }
  QCoro::Task<void> openCall(OfficeRoomCalls::Join join, OfficeRoomCalls::FailureText text,
                             QString title, bool video) {
    calls << title;
    const Either<CallSessionEntity> joined = co_await join(video);
    connected = joined.has_value();
    if (!joined) {
      if (auto shown = text(callFailureCode(joined.error()))) callTexts << *shown;
    }
    ++callsDone;
  }
  void TearDown() override {
    // Calls opened on their own finish before the services they use go: what the last events
    // open first, then every call still joining.
    settle(100);
    EXPECT_TRUE(waitUntil([&] { return callsDone == calls.size(); }, 20000))
        << "a room call was still joining";
    OfficeRoomCalls::current() = savedCalls;
    AppRouter::setPresenter({});
    runTask(realtimeRepository->disconnect());
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }

  // Lets realtime events and the requests they cause arrive.
  void settle(int ms = 300) {
    waitUntil([] { return false; }, ms);
  }
  int served(const QString& method, const QString& path) const {
    return int(chat.requestsTo(method, path).size());
  }
  bool subscribed(const QString& channel) const {
    return realtime.connectionCount() > 0 && realtime.subscriptions(0).contains(channel);
  }

  // The realtime client's settings (a fixture may set them in its constructor).
  CentrifugeConfig realtimeConfig = RealtimeRepository::defaultClientConfig();
  ManualClock clock;
  CentrifugoTestServer realtime{TestCertificates::get().serverConfiguration()};
  FakeChatService chat{TestCertificates::get().serverConfiguration()};
  std::shared_ptr<RealtimeRepository> realtimeRepository;
  std::shared_ptr<OfficeRepositoryImpl> repository;
  ServiceLocator locator;
  OfficeRoomCalls savedCalls;
  QStringList snacks;
  QStringList calls;      // titles of the room calls opened
  QStringList callTexts;  // the texts the call layer would show for failed joins
  bool connected = false;
  qsizetype callsDone = 0;
};

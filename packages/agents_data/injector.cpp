#include "agents_data/injector.h"

#include "agents_data/data_module.h"
#include "agents_data/repositories/repositories_impl.h"

QCoro::Task<void> initSquadData(ServiceLocator& l) {
  auto module = std::make_shared<SquadDataModule>();
  const QString store = QStringLiteral("squadStore");
  const QString commonDio = QStringLiteral("common_squad_dio");
  const QString squadDio = QStringLiteral("squad_dio");
  // Named, not written into the co_await: g++ 12 destroys a temporary inside a co_await expression
  // twice, and with this builder the data module its copy holds, which every later builder shares.
  auto opening =
      l.registerAsync<objectstore::Store>([module] { return module->asyncCreateStore(); }, store);
  co_await std::move(opening);
  l.registerFactory<HttpClient>(
      [&l, module] {
        return module->getCommonSquadDio(l.get<HeadersInterceptor>(), l.get<RefreshInterceptor>());
      },
      commonDio);
  l.registerFactory<HttpClient>(
      [&l, module] {
        return module->getSquadDio(l.get<AuthSession>(), l.get<HeadersInterceptor>(),
                                   l.get<RefreshInterceptor>());
      },
      squadDio);
  l.registerLazy<ProvidersLocalSource>([&l, store] {
    return std::make_shared<ProvidersLocalSourceImpl>(l.get<objectstore::Store>(store));
  });
  l.registerLazy<AgentsLocalSource>([&l, store] {
    return std::make_shared<AgentsLocalSourceImpl>(l.get<objectstore::Store>(store));
  });
  l.registerLazy<ThreadsLocalSource>([&l, store] {
    return std::make_shared<ThreadsLocalSourceImpl>(l.get<objectstore::Store>(store));
  });
  l.registerLazy<CommonAgentsApiService>([&l, commonDio] {
    return std::make_shared<CommonAgentsApiService>(l.get<HttpClient>(commonDio));
  });
  l.registerLazy<AgentsApiService>(
      [&l, squadDio] { return std::make_shared<AgentsApiService>(l.get<HttpClient>(squadDio)); });
  l.registerLazy<CardPauseApiService>([&l, squadDio] {
    return std::make_shared<CardPauseApiService>(l.get<HttpClient>(squadDio));
  });
  l.registerLazy<ChatApiService>(
      [&l, squadDio] { return std::make_shared<ChatApiService>(l.get<HttpClient>(squadDio)); });
  l.registerLazy<ProvidersApiService>([&l, squadDio] {
    return std::make_shared<ProvidersApiService>(l.get<HttpClient>(squadDio));
  });
  l.registerLazy<ThreadsApiService>(
      [&l, squadDio] { return std::make_shared<ThreadsApiService>(l.get<HttpClient>(squadDio)); });
  l.registerLazy<CardPauseRepository>(
      [&l] { return std::make_shared<CardPauseRepositoryImpl>(l.get<CardPauseApiService>()); });
  l.registerLazy<AgentsRepository>([&l] {
    auto api = l.get<AgentsApiService>();
    l.get<CommonAgentsApiService>();  // requested, not kept
    return std::make_shared<AgentsRepositoryImpl>(api, l.get<AgentsLocalSource>());
  });
  l.registerLazy<ChatRepository>(
      [&l] { return std::make_shared<ChatRepositoryImpl>(l.get<ChatApiService>()); });
  l.registerLazy<ThreadRepository>([&l] {
    l.get<ThreadsApiService>();
    l.get<ThreadsLocalSource>();
    return std::make_shared<ThreadsRepositoryImpl>();
  });
  l.registerLazy<ProvidersRepository>([&l] {
    return std::make_shared<ProvidersRepositoryImpl>(l.get<ProvidersApiService>(),
                                                     l.get<ProvidersLocalSource>());
  });
}

/*
 * Registers the agents use cases as lazy factories, so this call itself builds no use case and
 * looks up no repository. Each factory fetches its repository from the locator when it runs. The
 * repositories may therefore be registered later, as long as they are there before the first use
 * case is requested.
 */
#include "agents_domain/injector.h"

#include "agents_domain/usecases/agent_use_cases.h"

ServiceLocator& initSquadDomain(ServiceLocator& l) {
  // These lambdas are copied into the factories and refer to the caller's locator, not to a local,
  // so they stay valid after this function returns. The locator must outlive the factories.
  auto agents = [&l] { return l.get<AgentsRepository>(); };
  auto chat = [&l] { return l.get<ChatRepository>(); };
  l.registerLazy<GetAgentUseCase>([agents] { return std::make_shared<GetAgentUseCase>(agents()); });
  l.registerLazy<GetDefaultAgentUseCase>(
      [agents] { return std::make_shared<GetDefaultAgentUseCase>(agents()); });
  l.registerLazy<SyncAgentsUseCase>(
      [agents] { return std::make_shared<SyncAgentsUseCase>(agents()); });
  l.registerLazy<StreamProvidersUseCase>([&l] {
    l.get<ProvidersRepository>();  // requested, not kept
    return std::make_shared<StreamProvidersUseCase>();
  });
  l.registerLazy<GetThreadMessagesUseCase>([&l] {
    // The thread use cases take no constructor argument. The repository is still looked up when
    // one of them is first requested, and the result is dropped.
    l.get<ThreadRepository>();
    return std::make_shared<GetThreadMessagesUseCase>();
  });
  l.registerLazy<GetThreadOptionsUseCase>([&l] {
    l.get<ThreadRepository>();
    return std::make_shared<GetThreadOptionsUseCase>();
  });
  l.registerLazy<StreamRecentChatsUseCase>([&l] {
    l.get<ThreadRepository>();
    return std::make_shared<StreamRecentChatsUseCase>();
  });
  l.registerLazy<SyncRecentChatsUseCase>([&l] {
    l.get<ThreadRepository>();
    return std::make_shared<SyncRecentChatsUseCase>();
  });
  l.registerLazy<SyncProvidersUseCase>(
      [&l] { return std::make_shared<SyncProvidersUseCase>(l.get<ProvidersRepository>()); });
  l.registerLazy<StreamAgentsUseCase>(
      [agents] { return std::make_shared<StreamAgentsUseCase>(agents()); });
  l.registerLazy<CancelRunUseCase>([chat] { return std::make_shared<CancelRunUseCase>(chat()); });
  l.registerLazy<OpenVoiceSessionUseCase>(
      [chat] { return std::make_shared<OpenVoiceSessionUseCase>(chat()); });
  l.registerLazy<ParseApprovalPayloadUseCase>(
      [chat] { return std::make_shared<ParseApprovalPayloadUseCase>(chat()); });
  l.registerLazy<ResumeAgentRunUseCase>(
      [chat] { return std::make_shared<ResumeAgentRunUseCase>(chat()); });
  l.registerLazy<ResumeChatUseCase>([chat] {
    // Looked up for the request alone: ResumeChatUseCase has no repository to hold.
    chat();
    return std::make_shared<ResumeChatUseCase>();
  });
  l.registerLazy<StartAgentRunUseCase>(
      [chat] { return std::make_shared<StartAgentRunUseCase>(chat()); });
  l.registerLazy<GetCardPauseUseCase>(
      [&l] { return std::make_shared<GetCardPauseUseCase>(l.get<CardPauseRepository>()); });
  return l;
}

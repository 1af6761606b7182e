/*
 * Fills the container for chat in dependency order: three client factories, the opened store, then
 * lazy sources, services and repositories, and last the use cases built on them. Apart from the
 * store, registering builds nothing: the lambdas run when something is first asked for, and each
 * then pulls what it needs from the same container. They keep a plain pointer to that container,
 * so it has to outlive them. The coroutine suspends once, at the store, and what follows is
 * registered only if the store opened.
 */
#include "di/conversation.h"

#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/secure_storage.h"
#include "common/deployment_settings.h"
#include "conversation_data/data_module.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "conversation_data/store/store_schema.h"
#include "conversation_domain/usecases/conversation_usecases.h"

namespace {

// Registers one use case as a lazy single instance over the repository type Repo. Repo is looked
// up inside the lambda, at the first request for the use case, so a missing repository shows up
// then and not while registering.
template <class UseCaseT, class Repo>
void useCase(ServiceLocator& locator) {
  ServiceLocator* l = &locator;
  locator.registerLazy<UseCaseT>([l] { return std::make_shared<UseCaseT>(l->get<Repo>()); });
}

}  // namespace

QCoro::Task<void> initConversationDi(ServiceLocator& locator) {
  // Shared by the client factories and the store builder. Their lambdas hold copies of the
  // pointer, which keeps the module alive after this coroutine has returned.
  auto module = std::make_shared<ConversationDataModule>();
  ServiceLocator* l = &locator;
  const QString chatDio = QString::fromLatin1(kChatDio);
  const QString coreDio = QString::fromLatin1(kChatCoreDio);
  const QString uploadDio = QString::fromLatin1(kChatUploadDio);
  const QString store = QString::fromLatin1(kConversationStore);

  // A factory builds a new client at each request, so two services asking for this name get
  // separate clients. The interceptors and the session are fetched from the container each time
  // and must be registered by then.
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->getSquadDio(l->get<HeadersInterceptor>(), l->get<AuthSession>(),
                                   l->get<RefreshInterceptor>());
      },
      chatDio);
  // Unlike the chat client, this one is given no session, just the headers and refresh steps.
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->getCoreDio(l->get<HeadersInterceptor>(), l->get<RefreshInterceptor>());
      },
      coreDio);
  // Takes nothing from the container: the module gets no headers step, session or refresh step for
  // uploads.
  locator.registerFactory<HttpClient>([module] { return module->getUploadDio(); }, uploadDio);
  // Opened, on a worker thread, before the chat's registrations are done: a store that cannot be
  // opened fails the chat's start-up, not its first list. A damaged one is moved aside and opened
  // fresh.
  // Named, not written into the co_await: g++ 12 destroys a temporary inside a co_await expression
  // twice, and with this builder the data module its copy holds, which the clients above share.
  auto opening = locator.registerAsync<objectstore::Store>(
      [module] { return module->asyncCreateStore(); }, store);
  // An exception from the opening leaves the coroutine here: the client factories above are
  // already registered, but no source, service, repository or use case is.
  co_await std::move(opening);

  // Both local sources look the store up by type and name together, so they work on the one store
  // opened above.
  locator.registerLazy<ConversationsLocalSource>([l, store] {
    return std::make_shared<ConversationsLocalSourceImpl>(l->get<objectstore::Store>(store));
  });
  locator.registerLazy<MessagesLocalSource>([l, store] {
    return std::make_shared<MessagesLocalSourceImpl>(l->get<objectstore::Store>(store));
  });
  locator.registerLazy<ConversationPreferencesSource>([l] {
    return std::make_shared<ConversationPreferencesSourceImpl>(
        l->get<SecureStorage>(QStringLiteral("secure_storage")));
  });
  // The client is fetched once, when the service is built, and the service keeps using it.
  // MeetingApiService below goes through the same name but ends up with a client of its own.
  locator.registerLazy<ConversationApiService>([l, chatDio] {
    return std::make_shared<ConversationApiService>(l->get<HttpClient>(chatDio));
  });
  locator.registerLazy<MeetingApiService>(
      [l, chatDio] { return std::make_shared<MeetingApiService>(l->get<HttpClient>(chatDio)); });
  locator.registerLazy<UserApiService>(
      [l, coreDio] { return std::make_shared<UserApiService>(l->get<HttpClient>(coreDio)); });
  // The chat client comes from the service and not from the container: asking for the name again
  // would run the factory and give the repository a second client, apart from the one its service
  // uses. The first request for this repository also builds the service, the preferences source
  // and both local sources if they don't exist yet.
  locator.registerLazy<ConversationRepository>([l, uploadDio] {
    auto service = l->get<ConversationApiService>();
    auto chatClient = service->client();
    return std::make_shared<ConversationRepositoryImpl>(
        service, chatClient, l->get<HttpClient>(uploadDio), l->get<ConversationPreferencesSource>(),
        l->get<ConversationsLocalSource>(), l->get<MessagesLocalSource>(), l->get<AuthSession>());
  });
  locator.registerLazy<MeetingRepository>(
      [l] { return std::make_shared<MeetingRepositoryImpl>(l->get<MeetingApiService>()); });
  // Users are read through the core client, not the chat one, and this repository also needs the
  // keyring storage registered by sign-in.
  locator.registerLazy<UserRepository>([l] {
    return std::make_shared<UserRepositoryImpl>(
        l->get<UserApiService>(), l->get<SecureStorage>(QStringLiteral("secure_storage")));
  });

  using R = ConversationRepository;
  // Asking for any one of these builds the repository chain on first use. For example, the first
  // get of AddConversationMembersUseCase creates ConversationRepository, which creates
  // ConversationApiService, which creates a chat client; the next use case asked for reuses that
  // same repository.
  useCase<AddConversationMembersUseCase, R>(locator);
  useCase<ArchiveConversationUseCase, R>(locator);
  useCase<ClearCachedConversationsUseCase, R>(locator);
  useCase<ClosePollUseCase, R>(locator);
  useCase<CreateConversationUseCase, R>(locator);
  useCase<CreateDirectConversationUseCase, R>(locator);
  useCase<CreatePollUseCase, R>(locator);
  useCase<DeleteMessageUseCase, R>(locator);
  useCase<EditMessageUseCase, R>(locator);
  useCase<ForwardMessageUseCase, R>(locator);
  useCase<GetAgentConversationsUseCase, R>(locator);
  useCase<GetAutoNotesUseCase, R>(locator);
  useCase<GetCachedConversationsUseCase, R>(locator);
  useCase<GetCachedMessagesUseCase, R>(locator);
  useCase<GetConversationMembersUseCase, R>(locator);
  useCase<GetConversationTabOrderUseCase, R>(locator);
  useCase<GetConversationUseCase, R>(locator);
  useCase<GetConversationsUseCase, R>(locator);
  useCase<GetMessagesUseCase, R>(locator);
  useCase<GetMyStatusUseCase, R>(locator);
  useCase<GetPinnedMessagesUseCase, R>(locator);
  useCase<GetRecentSearchesUseCase, R>(locator);
  useCase<GetSharedItemsUseCase, R>(locator);
  useCase<GetThreadUseCase, R>(locator);
  useCase<GetUnreadSummaryUseCase, R>(locator);
  useCase<MarkAllConversationsReadUseCase, R>(locator);
  useCase<MarkConversationReadUseCase, R>(locator);
  useCase<MuteConversationUseCase, R>(locator);
  useCase<RemoveConversationMemberUseCase, R>(locator);
  useCase<RenameConversationUseCase, R>(locator);
  useCase<SaveConversationTabOrderUseCase, R>(locator);
  useCase<SaveRecentSearchesUseCase, R>(locator);
  useCase<SendActivityUseCase, R>(locator);
  useCase<SendMessageUseCase, R>(locator);
  useCase<SendTypingUseCase, R>(locator);
  useCase<SetAutoNotesUseCase, R>(locator);
  useCase<SetMessagePinnedUseCase, R>(locator);
  useCase<SetMyStatusUseCase, R>(locator);
  useCase<SetReactionUseCase, R>(locator);
  useCase<UnmuteConversationUseCase, R>(locator);
  useCase<VotePollUseCase, R>(locator);
  useCase<UploadAttachmentUseCase, R>(locator);
  useCase<WatchConversationUseCase, R>(locator);
  // The parsing use cases also sit on ConversationRepository, so parsing a first event builds the
  // repository, with its clients and sources, if nothing else has done so.
  useCase<ParseRealtimeMessageUseCase, R>(locator);
  useCase<ParseEditedMessageUseCase, R>(locator);
  useCase<ParseDeletedMessageUseCase, R>(locator);
  useCase<ParseMessagePinnedUseCase, R>(locator);
  useCase<ParsePollChangedUseCase, R>(locator);
  useCase<ParseReactionChangedUseCase, R>(locator);
  useCase<ParseUpdatedAttachmentUseCase, R>(locator);
  useCase<ParseTypingEventUseCase, R>(locator);
  useCase<ParseMemberReadUseCase, R>(locator);
  useCase<ParseAgentDeltaUseCase, R>(locator);
  useCase<ParseUserStatusUseCase, R>(locator);
  useCase<ParsePresenceChangedUseCase, R>(locator);
  useCase<ParsePresenceInCallUseCase, R>(locator);
  useCase<ParseIncomingMessageUseCase, R>(locator);
  useCase<ParseUnreadChangedUseCase, R>(locator);
  useCase<ParseReadAllUseCase, R>(locator);
  useCase<ParseAddedConversationUseCase, R>(locator);
  // From here the second template argument changes. The meeting use cases depend on
  // MeetingRepository alone, so resolving them touches neither the store nor the conversation
  // repository.
  useCase<CreateMeetingUseCase, MeetingRepository>(locator);
  useCase<GetMeetingsUseCase, MeetingRepository>(locator);
  useCase<GetMeetingUseCase, MeetingRepository>(locator);
  useCase<EnterMeetingUseCase, MeetingRepository>(locator);
  useCase<RsvpMeetingUseCase, MeetingRepository>(locator);
  useCase<GetUsersUseCase, UserRepository>(locator);
}

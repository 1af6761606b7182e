/*
 * Fills the service locator with the relationship data layer, from the store up to the
 * repositories. The store is opened and awaited first, because the local sources' builders later
 * fetch it by name without waiting. The other registrations only record builders, which look up
 * what they need when they run, so their order among themselves does not matter. The builders keep
 * a reference to the locator, which therefore has to outlive them.
 */
#include "relationship_data/injector.h"

#include "crm_domain/repositories/crm_contacts_repository.h"

#include "relationship_data/data_module.h"
#include "relationship_data/repositories/repositories_impl.h"

namespace networking {

namespace {
// The client name is copied into the builder, since the caller's string is gone by the time the
// builder runs. The clients are registered as factories, so each service built this way gets a
// client of its own.
template <class Api>
void registerApi(ServiceLocator& l, const QString& client) {
  l.registerLazy<Api>([&l, client] { return std::make_shared<Api>(l.get<HttpClient>(client)); });
}
}  // namespace

QCoro::Task<void> initNetworkingData(ServiceLocator& l) {
  // Shared, because the client builders use the module long after this coroutine has ended.
  auto module = std::make_shared<DataModule>();
  const QString store = QStringLiteral("networkingAppStore");
  const QString relationship = QStringLiteral("relationship_client");
  const QString media = QStringLiteral("media_client");
  const QString main = QStringLiteral("main_client");
  l.registerLazy<TemplatesDataService>([] { return std::make_shared<TemplatesDataService>(); });
  // Named, not written into the co_await: g++ 12 destroys a temporary inside a co_await expression
  // twice, and with this builder the data module its copy holds, which every later builder shares.
  auto opening =
      l.registerAsync<objectstore::Store>([module] { return module->asyncCreateStore(); }, store);
  // If the store cannot be opened, the exception leaves here and none of the registrations below
  // are made.
  co_await std::move(opening);
  l.registerFactory<HttpClient>(
      [&l, module] { return module->getMediaClient(l.get<HeadersInterceptor>()); }, media);
  // The session and the interceptors are looked up when a client is requested. This function does
  // not register them, so they must be in the locator before the first client is made, though not
  // before this call.
  l.registerFactory<HttpClient>(
      [&l, module] {
        return module->getRelationshipClient(l.get<AuthSession>(), l.get<HeadersInterceptor>(),
                                             l.get<RefreshInterceptor>());
      },
      relationship);
  l.registerFactory<HttpClient>(
      [&l, module] {
        return module->getMainClient(l.get<HeadersInterceptor>(), l.get<RefreshInterceptor>());
      },
      main);
  // Captures the store's name by value, as the local string does not outlive this coroutine. The
  // builders below copy this function and call it only when their source is first needed.
  auto storeOf = [&l, store] { return l.get<objectstore::Store>(store); };
  l.registerLazy<TagLocalSource>([storeOf] { return std::make_shared<TagLocalSource>(storeOf()); });
  l.registerLazy<AppUserLocalSource>(
      [storeOf] { return std::make_shared<AppUserLocalSource>(storeOf()); });
  l.registerLazy<NotificationLocalSource>(
      [storeOf] { return std::make_shared<NotificationLocalSource>(storeOf()); });
  l.registerLazy<SettingsLocaleSource>(
      [storeOf] { return std::make_shared<SettingsLocaleSource>(storeOf()); });
  l.registerLazy<GroupLocalSource>(
      [storeOf] { return std::make_shared<GroupLocalSource>(storeOf()); });
  l.registerLazy<ContactLocalSource>(
      [storeOf] { return std::make_shared<ContactLocalSource>(storeOf()); });
  l.registerLazy<TemplatesLocalSource>(
      [storeOf] { return std::make_shared<TemplatesLocalSource>(storeOf()); });

  // The second argument decides how a service signs in: requests through the relationship client
  // carry the application's token and the access token.
  registerApi<ContactsApiService>(l, relationship);
  registerApi<CrmContactsApiService>(l, relationship);
  registerApi<GroupApiService>(l, relationship);
  registerApi<InteractionsApiService>(l, relationship);
  registerApi<MediaApiService>(l, relationship);
  registerApi<NotificationApiService>(l, relationship);
  registerApi<ReminderApiService>(l, relationship);
  registerApi<TagApiService>(l, relationship);
  registerApi<UserSettingApiService>(l, relationship);
  registerApi<AppUserApiService>(l, relationship);
  // This one goes through the media client, so its requests carry the common headers but no token.
  registerApi<UnAuthMediaApiService>(l, media);

  l.registerLazy<ContactRepository>([&l] {
    // The CRM repository is passed as a lookup and not as an instance, so it may be registered
    // after this repository is built, or not at all.
    return std::make_shared<ContactRepositoryImpl>(
        l.get<ContactsApiService>(), l.get<CrmContactsApiService>(), l.get<ContactLocalSource>(),
        [&l]() -> std::shared_ptr<CrmContactsRepository> {
          // Asking first turns a missing registration into a null pointer, which the contact
          // repository has to expect from this lookup.
          if (!l.isRegistered<CrmContactsRepository>()) return nullptr;
          return l.get<CrmContactsRepository>();
        });
  });
  l.registerLazy<GroupRepository>([&l] {
    return std::make_shared<GroupRepositoryImpl>(l.get<GroupApiService>(),
                                                 l.get<GroupLocalSource>());
  });
  l.registerLazy<TagRepository>([&l] {
    return std::make_shared<TagsRepositoryImpl>(l.get<TagApiService>(), l.get<TagLocalSource>());
  });
  // Built from the service alone, like the interactions repository below; neither is given a local
  // source.
  l.registerLazy<RemindersRepository>(
      [&l] { return std::make_shared<RemindersRepositoryImpl>(l.get<ReminderApiService>()); });
  l.registerLazy<InteractionsRepository>([&l] {
    return std::make_shared<InteractionsRepositoryImpl>(l.get<InteractionsApiService>());
  });
  l.registerLazy<NotificationRepository>([&l] {
    return std::make_shared<NotificationRepositoryImpl>(l.get<NotificationApiService>(),
                                                        l.get<NotificationLocalSource>());
  });
  l.registerLazy<AppUserRepository>([&l] {
    return std::make_shared<AppUserRepositoryImpl>(l.get<AppUserApiService>(),
                                                   l.get<AppUserLocalSource>());
  });
  l.registerLazy<UserSettingsRepository>([&l] {
    return std::make_shared<UserSettingsRepositoryImpl>(l.get<UserSettingApiService>(),
                                                        l.get<SettingsLocaleSource>());
  });
  l.registerLazy<TemplatesRepository>([&l] {
    return std::make_shared<TemplatesRepositoryImpl>(l.get<TemplatesDataService>(),
                                                     l.get<TemplatesLocalSource>());
  });
  // Takes both media services, the one that signs in and the one that does not.
  l.registerLazy<MediaRepository>([&l] {
    return std::make_shared<MediaRepositoryImpl>(l.get<MediaApiService>(),
                                                 l.get<UnAuthMediaApiService>());
  });
  // Takes the store itself and not a local source.
  l.registerLazy<RelationshipSessionRepository>(
      [storeOf] { return std::make_shared<RelationshipSessionRepositoryImpl>(storeOf()); });
}

}  // namespace networking

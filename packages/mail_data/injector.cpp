/*
 * Fills the service locator with closures that look up their dependencies when they run, not when
 * they are registered. Resolving MailRepository leads to MailCoreSource and JmapClient, and these
 * lead to the two named clients.
 */
#include "mail_data/injector.h"

#include "mail_data/data_module.h"
#include "mail_data/mail_repository_impl.h"

ServiceLocator& initMailData(ServiceLocator& locator) {
  auto module = std::make_shared<MailDataModule>();
  // The closures keep this raw pointer, so the locator must outlive them.
  ServiceLocator* l = &locator;
  const QString coreDio = QStringLiteral("mail_core_dio");
  const QString jmapDio = QStringLiteral("mail_jmap_dio");
  locator.registerFactory<HttpClient>(
      [module, l] {
        return module->mailCoreDio(l->get<HeadersInterceptor>(), l->get<RefreshInterceptor>(),
                                   l->get<SecureStorage>(QStringLiteral("public_storage")));
      },
      coreDio);
  locator.registerFactory<HttpClient>(
      [module, l] { return module->jmapDio(l->get<HeadersInterceptor>()); }, jmapDio);
  locator.registerLazy<MailCoreSource>(
      [l, coreDio] { return std::make_shared<MailCoreSource>(l->get<HttpClient>(coreDio)); });
  locator.registerLazy<JmapClient>([l, jmapDio] {
    // Shares the one MailCoreSource with the repository, while the HTTP client comes from a
    // factory.
    return std::make_shared<JmapClient>(l->get<HttpClient>(jmapDio), l->get<MailCoreSource>());
  });
  locator.registerLazy<MailRepository>([l] {
    return std::make_shared<MailRepositoryImpl>(l->get<MailCoreSource>(), l->get<JmapClient>());
  });
  return locator;
}

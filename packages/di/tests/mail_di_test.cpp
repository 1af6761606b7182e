/*
 * Runs the whole start-up and then looks at what it registered for mail. Two named clients are
 * checked for their chains and timeouts, and the source, the JMAP client and the repository for
 * how they are shared and wired.
 */
#include "auth_data/interceptors/interceptors.h"
#include "di/di.h"
#include "mail_data/data_module.h"
#include "mail_data/mail_repository_impl.h"
#include "mail_domain/usecases/mail_usecases.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "support/async.h"

// Mail's registrations: its two clients are new on every request, with their own chains; the
// source, the JMAP client, the repository and the use cases are one each.
TEST(MailRegistrations, ClientsAreNewEachTimeAndTheRestIsOneInstance) {
  // Declared before the locator so that the folder outlives it, and set before start-up because
  // the local stores open during that run.
  QTemporaryDir documents;
  qputenv("XDG_DATA_HOME", documents.path().toUtf8());
  ServiceLocator locator;
  runTask(initDependencies(locator));

  auto core = locator.get<HttpClient>("mail_core_dio");
  EXPECT_NE(core, locator.get<HttpClient>("mail_core_dio"));
  const auto& chain = core->interceptors();
  ASSERT_EQ(chain.size(), 4);
  EXPECT_EQ(chain[0], std::static_pointer_cast<Interceptor>(locator.get<HeadersInterceptor>()));
  // Mail has an organisation step where other clients carry the application step.
  EXPECT_TRUE(std::dynamic_pointer_cast<OrganizationDomainInterceptor>(chain[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<AuthInterceptor>(chain[2]));
  EXPECT_EQ(core->options().connectTimeout, std::chrono::seconds(30));
  EXPECT_EQ(core->options().receiveTimeout, std::chrono::seconds(60));

  auto jmap = locator.get<HttpClient>("mail_jmap_dio");
  EXPECT_TRUE(jmap->options().baseUrl.isEmpty());
  EXPECT_EQ(jmap->options().sendTimeout, std::chrono::seconds(300));
  ASSERT_EQ(jmap->interceptors().size(), 2);  // the headers, then the log
  // Both clients lead with one and the same headers instance, although their chains differ.
  EXPECT_EQ(jmap->interceptors().first(), chain[0]);

  auto source = locator.get<MailCoreSource>();
  EXPECT_EQ(source, locator.get<MailCoreSource>());
  EXPECT_EQ(locator.get<JmapClient>(), locator.get<JmapClient>());
  // The source and the JMAP client must not end up on one HTTP client, as the two clients are set
  // up differently.
  EXPECT_NE(source->client(), locator.get<JmapClient>()->httpClient());
  EXPECT_TRUE(std::dynamic_pointer_cast<MailRepositoryImpl>(locator.get<MailRepository>()));
  EXPECT_EQ(locator.get<SendMailUseCase>(), locator.get<SendMailUseCase>());
  EXPECT_NE(locator.get<GetMailboxUseCase>(), nullptr);
}

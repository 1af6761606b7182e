/*
 * Checks the registrations of the relationship module: its object store, its named HTTP clients,
 * its service clients and its use cases. The common and auth registrations come first, then the
 * module's own, which is a task and is run to its end before anything is resolved. The fixture's
 * private folder is in place by then, so the store's location can be checked against it.
 */
#include "auth_data/interceptors/interceptors.h"
#include "di/auth.h"
#include "di/relationship.h"
#include "di/tests/di_fixture.h"
#include "object_store/object_store.h"
#include "relationship_data/remote/api_services.h"
#include "relationship_domain/usecases/usecases.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "support/async.h"

namespace {

// The relationship store opens under a private documents folder.
class RelationshipDi : public PrivateDataHome {};

TEST_F(RelationshipDi, RegistersTheStoreClientsRepositoriesAndUseCases) {
  ServiceLocator locator;
  initCommonDi(locator);
  initAuthDi(locator);
  // Shows that the shared registrations do not bring this repository, so what is found later comes
  // from the module itself.
  EXPECT_FALSE(locator.isRegistered<networking::ContactRepository>());
  runTask(networking::initDi(locator));

  auto store = locator.get<objectstore::Store>("networkingAppStore");
  EXPECT_EQ(store, locator.get<objectstore::Store>("networkingAppStore"));
  // The start of the path proves that the store took the private folder; the end pins the name of
  // its directory.
  EXPECT_TRUE(store->directory().startsWith(dir_.path())) << store->directory().toStdString();
  EXPECT_TRUE(store->directory().endsWith("/obx-networking_app2"));

  // Clients: a new one at every request, with the chains each needs.
  auto relationship = locator.get<HttpClient>("relationship_client");
  EXPECT_NE(relationship, locator.get<HttpClient>("relationship_client"));
  const auto& chain = relationship->interceptors();
  ASSERT_EQ(chain.size(), 4);
  EXPECT_TRUE(isStep<HeadersInterceptor>(chain[0]));
  EXPECT_TRUE(isStep<AppInterceptor>(chain[1]));
  EXPECT_TRUE(isStep<AuthInterceptor>(chain[2]));
  EXPECT_EQ(relationship->options().connectTimeout, std::chrono::seconds(60));
  EXPECT_EQ(relationship->options().receiveTimeout, std::chrono::seconds(120));
  EXPECT_EQ(relationship->options().sendTimeout, std::chrono::seconds(60));
  // Plain `auto` copies the list. The client is a temporary here, so a reference into it could
  // outlive the client.
  const auto media = locator.get<HttpClient>("media_client")->interceptors();
  ASSERT_EQ(media.size(), 2);
  EXPECT_TRUE(isStep<HeadersInterceptor>(media[0]));
  const auto main = locator.get<HttpClient>("main_client")->interceptors();
  ASSERT_EQ(main.size(), 3);
  EXPECT_TRUE(isStep<AuthInterceptor>(main[1]));

  // One service client each, each with a client of its own.
  auto contacts = locator.get<networking::ContactsApiService>();
  EXPECT_EQ(contacts, locator.get<networking::ContactsApiService>());
  // Two different services are compared: sharing one HTTP client between them would make these
  // pointers equal.
  EXPECT_NE(contacts->client(), locator.get<networking::TagApiService>()->client());
  EXPECT_EQ(locator.get<networking::SyncContactsUseCase>(),
            locator.get<networking::SyncContactsUseCase>());
  EXPECT_TRUE(locator.get<networking::GetAllTemplatesUseCase>());
  EXPECT_TRUE(locator.get<networking::UploadFileUseCase>());
  EXPECT_TRUE(locator.get<networking::ClearRelationshipDataUseCase>());
}

}  // namespace

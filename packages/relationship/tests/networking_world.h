#pragma once
// The relationship mini-app as one program holds it: the fake relationship service over TLS on
// 127.0.0.1 (seeded with member 17's network), the fake CRM service, the request chain with stored
// tokens, the store in a private data folder, and the mini-app initialised once in the app-wide
// container, so the seven global controllers exist for every test of this program (as they live for
// the process).
#include "auth_data/tests/auth_fixture.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/networking_module.h"

#include <QTemporaryDir>

#include "support/fake_crm_service.h"
#include "support/fake_relationship_service.h"

class NetworkingWorld {
public:
  // The world, its service back at the seeded network for each test that asks.
  static NetworkingWorld& get();
  // The world before the mini-app's first opening: the service, the session and the member, but
  // no relationship layer yet (for timing that opening).
  static NetworkingWorld& unopened();

  // Member 17's network: the seed plus contacts owned by the member, groups of 5 and of 6
  // contacts (one with a subgroup of its own) and reminders in two categories.
  static void seedNetwork(FakeRelationshipService& fake);
  // The member's core user as the account holds it here (a test may lend it a phone).
  static CurrentUserModel coreMember();

  QTemporaryDir dir;
  std::unique_ptr<FakeRelationshipService> fake;
  // The member's CRM, whose contacts the CRM section and the suggestions show; none unless a test
  // puts some there.
  std::unique_ptr<FakeCrmService> crm;
  std::shared_ptr<AuthSession> session;
  std::shared_ptr<MemorySecureStorage> storage;
  std::shared_ptr<AuthLocalSourceImpl> local;
  std::shared_ptr<HeadersInterceptor> headers;
  std::shared_ptr<RefreshInterceptor> refresher;
  bool initialised = false;

private:
  NetworkingWorld();
};

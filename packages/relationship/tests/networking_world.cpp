/*
 * Builds the one world that the relationship tests of a program share: fake relationship and CRM
 * services, a session with tokens, and the service locator entries that point the real code at
 * them. The constructor wires all this once, and the first get() then initialises the mini-app and
 * its controllers. Each later get() puts the service, the CRM contacts and the store back to their
 * starting state and folds the sections. The controllers themselves are not rebuilt, so what they
 * hold in memory passes from test to test.
 */
#include "networking_world.h"

#include "common/deployment_settings.h"
#include "di/crm.h"
#include "relationship_domain/usecases/usecases.h"

#include "support/async.h"
#include "support/test_certificates.h"

namespace {
// A contact as the service sends it. The owner "17" is the text form of coreMember's user id,
// which makes the contact the member's own.
Json contactOf(qint64 id, const QString& first, const QString& last, const QString& phone,
               const Json& groups = Json::array()) {
  return Json{{"id", id},
              {"first_name", first.toStdString()},
              {"last_name", last.toStdString()},
              {"phone", phone.toStdString()},
              {"user", "17"},
              {"groups", groups},
              {"created_at", "2024-05-01"}};
}

// Every contacts section and group folded, at any depth, as a member's first opening finds them:
// the contacts controller keeps what the member opened across loads.
void fold(const QList<networking::ContactsController::SectionPtr>& sections) {
  // The list is const but its entries are shared pointers, so the change reaches the controller's
  // own sections. The recursion ends at a section with no nested ones.
  for (const auto& section : sections) {
    section->expanded = false;
    QList<networking::ContactsController::SectionPtr> nested;
    for (const auto& entry : section->items)
      if (const auto* inner = std::get_if<networking::ContactsController::SectionPtr>(&entry))
        nested << *inner;
    fold(nested);
  }
}
}  // namespace

// Needs a service that was just created or reset: groups and reminders are replaced, but the
// members of "Six" are appended to the contacts, so a second run without a reset would add them
// twice.
void NetworkingWorld::seedNetwork(FakeRelationshipService& fake) {
  fake.seed();
  // The member owns the seeded contacts too.
  for (auto& contact : fake.contacts) contact["user"] = "17";
  Json five = Json::array();
  Json six = Json::array();
  // "Five" takes the first five rounds (ids 200 to 204) and "Six" all six (ids 300 to 305).
  for (int i = 0; i < 6; ++i) {
    const Json c = contactOf(200 + i, QStringLiteral("Five%1").arg(i), QStringLiteral("Group"),
                             QStringLiteral("+4073000000%1").arg(i));
    if (i < 5) five.push_back(c);
    six.push_back(contactOf(300 + i, QStringLiteral("Six%1").arg(i), QStringLiteral("Group"),
                            QStringLiteral("+4074000000%1").arg(i)));
  }
  // Reports 7 contacts but lists one, so a test can tell the reported size from the length of the
  // list.
  const Json nested{{"id", 12},
                    {"title", "Clients"},
                    {"parent", 11},
                    {"user", "17"},
                    {"contacts_count", 7},
                    {"is_public", true},
                    {"contacts", Json::array({six[0]})}};
  // "Clients" appears only inside the subgroups of "Six", while "Inner" is an entry of its own
  // that names 11 as its parent. The tests need both forms.
  fake.groups = {Json{{"id", 10},
                      {"title", "Five"},
                      {"parent", 0},
                      {"user", "17"},
                      {"is_public", true},
                      {"contacts_count", 5},
                      {"contacts", five},
                      {"subgroups", Json::array()}},
                 Json{{"id", 11},
                      {"title", "Six"},
                      {"parent", 0},
                      {"user", "17"},
                      {"is_public", false},
                      {"contacts_count", 6},
                      {"contacts", six},
                      {"subgroups", Json::array({nested})}},
                 Json{{"id", 13},
                      {"title", "Inner"},
                      {"parent", 11},
                      {"user", "17"},
                      {"contacts_count", 1},
                      {"contacts", Json::array()},
                      {"subgroups", Json::array()}}};
  // Only the members of "Six" also become contacts of their own; those of "Five" exist just inside
  // their group. Each is copied first, because the group link is set on the contact alone.
  for (const auto& c : six) {
    Json member = c;
    member["groups"] = Json::array({Json{{"id", 11}, {"title", "Six"}, {"parent", 0}}});
    fake.contacts << member;
  }
  // One date far in the past and one far in the future, so that they stay past and future whenever
  // the tests run.
  fake.reminders = {Json{{"id", 900},
                         {"contact", 101},
                         {"datetime_start", "2020-01-01T10:00:00Z"},
                         {"status", "missed"}},
                    Json{{"id", 901},
                         {"contact", 102},
                         {"datetime_start", "2099-01-01T10:00:00Z"},
                         {"status", "active"}}};
}

NetworkingWorld::NetworkingWorld() {
  // Set first, so that a data folder looked up later through this variable lies in the temporary
  // directory.
  qputenv("XDG_DATA_HOME", dir.path().toUtf8());
  fake = std::make_unique<FakeRelationshipService>();
  seedNetwork(*fake);
  crm = std::make_unique<FakeCrmService>();
  crm->applicationToken = QStringLiteral("crm-token");
  DeploymentSettings settings;
  settings.relationshipHost = fake->host();
  settings.crmHost = crm->host();
  // The relationship fake also answers for the core service.
  settings.coreHost = fake->host();
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  DeploymentSettings::setCurrent(settings);

  session = std::make_shared<AuthSession>();
  // The CRM token has to equal the applicationToken given to the fake above.
  session->setApps({App{QStringLiteral("networking"), QStringLiteral("net-token")},
                    App{QStringLiteral("crm"), QStringLiteral("crm-token")}});
  storage = std::make_shared<MemorySecureStorage>();
  local = std::make_shared<AuthLocalSourceImpl>(storage);
  headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1.4.0", "57"}; });
  auto api = std::make_shared<AuthApiServiceImpl>(DataModule().getAuthDio(headers));
  refresher = std::make_shared<RefreshInterceptor>(api, local, session);
  runTask(local->setTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1")));

  auto& l = getIt();
  // Lambdas cannot capture members by value directly, hence the local copies. Each closure then
  // shares ownership of its object.
  auto s = session;
  auto h = headers;
  auto r = refresher;
  l.registerLazy<AuthSession>([s] { return s; });
  l.registerLazy<HeadersInterceptor>([h] { return h; });
  l.registerLazy<RefreshInterceptor>([r] { return r; });
  // The CRM area as the program registers it: the relationship layer reads its contacts.
  initCrmDi(l);

  networking::AppCurrentUserController::setCoreUserLookup(
      [] { return std::optional<CurrentUserModel>(coreMember()); });
}

CurrentUserModel NetworkingWorld::coreMember() {
  CurrentUserModel member;
  member.userId = 17;
  member.firstName = QStringLiteral("Ann");
  // Differs on purpose of the tests from the stored member's "Designer", which shows which source
  // a profile uses.
  member.jobTitle = QStringLiteral("Account designer");
  return member;
}

// Built on the first call and kept until the program ends. It does not initialise the mini-app;
// get() does that.
NetworkingWorld& NetworkingWorld::unopened() {
  static NetworkingWorld world;
  return world;
}

NetworkingWorld& NetworkingWorld::get() {
  NetworkingWorld& world = unopened();
  if (!world.initialised) {
    // Set before the attempt, so a failed initialisation is reported once and not tried again by
    // the next test.
    world.initialised = true;
    auto done = runTask(networking::initNetworking(getIt()));
    if (!done) ADD_FAILURE() << "the mini-app did not initialise";
    // As the member's opening of it does.
    networking::RootBinding::dependencies();
    // The constructor has already seeded the service, so the first caller needs no reset.
    return world;
  }
  // Every test starts from the seeded network, whatever the tests before it created, renamed or
  // refused on the service, from a store holding none of it, as after a sign-out, and with the
  // contacts sections folded.
  world.fake->reset();
  // Must follow the reset, since seedNetwork appends contacts.
  seedNetwork(*world.fake);
  world.crm->contacts.clear();
  runTask(getIt().get<networking::ClearRelationshipDataUseCase>()->call());
  fold(networking::contactsController().sections());
  return world;
}

/*
 * Checks how saved views are written to and read from the CRM's view settings. A save first
 * settles the owner's id from the profile, then posts one view under a newly made key, and the
 * tests inspect that body in the fake service. The owner id is kept between saves, so the order of
 * changes to profile, session and membership decides which id is sent. Reading goes the other way:
 * stored entries are filtered, repaired and sorted into entities.
 */
#include "crm_data/modules/views.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "crm_fixture.h"

#include <QRegularExpression>

namespace {
class CrmViewsTest : public CrmDataTest {
protected:
  void SetUp() override {
    CrmDataTest::SetUp();
    repository = std::make_shared<CrmViewsRepositoryImpl>(api<CrmViewsApiService>(), session);
  }
  // Saves one view with a deliberately padded name. It returns a value, so it cannot use
  // ASSERT_TRUE, which needs a void function; a failed save is recorded and an empty entity handed
  // back.
  CrmSavedViewEntity save(std::optional<QString> scope = QStringLiteral("domain:2")) {
    SaveCrmViewUseCase useCase(repository);
    const auto result = runTask(useCase.call(
        {QStringLiteral("opportunity"), QStringLiteral("  Hot deals "),
         Json{{"pipeline", Json::array({"21"})}}, QStringLiteral("kanban"), std::move(scope)}));
    EXPECT_TRUE(result.has_value());
    return result ? *result : CrmSavedViewEntity{};
  }
  // Needs at least one save before it, as last() has nothing to return otherwise.
  Json lastBody() const { return crm.requestsTo("view-settings/save").last().json(); }
  std::shared_ptr<CrmViewsRepositoryImpl> repository;
};
}  // namespace

TEST_F(CrmViewsTest, SavingSendsTheViewUnderAFreshVersionFourKey) {
  const CrmSavedViewEntity saved = save();
  const Json body = lastBody();
  EXPECT_EQ(body["surface"], "filters");
  EXPECT_EQ(body["entity"], "opportunity");
  EXPECT_TRUE(body["pipeline"].is_null());
  // This scope belongs to the settings record and stays "me"; the scope chosen by the caller is
  // inside the view.
  EXPECT_EQ(body["scope"], "me");
  // Exactly one entry is required before begin() may stand for the saved view.
  ASSERT_EQ(body["config"].size(), 1);
  const std::string key = body["config"].begin().key();
  const Json view = body["config"].begin().value();
  // Cuts off the five characters of "view:", leaving the 36 of the UUID.
  const QString id = QString::fromStdString(key).mid(5);
  EXPECT_TRUE(QString::fromStdString(key).startsWith("view:"));
  EXPECT_EQ(id.size(), 36);
  // The third group must start with 4, the version, and the fourth with 8, 9, a or b, the variant.
  // Upper-case digits do not pass.
  EXPECT_TRUE(
      QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
          .match(id)
          .hasMatch())
      << id.toStdString();
  // The order is compared as well, so new keys of a view cannot be slipped in anywhere without
  // changing this list.
  QStringList keys;
  for (const auto& [k, v] : view.items()) keys << QString::fromStdString(k);
  EXPECT_EQ(keys,
            (QStringList{"name", "filters", "view", "layout", "owner_id", "scope", "created_at"}));
  // The name is sent with its spaces as typed, while the returned entity has it trimmed.
  EXPECT_EQ(view["name"], "  Hot deals ");
  EXPECT_EQ(view["owner_id"], 42);
  EXPECT_EQ(view["scope"], "domain:2");
  EXPECT_TRUE(QString::fromStdString(view["created_at"].get<std::string>()).endsWith('Z'));
  EXPECT_EQ(saved.key, QString::fromStdString(key));
  EXPECT_EQ(saved.name, "Hot deals");
  // Without a scope the view has no scope key; two keys are never the same.
  save(std::nullopt);
  EXPECT_FALSE(lastBody()["config"].begin().value().contains("scope"));
  EXPECT_NE(lastBody()["config"].begin().key(), key);
}

TEST_F(CrmViewsTest, TheOwnerIdIsReadOnceButForgottenForTheNextMemberOrOrganisation) {
  save();
  // The profile now says 7, yet the next save still sends 42, because the id kept from before wins
  // until something clears it.
  crm.profile = Json{{"id", 7}};
  save();
  EXPECT_EQ(crm.requestsTo("users/profile").size(), 2);
  EXPECT_EQ(lastBody()["config"].begin().value()["owner_id"], 42);

  MemberLifetime::instance().end(MemberEnd::signOut);
  EXPECT_EQ(repository->keptOwnerId(), std::nullopt);
  session->setApps({App{QStringLiteral("crm"), QStringLiteral("crm-token")}});
  save();
  EXPECT_EQ(lastBody()["config"].begin().value()["owner_id"], 7);

  // No member leaves this time: a different organisation alone makes the kept 7 stale. The id
  // arrives as text and is sent as the number 9.
  session->organizationId = QStringLiteral("org-2");
  crm.profile = Json{{"id", "9"}};
  save();
  EXPECT_EQ(lastBody()["config"].begin().value()["owner_id"], 9);

  // The organisation changes again so that the profile is really read anew; otherwise the kept 9
  // would be sent. An id that is no number becomes null and does not stop the save.
  crm.profile = Json{{"id", "not a number"}};
  session->organizationId = QStringLiteral("org-3");
  save();
  EXPECT_TRUE(lastBody()["config"].begin().value()["owner_id"].is_null());
}

TEST_F(CrmViewsTest, AFailedProfileFailsTheSaveBeforeAnythingIsStored) {
  // A profile that cannot be fetched is stricter than one with an odd id: the save ends there and
  // no view is sent.
  crm.script("GET", "users/profile", StubResponse::json(Json{{"detail", "no"}}, 500));
  SaveCrmViewUseCase useCase(repository);
  const auto result =
      runTask(useCase.call({QStringLiteral("opportunity"), QStringLiteral("x"), Json::object(),
                            QStringLiteral("kanban"), std::nullopt}));
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(crm.requestsTo("view-settings/save").isEmpty());
}

TEST_F(CrmViewsTest, ViewsAreReadForgivinglyNewestFirst) {
  // May stands before June so that the order has to come from created_at. The undated view goes
  // last, its blank name becomes "Untitled view" and its filters, an array, become an empty
  // object. The text value and the key without "view:" are left out.
  crm.viewConfigs["opportunity"] =
      Json{{"view:may", Json{{"name", "May"}, {"created_at", "2024-05-01T10:00:00Z"}}},
           {"view:none", Json{{"name", "   "}, {"filters", Json::array({1})}}},
           {"view:june", Json{{"name", "June"},
                              {"created_at", "2024-06-01T10:00:00.000Z"},
                              {"filters", Json{{"owner", Json::array({"3"})}}}}},
           {"view:text", "just a text"},
           {"columns", Json{{"name", "not a view"}}}};
  GetCrmSavedViewsUseCase useCase(repository);
  const auto views = runTask(useCase.call(QStringLiteral("opportunity")));
  ASSERT_TRUE(views.has_value());
  QStringList names;
  for (const auto& v : *views) names << v.name;
  EXPECT_EQ(names, (QStringList{"June", "May", "Untitled view"}));
  EXPECT_EQ(views->at(0).filters, (Json{{"owner", Json::array({"3"})}}));
  EXPECT_EQ(views->at(2).filters, Json::object());
  EXPECT_EQ(crmQueryOf(crm.requestsTo("view-settings/resolved").first()),
            (QStringList{"surface=filters", "entity=opportunity"}));
  // A config that is an array or absent gives no views and no error.
  EXPECT_TRUE(crmViewsOf(Json{{"config", Json::array()}}).isEmpty());
  EXPECT_TRUE(crmViewsOf(Json::object()).isEmpty());
}

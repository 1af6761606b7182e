// The new-opportunity form against the fake CRM service over TLS: the record name and prefix, the
// custom fields it shows and sends, the required-field check and the create request.
#include "crm/opportunity/crm_new_opportunity_form.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "crm_fixture.h"
#include "desktop/app_router.h"

namespace {
class CrmNewOpportunitySheetForm : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    seedCrmDomains(crm);
  }
  void TearDown() override { AppRouter::setPresenter({}); }

  static Json field(qint64 id, const char* name, const char* type, Json extra = Json::object()) {
    Json j{{"id", id}, {"code", name}, {"key_en", name}, {"type", type}};
    for (const auto& [k, v] : extra.items()) j[k] = v;
    return j;
  }
  // Starts a form on pipeline 21 of the deal domain once its fields are in.
  void start(CrmNewOpportunityForm& form, Json fields, std::optional<CrmStageEntity> stage = {}) {
    crm.fieldsByPipeline[21] = Json{{"fields", Json{{"pipeline", fields}}}};
    for (const char* list : {"tags/list", "sources/list"})
      if (!crm.options.contains(QLatin1String(list))) crm.options[QLatin1String(list)] = {};
    const auto domains =
        runTask(BaseGetXController::getUseCase<GetCrmLifecycleDomainsUseCase>()->call());
    ASSERT_TRUE(domains);
    form.start({*domains, domains->first().pipelines[0], std::move(stage)});
    ASSERT_TRUE(
        waitUntil([&] { return !form.fieldsLoading() && form.controller()->tagOptions(); }));
  }
  QStringList snacks;
};
}  // namespace

TEST(CrmNewOpportunityPrefix, TwoLatinLettersOfTheRecordName) {
  const std::pair<const char*, const char*> cases[] = {{"Deal", "DE"},      {"Opportunity", "OP"},
                                                       {"3-D Print", "DP"}, {"Ș", "OP"},
                                                       {"x", "OP"},         {"", "OP"}};
  for (const auto& [name, prefix] : cases)
    EXPECT_EQ(CrmNewOpportunityForm::prefixOf(QString::fromUtf8(name)), QLatin1String(prefix))
        << name;
}

TEST_F(CrmNewOpportunitySheetForm, TheBodyCarriesWhatWasSetInFieldOrder) {
  crm.options["tags/list"] = {Json{{"key", 4}, {"label", "VIP"}}};
  CrmNewOpportunityForm form;
  const Json fields = Json::array(
      {field(81, "Budget", "money", Json{{"default_value", 500}}), field(82, "Signed", "boolean"),
       field(83, "Start", "date"), field(84, "Kick-off", "datetime"),
       field(85, "Term", "select",
             Json{{"options", Json::array({Json{{"code", "y1"}, {"label", "One year"}}})}}),
       field(86, "Score", "formula", Json{{"formula", Json::object()}})});
  ASSERT_NO_FATAL_FAILURE(start(form, fields));
  EXPECT_EQ(form.title(), QStringLiteral("New deal"));
  EXPECT_EQ(form.prefixLine(), QStringLiteral("Name generated on save: DE + number"));
  EXPECT_EQ(form.createLabel(), QStringLiteral("Create deal"));
  EXPECT_EQ(form.stageName(), QStringLiteral("New"));
  EXPECT_FALSE(form.canStepBack());
  form.step(1);
  EXPECT_EQ(form.stageName(), QStringLiteral("Won"));
  form.setNotes(QStringLiteral("  First call  "));
  form.setTender(false);
  form.setValue(82, false);
  form.setValue(83, QDate(2025, 3, 7));
  form.setValue(84, QDate(2025, 3, 7));
  form.setValue(85, QStringList{"y1"});
  runTask(form.runCreate());
  ASSERT_TRUE(waitUntil([&] { return !crm.requestsTo("opportunities").isEmpty(); }));
  const Json body = crm.requestsTo("opportunities")[0].json();
  const std::string midnight = QDateTime(QDate(2025, 3, 7), QTime(0, 0))
                                   .toUTC()
                                   .toString("yyyy-MM-ddTHH:mm:ss.zzzZ")
                                   .toStdString();
  const Json expected =
      Json::parse(R"({"pipeline":21,"status":212,"notes":"First call","is_tender":false,
    "custom_field_values":[{"field_id":81,"values":[{"value":"500"}]},
                           {"field_id":82,"values":[{"value":"false"}]},
                           {"field_id":83,"values":[{"value":"2025-03-07"}]},
                           {"field_id":84,"values":[{"value":")" +
                  midnight + R"("}]},
                           {"field_id":85,"values":[{"code":"y1"}]}]})");
  EXPECT_EQ(body.dump(), expected.dump());
}

TEST_F(CrmNewOpportunitySheetForm, AMissingRequiredFieldSendsNothingAndNamesItsTab) {
  CrmNewOpportunityForm form;
  Json fields = Json::array();
  for (int i = 0; i < 7; ++i)
    fields.push_back(field(90 + i, toStd(QStringLiteral("F%1").arg(i)).c_str(), "text",
                           Json{{"is_required", i == 5}}));
  fields.push_back(field(
      99, "Term", "select",
      Json{{"is_required", true}, {"group", Json{{"id", 3}, {"name", "Contract"}, {"order", 1}}}}));
  ASSERT_NO_FATAL_FAILURE(start(form, fields));
  // Seven ungrouped: the first four and the required sixth show, two are behind "Show more".
  EXPECT_EQ(form.rows().size(), 5);
  EXPECT_EQ(form.showMoreText(), QStringLiteral("Show more (2)"));
  EXPECT_EQ(form.tabs(), (QStringList{"General", "Contract"}));
  runTask(form.runCreate());
  EXPECT_TRUE(crm.requestsTo("opportunities").isEmpty());
  ASSERT_EQ(snacks.size(), 1);
  EXPECT_EQ(snacks[0], QStringLiteral("Fill in F5 (General), Term (Contract)"));
  EXPECT_EQ(form.flagged(), (QSet<qint64>{95, 99}));
  EXPECT_EQ(form.showMoreText(), QStringLiteral("Show less"));
  // A blank text is still missing; a typed one is not.
  form.setText(95, QStringLiteral("   "));
  EXPECT_EQ(form.missingRequired().size(), 2);
  form.setText(95, QStringLiteral("ok"));
  form.setValue(99, QStringList{});
  EXPECT_EQ(form.missingRequired().size(), 1);
  runTask(form.runCreate());
  EXPECT_EQ(form.shownTab(), 1);
  EXPECT_EQ(snacks.last(), QStringLiteral("Fill in Term (Contract)"));
  EXPECT_TRUE(crm.requestsTo("opportunities").isEmpty());
}

TEST_F(CrmNewOpportunitySheetForm, AFailedCreateSaysWhyAndASecondCreateWaits) {
  CrmNewOpportunityForm form;
  ASSERT_NO_FATAL_FAILURE(start(form, Json::array()));
  crm.script("POST", "opportunities",
             StubResponse::json(Json{{"close_date", Json::array({"Enter a valid date."})}}, 400),
             1);
  runTask(form.runCreate());
  EXPECT_EQ(snacks.last(), QStringLiteral("close_date: Enter a valid date."));
  crm.script("POST", "opportunities", StubResponse::text(QString(250, 'e'), 500), 1);
  runTask(form.runCreate());
  EXPECT_EQ(snacks.last(), QStringLiteral("Couldn't create it"));
  const int asked = int(crm.requestsTo("opportunities").size());
  crm.script("POST", "opportunities", StubResponse::stall(), 1);
  auto first = form.controller()->create(form.request());
  ASSERT_TRUE(waitUntil([&] { return int(crm.requestsTo("opportunities").size()) == asked + 1; }));
  EXPECT_TRUE(form.creating());
  const auto second = runTask(form.controller()->create(form.request()));
  EXPECT_FALSE(second.created);
  EXPECT_FALSE(second.error);
  EXPECT_EQ(int(crm.requestsTo("opportunities").size()), asked + 1);
  crm.server().abortConnections();
  runTask(std::move(first), 10000);
}

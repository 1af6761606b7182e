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
    // The presenter captures the fixture, so TearDown has to clear it before the fixture is gone.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    seedCrmDomains(crm);
  }
  void TearDown() override { AppRouter::setPresenter({}); }

  // One name serves as both code and key_en, so messages and rows show the text a test passes
  // here. Keys in extra are written last and win.
  static Json field(qint64 id, const char* name, const char* type, Json extra = Json::object()) {
    Json j{{"id", id}, {"code", name}, {"key_en", name}, {"type", type}};
    for (const auto& [k, v] : extra.items()) j[k] = v;
    return j;
  }
  // Starts a form on pipeline 21 of the deal domain once its fields are in.
  void start(CrmNewOpportunityForm& form, Json fields, std::optional<CrmStageEntity> stage = {}) {
    crm.fieldsByPipeline[21] = Json{{"fields", Json{{"pipeline", fields}}}};
    // Gives the option lists an empty answer unless the test has set its own, which is kept.
    for (const char* list : {"tags/list", "sources/list"})
      if (!crm.options.contains(QLatin1String(list))) crm.options[QLatin1String(list)] = {};
    const auto domains =
        runTask(BaseGetXController::getUseCase<GetCrmLifecycleDomainsUseCase>()->call());
    // A fatal assertion leaves only this helper, not the test, which is why callers wrap start()
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(domains);
    form.start({*domains, domains->first().pipelines[0], std::move(stage)});
    // Fields and tag options arrive by separate requests, so both are awaited before a test
    // touches the form.
    ASSERT_TRUE(
        waitUntil([&] { return !form.fieldsLoading() && form.controller()->tagOptions(); }));
  }
  QStringList snacks;
};
}  // namespace

TEST(CrmNewOpportunityPrefix, TwoLatinLettersOfTheRecordName) {
  // Only the letters A to Z count, in upper case: "3-D Print" skips the digit and the hyphen and
  // gives DP. With fewer than two such letters the prefix is OP, so "x" does not become X.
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
  // One field of each kind that is written differently: a default left untouched, a switch, a day,
  // a day with time, a choice and a formula.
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
  // The form starts on the pipeline's first stage, so there is nothing before it.
  EXPECT_FALSE(form.canStepBack());
  // Moves from the first stage to the second, which the body then sends as status 212.
  form.step(1);
  EXPECT_EQ(form.stageName(), QStringLiteral("Won"));
  form.setNotes(QStringLiteral("  First call  "));
  form.setTender(false);
  form.setValue(82, false);
  form.setValue(83, QDate(2025, 3, 7));
  // The same day as for field 83, but a datetime field turns it into an instant: local midnight,
  // written in UTC.
  form.setValue(84, QDate(2025, 3, 7));
  form.setValue(85, QStringList{"y1"});
  runTask(form.runCreate());
  ASSERT_TRUE(waitUntil([&] { return !crm.requestsTo("opportunities").isEmpty(); }));
  const Json body = crm.requestsTo("opportunities")[0].json();
  // Computed rather than written out because it depends on the machine's time zone: two hours
  // ahead of UTC it is 2025-03-06T22:00:00.000Z.
  const std::string midnight = QDateTime(QDate(2025, 3, 7), QTime(0, 0))
                                   .toUTC()
                                   .toString("yyyy-MM-ddTHH:mm:ss.zzzZ")
                                   .toStdString();
  // Field 81 was never touched, yet its default is sent, as the text "500". The formula field 86
  // is left out, and the choice goes by code instead of value.
  const Json expected =
      Json::parse(R"({"pipeline":21,"status":212,"notes":"First call","is_tender":false,
    "custom_field_values":[{"field_id":81,"values":[{"value":"500"}]},
                           {"field_id":82,"values":[{"value":"false"}]},
                           {"field_id":83,"values":[{"value":"2025-03-07"}]},
                           {"field_id":84,"values":[{"value":")" +
                  midnight + R"("}]},
                           {"field_id":85,"values":[{"code":"y1"}]}]})");
  // Comparing the dumped text also tells "500" from 500 and holds the fields to their order.
  EXPECT_EQ(body.dump(), expected.dump());
}

TEST_F(CrmNewOpportunitySheetForm, AMissingRequiredFieldSendsNothingAndNamesItsTab) {
  CrmNewOpportunityForm form;
  Json fields = Json::array();
  // Ids run from 90 to 96, and only the sixth, F5 with id 95, is required.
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
  // Both missing fields are named in one message, each with its tab, although only one tab is on
  // show.
  EXPECT_EQ(snacks[0], QStringLiteral("Fill in F5 (General), Term (Contract)"));
  EXPECT_EQ(form.flagged(), (QSet<qint64>{95, 99}));
  // The refused create also opened the full General list.
  EXPECT_EQ(form.showMoreText(), QStringLiteral("Show less"));
  // A blank text is still missing; a typed one is not.
  form.setText(95, QStringLiteral("   "));
  EXPECT_EQ(form.missingRequired().size(), 2);
  form.setText(95, QStringLiteral("ok"));
  // An empty choice is no answer, so field 99 stays the one missing.
  form.setValue(99, QStringList{});
  EXPECT_EQ(form.missingRequired().size(), 1);
  runTask(form.runCreate());
  // The only gap left is on the second tab, and the refused create turns the form to it.
  EXPECT_EQ(form.shownTab(), 1);
  EXPECT_EQ(snacks.last(), QStringLiteral("Fill in Term (Contract)"));
  EXPECT_TRUE(crm.requestsTo("opportunities").isEmpty());
}

TEST_F(CrmNewOpportunitySheetForm, AFailedCreateSaysWhyAndASecondCreateWaits) {
  CrmNewOpportunityForm form;
  ASSERT_NO_FATAL_FAILURE(start(form, Json::array()));
  // Answers one request only, so each attempt below gets the reply scripted just before it.
  crm.script("POST", "opportunities",
             StubResponse::json(Json{{"close_date", Json::array({"Enter a valid date."})}}, 400),
             1);
  runTask(form.runCreate());
  EXPECT_EQ(snacks.last(), QStringLiteral("close_date: Enter a valid date."));
  // A body of 250 characters is too long to show, so the form falls back to its own text.
  crm.script("POST", "opportunities", StubResponse::text(QString(250, 'e'), 500), 1);
  runTask(form.runCreate());
  EXPECT_EQ(snacks.last(), QStringLiteral("Couldn't create it"));
  // Two creates have already reached the service, so the later checks count from here.
  const int asked = int(crm.requestsTo("opportunities").size());
  crm.script("POST", "opportunities", StubResponse::stall(), 1);
  auto first = form.controller()->create(form.request());
  // The second create is tried only after the first has reached the service, which makes sure that
  // the two overlap.
  ASSERT_TRUE(waitUntil([&] { return int(crm.requestsTo("opportunities").size()) == asked + 1; }));
  EXPECT_TRUE(form.creating());
  const auto second = runTask(form.controller()->create(form.request()));
  EXPECT_FALSE(second.created);
  // Neither created nor an error: the second call gives up silently, and the caller has nothing to
  // report.
  EXPECT_FALSE(second.error);
  EXPECT_EQ(int(crm.requestsTo("opportunities").size()), asked + 1);
  crm.server().abortConnections();
  // The stalled create must end while the form it belongs to still exists.
  runTask(std::move(first), 10000);
}

// The General tab shows its first four fields and every later required one while more than six
// are ungrouped; the button counts the fields it hides.
TEST_F(CrmNewOpportunitySheetForm, GeneralShowsFourAndTheRequiredOnesPastSixFields) {
  struct Case {
    int fields;
    QList<int> required;  // positions from 1
    QList<qint64> shown;  // ids (100 + position) before "Show more"
    const char* button;
  };
  // Six fields all show. Seven show four and hide 7 - 4 = 3. Ten with the 6th and 9th required
  // show 4 + 2 and hide 10 - 6 = 4.
  const Case cases[] = {
      {6, {}, {101, 102, 103, 104, 105, 106}, ""},
      {7, {}, {101, 102, 103, 104}, "Show more (3)"},
      {10, {6, 9}, {101, 102, 103, 104, 106, 109}, "Show more (4)"},
  };
  for (const Case& c : cases) {
    CrmNewOpportunityForm form;
    Json fields = Json::array();
    for (int i = 1; i <= c.fields; ++i)
      fields.push_back(field(100 + i, toStd(QStringLiteral("F%1").arg(i)).c_str(), "text",
                             Json{{"is_required", c.required.contains(i)}}));
    ASSERT_NO_FATAL_FAILURE(start(form, fields));
    // Reads the rows anew on each call, so it serves both before and after the list is opened.
    const auto ids = [&] {
      QList<qint64> out;
      for (const auto& row : form.rows()) out << row.toMap().value("id").toLongLong();
      return out;
    };
    EXPECT_EQ(ids(), c.shown) << c.fields;
    EXPECT_EQ(form.showMoreText(), QLatin1String(c.button)) << c.fields;
    // With an empty button text nothing is hidden, so there is nothing to toggle.
    if (!*c.button) continue;
    form.toggleShowAll();
    EXPECT_EQ(ids().size(), c.fields);
    EXPECT_EQ(form.showMoreText(), QStringLiteral("Show less"));
  }
}

// What counts as given for the required check: a switch once it was turned (on and off again is
// "false"), a text default even on a tab never opened, never an emptied choice.
TEST_F(CrmNewOpportunitySheetForm, ARequiredFieldIsGivenByATurnedSwitchOrATextDefault) {
  CrmNewOpportunityForm form;
  const Json contract{{"id", 3}, {"name", "Contract"}, {"order", 1}};
  const Json fields = Json::array(
      {field(71, "Signed", "boolean", Json{{"is_required", true}}),
       field(72, "Owner code", "text",
             Json{{"is_required", true}, {"default_value", "OC-1"}, {"group", contract}}),
       field(73, "Regions", "multiselect",
             Json{{"is_required", true},
                  {"options", Json::array({Json{{"code", "n"}, {"label", "North"}},
                                           Json{{"code", "s"}, {"label", "South"}}})}})});
  ASSERT_NO_FATAL_FAILURE(start(form, fields));
  // Collects ids in the order the form reports them, which the comparisons below depend on.
  const auto missing = [&] {
    QList<qint64> out;
    for (const auto& f : form.missingRequired()) out << f.id;
    return out;
  };
  EXPECT_EQ(missing(), (QList<qint64>{71, 73})) << "an untouched switch is missing";
  form.setValue(71, true);
  // Off again is not the same as untouched: the field now holds an explicit false and is sent as
  // "false".
  form.setValue(71, false);
  // Picked in the order s, n, against the options' order n, s, to show which of the two the
  // summary follows.
  form.setValue(73, QStringList{"s", "n"});
  // The General tab holds the two ungrouped fields.
  EXPECT_EQ(form.rows().value(1).toMap().value("value").toString(), QStringLiteral("North, South"))
      << "the summary follows the options' order";
  EXPECT_TRUE(missing().isEmpty());
  // Emptying the choice after it was given makes the field missing again.
  form.setValue(73, QStringList{});
  EXPECT_EQ(missing(), QList<qint64>{73});
  form.setValue(73, QStringList{"n"});
  runTask(form.runCreate());
  ASSERT_TRUE(waitUntil([&] { return !crm.requestsTo("opportunities").isEmpty(); }));
  EXPECT_EQ(crm.requestsTo("opportunities")[0].json().value("custom_field_values", Json()).dump(),
            R"([{"field_id":71,"values":[{"value":"false"}]},)"
            R"({"field_id":73,"values":[{"code":"n"}]},)"
            R"({"field_id":72,"values":[{"value":"OC-1"}]}])")
      << "grouped fields come after the ungrouped ones";
}

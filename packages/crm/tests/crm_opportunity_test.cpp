// The opportunity page's data and rules against the fake CRM service over TLS: reading service
// error texts, saving fields one key at a time, moving between stages, sections loaded once, and
// what the page model shows.
#include "crm/fields/crm_field_editor.h"
#include "crm/opportunity/crm_opportunity_controller.h"
#include "crm/opportunity/crm_opportunity_model.h"
#include "crm/opportunity/crm_stage_picker.h"
#include "crm_fixture.h"
#include "desktop/app_router.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <functional>

namespace {
class CrmOpportunity : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    // Collects the titles of the notices in order. The callback captures the fixture, so TearDown
    // removes it.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    seedCrmDomains(crm);
    // Opportunity 5 starts on stage 211, the first of the three stages of pipeline 21. The tests
    // change this record to move it elsewhere.
    crm.opportunities[5] = crmOpportunity(
        5, "Acme renewal", 211,
        Json{{"notes", "Old notes"}, {"opportunity_number", "DE-5"}, {"probability", 10}});
  }
  void TearDown() override { AppRouter::setPresenter({}); }

  // Stages may still be on their way when load() returns, so it waits for them as well. A method
  // that returns a value cannot use ASSERT_TRUE, hence the EXPECT_TRUE.
  std::shared_ptr<CrmOpportunityController> loaded(qint64 id = 5) {
    auto c = std::make_shared<CrmOpportunityController>(id);
    runTask(c->load());
    EXPECT_TRUE(waitUntil([&] { return !c->stages().isEmpty(); }));
    return c;
  }
  // Reads and saves share one path, so the method has to be checked too. Bodies come in the order
  // the service received them.
  QList<Json> bodiesOf(const QString& method, const QString& path) {
    QList<Json> out;
    for (const auto& r : crm.requestsTo(path))
      if (r.method == method) out << r.json();
    return out;
  }
  QStringList snacks;
};

// Defines the single text field 71, which the custom field test hands to pipeline 21 only.
Json budgetDefinition() {
  return Json{
      {"fields",
       Json{{"pipeline",
             Json::array({Json{
                 {"id", 71}, {"code", "budget"}, {"key_en", "Budget"}, {"type", "text"}}})}}}};
}
}  // namespace

TEST(CrmFieldText, MessageOfReadsTheFirstUsableEntryInBodyOrder) {
  const std::string longText(200, 'x');
  // The text under detail or non_field_errors is shown bare, while other keys become a prefix,
  // nested ones joined as "items: price: Too low". Blank entries are passed over. A bare text is
  // usable up to 199 characters: 199 is shown, 200 is not. Numbers, null and the empty text give
  // no message.
  const std::pair<Json, std::optional<QString>> cases[] = {
      {Json{{"detail", "Not allowed"}}, "Not allowed"},
      {Json{{"non_field_errors", Json::array({"Stage is closed"})}}, "Stage is closed"},
      {Json{{"close_date", Json::array({"Enter a valid date."})}},
       "close_date: Enter a valid date."},
      // The first entry in the body's own order wins, not the alphabetically first.
      {Json{{"zeta", Json::array({"Z first"})}, {"alpha", "A second"}}, "zeta: Z first"},
      {Json{{"items", Json::array({Json{{"price", Json::array({"Too low"})}}})}},
       "items: price: Too low"},
      {Json{{"detail", "   "}, {"name", "  Taken  "}}, "name: Taken"},
      {Json(longText), std::nullopt},
      {Json(std::string(199, 'y')), QString(199, 'y')},
      {Json(""), std::nullopt},
      {Json(), std::nullopt},
      {Json(42), std::nullopt},
  };
  for (const auto& [body, expected] : cases)
    EXPECT_EQ(CrmFieldSaving::messageOf(body), expected) << body.dump();
  // A failure without a service body, such as being offline, has nothing to read, so the caller's
  // own text is used.
  const Failure other = OtherFailure(QStringLiteral("offline"));
  EXPECT_EQ(CrmFieldSaving::messageOf(other, QStringLiteral("Couldn't move it")),
            QStringLiteral("Couldn't move it"));
  // There is a body here, but it is 200 characters long and thus unusable, so the caller's text is
  // used again.
  const Failure blank = ServerFailure(Json(longText), 400);
  EXPECT_EQ(CrmFieldSaving::messageOf(blank, QStringLiteral("Couldn't create it")),
            QStringLiteral("Couldn't create it"));
}

namespace {
// A record page's saving state without a page.
class BareSaving : public QObject, public CrmFieldSaving {
public:
  // QObject is the first base and so is already built when this is passed on to CrmFieldSaving.
  BareSaving() : CrmFieldSaving(this) {}
  int changes = 0;

protected:
  void fieldSavingChanged() override { ++changes; }
};

// The options hold code, value and label in that order, all different, so a test can tell which of
// the three a match used.
CrmCustomFieldEntity definition(const char* kind) {
  CrmCustomFieldEntity f;
  f.id = 7;
  f.code = QStringLiteral("f");
  f.fieldType = QLatin1String(kind);
  f.options = {CrmCustomFieldOptionEntity{"y1", "1", "One year"},
               CrmCustomFieldOptionEntity{"y2", "2", "Two years"}};
  return f;
}

// Uses the same field id 7 as definition(), so the two belong together. The text is what the
// service would show, the value is what it stores.
CrmCustomFieldDisplay stored(Json value, const char* text = "") {
  CrmCustomFieldDisplay d;
  d.fieldId = 7;
  d.valueText = QLatin1String(text);
  d.values = {std::move(value)};
  return d;
}
}  // namespace

TEST(CrmFieldKit, RowsByKindFromStoredValues) {
  BareSaving saving;
  const QString en = QStringLiteral("en");
  struct Case {
    const char* kind;
    Json raw;
    const char* text;
    const char* rowKind;
    QVariant value;
  };
  // A switch reads both the text "TRUE" and a real false. A formula is read-only and shows "-"
  // when empty. A choice or a person shows the service's text, while money is edited in place and
  // so takes the raw 1200 rather than "1,200".
  const Case cases[] = {
      {"boolean", Json{{"value", "TRUE"}}, "", "switch", true},
      {"boolean", Json{{"value", false}}, "", "switch", false},
      {"formula", Json::object(), "", "readonly", QStringLiteral("-")},
      {"select", Json{{"value", "1"}}, "One year", "value", QStringLiteral("One year")},
      {"money", Json{{"value", 1200}}, "1,200", "inline", QStringLiteral("1200")},
      {"user", Json::object(), "Ana", "value", QStringLiteral("Ana")},
  };
  for (const auto& c : cases) {
    const auto row =
        CrmFieldEditor::customRow(definition(c.kind), stored(c.raw, c.text), saving, en);
    EXPECT_EQ(row["kind"], QLatin1String(c.rowKind)) << c.kind;
    EXPECT_EQ(row["value"], c.value) << c.kind;
  }
  // A stored value without a code is matched by its value, then by its label.
  EXPECT_EQ(CrmFieldEditor::pickedCodes(definition("select"), stored(Json{{"value", "2"}})),
            QStringList{"y2"});
  // Here the stored value has neither code nor value, so only the label can lead to y1.
  EXPECT_EQ(
      CrmFieldEditor::pickedCodes(definition("multiselect"), stored(Json{{"label", "One year"}})),
      QStringList{"y1"});
  // Picked as y2, y1 but listed in the options' order.
  EXPECT_EQ(CrmFieldEditor::labelsOf(definition("multiselect"), {"y2", "y1"}),
            QStringLiteral("One year, Two years"));
  // A blank pending text shows as nothing while it saves.
  saving.mark(QStringLiteral("k"));
  EXPECT_TRUE(saving.isSaving(QStringLiteral("k")));
  // The key is marked as saving but has no pending value, so the stored text stays on show.
  EXPECT_EQ(CrmFieldEditor::shownText(saving, QStringLiteral("k"), QStringLiteral("old")),
            QStringLiteral("old"));
  saving.unmark(QStringLiteral("k"));
  EXPECT_FALSE(saving.isSaving(QStringLiteral("k")));
  // An empty text is sent as no values at all, not as one blank value.
  EXPECT_EQ(CrmFieldEditor::textValues(QString()).size(), 0);
  EXPECT_EQ(CrmFieldEditor::boolValues(false)[0].dump(), R"({"value":"false"})");
}

TEST(CrmFieldText, DaysAgesAndPickerHeights) {
  // The year is padded to four digits, which a plain number would not give for 987.
  EXPECT_EQ(CrmFieldEditor::isoDay(QDate(987, 1, 5)), QStringLiteral("0987-01-05"));
  const QDateTime local(QDate(2025, 3, 1), QTime(9, 30));
  EXPECT_EQ(CrmFieldEditor::dayTime(local), QStringLiteral("01.03.2025 · 09:30"));
  // Built from the local time because the result depends on the machine's time zone.
  EXPECT_EQ(CrmFieldEditor::utcIso(local),
            local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + 'Z');
  const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
  // Days run up to 13, weeks from 14, months of 30 days from 60 and years of 365 from 730: 59 / 7
  // gives 8w, 729 / 30 gives 24mo, 730 / 365 gives 2y. Half an hour ago and a time in the future
  // both read "just now".
  const std::pair<qint64, const char*> ages[] = {
      {13 * 86400, "13d"}, {14 * 86400, "2w"},    {59 * 86400, "8w"},
      {60 * 86400, "2mo"}, {729 * 86400, "24mo"}, {730 * 86400, "2y"},
      {5 * 3600, "5h"},    {1800, "just now"},    {-7200, "just now"}};
  for (const auto& [seconds, text] : ages)
    EXPECT_EQ(crmStageAge(now.addSecs(-seconds), now), QLatin1String(text)) << seconds;
  // The figures fit 44 per row plus 12, at least 120 and at most 0.6 of the window. Two rows would
  // be 100 and are raised to 120, five make 232, and twenty make 892, which a window of 1000 cuts
  // to 600.
  const std::tuple<int, double, double> heights[] = {
      {1, 1000, 120}, {2, 1000, 120}, {5, 1000, 232}, {20, 1000, 600}, {20, 2000, 892}};
  for (const auto& [rows, window, height] : heights)
    EXPECT_DOUBLE_EQ(crmStagePickerBodyHeight(rows, window), height) << rows;
}

TEST(CrmFieldText, StagePickerOpensOnTheCurrentPipelineElseTheFirst) {
  // The last flag of a pipeline says whether it asks for a lost reason: on for this one, off for
  // the next. Both have a lost stage, so only the flag can explain the different hints.
  CrmPipelineEntity a{1,
                      "A",
                      "a",
                      {},
                      1,
                      false,
                      false,
                      {},
                      {},
                      true,
                      {CrmStageEntity{11, "Lost", "l", {}, CrmStageKind::lost}}};
  CrmPipelineEntity b{
      2,
      "B",
      "b",
      {},
      2,
      false,
      false,
      {},
      {},
      false,
      {CrmStageEntity{21, "Open", "o"}, CrmStageEntity{22, "Lost", "l", {}, CrmStageKind::lost}}};
  auto data = crmStagePickerData(2, {a, b}, 22);
  // The value is a position in the list, not a pipeline id: pipeline 2 stands at index 1.
  EXPECT_EQ(data["open"].toInt(), 1);
  EXPECT_EQ(data["rows"].toInt(), 2);
  const auto pipelines = data["pipelines"].toList();
  EXPECT_FALSE(pipelines[0].toMap()["current"].toBool());
  EXPECT_TRUE(pipelines[1].toMap()["current"].toBool());
  // "reason needed" only where the pipeline asks for a reason.
  EXPECT_EQ(pipelines[0].toMap()["stages"].toList()[0].toMap()["hint"],
            QStringLiteral("reason needed"));
  EXPECT_EQ(pipelines[1].toMap()["stages"].toList()[1].toMap()["hint"], QString());
  // No pipeline has id 99 and no stage is given, so the first pipeline opens and none is marked as
  // current.
  data = crmStagePickerData(99, {a, b}, std::nullopt);
  EXPECT_EQ(data["open"].toInt(), 0);
  for (const auto& p : data["pipelines"].toList()) EXPECT_FALSE(p.toMap()["current"].toBool());
  // With no pipelines there is no position to open, and -1 says so.
  EXPECT_EQ(crmStagePickerData(1, {}, 1)["open"].toInt(), -1);
}

TEST_F(CrmOpportunity, ASaveSendsOneKeyAndShowsTheValueReadBack) {
  auto c = loaded();
  // The change is what gets sent, trimmed on the way. The second argument is what the page shows
  // until the answer comes.
  const auto message = runTask(c->updateField(
      CrmOpportunityChange{CrmOpportunityField::notes, QStringLiteral("  New notes ")},
      QVariant(QStringLiteral("New notes"))));
  // An empty result means that the save went through; a failure returns the text to show.
  EXPECT_FALSE(message);
  const auto bodies = bodiesOf("PATCH", "opportunities/5");
  ASSERT_EQ(bodies.size(), 1);
  EXPECT_EQ(bodies[0].dump(), R"({"notes":"New notes"})");
  EXPECT_EQ(c->detail()->notes, QStringLiteral("New notes"));
  EXPECT_FALSE(c->isSaving(enumText(CrmOpportunityField::notes)));
  // Once the saved value is read back the pending one has to go, or it would keep covering later
  // changes.
  EXPECT_TRUE(c->shownValues().isEmpty());
}

TEST_F(CrmOpportunity, AFailedSaveBringsTheOldValueBackWithTheBodysMessage) {
  auto c = loaded();
  crm.script("PATCH", "opportunities/5",
             StubResponse::json(Json{{"notes", Json::array({"Too long."})}}, 400));
  const auto message = runTask(c->updateField(
      CrmOpportunityChange{CrmOpportunityField::notes, QStringLiteral("x")}, QVariant("x")));
  EXPECT_EQ(message, QStringLiteral("notes: Too long."));
  // The held record was never overwritten by the pending text, so dropping that text is enough to
  // bring the old notes back.
  EXPECT_EQ(c->detail()->notes, QStringLiteral("Old notes"));
  EXPECT_FALSE(c->shownValue(enumText(CrmOpportunityField::notes)));
  // A 300 character body is over the length limit for messages, so the general text is shown
  // instead.
  crm.script("PATCH", "opportunities/5", StubResponse::text(QString(300, 'e'), 500));
  EXPECT_EQ(runTask(c->updateField(CrmOpportunityChange{CrmOpportunityField::isTender, true},
                                   QVariant(true))),
            QStringLiteral("Couldn't save it"));
}

TEST_F(CrmOpportunity, TwoQuickSavesOfOneFieldStayMarkedUntilTheLastAnswer) {
  auto c = loaded();
  const QString key = enumText(CrmOpportunityField::notes);
  // Holds back the first save only. The second one gets a normal answer and so finishes before it.
  crm.script("PATCH", "opportunities/5", StubResponse::stall(), 1);
  auto first = c->updateField(CrmOpportunityChange{CrmOpportunityField::notes, QStringLiteral("a")},
                              QVariant(QStringLiteral("a")));
  ASSERT_TRUE(crm.server().waitForRequests(crm.requests().size() + 0));
  // While the save is under way the typed value covers the stored one.
  EXPECT_EQ(c->shownValue(key), QVariant(QStringLiteral("a")));
  const auto second = runTask(c->updateField(
      CrmOpportunityChange{CrmOpportunityField::notes, QStringLiteral("b")}, QVariant("b")));
  EXPECT_FALSE(second);
  // The first is still on its way: the mark and the pending text stay.
  EXPECT_TRUE(c->isSaving(key));
  // The second answer is already in the record although the first save has none yet.
  EXPECT_EQ(c->detail()->notes, QStringLiteral("b"));
  // Breaks the stalled connection so that the first save fails and can be waited for.
  crm.server().abortConnections();
  runTask(std::move(first), 10000);
  // The key is released only now, when the later of the two saves has ended. Releasing it on the
  // second answer would have hidden that one was still running.
  EXPECT_FALSE(c->isSaving(key));
  EXPECT_FALSE(c->shownValue(key));
}

TEST_F(CrmOpportunity, AMoveWhileOneRunsSendsNothingAndTheBarFollows) {
  auto c = loaded();
  const auto stages = c->stages();
  ASSERT_EQ(stages.size(), 3);
  // Keeps the first move in flight so that the second one is certain to overlap it.
  crm.script("POST", "opportunities/5/move", StubResponse::stall(), 1);
  auto first = c->move(stages[1], std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return !crm.requestsTo("opportunities/5/move").isEmpty(); }));
  EXPECT_TRUE(c->moving());
  // The refused move returns no message: nothing failed, there is just nothing to do while one is
  // running.
  EXPECT_FALSE(runTask(c->move(stages[2], std::nullopt)));
  EXPECT_EQ(crm.requestsTo("opportunities/5/move").size(), 1);
  crm.server().abortConnections();
  runTask(std::move(first), 10000);
  EXPECT_FALSE(c->moving());

  // The broken move left moving() off, so the same stage can be tried again, this time with an
  // answer.
  EXPECT_FALSE(runTask(c->move(stages[1], std::nullopt)));
  const auto bodies = bodiesOf("POST", "opportunities/5/move");
  // Without a lost reason the body holds the status alone, with no empty reason key.
  EXPECT_EQ(bodies.last().dump(), R"({"status":212})");
  EXPECT_EQ(c->detail()->stage->id, 212);
  crm.script("POST", "opportunities/5/move",
             StubResponse::json(Json{{"detail", "This stage is closed"}}, 400));
  // The service's detail text is shown as it is, without a key in front.
  EXPECT_EQ(runTask(c->move(stages[0], 3)), QStringLiteral("This stage is closed"));
}

TEST_F(CrmOpportunity, SectionsLoadOnceWhenOpenedAndMeetingsComeLatestFirst) {
  // Seeded earliest first, so the order expected below is the reverse of this one.
  crm.meetings << Json{{"id", 1},
                       {"title", "Early"},
                       {"opportunity", 5},
                       {"starts_at", "2026-03-01T09:00:00Z"},
                       {"ends_at", "2026-03-01T10:00:00Z"}}
               << Json{{"id", 2},
                       {"title", "Late"},
                       {"opportunity", 5},
                       {"starts_at", "2026-03-05T09:00:00Z"},
                       {"ends_at", "2026-03-05T10:00:00Z"}};
  auto c = loaded();
  c->open(CrmOpportunitySectionKind::meetings);
  // Before the section has asked for anything it is not loading either, so requested is needed to
  // tell the two states apart.
  ASSERT_TRUE(waitUntil([&] { return !c->meetings().loading && c->meetings().requested; }));
  ASSERT_EQ(c->meetings().items.size(), 2);
  EXPECT_EQ(c->meetings().items[0].title, QStringLiteral("Late"));
  // Taken before the section is opened again, to show that the second opening adds no request.
  const auto asked = crm.requestsTo("meetings").size();
  c->open(CrmOpportunitySectionKind::meetings);
  // Lets queued work run first, so a request that was only put off would be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(crm.requestsTo("meetings").size(), asked);

  // A failed load keeps what was held and does not count as failed.
  crm.script("GET", "meetings", StubResponse::json(Json{{"detail", "down"}}, 500));
  // Called directly because open() would not ask a second time.
  runTask(c->loadMeetings());
  EXPECT_EQ(c->meetings().items.size(), 2);
  EXPECT_FALSE(c->meetings().failed);
  crm.script("GET", "opportunities/products", StubResponse::json(Json{{"detail", "down"}}, 500));
  runTask(c->loadProducts());
  // Products were never loaded, so there is nothing older to show and the section does count as
  // failed. The meetings above kept their two rows and do not.
  EXPECT_TRUE(c->products().failed);
}

TEST_F(CrmOpportunity, CustomFieldsOfAnotherPipelineAreShownReadOnlyAndNeverSent) {
  crm.fieldsByPipeline[21] = budgetDefinition();
  crm.opportunities[5]["custom_field_values"] =
      Json{{"ungrouped", Json::array({Json{{"field_id", 71},
                                           {"field_key_en", "Budget"},
                                           {"field_type", "text"},
                                           {"values", Json::array({Json{{"value", "9000"}}})}}})}};
  auto c = loaded();
  ASSERT_TRUE(waitUntil([&] { return !c->customFields().isEmpty(); }));
  // Succeeds while the record is in pipeline 21, whose definitions include field 71. This gives
  // the later refusal something to compare with.
  EXPECT_FALSE(
      runTask(c->updateCustomField(71, CrmFieldEditor::textValues("9500"), QVariant("9500"))));
  const auto sent = bodiesOf("PATCH", "opportunities/5/custom-field-values");
  ASSERT_EQ(sent.size(), 1);
  // Custom fields are saved at a path of their own, by field id and with the values as a list.
  EXPECT_EQ(sent[0].dump(),
            R"({"custom_field_values":[{"field_id":71,"values":[{"value":"9500"}]}]})");

  // Moved into pipeline 22, whose definitions cannot be read.
  crm.script("GET", "custom-fields/by-pipeline/",
             StubResponse::json(Json{{"detail", "down"}}, 500));
  crm.opportunities[5]["status"] = Json{{"id", 221}, {"pipeline", Json{{"id", 22}}}};
  runTask(c->load());
  // The pipeline id shows that the reloaded record has arrived; only then do the checks speak
  // about pipeline 22.
  ASSERT_TRUE(waitUntil([&] { return c->detail()->pipelineId == 22; }));
  // The values of field 71 are still in the record, but without definitions for pipeline 22 there
  // is no list of fields to edit.
  EXPECT_TRUE(c->customFields().isEmpty());
  EXPECT_EQ(runTask(c->updateCustomField(71, CrmFieldEditor::textValues("1"), QVariant("1"))),
            QStringLiteral("Couldn't save it"));
  // Still the one body from before the move: the second update failed without a request.
  EXPECT_EQ(bodiesOf("PATCH", "opportunities/5/custom-field-values").size(), 1);
}

TEST_F(CrmOpportunity, ThePageModelShowsStagesArrowsAndCounts) {
  CrmOpportunityModel model;
  // Sets the property first and then completes the component, the order QML uses when it builds a
  // page.
  model.setProperty("opportunityId", 5);
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.progress().value("segments").toList().size() == 3; }));
  // A copy of the state at this moment. It has to be read again after a refresh.
  auto progress = model.progress();
  EXPECT_FALSE(progress["backEnabled"].toBool());  // the first stage
  EXPECT_EQ(progress["next"].toMap()["name"], QStringLiteral("Won"));
  EXPECT_EQ(progress["probability"], QStringLiteral("10% probability"));
  EXPECT_EQ(model.header()["number"], QStringLiteral("DE-5"));
  model.copyNumber();
  EXPECT_TRUE(snacks.contains(QStringLiteral("Copied DE-5")));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("DE-5"));
  // The tag carries the model's own address, so two pages open on the same opportunity at once do
  // not share a controller.
  EXPECT_EQ(model.tag(), QStringLiteral("crm_opportunity_") + QString::number(quintptr(&model)));
  // Empty means not loaded yet, which is different from the "0" that appears once the tab has been
  // opened and found empty.
  EXPECT_EQ(model.tabs()[2].toMap()["count"], QString());
  model.selectTab(2);
  ASSERT_TRUE(waitUntil([&] { return model.tabs()[2].toMap()["count"] == QStringLiteral("0"); }));

  // A stage outside the pipeline: every segment grey, no arrows, the name still shown.
  crm.opportunities[5]["status"] =
      Json{{"id", 999}, {"name", "Elsewhere"}, {"pipeline", Json{{"id", 21}}}};
  model.refresh();
  ASSERT_TRUE(
      waitUntil([&] { return model.progress()["stageName"] == QStringLiteral("Elsewhere"); }));
  progress = model.progress();
  for (const auto& segment : progress["segments"].toList())
    EXPECT_EQ(segment.toMap()["color"], QStringLiteral("#ffe4e7eb"));
  EXPECT_FALSE(progress["backEnabled"].toBool());
  // The key is absent altogether, not present with an empty value.
  EXPECT_FALSE(progress.contains("next"));

  // The last stage: back enabled, no next.
  crm.opportunities[5]["status"] = Json{{"id", 213}, {"pipeline", Json{{"id", 21}}}};
  model.refresh();
  // The arrow was off for the unknown stage, so its coming on shows that the new stage 213 has
  // arrived.
  ASSERT_TRUE(waitUntil([&] { return model.progress()["backEnabled"].toBool(); }));
  EXPECT_FALSE(model.progress().contains("next"));
}

TEST_F(CrmOpportunity, TheContactRowPicksAtTheLinkedContactAndRemoveClearsIt) {
  crm.contacts[9] = Json{{"id", 9}, {"first_name", "Irina"}, {"last_name", "Pop"}};
  crm.contacts[10] = Json{{"id", 10}, {"first_name", "Dan"}, {"last_name", "Ene"}};
  crm.opportunities[5]["contact"] = crm.contacts[9];
  SheetDesk desk;
  CrmOpportunityModel model;
  model.setProperty("opportunityId", 5);
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("ready"); }));
  // The contact is the first of the links. Read on each call because the row changes with every
  // save.
  auto contactRow = [&] { return model.links().value(0).toMap(); };
  EXPECT_TRUE(contactRow()["linked"].toBool());
  // Each answer of the picker, and the body it leads to (none: nothing is sent).
  const std::pair<QVariant, const char*> answers[] = {
      {QVariant(), nullptr},
      {QVariantMap{{"id", 9}, {"name", "Irina Pop"}}, nullptr},
      {QVariantMap{{"id", 10}, {"name", "Dan Ene"}}, R"({"contact":10})"},
      {QVariantMap{{"remove", true}}, R"({"contact":null})"},
  };
  // Saves expected so far. It rises only for an answer that has a body, so an unexpected save
  // shows up as a surplus.
  qsizetype sent = 0;
  const QString key = enumText(CrmOpportunityField::contact);
  for (const auto& [answer, body] : answers) {
    const qsizetype before = desk.sheets.size();
    model.pickLink(QStringLiteral("contact"));
    ASSERT_TRUE(desk.waitForSheet(before + 1));
    EXPECT_EQ(desk.sheets.last().url, AppRouter::pageUrl("CrmRecordPickerSheet"));
    desk.answer(answer);
    // The four answers are: dismissed, the contact already linked, another contact, and remove.
    // Only the last two change anything.
    if (body) {
      // The body reaches the service before the answer is applied, so the row may be read only
      // once the key is no longer saving.
      ASSERT_TRUE(waitUntil([&] {
        return bodiesOf("PATCH", "opportunities/5").size() == sent + 1 &&
               !model.controller()->isSaving(key);
      }));
      EXPECT_EQ(bodiesOf("PATCH", "opportunities/5").last().dump(), body);
      ++sent;
    } else {
      // There is no request to wait for, so queued calls are run to give an unwanted save the
      // chance to appear.
      settleQueuedCalls();
      EXPECT_FALSE(model.controller()->isSaving(key));
      EXPECT_EQ(bodiesOf("PATCH", "opportunities/5").size(), sent);
    }
    // True for the third answer only, the one that links contact 10.
    if (sent == 1 && body) {
      EXPECT_EQ(contactRow()["name"], QStringLiteral("Dan Ene")) << "the contact read back";
      EXPECT_TRUE(contactRow()["linked"].toBool());
    }
  }
  // The picker opens at the linked contact (so it offers "Remove"), and at none once removed.
  EXPECT_EQ(desk.sheets[0].properties.value("currentId").toLongLong(), 9);
  // The fourth sheet was opened after contact 10 had been saved, so it must start there and no
  // longer at 9.
  EXPECT_EQ(desk.sheets[3].properties.value("currentId").toLongLong(), 10);
  EXPECT_EQ(contactRow()["name"], QString());
  EXPECT_FALSE(contactRow()["linked"].toBool());
  model.pickLink(QStringLiteral("contact"));
  ASSERT_TRUE(desk.waitForSheet(5));
  EXPECT_FALSE(desk.sheets[4].properties.value("currentId").isValid());
  // Dismisses the last sheet so that the pick waiting for it can end while the model still exists.
  desk.answer(QVariant());
}

TEST_F(CrmOpportunity, LostReasonsThatCannotBeReadHoldTheMove) {
  CrmOpportunityModel model;
  model.setProperty("opportunityId", 5);
  model.componentComplete();
  // Moving needs the pipeline's stages, and they may come later than the opportunity itself.
  ASSERT_TRUE(waitUntil([&] { return model.controller()->pipeline().has_value(); }));
  const auto pipeline = *model.controller()->pipeline();
  // The third stage, 213, is the lost one; entering it makes the model ask for the reasons first.
  const auto lost = pipeline.stages[2];
  crm.script("GET", "reasons/list", StubResponse::json(Json{{"detail", "down"}}, 500));
  runTask(model.moveTo(pipeline, lost));
  EXPECT_TRUE(crm.requestsTo("opportunities/5/move").isEmpty());
  // The move is kept rather than dropped, so the page can offer to try again.
  EXPECT_TRUE(model.progress()["lostWaiting"].toBool());
  EXPECT_TRUE(snacks.contains(QStringLiteral("Couldn't load the lost reasons")));
  // With none defined the move goes ahead without a reason.
  crm.clearScripts();
  // A list that can be read but is empty differs from one that cannot be read: no reason can be
  // asked for, so none is needed.
  crm.options["reasons/list"] = {};
  // Takes no arguments because the model remembers the pipeline and the stage of the waiting move.
  model.retryLostMove();
  ASSERT_TRUE(waitUntil([&] { return !crm.requestsTo("opportunities/5/move").isEmpty(); }));
  EXPECT_EQ(bodiesOf("POST", "opportunities/5/move")[0].dump(), R"({"status":213})");
  EXPECT_FALSE(model.progress()["lostWaiting"].toBool());
}

// A lost move waiting for its reasons ends with any later move elsewhere: the row goes, and a
// "Try again" then sends nothing.
TEST_F(CrmOpportunity, AMoveElsewhereEndsALostMoveWaitingForItsReasons) {
  CrmOpportunityModel model;
  model.setProperty("opportunityId", 5);
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.controller()->pipeline().has_value(); }));
  const auto pipeline = *model.controller()->pipeline();
  crm.script("GET", "reasons/list", StubResponse::json(Json{{"detail", "down"}}, 500));
  runTask(model.moveTo(pipeline, pipeline.stages[2]));
  // Asserted because the rest of the test only means something if a lost move is really waiting.
  ASSERT_TRUE(model.progress()["lostWaiting"].toBool());
  // The second stage is not a lost one, so this move goes through although the reasons still
  // cannot be read.
  runTask(model.moveTo(pipeline, pipeline.stages[1]));
  EXPECT_FALSE(model.progress()["lostWaiting"].toBool());
  const QList<Json> moves = bodiesOf("POST", "opportunities/5/move");
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0].dump(), R"({"status":)" + std::to_string(pipeline.stages[1].id) + "}");
  crm.clearScripts();
  // Reasons can be read again, so a lost move that was still remembered would now be sent as a
  // second body.
  crm.options["reasons/list"] = {};
  model.retryLostMove();
  QCoreApplication::processEvents();
  EXPECT_EQ(bodiesOf("POST", "opportunities/5/move").size(), 1);
}

TEST_F(CrmOpportunity, APhoneWithoutItsCountryCodeIsRefusedAndProductTotalsNeedOneCurrency) {
  // Two lines in different currencies, EUR and USD, so their amounts cannot be added up.
  crm.products[5] = {Json{{"id", 1},
                          {"product", Json{{"name", "Seat"}}},
                          {"quantity", "2"},
                          {"unit_price", "10"},
                          {"currency", Json{{"symbol", "EUR"}}}},
                     Json{{"id", 2},
                          {"product", Json{{"name", "Setup"}}},
                          {"quantity", "1"},
                          {"unit_price", "5"},
                          {"currency", Json{{"symbol", "USD"}}}}};
  CrmOpportunityModel model;
  model.setProperty("opportunityId", 5);
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("ready"); }));
  const QString phone = enumText(CrmOpportunityField::phone);
  // The number starts with 0 and has no country code. The model refuses it before any request and
  // shows a notice.
  model.submitText(phone, QStringLiteral("0722 123 456"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(bodiesOf("PATCH", "opportunities/5").isEmpty());
  ASSERT_EQ(snacks.size(), 1);
  EXPECT_TRUE(snacks[0].contains(QStringLiteral("country code")));
  model.submitText(phone, QStringLiteral("+40 722 123 456"));
  ASSERT_TRUE(waitUntil([&] { return !bodiesOf("PATCH", "opportunities/5").isEmpty(); }));
  // The plus sign and the spaces are dropped, and the number goes out as a JSON number under
  // phone_number, which is not the name of the page's own field.
  EXPECT_EQ(bodiesOf("PATCH", "opportunities/5")[0].dump(), R"({"phone_number":40722123456})");

  model.selectTab(2);
  ASSERT_TRUE(waitUntil([&] { return model.products()["state"] == QStringLiteral("rows"); }));
  EXPECT_EQ(model.products()["rows"].toList().size(), 2);
  // Both rows are listed, but the total stays empty instead of adding EUR to USD.
  EXPECT_EQ(model.products()["total"], QString());
  // Removes the USD line, which leaves one currency and so makes a total possible after the
  // refresh.
  crm.products[5].removeLast();
  model.refresh();
  ASSERT_TRUE(waitUntil([&] { return !model.products()["total"].toString().isEmpty(); }));
  EXPECT_TRUE(model.products()["total"].toString().endsWith(QStringLiteral(" EUR")));
}

TEST(CrmFieldKit, TagsPickedKeepTheirOrderAndColoursAndNewOnesFollow) {
  const QList<CrmOpportunityTagRef> current{{1, "Hot", QStringLiteral("#C9372C")},
                                            {2, "Cold", std::nullopt}};
  // The order 5, 2, 4, 1 differs from both the current tags and the picks, so the result shows
  // which order is followed.
  const QList<CrmFilterOptionEntity> options{{5, "VIP"}, {2, "Cold"}, {4, "New"}, {1, "Hot"}};
  struct Case {
    const char* name;
    QStringList chosen;
    QList<CrmOpportunityTagRef> next;
  };
  // Tags that stay come first, in their current order and with their colours. New ones follow in
  // the options' order and have no colour: picking 4, 1, 5 gives 1, then 5, then 4. An id such as
  // 9, which is neither current nor an option, is dropped.
  const Case cases[] = {
      {"one removed, two added",
       {"4", "1", "5"},
       {{1, "Hot", QStringLiteral("#C9372C")}, {5, "VIP", std::nullopt}, {4, "New", std::nullopt}}},
      {"all removed", {}, {}},
      {"an id no option has", {"2", "9"}, {{2, "Cold", std::nullopt}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CrmFieldEditor::mergedTags(current, options, c.chosen), c.next) << c.name;
  EXPECT_EQ(CrmFieldEditor::tagChip(current[0]).value("foreground").value<QColor>(),
            QColor(0xC9, 0x37, 0x2C));
}

TEST_F(CrmOpportunity, TheTagsEditorSavesAChangedSetAsIdsAndNothingElse) {
  crm.opportunities[5]["tags"] = Json::array({Json{{"id", 1}, {"name", "Hot"}}});
  crm.options["tags/list"] = {Json{{"key", 1}, {"label", "Hot"}},
                              Json{{"key", 4}, {"label", "VIP"}}};
  SheetDesk desk;
  CrmOpportunityModel model;
  model.setProperty("opportunityId", 5);
  model.componentComplete();
  // Tags in the header show that the record has been read, so the editor can start from the
  // current set.
  ASSERT_TRUE(waitUntil([&] { return !model.header().value("tags").toList().isEmpty(); }));
  const QString detail = QStringLiteral("opportunities/5");
  // Dismissed, then the same set: nothing is sent.
  for (const QVariant& answer : {QVariant(), QVariant(QStringList{"1"})}) {
    const qsizetype n = desk.sheets.size();
    model.pickTags();
    ASSERT_TRUE(desk.waitForSheet(n + 1));
    // The sheet is given the current ids as texts and answers in the same form.
    EXPECT_EQ(desk.sheets.last().properties.value("picked").toStringList(), QStringList{"1"});
    desk.answer(answer);
  }
  // Neither answer leads to a request that could be awaited, so queued calls are run before
  // checking that nothing was sent.
  settleQueuedCalls();
  EXPECT_FALSE(model.header().value("tagsBusy").toBool());
  EXPECT_TRUE(bodiesOf("PATCH", detail).isEmpty());

  model.pickTags();
  ASSERT_TRUE(desk.waitForSheet(3));
  EXPECT_EQ(desk.sheets.last().properties.value("title").toString(), QStringLiteral("Tags"));
  desk.answer(QStringList{"1", "4"});
  ASSERT_TRUE(waitUntil([&] { return !bodiesOf("PATCH", detail).isEmpty(); }));
  // The whole new set is sent, not just the tag that was added, and the ids go out as numbers.
  EXPECT_EQ(bodiesOf("PATCH", detail)[0].dump(), R"({"tags":[1,4]})");
  ASSERT_TRUE(waitUntil([&] { return !model.header().value("tagsBusy").toBool(); }));

  // The option list cannot be read: the editor says so and opens nothing.
  crm.script("GET", "tags/list", StubResponse::json(Json::object(), 500));
  // A second page on the same opportunity asks for the tag list itself and so meets the scripted
  // failure.
  auto fresh = std::make_unique<CrmOpportunityModel>();
  fresh->setProperty("opportunityId", 5);
  fresh->componentComplete();
  ASSERT_TRUE(waitUntil([&] { return fresh->state() == QStringLiteral("ready"); }));
  fresh->pickTags();
  ASSERT_TRUE(waitUntil([&] { return snacks.contains(QStringLiteral("Couldn't load the tags")); }));
  // The three sheets are those of the first page; the failed one added none.
  EXPECT_EQ(desk.sheets.size(), 3);
}

// The opportunity page draws its people by its own rule: the responsible (coloured by the owner's
// id) and the linked contact (by the contact's id) take the first character of each of the first
// two words as written, on one of six colours.
TEST_F(CrmOpportunity, ThePagesAvatarsTakeTheFirstCharacterOfTwoWordsOnSixColours) {
  struct Case {
    const char* first;
    const char* last;
    qint64 id;
    const char* initials;
    QRgb color;
  };
  // A quote or a bracket counts as a first character, so "'olga o'neil" gives 'O and "(+1) 555"
  // gives (5. The letters are put in upper case. Ids 12 and 3 share a colour, which six colours
  // cannot avoid for all ids.
  const Case cases[] = {
      {"Ana", "Avram", 7, "AA", 0xFF1D4FB8},
      {"'olga", "o'neil", 12, "'O", 0xFFB54708},
      {"(+1)", "555", 3, "(5", 0xFFB54708},
  };
  const QString ownerKey = enumText(CrmOpportunityField::owner);
  // The owner row anywhere in the page's cards.
  const std::function<QVariantMap(const QVariant&)> rowOf = [&](const QVariant& at) {
    if (at.typeId() == QMetaType::QVariantList) {
      for (const QVariant& item : at.toList())
        if (QVariantMap found = rowOf(item); !found.isEmpty()) return found;
    } else if (at.typeId() == QMetaType::QVariantMap) {
      QVariantMap map = at.toMap();
      // The key alone is not enough: only a map that also has an avatar is the row wanted here.
      if (map.value("key") == ownerKey && map.contains("avatar")) return map;
      for (const QVariant& item : map) {
        if (QVariantMap found = rowOf(item); !found.isEmpty()) return found;
      }
    }
    // An empty map means not found, which the callers above and the wait below test for.
    return QVariantMap();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // The owner's id is sent as text and the contact's as a number, and both have to lead to the
    // same colour.
    crm.opportunities[5]["owner"] =
        Json{{"id", std::to_string(c.id)}, {"first_name", c.first}, {"last_name", c.last}};
    crm.opportunities[5]["contact"] =
        Json{{"id", c.id}, {"first_name", c.first}, {"last_name", c.last}};
    // Each case gets a new model, made after the record was changed, so it reads the names of its
    // own case.
    CrmOpportunityModel model;
    model.setProperty("opportunityId", 5);
    model.componentComplete();
    ASSERT_TRUE(waitUntil([&] { return !rowOf(model.cards()).isEmpty(); }));
    const QVariantMap owner = rowOf(model.cards()).value("avatar").toMap();
    EXPECT_EQ(owner.value("initials").toString(), QString::fromUtf8(c.initials));
    // Compared as colours, not as texts, so the way the page writes the hex digits does not
    // matter.
    EXPECT_EQ(QColor(owner.value("color").toString()), QColor::fromRgba(c.color));
    const QVariantMap contact = model.links().value(0).toMap().value("avatar").toMap();
    EXPECT_EQ(contact.value("initials").toString(), QString::fromUtf8(c.initials));
    EXPECT_EQ(QColor(contact.value("color").toString()), QColor::fromRgba(c.color));
  }
}

// The opportunity page and the "Move to" sheet offscreen over the fake CRM service. Snapshots go
// to TARVO_SNAPSHOT_DIR.
#include "crm/crm_app_router.h"
#include "crm/crm_qml.h"
#include "crm/opportunity/crm_new_opportunity_form.h"
#include "crm/opportunity/crm_opportunity_model.h"
#include "crm/opportunity/crm_stage_picker.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "crm_fixture.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/async.h"
#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

namespace {
// Opens the CRM's registered pages offscreen and checks what they show against JSON put into the
// fake service. A test seeds `crm`, loads a page or sheet by name, waits until a text or item from
// the answers appears, then taps or drives the model and looks at texts, item state and recorded
// requests. Loads, requests and animations finish in their own time, so checks that depend on them
// are polled with `waitUntil`. The tests share the fixture's engine, its single current view and
// the list of snack bar titles.
class CrmOpportunityViews : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    // The presenter captures `this`, so it may not outlive the fixture; TearDown puts an empty one
    // in its place.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    engine = kitEngine();
    seedCrmDomains(crm);
  }
  // The view goes before the engine its QML items run on. The presenter is cleared last, so a
  // snack bar raised while the page closes still lands in a living `snacks`.
  void TearDown() override {
    view.reset();
    engine.reset();
    AppRouter::setPresenter({});
  }
  // A page the CRM registered under `page`, opened by that name as the program does.
  void loadPage(const char* page, const QVariantMap& properties, int width, int height) {
    registerCrmPages();
    // A second load within one test builds the new page on the same engine before the assignment
    // drops the old view.
    view = openRegisteredPage(QLatin1String(page), properties, engine.get());
    ASSERT_TRUE(view && view->root());
    view->showAt(width, height);
  }
  // Settles the view before each look, so polling this inside `waitUntil` also moves the page
  // forward between tries.
  bool showsText(const QString& text) {
    view->settle();
    return view->shownTexts().contains(text);
  }
  // Fills opportunity 5 and what its tabs read: field definitions, products, a task and a meeting.
  // Ids tie the parts together, so a changed field id must change in both the stored values and
  // the definitions. Call it before `loadPage`.
  void seedOpportunity() {
    // Taken once, so the stage age, the deadline and the meeting times are all counted from the
    // same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // The title carries markup on purpose, to show that it is not rendered. `status_since` lies 13
    // days back, which the stage button shows as "(13d)". Of the custom fields only 71 and 72 have
    // stored values.
    crm.opportunities[5] = crmOpportunity(
        5, "Acme <b>renewal</b>", 211,
        Json{{"opportunity_number", "DE-5"},
             {"value", "12000"},
             {"currency", Json{{"symbol", "EUR"}}},
             {"probability", 10},
             {"notes", "Call before Friday"},
             {"owner", Json{{"id", "7"}, {"first_name", "Ana"}, {"last_name", "Avram"}}},
             {"contact", Json{{"id", 4},
                              {"first_name", "Irina"},
                              {"last_name", "Pop"},
                              {"email", "irina@acme.test"}}},
             {"company", Json{{"id", 3}, {"name", "Acme"}}},
             {"tags", Json::array({Json{{"id", 1}, {"name", "VIP"}, {"color", "#9D174D"}}})},
             {"status_since", toStd(now.addDays(-13).toUTC().toString(Qt::ISODate))},
             {"custom_field_values",
              Json{{"ungrouped",
                    Json::array({Json{{"field_id", 71},
                                      {"field_type", "text"},
                                      {"values", Json::array({Json{{"value", "9000"}}})}}})},
                   {"groups",
                    Json::array({Json{
                        {"name", "Contract"},
                        {"items",
                         Json::array({Json{
                             {"field_id", 72},
                             {"field_type", "select"},
                             {"values", Json::array({Json{{"code", "y1"},
                                                          {"label", "One year"}}})}}})}}})}}}});
    // Set after the call above, which assigns the whole opportunity and would overwrite it. The
    // stage button's text is checked against this name.
    crm.opportunities[5]["status"]["name"] = "New";
    // Fields 71 and 73 have no group and 72 and 74 share group 9, which gives the page the two
    // cards the tests address as "general" and "9". Field 73 has no stored value, so its switch
    // starts off.
    crm.fieldsByPipeline[21] = Json{
        {"fields",
         Json{{"pipeline",
               Json::array(
                   {Json{{"id", 71}, {"code", "budget"}, {"key_en", "Budget"}, {"type", "money"}},
                    Json{{"id", 73}, {"code", "signed"}, {"key_en", "Signed"}, {"type", "boolean"}},
                    Json{{"id", 72},
                         {"code", "term"},
                         {"key_en", "Term"},
                         {"type", "select"},
                         {"group", Json{{"id", 9}, {"name", "Contract"}, {"order", 1}}},
                         {"options", Json::array({Json{{"code", "y1"}, {"label", "One year"}},
                                                  Json{{"code", "y2"}, {"label", "Two years"}}})}},
                    Json{{"id", 74},
                         {"code", "start"},
                         {"key_en", "Start"},
                         {"type", "date"},
                         {"group", Json{{"id", 9}, {"name", "Contract"}, {"order", 1}}}}})}}}};
    // Keyed by the opportunity's id. Quantity and price are strings, as the opportunity's own
    // value is: "2" at "1500" comes to 3000.
    crm.products[5] = {Json{{"id", 1},
                            {"product", Json{{"name", "Seat"}}},
                            {"quantity", "2"},
                            {"unit_price", "1500"},
                            {"currency", Json{{"symbol", "EUR"}}}}};
    // The task names its opportunity by an object with an id, while the meeting below holds the
    // bare id. The deadline is already a day past.
    crm.tasks[1] = Json{{"id", 1},
                        {"title", "Send the offer"},
                        {"opportunity", Json{{"id", 5}}},
                        {"deadline", toStd(now.addDays(-1).toUTC().toString(Qt::ISODate))}};
    // This appends, while the other entries are assigned by key, so seeding twice without a reset
    // would leave two meetings.
    crm.meetings << Json{
        {"id", 1},
        {"title", "Kick-off"},
        {"opportunity", 5},
        {"location", "Room 4"},
        {"starts_at", toStd(now.addDays(2).toUTC().toString(Qt::ISODate))},
        {"ends_at", toStd(now.addDays(2).addSecs(3600).toUTC().toString(Qt::ISODate))}};
  }

  // Declared before `view`, so that even plain member destruction, which runs in reverse order,
  // drops the view first.
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  // Titles in the order they were raised. Nothing empties the list during a test, so a check on it
  // covers everything since SetUp.
  QStringList snacks;
};
}  // namespace

// The opportunity's responsible stands in its fields with the photo the opportunity carries, cut to
// its circle.
TEST_F(CrmOpportunityViews, TheResponsibleRowShowsTheOwnersPhoto) {
  // Must stay alive while the page fetches the photo, hence a local of the whole test.
  PhotoServer photos;
  seedOpportunity();
  // Added between seeding and loading: the seed creates the owner, and the page reads it when it
  // opens.
  crm.opportunities[5]["owner"]["photo"] = Json{{"file", photos.url("/photo.png").toStdString()}};
  loadPage("CrmOpportunityPage", {{"opportunityId", 5}}, 420, 1300);
  // The fields are drawn again as the page's other parts arrive: the photo is looked at once they
  // have.
  const auto photo = [&]() -> QQuickItem* {
    // Looked up afresh on each call, since a redraw may replace the avatar and leave a kept
    // pointer dangling. Null means the row or its photo is not there yet.
    QQuickItem* avatar = view->item(QStringLiteral("crmFieldAvatar_CrmOpportunityField.owner"));
    return avatar ? avatar->findChild<QQuickItem*>(QStringLiteral("crmAvatarPhoto")) : nullptr;
  };
  // "Budget" comes from the field definitions, so waiting for it as well as the photo means the
  // redraw they cause has already happened.
  ASSERT_TRUE(waitUntil(
      [&] {
        view->settle();
        return photo() && photo()->property("ready").toBool() &&
               showsText(QStringLiteral("Budget"));
      },
      5000))
      << "the row's avatar makes the owner's photo";
  // Half the width as the radius of all four corners describes a circle: a photo 40 wide would
  // give 20.
  const qreal r = photo()->width() / 2;
  EXPECT_TRUE(isCutToItsCorners(*view, photo(), {r, r, r, r}, Qt::red));
  view->snapshot("crm_opportunity_responsible_photo");
}

TEST_F(CrmOpportunityViews, ThePageShowsEachTabAndItsFields) {
  seedOpportunity();
  loadPage("CrmOpportunityPage", {{"opportunityId", 5}}, 420, 1300);
  // The label comes from the pipeline's field definitions, not from the opportunity itself. Once
  // it shows, the texts below are checked without further waiting.
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Budget")); }));
  // Service texts stay plain: the markup shows as typed.
  EXPECT_TRUE(showsText(QStringLiteral("Acme <b>renewal</b>")));
  // The stage button: the stage, and its age beside it.
  EXPECT_EQ(view->text(QStringLiteral("crmStageName")), QStringLiteral("New"));
  // The seed's ISO date drops milliseconds, so the stage began 13 days ago or a fraction of a
  // second more, never less. The two leading spaces belong to the text.
  EXPECT_EQ(view->text(QStringLiteral("crmStageAge")), QStringLiteral("  (13d)"));
  EXPECT_TRUE(showsText(QStringLiteral("10% probability")));
  EXPECT_TRUE(showsText(QStringLiteral("Contract")));
  EXPECT_TRUE(showsText(QStringLiteral("Irina Pop")));
  EXPECT_TRUE(showsText(QStringLiteral("irina@acme.test")));
  EXPECT_TRUE(showsText(QStringLiteral("+ Tag"))) << "the tags are edited on the page";
  view->snapshot("crm_opportunity_details");
  // The group card opens on a tap on its header, its arrow turning from down to up.
  const auto arrow = [&](const char* key) {
    // A missing arrow gives -1, so it can't be mistaken for a closed card's 0.
    QQuickItem* item = view->item(QStringLiteral("crmFieldSectionArrow_") + QLatin1String(key));
    return item ? item->rotation() : -1.0;
  };
  EXPECT_EQ(arrow("general"), 180) << "an open card's arrow points up";
  EXPECT_EQ(arrow("9"), 0) << "a closed card's arrow points down";
  // "9" is the id of the group "Contract". Its field 72 stores the code y1, whose label "One year"
  // is the proof that the card opened.
  ASSERT_TRUE(view->click(QStringLiteral("crmFieldSection_9")));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("One year")); }));
  // The arrow is waited for separately because its turn can still be running when the card's text
  // is already there.
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return arrow("9") == 180;
  })) << arrow("9");
  view->snapshot("crm_opportunity_fields_groups");

  // Each text proves that its tab's content came up. "Seat", "Send the offer" and "Kick-off" come
  // from the seed; tabs 1 and 3 have only a fixed notice. Tab 0, the details, was checked above.
  const std::pair<int, const char*> tabs[] = {{1, "Activity comes later"},
                                              {2, "Seat"},
                                              {3, "No documents yet"},
                                              {4, "Send the offer"},
                                              {5, "Kick-off"}};
  for (const auto& [index, text] : tabs) {
    // The tab strip glides to centre the chosen tab; the next tap waits until it stands still, as
    // a member's would, since a strip on the move takes a press as the start of a flick.
    settleQueuedCalls();
    // A glide that can't be found counts as not ready, so the tap is never sent to a strip whose
    // state is unknown.
    ASSERT_TRUE(waitUntil([&] {
      QObject* glide = view->find(QStringLiteral("miniAppTabGlide"));
      return glide && !glide->property("running").toBool();
    })) << index;
    ASSERT_TRUE(view->click(QStringLiteral("miniAppTab%1").arg(index)));
    ASSERT_TRUE(waitUntil([&] { return showsText(QLatin1String(text)); })) << text;
    view->snapshot(QStringLiteral("crm_opportunity_tab%1").arg(index));
    if (index == 2) {
      EXPECT_TRUE(showsText(QStringLiteral("Total")));
    }
  }
}

TEST_F(CrmOpportunityViews, TheMoveToSheetListsPipelinesAndStages) {
  crm.opportunities[5] = crmOpportunity(5, "Acme", 211);
  // The values are given by position, so they must follow the order of the entity's members. The
  // three stages cover the default kind, won and lost.
  CrmPipelineEntity sales{21,
                          "Sales",
                          "s",
                          "#0F7B5F",
                          1,
                          true,
                          false,
                          {},
                          {},
                          true,
                          {CrmStageEntity{211, "New", "n", "#1D4FB8"},
                           CrmStageEntity{212, "Won", "w", "#0F7B5F", CrmStageKind::won},
                           CrmStageEntity{213, "Lost", "l", "#C9372C", CrmStageKind::lost}}};
  // A pipeline with no stages at all, listed beside the full one.
  CrmPipelineEntity partners{22, "Partners", "p", {}, 2, false, false, {}, {}, false, {}};
  // Pipeline 21 and stage 211 are the current choice. The sheet gets all its data as a property,
  // so its texts are checked at once, without waiting for an answer.
  const QVariantMap data = crmStagePickerData(21, {sales, partners}, 211);
  loadPage("CrmStagePickerSheet", {{"picker", data}}, 460, 700);
  EXPECT_TRUE(showsText(QStringLiteral("Move to")));
  EXPECT_TRUE(showsText(QStringLiteral("reason needed")));
  auto* stages = view->item(QStringLiteral("crmStagePickerStages"));
  ASSERT_TRUE(stages);
  // One row of 44 for each of the three stages of "Sales" plus 12 for the list as a whole, 144
  // together.
  EXPECT_DOUBLE_EQ(stages->height(), 3 * 44 + 12);
  view->snapshot("crm_stage_picker");
}

TEST_F(CrmOpportunityViews, TheNewOpportunitySheetShowsEachFieldInput) {
  crm.options["tags/list"] = {Json{{"key", 4}, {"label", "VIP"}}};
  Json general = Json::array();
  const char* types[] = {"text",     "long_text", "money",       "boolean", "date",
                         "datetime", "select",    "multiselect", "formula", "user"};
  // Ids are raised before use, so they run from 81 for text to 90 for user; boolean is 84 and date
  // is 85. Only 81 is required. Braced values are evaluated left to right, so `id == 81` sees the
  // raised id.
  qint64 id = 80;
  for (const char* type : types)
    general.push_back(Json{
        {"id", ++id}, {"code", type}, {"key_en", type}, {"type", type}, {"is_required", id == 81}});
  // The one field with a group, so the form has a named section besides the general one.
  general.push_back(Json{{"id", 95},
                         {"code", "term"},
                         {"key_en", "Term"},
                         {"type", "select"},
                         {"group", Json{{"id", 3}, {"name", "Contract"}, {"order", 1}}}});
  // Definitions are kept per pipeline: they reach the form only if the pipeline offered below is
  // number 21.
  crm.fieldsByPipeline[21] = Json{{"fields", Json{{"pipeline", general}}}};
  const auto domains =
      runTask(BaseGetXController::getUseCase<GetCrmLifecycleDomainsUseCase>()->call());
  ASSERT_TRUE(domains);
  // Both ways of showing the form must carry the same texts; only the snapshot's name differs.
  for (bool dialog : {false, true}) {
    // The page gets a number, not the domains and pipeline themselves: `offer` keeps them under
    // the token. Each offer is paired with a `withdraw`.
    const int token = CrmNewOpportunityForm::offer({*domains, domains->first().pipelines[0], {}});
    loadPage("CrmNewOpportunitySheet", {{"token", token}, {"inDesktopDialog", dialog}}, 460, 1000);
    ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Show more (6)")); }));
    EXPECT_TRUE(showsText(QStringLiteral("New deal")));
    EXPECT_TRUE(showsText(QStringLiteral("Name generated on save: DE + number")));
    EXPECT_TRUE(showsText(QStringLiteral("Create deal")));
    view->snapshot(dialog ? "crm_new_opportunity_dialog" : "crm_new_opportunity_sheet");
    // Withdrawn once the page has taken the offer. The form goes on working without it, as the
    // steps after the loop show.
    CrmNewOpportunityForm::withdraw(token);
  }
  // The view still holds the last pass of the loop, the one in the dialog.
  auto* form = view->root()->property("form").value<CrmNewOpportunityForm*>();
  ASSERT_TRUE(form);
  form->toggleShowAll();
  form->setValue(84, true);
  // Field 85 is the date field, and this value is the "7 Mar 2025" looked for below.
  form->setValue(85, QDate(2025, 3, 7));
  form->setValue(87, QStringList{});
  // The required text field, 81, is still empty, so creating stops at the form's own check: no
  // request goes out and a snack bar names the field and its section.
  runTask(form->runCreate());
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Show less")); }));
  EXPECT_TRUE(showsText(QStringLiteral("7 Mar 2025")));
  view->snapshot("crm_new_opportunity_all_fields");
  EXPECT_TRUE(crm.requestsTo("opportunities").isEmpty());
  EXPECT_TRUE(snacks.contains(QStringLiteral("Fill in text (General)")));
}

// A required text field marked missing is typed into, and a switch further down is turned while
// the member types: the editor stays the one item it was, keeps the keyboard, and holds every
// character typed.
TEST_F(CrmOpportunityViews, AFieldBeingTypedKeepsItsEditorWhileTheFormChanges) {
  // The order matters: the test reads the required text as row 0 and the switch as row 1.
  crm.fieldsByPipeline[21] = Json{
      {"fields",
       Json{{"pipeline",
             Json::array(
                 {Json{{"id", 81},
                       {"code", "ref"},
                       {"key_en", "Reference"},
                       {"type", "text"},
                       {"is_required", true}},
                  Json{{"id", 82}, {"code", "vip"}, {"key_en", "VIP"}, {"type", "boolean"}}})}}}};
  const auto domains =
      runTask(BaseGetXController::getUseCase<GetCrmLifecycleDomainsUseCase>()->call());
  ASSERT_TRUE(domains);
  const int token = CrmNewOpportunityForm::offer({*domains, domains->first().pipelines[0], {}});
  loadPage("CrmNewOpportunitySheet", {{"token", token}}, 460, 1000);
  auto* form = view->root()->property("form").value<CrmNewOpportunityForm*>();
  ASSERT_TRUE(form);
  ASSERT_TRUE(waitUntil([&] { return view->item(QStringLiteral("crmNewField_81")) != nullptr; }));
  // Create with the field empty marks it, so its mark follows every character typed.
  runTask(form->runCreate());
  // Before the rows exist, `value(0)` gives an empty variant that reads as false, so polling early
  // is harmless.
  ASSERT_TRUE(waitUntil([&] { return form->rows().value(0).toMap().value("missing").toBool(); }));
  // A QPointer turns null when its item is destroyed, so a rebuilt editor is noticed below instead
  // of leaving a dangling pointer.
  const QPointer<QQuickItem> editor = view->item(QStringLiteral("crmNewField_81"));
  ASSERT_TRUE(editor);
  ASSERT_TRUE(view->click(editor));
  ASSERT_TRUE(waitUntil([&] { return editor->hasActiveFocus(); }));
  view->typeText(QStringLiteral("RE"));
  // Changes the form between two bursts of typing, while the editor has the focus. "RE" and "F-7"
  // must still join to "REF-7".
  form->setValue(82, true);
  view->settle();
  view->typeText(QStringLiteral("F-7"));
  view->settle();
  ASSERT_TRUE(editor) << "the editor was built again";
  // Not null is not enough: the item now found under this name must also be the same one.
  EXPECT_EQ(editor, view->item(QStringLiteral("crmNewField_81")));
  EXPECT_TRUE(editor->hasActiveFocus());
  EXPECT_EQ(editor->property("text").toString(), QStringLiteral("REF-7"));
  // Typing has cleared the mark that the failed create set, so the row did change under the editor
  // while it was kept.
  EXPECT_FALSE(form->rows().value(0).toMap().value("missing").toBool());
  // Shows that the change made in mid-word really reached the form; without it the test would
  // prove nothing about the editor.
  EXPECT_TRUE(form->rows().value(1).toMap().value("on").toBool());
  CrmNewOpportunityForm::withdraw(token);
}

// A yes/no field flipped and refused by the service: its switch, kept through the change, shows the
// stored value again.
TEST_F(CrmOpportunityViews, ARefusedSwitchShowsTheStoredValueAgain) {
  seedOpportunity();
  loadPage("CrmOpportunityPage", {{"opportunityId", 5}}, 420, 1300);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return view->item(QStringLiteral("crmFieldSwitch_73")) != nullptr;
  }));
  const QPointer<QQuickItem> signedSwitch = view->item(QStringLiteral("crmFieldSwitch_73"));
  // The seed stores nothing for field 73, so off is the stored value that must come back.
  ASSERT_FALSE(signedSwitch->property("checked").toBool());
  const auto patches = [&] { return crm.requestsTo("opportunities/5/custom-field-values").size(); };
  // Counted before the tap, so only a request the tap causes can satisfy the wait below.
  const auto before = patches();
  // Scripted before the tap, so the answer to the switch's own PATCH is a 500.
  crm.script("PATCH", "opportunities/5/custom-field-values",
             StubResponse::json(Json::object(), 500), 1);
  ASSERT_TRUE(view->click(signedSwitch));
  // Waits for the snack bar as well as the request. The request alone only shows that the change
  // was sent, not that its refusal came back.
  ASSERT_TRUE(waitUntil([&] { return patches() > before && !snacks.isEmpty(); }));
  view->settle();
  ASSERT_TRUE(signedSwitch);
  EXPECT_EQ(signedSwitch, view->item(QStringLiteral("crmFieldSwitch_73")));
  EXPECT_FALSE(signedSwitch->property("checked").toBool()) << "the stored value shows again";
}

// A pull on the opportunity page reads the opportunity and, on the products, tasks or meetings
// tab, that section again: the header says "refreshing" until both are in, whichever comes last.
TEST_F(CrmOpportunityViews, APullSaysRefreshingUntilTheOpportunityAndTheShownSectionAreIn) {
  // `shown` is the text that proves the tab has loaded, and `held` is the path whose answer the
  // test keeps back during the pull.
  struct Case {
    const char* name;
    int tab;
    QString shown, held, answered;  // `answered` goes out at once; empty: nothing else is read
  };
  // The two products cases swap the held and the answered path, so each of the two reads is the
  // last to arrive once. The details tab has one read to hold.
  const Case cases[] = {
      {"the details", 0, "Budget", "opportunities/5", ""},
      {"the products, the opportunity in first", 2, "Seat", "opportunities/products",
       "opportunities/5"},
      {"the products, the products in first", 2, "Seat", "opportunities/5",
       "opportunities/products"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass starts from an empty service; otherwise the seed would add its meeting again.
    CrmWorld::get().reset();
    seedCrmDomains(crm);
    seedOpportunity();
    loadPage("CrmOpportunityPage", {{"opportunityId", 5}}, 420, 900);
    auto* om = qvariant_cast<CrmOpportunityModel*>(view->root()->property("om"));
    ASSERT_TRUE(om);
    ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Budget")); }));
    // Chosen through the model rather than by a tap, so the tab strip's glide plays no part here.
    om->selectTab(c.tab);
    ASSERT_TRUE(waitUntil([&] { return showsText(c.shown); }));
    QQuickItem* body = view->item(QStringLiteral("crmOpportunityBody"));
    ASSERT_TRUE(body);
    QQuickItem* header = refreshHeader(body);
    ASSERT_TRUE(header) << "the kit's header";

    // Opening the page has already read these paths, so the pull's own read shows only as growth
    // over this count.
    const qsizetype answeredBefore = c.answered.isEmpty() ? 0 : crm.requestsTo(c.answered).size();
    auto gate = std::make_shared<StubGate>();
    // Set after the first load is in and before the pull, so the request caught is the pull's.
    crm.hold("GET", c.held, gate, 1);
    // The check runs while the pull is still held down: far enough to refresh, but not yet let go.
    pullDown(*view, body, 200, [&] { EXPECT_EQ(refreshHeaderText(body), ::tr("release_ready")); });
    // From here the pull's request is known to be waiting at the gate, so the header can't close
    // early by an answer slipping through.
    ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; }));
    if (!c.answered.isEmpty()) {
      ASSERT_TRUE(waitUntil([&] { return crm.requestsTo(c.answered).size() > answeredBefore; }));
      // Its answer is in once the controller holds it.
      ASSERT_TRUE(waitUntil([&] {
        // The opportunity and the products each have their own loading flag; the one for the
        // answered path is read.
        return c.answered == QLatin1String("opportunities/5")
                   ? !om->controller()->loading()
                   : !om->controller()->products().loading;
      }));
    }
    view->settle();
    // With one answer in and the other still held, the header must not have closed or changed its
    // text.
    EXPECT_EQ(refreshHeaderText(body), ::tr("refreshing"));
    EXPECT_GT(header->height(), 0) << "open while a load runs";
    view->snapshot(QStringLiteral("crm_opportunity_pull_refreshing"));
    // Lets the held answer through, the last thing the header is waiting for.
    gate->open();
    EXPECT_TRUE(waitUntil([&] {
      view->settle();
      return header->height() == 0;
    })) << "closed once both are in";
    // The page is closed before the next pass resets the service beneath it.
    view.reset();
  }
}

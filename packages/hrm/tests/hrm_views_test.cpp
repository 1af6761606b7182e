// The hiring pages and sheets offscreen over the fake hiring service, as a member sees them.
// Snapshots go to TARVO_SNAPSHOT_DIR.
#include "desktop/app_router.h"
#include "hrm/hrm_app_router.h"
#include "hrm/hrm_qml.h"
#include "hrm_fixture.h"
#include "ui_kit/ui_kit_qml.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/qml_view.h"

namespace {

using namespace hrm;

class HrmViews : public HrmScreensTest {
protected:
  void SetUp() override {
    HrmScreensTest::SetUp();
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath("qrc:/");
    registerUiKitQml(*engine);
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    AppRouter::setPresenter({});
  }
  QmlView& load(const char* file, const QVariantMap& properties, int width = 420,
                int height = 760) {
    view = QmlView::fromUrl(QUrl(HrmAppRouter::url(file)), properties, engine.get());
    EXPECT_TRUE(view && view->root());
    view->window()->resize(width, height);
    qobject_cast<QQuickItem*>(view->root())->setSize(QSizeF(width, height));
    view->show();
    view->settle();
    return *view;
  }
  static void walk(QQuickItem* item, QList<QQuickItem*>& out) {
    if (!item->isVisible()) return;
    out << item;
    for (auto* child : item->childItems()) walk(child, out);
  }
  QStringList texts() {
    view->settle();
    QList<QQuickItem*> items;
    walk(view->window()->contentItem(), items);
    QStringList out;
    for (auto* item : items)
      if (item->metaObject()->indexOfProperty("text") >= 0 &&
          !item->property("text").toString().isEmpty())
        out << item->property("text").toString();
    return out;
  }
  bool shows(const QString& text) { return texts().contains(text); }
  bool waitForText(const QString& text) {
    return waitUntil([&] { return shows(text); });
  }
  template <class T>
  T* modelOf() {
    return view->root()->findChild<T*>();
  }

  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  QStringList snacks;
};

TEST_F(HrmViews, MainPageOffersTheTasksSection) {
  load("HrmMainPage.qml", {});
  EXPECT_TRUE(shows("HRM"));
  EXPECT_TRUE(shows("Tasks"));
  EXPECT_TRUE(shows("Tasks, their status and who they are for"));
  view->snapshot("hrm_main");
}

TEST_F(HrmViews, TasksPageLoadingEmptyFilteredAndError) {
  auto gate = std::make_shared<StubGate>();
  hrm.script("GET", "tasks",
             StubResponse::json(Json{{"count", 0}, {"results", Json::array()}}).heldBy(gate), 1);
  load("HrmTasksPage.qml", {});
  EXPECT_TRUE(shows("HRM tasks"));
  view->snapshot("hrm_tasks_loading");
  gate->open();
  ASSERT_TRUE(waitForText("No tasks yet"));
  EXPECT_TRUE(shows("0 tasks"));
  view->snapshot("hrm_tasks_empty");

  seedHrmOptions(hrm);
  hrm.tasks << hrmTask(1, "Call the candidate back",
                       {{"status", "in_progress"},
                        {"description", "Ask about the notice period"},
                        {"type", {{"id", 4}, {"name", "Call"}}},
                        {"priority", {{"id", 2}, {"name", "High"}}},
                        {"candidate", {{"id", 3}, {"name", "Ann Lee"}}},
                        {"owner", {{"id", "u1"}, {"name", "Mia Stone"}}},
                        {"created_by", {{"id", "u2"}, {"name", "Bo Chen"}}},
                        {"deadline", "2020-01-02T10:00:00Z"},
                        {"created_at", "2019-12-30T09:00:00Z"}})
            << hrmTask(2, "Send the offer",
                       {{"status", "done"},
                        {"completed_at", "2020-01-03T10:00:00Z"},
                        {"deadline", "2020-01-02T10:00:00Z"}});
  auto* model = modelOf<HrmTasksPageModel>();
  ASSERT_TRUE(model);
  model->reload();
  ASSERT_TRUE(waitForText("Call the candidate back"));
  EXPECT_TRUE(shows("2 tasks"));
  EXPECT_TRUE(shows("In progress"));
  view->snapshot("hrm_tasks_rows");

  // The status chip narrows the list; nothing matching shows the filtered empty card.
  model->controller()->setFilters([](HrmTaskFilterValues& v) { v.status = true; });
  ASSERT_TRUE(waitForText("1 task"));
  EXPECT_FALSE(shows("Call the candidate back"));
  EXPECT_TRUE(shows("Done"));
  EXPECT_TRUE(shows("Clear"));
  model->controller()->setFilters([](HrmTaskFilterValues& v) {
    v.deadlineFrom = QDate(2030, 1, 1);
    v.deadlineTo = QDate(2030, 1, 2);
  });
  ASSERT_TRUE(waitForText("No tasks match these filters"));
  EXPECT_TRUE(shows("Filters · 1"));
  view->snapshot("hrm_tasks_filtered");
  EXPECT_EQ(
      hrmQuery(hrm.requestsTo("tasks").last()),
      QStringList({"completed=true", "deadline_start=2030-01-01", "deadline_end=2030-01-02"}));

  hrm.script("GET", "tasks", StubResponse::json(Json::object(), 500));
  model->controller()->setFilters([](HrmTaskFilterValues& v) { v.status = false; });
  ASSERT_TRUE(waitForText("Couldn't load the tasks"));
  EXPECT_TRUE(shows("Try again"));
  view->snapshot("hrm_tasks_error");
  // A pull to refresh that fails again says so.
  model->reload();
  ASSERT_TRUE(waitUntil(
      [&] { return view->property("hrmTasksList", "refreshResult").toString() == "failed"; }));
  // "Try again" reloads under the same filter.
  hrm.clearScripts();
  ASSERT_NE(view->item("hrmTasksError"), nullptr);
  QList<QQuickItem*> errorItems;
  walk(view->item("hrmTasksError"), errorItems);
  const auto retry = std::find_if(errorItems.begin(), errorItems.end(), [](QQuickItem* item) {
    return item->property("name").toString() == QLatin1String("Try again");
  });
  ASSERT_NE(retry, errorItems.end());
  ASSERT_TRUE(view->click(*retry));
  ASSERT_TRUE(waitForText("No tasks match these filters"));
  EXPECT_EQ(
      hrmQuery(hrm.requestsTo("tasks").last()),
      QStringList({"completed=false", "deadline_start=2030-01-01", "deadline_end=2030-01-02"}));
  model->clearFilters();
  ASSERT_TRUE(waitForText("Call the candidate back"));
  EXPECT_TRUE(shows("Status"));
  EXPECT_TRUE(shows("Assigned to"));
  EXPECT_TRUE(shows("Filters"));
  EXPECT_FALSE(shows("Clear"));
}

TEST_F(HrmViews, CandidatePageActiveRefusedAndWithoutApplication) {
  hrm.candidates[3] = hrmCandidate(3, "Ann", "Lee");
  hrm.tasks << hrmTask(1, "Phone screen", {{"candidate", {{"id", 3}, {"name", "Ann Lee"}}}});
  load("HrmCandidatePage.qml", {{"candidateId", 3}}, 420, 1100);
  ASSERT_TRUE(waitForText("Ann Lee"));
  ASSERT_TRUE(waitForText("Phone screen"));
  for (const char* text :
       {"Active", "Backend engineer", "Promote to Offer →", "Refuse", "Screen", "Interview",
        "Offer", "Senior", "Mia Stone", "Leo Park", "Female", "candidate@example.org", "LinkedIn",
        "Tasks 1", "Documents 2", "Deadline start → end"})
    EXPECT_TRUE(shows(QString::fromUtf8(text))) << text;
  view->snapshot("hrm_candidate_active");

  auto* model = modelOf<HrmCandidatePageModel>();
  ASSERT_TRUE(model);
  model->promote();
  ASSERT_TRUE(waitUntil([&] { return hrm.requestsTo("applications/300/advance").size() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return !shows("Promote to Offer →") && shows("Refuse"); }));
  EXPECT_TRUE(
      hrm.candidates[3]["latest_job_application"]["hiring_flow_stage"]["application_stage"]["id"] ==
      30);

  model->selectTab(1);
  ASSERT_TRUE(waitForText("CV.pdf"));
  EXPECT_TRUE(shows("Notes.txt"));
  view->snapshot("hrm_candidate_documents");

  ASSERT_TRUE(runTask(model->controller()->refuse(300, QString(), 8)));
  ASSERT_TRUE(waitForText("Refused"));
  EXPECT_FALSE(shows("Refuse"));
  view->snapshot("hrm_candidate_refused");

  Json bare = hrmCandidate(5, "Bo", "Chen");
  bare.erase("latest_job_application");
  bare.erase("documents");
  hrm.candidates[5] = bare;
  load("HrmCandidatePage.qml", {{"candidateId", 5}}, 420, 900);
  ASSERT_TRUE(waitForText("Bo Chen"));
  EXPECT_FALSE(shows("Backend engineer"));
  EXPECT_TRUE(shows("Personal data"));
  view->snapshot("hrm_candidate_no_application");

  load("HrmCandidatePage.qml", {{"candidateId", 404}});
  ASSERT_TRUE(waitForText("Couldn't load the candidate"));
  EXPECT_TRUE(shows("Try again"));
  view->snapshot("hrm_candidate_unknown");
}

TEST_F(HrmViews, OptionSheetSearchesFailsAndRetries) {
  seedHrmOptions(hrm);
  auto tasks = std::make_shared<HrmTasksController>();
  hrm.script("GET", "users/list", StubResponse::json(Json::object(), 500), 1);
  HrmOptionSource source([tasks] { return tasks->optionsOf(HrmOptionKind::users); },
                         QStringLiteral("u2"));
  load("HrmOptionSheet.qml",
       {{"source", QVariant::fromValue<QObject*>(&source)}, {"title", "Assigned to"}});
  ASSERT_TRUE(waitForText("Couldn't load the list"));
  view->snapshot("hrm_option_sheet_failed");
  source.reload();
  ASSERT_TRUE(waitForText("Bo Chen"));
  EXPECT_TRUE(shows("Any"));
  view->snapshot("hrm_option_sheet");
  EXPECT_EQ(source.rows(QStringLiteral("  ANN ")).size(), 1);
  EXPECT_EQ(source.nothingText(QStringLiteral(" zed ")), QStringLiteral("Nothing matches “zed”"));
  EXPECT_EQ(source.rows(QString()).at(2).toMap().value("selected"), true);
}

TEST_F(HrmViews, SheetsShowTheirFields) {
  seedHrmOptions(hrm);
  auto tasks = std::make_shared<HrmTasksController>();
  HrmTaskFiltersState filters(tasks);
  filters.setDay(true, QDate(2024, 3, 7));
  filters.setDay(false, QDate(2024, 3, 5));
  EXPECT_EQ(filters.deadlineFrom(), "05.03.2024") << "an earlier end moves the start";
  load("HrmTaskFiltersSheet.qml", {{"sheetState", QVariant::fromValue<QObject*>(&filters)}});
  for (const char* text : {"Filters", "Author", "Deadline from", "Deadline to", "Task type",
                           "Priority", "Reset", "Apply", "05.03.2024"})
    EXPECT_TRUE(shows(QString::fromUtf8(text))) << text;
  view->snapshot("hrm_filters_sheet");

  HrmRefuseState refuse([tasks] { return tasks->optionsOf(HrmOptionKind::refusalReasons); });
  load("HrmRefuseSheet.qml", {{"sheetState", QVariant::fromValue<QObject*>(&refuse)}});
  EXPECT_TRUE(shows("Pick a reason"));
  EXPECT_FALSE(refuse.canRefuse());
  refuse.setReason(HrmOptionEntity{"8", "Too junior"});
  EXPECT_TRUE(waitForText("Too junior"));
  view->snapshot("hrm_refuse_sheet");

  HrmNewTaskState create(3, tasks);
  load("HrmNewTaskSheet.qml", {{"sheetState", QVariant::fromValue<QObject*>(&create)}});
  EXPECT_TRUE(shows("Pick a type"));
  EXPECT_FALSE(create.canSave(QStringLiteral("Call")));
  create.set(QStringLiteral("type"), HrmOptionEntity{"4", "Call"});
  create.setDeadline(QDate(2024, 3, 5), std::nullopt);
  EXPECT_TRUE(create.canSave(QStringLiteral(" Call ")));
  EXPECT_FALSE(create.canSave(QStringLiteral("   ")));
  ASSERT_TRUE(waitForText("05.03.2024 · 23:59"));
  view->snapshot("hrm_new_task_sheet");
}

}  // namespace

// The hiring pages and sheets offscreen over the fake hiring service, as a member sees them.
// Snapshots go to TARVO_SNAPSHOT_DIR.
#include "desktop/app_router.h"
#include "hrm/hrm_app_router.h"
#include "hrm/hrm_qml.h"
#include "hrm_fixture.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>

#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

namespace {

using namespace hrm;

class HrmViews : public HrmScreensTest {
protected:
  void SetUp() override {
    HrmScreensTest::SetUp();
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    engine = kitEngine();
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    AppRouter::setPresenter({});
  }
  // The page or sheet the hiring mini-app registered under `page`, as its router opens it.
  QmlView& load(const char* page, const QVariantMap& properties, int width = 420,
                int height = 760) {
    registerHrmPages();
    view = openRegisteredPage(QLatin1String(page), properties, engine.get());
    EXPECT_TRUE(view && view->root());
    view->showAt(width, height);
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
  // Whether a mark in `colour` is drawn in the middle of the item's box (the outer fifth on each
  // side left out, where a ring around it may reach): some pixel there has come a quarter of the
  // way or more from what shows at the box's corner towards `colour`. Read from the window's
  // pixels, as a person sees it; a thin stroke is blended with what lies under it.
  bool paints(QQuickItem* item, const QColor& colour) {
    view->settle();
    const QImage shot = view->window()->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    const auto distance = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
             std::abs(a.blue() - b.blue());
    };
    const QPointF corner = item->mapToScene(QPointF(0.5, 0.5)) * ratio;
    const QColor under = shot.pixelColor(corner.toPoint());
    const QRectF box = item->mapRectToScene(QRectF(item->width() * 0.2, item->height() * 0.2,
                                                   item->width() * 0.6, item->height() * 0.6));
    const QRect pixels =
        QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect().intersected(shot.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
      for (int x = pixels.left(); x <= pixels.right(); ++x)
        if (4 * distance(shot.pixelColor(x, y), colour) <= 3 * distance(under, colour)) return true;
    return false;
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
  load("HrmMainPage", {});
  EXPECT_TRUE(shows("HRM"));
  EXPECT_TRUE(shows("Tasks"));
  EXPECT_TRUE(shows("Tasks, their status and who they are for"));
  view->snapshot("hrm_main");
}

TEST_F(HrmViews, TasksPageLoadingEmptyFilteredAndError) {
  auto gate = std::make_shared<StubGate>();
  hrm.script("GET", "tasks",
             StubResponse::json(Json{{"count", 0}, {"results", Json::array()}}).heldBy(gate), 1);
  load("HrmTasksPage", {});
  EXPECT_TRUE(waitForText("HRM tasks"));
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
  // A refresh that fails again keeps the error card.
  const qsizetype asked = hrm.requestsTo("tasks").size();
  model->reload();
  ASSERT_TRUE(waitUntil([&] { return !model->refreshing(); }));
  EXPECT_EQ(hrm.requestsTo("tasks").size(), asked + 1);
  EXPECT_TRUE(shows("Couldn't load the tasks"));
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

// A long list keeps items only for the rows around the view, and still pages as it is scrolled:
// the footer asks for the next page when the end comes near, and every task is reached in order.
TEST_F(HrmViews, TheTasksListBuildsOnlyTheRowsInViewAndPagesAsItScrolls) {
  constexpr int kTasks = 100;
  for (int i = 1; i <= kTasks; ++i)
    hrm.tasks << hrmTask(i, QStringLiteral("Task %1").arg(i).toUtf8().constData(),
                         {{"description", "Ask about the notice period"},
                          {"owner", {{"id", "u1"}, {"name", "Mia Stone"}}}});
  load("HrmTasksPage", {});
  auto* model = modelOf<HrmTasksPageModel>();
  ASSERT_TRUE(model);
  ASSERT_TRUE(waitForText("Task 1"));
  QQuickItem* list = view->item("hrmTasksList");
  ASSERT_TRUE(list);
  const auto builtRows = [&] {
    QList<QQuickItem*> items;
    walk(list, items);
    return std::count_if(items.begin(), items.end(), [](QQuickItem* item) {
      return item->objectName().startsWith(QLatin1String("hrmTaskRow_"));
    });
  };
  qsizetype mostBuilt = builtRows();

  // Pulled down past the header's trigger and let go: the first page is asked for again and the
  // header closes once it is in.
  const QPoint start = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
  QTest::mousePress(view->window(), Qt::LeftButton, {}, start);
  // At a person's pace: a list reads a burst of moves with no time between them as a fling.
  for (int dy = 8; dy <= 240; dy += 8) {
    QTest::qWait(16);
    QTest::mouseMove(view->window(), start + QPoint(0, dy));
  }
  QTest::mouseRelease(view->window(), Qt::LeftButton, {}, start + QPoint(0, 240));
  ASSERT_TRUE(waitUntil([&] { return hrm.requestsTo("tasks").size() == 2; }));
  EXPECT_TRUE(hrmQuery(hrm.requestsTo("tasks").last()).isEmpty());
  QQuickItem* header = refreshHeader(list);
  ASSERT_TRUE(header);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return !model->refreshing() && header->height() == 0;
  }));
  EXPECT_EQ(model->rows().size(), hrm.pageSize) << "the refreshed first page, once";
  // Scrolled down a screen at a time, as a person flicks, until the list's end is in view with
  // nothing more to load.
  ASSERT_TRUE(waitUntil(
      [&] {
        const double end = list->property("originY").toDouble() +
                           list->property("contentHeight").toDouble() - list->height();
        const double y = list->property("contentY").toDouble();
        list->setProperty("contentY", std::min(end, y + 600));
        view->settle();
        mostBuilt = std::max(mostBuilt, builtRows());
        return y >= end - 1 &&
               view->property("loadMoreFooter", "loadState").toString() == QLatin1String("noMore");
      },
      20000))
      << model->rows().size() << " rows, " << hrm.requestsTo("tasks").size() << " lists, y "
      << list->property("contentY").toDouble() << " of "
      << list->property("contentHeight").toDouble() << " "
      << view->property("loadMoreFooter", "loadState").toString().toStdString();
  EXPECT_EQ(model->rows().size(), kTasks);
  EXPECT_TRUE(shows("Task 100"));
  EXPECT_EQ(hrm.requestsTo("tasks").size(), kTasks / hrm.pageSize + 1)
      << "each further page asked for once";
  EXPECT_GT(mostBuilt, 0);
  EXPECT_LT(mostBuilt, 40) << "rows far from the view are not built";
  EXPECT_FALSE(shows("Task 1")) << "the first row is let go too";
  view->snapshot("hrm_tasks_scrolled_to_the_end");

  // Back at the top, the rows in view read their own tasks, in order (items handed from rows
  // scrolled away show nothing of their former task), and the far ones are let go.
  list->setProperty("contentY", list->property("originY"));
  // The titles on screen, top to bottom.
  const auto titlesInView = [&] {
    view->settle();
    QList<QQuickItem*> items;
    walk(list, items);
    const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    QList<std::pair<double, QString>> titles;
    for (auto* item : items) {
      const double y = item->mapToScene({}).y();
      if (item->objectName() == QLatin1String("hrmTaskTitle") && y >= shown.top() &&
          y < shown.bottom())
        titles << std::pair(y, item->property("text").toString());
    }
    std::sort(titles.begin(), titles.end());
    QStringList out;
    for (const auto& title : titles) out << title.second;
    return out;
  };
  QStringList expected;
  ASSERT_TRUE(waitUntil([&] {
    const QStringList shown = titlesInView();
    expected.clear();
    for (qsizetype i = 0; i < shown.size(); ++i) expected << QStringLiteral("Task %1").arg(i + 1);
    return shown.size() >= 5 && shown == expected;
  })) << titlesInView().join(", ").toStdString();
  EXPECT_LT(builtRows(), 40);
  view->snapshot("hrm_tasks_back_at_the_top");
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
}

TEST_F(HrmViews, CandidatePageActiveRefusedAndWithoutApplication) {
  hrm.candidates[3] = hrmCandidate(3, "Ann", "Lee");
  hrm.tasks << hrmTask(1, "Phone screen", {{"candidate", {{"id", 3}, {"name", "Ann Lee"}}}});
  load("HrmCandidatePage", {{"candidateId", 3}}, 420, 1100);
  ASSERT_TRUE(waitForText("Ann Lee"));
  ASSERT_TRUE(waitForText("Phone screen"));
  for (const char* text :
       {"Active", "Backend engineer", "Promote to Offer", "Refuse", "Screen", "Interview", "Offer",
        "Senior", "Mia Stone", "Leo Park", "Female", "candidate@example.org", "LinkedIn", "Tasks 1",
        "Documents 2", "Deadline start → end"})
    EXPECT_TRUE(shows(QString::fromUtf8(text))) << text;
  view->snapshot("hrm_candidate_active");
  // The stage behind the current one is ticked in the dark of the strip.
  QQuickItem* tick = view->item(QStringLiteral("hrmStageCheck"));
  ASSERT_TRUE(tick && tick->isVisible());
  EXPECT_TRUE(paints(tick, QColor(0x1F, 0x23, 0x28))) << "the done stage shows no check mark";

  auto* model = modelOf<HrmCandidatePageModel>();
  ASSERT_TRUE(model);
  // A task added to the candidate joins the tab's list; the row already shown is kept, not
  // built again.
  const auto itemShowing = [&](const QString& text) -> QQuickItem* {
    QList<QQuickItem*> items;
    walk(view->window()->contentItem(), items);
    for (auto* item : items)
      if (item->property("text").toString() == text) return item;
    return nullptr;
  };
  const QPointer<QQuickItem> shownRow = itemShowing("Phone screen");
  ASSERT_TRUE(shownRow);
  hrm.tasks << hrmTask(2, "Check the references",
                       {{"candidate", {{"id", 3}, {"name", "Ann Lee"}}}});
  ASSERT_TRUE(runTask(model->tasks()->load()));
  ASSERT_TRUE(waitForText("Check the references"));
  EXPECT_TRUE(shows("Tasks 2"));
  EXPECT_TRUE(shownRow) << "the shown row was built again";
  EXPECT_EQ(itemShowing("Phone screen"), shownRow.data());
  model->promote();
  ASSERT_TRUE(waitUntil([&] { return hrm.requestsTo("applications/300/advance").size() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return !shows("Promote to Offer") && shows("Refuse"); }));
  EXPECT_TRUE(
      hrm.candidates[3]["latest_job_application"]["hiring_flow_stage"]["application_stage"]["id"] ==
      30);

  model->selectTab(1);
  ASSERT_TRUE(waitForText("CV.pdf"));
  EXPECT_TRUE(shows("Notes.txt"));
  view->snapshot("hrm_candidate_documents");
  // Each document's icon is drawn in blue on its pale square, not in a colour of its own.
  auto* documents = view->item("hrmCandidateDocuments");
  ASSERT_TRUE(documents);
  QList<QQuickItem*> inDocuments;
  walk(documents, inDocuments);
  QQuickItem* docIcon = nullptr;
  for (auto* item : inDocuments)
    if (!docIcon && item->objectName() == QLatin1String("tintedIconIcon")) docIcon = item;
  ASSERT_TRUE(docIcon);
  ASSERT_TRUE(waitUntil([&] { return docIcon->property("status").toInt() == 1; }));
  const QImage shot = view->window()->grabWindow();
  const qreal dpr = view->window()->effectiveDevicePixelRatio();
  const QRectF box = docIcon->mapRectToScene(QRectF(0, 0, docIcon->width(), docIcon->height()));
  int inked = 0;
  for (int y = int(box.top() * dpr); y < int(box.bottom() * dpr); ++y)
    for (int x = int(box.left() * dpr); x < int(box.right() * dpr); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.blue() - c.red() > 80 && c.lightness() < 140) ++inked;
    }
  EXPECT_GT(inked, 10) << "the document icon is blue";

  ASSERT_TRUE(runTask(model->controller()->refuse(300, QString(), 8)));
  ASSERT_TRUE(waitForText("Refused"));
  EXPECT_FALSE(shows("Refuse"));
  view->snapshot("hrm_candidate_refused");

  Json bare = hrmCandidate(5, "Bo", "Chen");
  bare.erase("latest_job_application");
  bare.erase("documents");
  hrm.candidates[5] = bare;
  load("HrmCandidatePage", {{"candidateId", 5}}, 420, 900);
  ASSERT_TRUE(waitForText("Bo Chen"));
  EXPECT_FALSE(shows("Backend engineer"));
  EXPECT_TRUE(shows("Personal data"));
  view->snapshot("hrm_candidate_no_application");

  load("HrmCandidatePage", {{"candidateId", 404}});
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
  load("HrmOptionSheet",
       {{"source", QVariant::fromValue<QObject*>(&source)}, {"title", "Assigned to"}});
  ASSERT_TRUE(waitForText("Couldn't load the list"));
  view->snapshot("hrm_option_sheet_failed");
  source.reload();
  ASSERT_TRUE(waitForText("Bo Chen"));
  EXPECT_TRUE(shows("Any"));
  // Only the current choice carries the green check mark.
  for (const char* row : {"hrmOption_any", "hrmOption_u1", "hrmOption_u2"}) {
    QQuickItem* shown = view->item(QLatin1String(row));
    ASSERT_TRUE(shown) << row;
    const QList<QQuickItem*> items = QmlView::shownItems(shown);
    const auto check = std::find_if(items.begin(), items.end(), [](QQuickItem* item) {
      return item->objectName() == QLatin1String("hrmOptionCheck");
    });
    const bool current = qstrcmp(row, "hrmOption_u2") == 0;
    EXPECT_EQ(check != items.end(), current) << row;
    if (current && check != items.end()) {
      EXPECT_TRUE(paints(*check, QColor(0x0F, 0x7B, 0x5F))) << "the check mark is not drawn green";
    }
  }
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
  load("HrmTaskFiltersSheet", {{"sheetState", QVariant::fromValue<QObject*>(&filters)}});
  for (const char* text : {"Filters", "Author", "Deadline from", "Deadline to", "Task type",
                           "Priority", "Reset", "Apply", "05.03.2024"})
    EXPECT_TRUE(shows(QString::fromUtf8(text))) << text;
  view->snapshot("hrm_filters_sheet");

  HrmRefuseState refuse([tasks] { return tasks->optionsOf(HrmOptionKind::refusalReasons); });
  load("HrmRefuseSheet", {{"sheetState", QVariant::fromValue<QObject*>(&refuse)}});
  EXPECT_TRUE(shows("Pick a reason"));
  EXPECT_FALSE(refuse.canRefuse());
  // Held down, the reason's box shows the press; let go away from it (so that nothing opens),
  // it is white again.
  QQuickItem* box = view->item(QStringLiteral("hrmSheetFieldBox"));
  ASSERT_TRUE(box);
  const auto boxColour = [&] {
    view->settle();
    const QImage shot = view->window()->grabWindow();
    return shot.pixelColor(
        (box->mapToScene(QPointF(box->width() - 30, 6)) * shot.devicePixelRatio()).toPoint());
  };
  const QColor white = boxColour();
  const QPoint onBox = box->mapToScene(QPointF(box->width() - 30, 6)).toPoint();
  const QPoint away = box->mapToScene(QPointF(box->width() / 2, -40)).toPoint();
  QTest::mousePress(view->window(), Qt::LeftButton, Qt::NoModifier, onBox);
  EXPECT_TRUE(waitUntil([&] { return boxColour() == QColor(0xF1, 0xF3, 0xF5); }))
      << "the press does not show";
  QTest::mouseMove(view->window(), away);
  QTest::mouseRelease(view->window(), Qt::LeftButton, Qt::NoModifier, away);
  EXPECT_TRUE(waitUntil([&] { return boxColour() == white; }));
  EXPECT_EQ(view->item("hrmOptionSheet"), nullptr) << "a press let go elsewhere opened the list";
  refuse.setReason(HrmOptionEntity{"8", "Too junior"});
  EXPECT_TRUE(waitForText("Too junior"));
  view->snapshot("hrm_refuse_sheet");

  HrmNewTaskState create(3, tasks);
  load("HrmNewTaskSheet", {{"sheetState", QVariant::fromValue<QObject*>(&create)}});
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

namespace {
// Pulled down, the tasks list reads its first page again and the candidate page reads the
// candidate and its tasks side by side: the kit's header says "refreshing" until every one of
// those loads is in, and closes then.
TEST_F(HrmViews, APulledListSaysRefreshingUntilItsLoadsAreIn) {
  struct Case {
    const char* name;
    const char* page;
    QVariantMap properties;
    QString list, loaded, held, answered;  // `answered` goes out at once; empty: nothing else
  };
  const Case cases[] = {
      {"the candidate, its tasks in first",
       "HrmCandidatePage",
       {{"candidateId", 3}},
       "hrmCandidateList",
       "Phone screen",
       "candidates/3",
       "tasks"},
      {"the candidate's tasks, the candidate in first",
       "HrmCandidatePage",
       {{"candidateId", 3}},
       "hrmCandidateList",
       "Phone screen",
       "tasks",
       "candidates/3"},
      {"the tasks page", "HrmTasksPage", {}, "hrmTasksList", "Phone screen", "tasks", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HrmWorld::get().reset();
    hrm.candidates[3] = hrmCandidate(3, "Ann", "Lee");
    hrm.tasks = {hrmTask(1, "Phone screen", {{"candidate", {{"id", 3}, {"name", "Ann Lee"}}}})};
    load(c.page, c.properties, 420, 900);
    ASSERT_TRUE(waitForText(c.loaded));
    QQuickItem* list = view->item(c.list);
    ASSERT_TRUE(list);
    QQuickItem* header = refreshHeader(list);
    ASSERT_TRUE(header) << "the kit's header";

    // What goes out at once differs from what is shown, so its answer shows when it is in.
    hrm.candidates[3]["first_name"] = "Anna";
    hrm.tasks[0]["title"] = "Second screen";
    auto gate = std::make_shared<StubGate>();
    hrm.hold("GET", c.held, gate, 1);
    pullDown(*view, list, 200, [&] { EXPECT_EQ(refreshHeaderText(list), ::tr("release_ready")); });
    ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; }));
    if (!c.answered.isEmpty()) {
      ASSERT_TRUE(waitForText(c.answered == QLatin1String("tasks") ? QStringLiteral("Second screen")
                                                                   : QStringLiteral("Anna Lee")));
    }
    view->settle();
    EXPECT_EQ(refreshHeaderText(list), ::tr("refreshing"));
    EXPECT_GT(header->height(), 0) << "open while a load runs";
    view->snapshot(QStringLiteral("hrm_pull_refreshing_") + c.list);
    gate->open();
    EXPECT_TRUE(waitUntil([&] {
      view->settle();
      return header->height() == 0;
    })) << "closed once every load is in";
    view.reset();
  }
}

// A candidate's photo and the photos of the people about them are cut to their shapes, the
// candidate's to a square with curved corners, a person's to a circle: at each corner the card
// shows through.
TEST_F(HrmViews, PhotosAreCutToTheirAvatarsShape) {
  PhotoServer photos;
  Json candidate = hrmCandidate(3, "Ann", "Lee");
  candidate["photo"] = photos.url("/photo.png").toStdString();
  candidate["owner"]["photo"] = photos.url("/photo.png").toStdString();
  hrm.candidates[3] = candidate;
  load("HrmCandidatePage", {{"candidateId", 3}}, 420, 900);
  ASSERT_TRUE(waitForText("Ann Lee"));
  struct Case {
    const char* avatar;
    bool square;
  };
  for (const Case& c : {Case{"hrmCandidateAvatar", true}, Case{"hrmPersonAvatar", false}}) {
    SCOPED_TRACE(c.avatar);
    QQuickItem* avatar = view->item(QLatin1String(c.avatar));
    ASSERT_TRUE(avatar);
    // Read from the window's pixels once the picture shows in the avatar's middle.
    // A 56-unit square has corners of 12 units.
    const qreal r = c.square ? avatar->width() * 12 / 56 : avatar->width() / 2;
    EXPECT_TRUE(isCutToItsCorners(*view, avatar, {r, r, r, r}, Qt::red));
    // What shows in the cut corner is the card behind, not the initials' colour.
    const QColor behind = pixelOf(*view, avatar, QPointF(-3, avatar->height() / 2));
    EXPECT_EQ(pixelOf(*view, avatar, QPointF(1.5, 1.5)), behind);
  }
  view->snapshot("hrm_candidate_photos");
}
}  // namespace

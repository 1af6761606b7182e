// The tasks pages offscreen over the in-memory task service: the desktop page (today, a list, a
// search, an open task), the detail page of a service task and of a task written down in the app,
// and the compact tab. Snapshots go to TARVO_SNAPSHOT_DIR.
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "tasks/task_list_controller.h"
#include "tasks/tasks_models.h"
#include "tasks_fakes.h"
#include "ui_kit/tests/kit_engine.h"
#include "ui_kit/theme/theme.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/async.h"
#include "support/manual_clock.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

namespace {

using namespace tms;
using namespace taskstest;

TmsUserEntity person(qint64 id, const QString& name) {
  return TmsUserEntity{.id = id, .fullName = name};
}

TaskEntity launchTask(int assignees) {
  TaskEntity t;
  t.id = 12;
  t.key = QStringLiteral("WEB-12");
  t.title = QStringLiteral("Write the launch post");
  t.description = QStringLiteral("  Announce the new site.  ");
  t.status = status(1, "To do", "to_do");
  t.priority = QStringLiteral("urgent");
  t.projectId = 71;
  t.project = TaskProjectEntity{71, QStringLiteral("WEB"), QStringLiteral("Website launch")};
  t.author = person(1, QStringLiteral("Ana Avram"));
  t.createdAt = QDateTime(QDate(2026, 5, 10), QTime(9, 15));
  t.dueDate = QDateTime(QDate(2026, 5, 13), QTime(0, 0));
  t.trackedMinutes = 90;
  t.subtaskCount = 4;
  t.subtaskDoneCount = 1;
  t.isBlocked = true;
  QList<TmsUserEntity> people;
  for (int i = 0; i < assignees; ++i)
    people << person(i + 1, QStringLiteral("Person %1").arg(i + 1));
  t.assignees = people;
  return t;
}

class TasksViews : public ::testing::Test {
protected:
  void SetUp() override {
    repo.summaries = {MyTasksSummaryEntity{.assigned = 4, .dueToday = 2, .scheduled = 1}};
    ProjectEntity web = project(71, QStringLiteral("Website launch"));
    web.icon = ProjectIconEntity{QStringLiteral("rocket"), QStringLiteral("#2F54EB")};
    web.tasksTotal = 12;
    web.tasksDone = 5;
    web.webUrl = QStringLiteral("https://tms.example/projects/71/");
    repo.projectPages = {projectsPage({web, project(72, QStringLiteral("Office move"))}, false)};
    repo.taskPages = {TasksPageEntity{.tasks = QList<TaskEntity>{launchTask(1)}}};
    repo.statuses =
        QList<TaskStatusEntity>{status(1, "To do", "to_do"), status(2, "In progress", "started"),
                                status(3, "Done", "done", true)};
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    engine = kitEngine();
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    AppRouter::setPresenter({});
    tms::ShellTasks::stop();
    ControllerRegistry::instance().remove<TaskController>();
  }
  // The page or sheet the tasks registered under `page`, as the program opens it.
  QmlView& load(const char* page, const QVariantMap& properties, int width, int height) {
    tms::registerTaskPages();
    view = openRegisteredPage(QLatin1String(page), properties, engine.get());
    EXPECT_TRUE(view && view->root());
    view->showAt(width, height);
    return *view;
  }
  bool shown(const QString& name) {
    QQuickItem* item = view->item(name);
    return item && item->isVisible();
  }
  QList<QQuickItem*> all(const QString& name) {
    QList<QQuickItem*> out;
    for (auto* item : view->shownItems())
      if (item->objectName() == name) out << item;
    return out;
  }
  QStringList texts() { return view->shownTexts(); }
  // The open option sheet's row for `value`; null when it shows none.
  QQuickItem* option(const QString& value) {
    for (auto* row : all("taskOption"))
      if (row->property("modelData").toMap().value("value") == value) return row;
    return nullptr;
  }

  ManualClock clock{QDateTime(QDate(2026, 5, 12), QTime(10, 0))};
  FakeTmsRepository& repo = freshTmsWorld();
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  QStringList snacks;
};

TEST_F(TasksViews, TheDesktopPageStartsOnTodayAndOpensListsSearchesAndTasks) {
  load("DesktopTasksPage", {}, 1280, 800);
  ASSERT_TRUE(waitUntil([&] { return all("projectRow").size() == 2; }));
  view->settle();
  EXPECT_EQ(view->text("taskColumnTitle"), ::tr(QStringLiteral("today")));
  EXPECT_TRUE(view->item("smartListCard_today")->property("selected").toBool());
  EXPECT_TRUE(texts().contains(QStringLiteral("7")));  // 12 tasks of which 5 are done
  EXPECT_TRUE(shown("openTmsRow"));
  view->snapshot("tasks_desktop_today");

  // A list: its open tasks in its own colour.
  ASSERT_TRUE(view->click(all("projectRow").first()));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return !all("taskRow").isEmpty();
  }));
  EXPECT_EQ(view->text("taskColumnTitle"), QStringLiteral("Website launch"));
  EXPECT_FALSE(view->item("smartListCard_today")->property("selected").toBool());
  view->snapshot("tasks_desktop_list");

  // The task opens in the detail column with its close button.
  ASSERT_TRUE(view->click(all("taskRow").first()));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown("taskDetailClose");
  }));
  EXPECT_EQ(view->text("taskDetailTitle"), QStringLiteral("Write the launch post"));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return view->item("taskDetailColumn")->width() == 440;
  }));
  view->snapshot("tasks_desktop_detail");
  ASSERT_TRUE(view->click(QStringLiteral("taskDetailClose")));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return view->item("taskDetailColumn")->width() == 0;
  }));

  // A search shows the search view; no card or list is marked meanwhile.
  auto* home = TaskController::registered().get();
  ASSERT_NE(home, nullptr);
  home->addTask(localRow(QStringLiteral("Buy printer paper"), std::nullopt));
  view->item("tasksSearch")->forceActiveFocus();
  view->typeText(QStringLiteral("printer"));
  view->settle();
  EXPECT_EQ(view->text("taskColumnTitle"), ::tr(QStringLiteral("search")));
  EXPECT_EQ(home->search(), QStringLiteral("printer"));
  EXPECT_EQ(all("taskRow").size(), 1);
  view->snapshot("tasks_desktop_search");
}

// The member's workspace alone publishes the today panel's tasks from its one controller; the
// desktop page opens the task the shell asks for by key. A page that was showing before the
// workspace started hands its controller over: its end takes neither the controller nor the panel's
// tasks away, which go only when the workspace stops.
TEST_F(TasksViews, TheTodayPanelFollowsTheWorkspacesTasksAndTheShellOpensOneByKey) {
  load("DesktopTasksPage", {}, 1280, 800);
  auto home = TaskController::registered();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(TodayFeed::instance().tasks().has_value()) << "a page publishes nothing";
  tms::ShellTasks::start();
  EXPECT_EQ(TaskController::registered(), home) << "the workspace takes on the page's controller";
  ASSERT_TRUE(TodayFeed::instance().tasks().has_value());
  EXPECT_TRUE(TodayFeed::instance().tasks()->isEmpty());

  auto row = std::const_pointer_cast<TaskViewItem>(
      localRow(QStringLiteral("Call the printer"), clock.now().addSecs(3600)));
  row->key = QStringLiteral("T-4811");
  row->status = TaskStatus::inProgress;
  row->hasDueTime = true;
  home->addTask(row);
  ASSERT_EQ(TodayFeed::instance().tasks()->size(), 1);
  const TodayTask& entry = TodayFeed::instance().tasks()->first();
  EXPECT_EQ(entry.id, QStringLiteral("T-4811"));
  EXPECT_EQ(entry.title, QStringLiteral("Call the printer"));
  EXPECT_TRUE(entry.inProgress);
  EXPECT_TRUE(entry.hasDueTime);
  EXPECT_EQ(entry.due, clock.now().addSecs(3600));
  EXPECT_EQ(entry.detail.value("key").toString(), QStringLiteral("T-4811"));

  // An unknown key opens nothing; the task's key opens its detail.
  view->root()->setProperty("selectedTaskKey", QStringLiteral("T-9999"));
  view->settle();
  EXPECT_FALSE(shown("taskDetailClose"));
  view->root()->setProperty("selectedTaskKey", QStringLiteral("T-4811"));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown("taskDetailClose");
  }));
  EXPECT_EQ(view->text("taskDetailTitle"), QStringLiteral("Call the printer"));

  view.reset();
  EXPECT_EQ(TaskController::registered(), home) << "the page's end took the member's controller";
  ASSERT_TRUE(TodayFeed::instance().tasks().has_value()) << "the page's end took the tasks block";
  home->addTask(localRow(QStringLiteral("Order toner"), std::nullopt));
  EXPECT_EQ(TodayFeed::instance().tasks()->size(), 2) << "the panel no longer follows the tasks";
  tms::ShellTasks::stop();
  EXPECT_FALSE(TodayFeed::instance().tasks().has_value());
  EXPECT_EQ(TaskController::registered(), nullptr);
}

TEST_F(TasksViews, TheDetailShowsFiveAvatarsAndTheRestAsACount) {
  load("TaskDetailPage", {{"task", rowMap(TaskListController::fromTms(launchTask(7)), tmsToday())}},
       440, 800);
  view->settle();
  EXPECT_TRUE(texts().contains(QStringLiteral("+2")));
  EXPECT_EQ(all("userAvatar").size(), 5);
  EXPECT_TRUE(texts().contains(QStringLiteral("1h 30m")));
  EXPECT_TRUE(texts().contains(::tr(QStringLiteral("task_blocked"))));
  EXPECT_TRUE(texts().contains(QStringLiteral("Announce the new site.")));
  EXPECT_TRUE(view->item("taskStatusPill")->property("editable").toBool());
  view->snapshot("tasks_detail_seven_assignees");

  // A refused priority: the snack bar says so and the old priority shows again.
  repo.updateAnswer = std::unexpected(FakeTmsRepository::lost());
  ASSERT_TRUE(view->click(QStringLiteral("taskPriorityPill")));
  view->settle();
  QQuickItem* low = option(QStringLiteral("low"));
  ASSERT_NE(low, nullptr);
  view->snapshot("tasks_detail_priority_sheet");
  // The current priority's row carries a check that shows on its white row: drawn in the accent.
  QQuickItem* urgent = option(QStringLiteral("urgent"));
  ASSERT_NE(urgent, nullptr);
  QQuickItem* check = urgent->findChild<QQuickItem*>(QStringLiteral("taskOptionCheck"));
  ASSERT_TRUE(check && check->isVisible());
  const QImage shown = view->window()->grabWindow();
  const qreal scale = shown.width() / view->window()->width();
  const QRectF box = check->mapRectToScene(QRectF(0, 0, check->width(), check->height()));
  // Inked: well away from the white row and leaning to the accent's green-blue.
  const QColor accent = Theme::instance().accent();
  int inked = 0;
  for (int y = int(box.top() * scale); y < int(box.bottom() * scale); ++y)
    for (int x = int(box.left() * scale); x < int(box.right() * scale); ++x) {
      const QColor pixel = shown.pixelColor(x, y);
      const int fromWhite = (255 - pixel.red()) + (255 - pixel.green()) + (255 - pixel.blue());
      if (fromWhite > 120 && pixel.green() > pixel.red() + 30 && accent.green() > accent.red())
        ++inked;
    }
  EXPECT_GT(inked, 10) << "the check is drawn in the accent";
  EXPECT_FALSE(option(QStringLiteral("high"))
                   ->findChild<QQuickItem*>(QStringLiteral("taskOptionCheck"))
                   ->isVisible());
  ASSERT_TRUE(view->click(low));
  ASSERT_TRUE(waitUntil([&] { return !snacks.isEmpty(); }));
  EXPECT_EQ(snacks, QStringList{::tr(QStringLiteral("task_update_failed"))});
  view->settle();
  EXPECT_EQ(view->item("taskPriorityPill")->property("label").toString(),
            ::tr(QStringLiteral("task_priority_urgent")));
}

// A change saved while the activity shows: the change joins the task's day, and the day and its
// creation entry stay the items they were.
TEST_F(TasksViews, TheActivityKeepsItsDayAndEntriesWhenTheTaskChanges) {
  load("TaskDetailPage", {{"task", rowMap(TaskListController::fromTms(launchTask(1)), tmsToday())}},
       440, 1400);
  view->settle();
  const QString day = QStringLiteral("taskActivityDay_2026-05-10");
  const QPointer<QQuickItem> dayBlock = view->item(day);
  const QPointer<QQuickItem> created = view->item(QStringLiteral("taskActivityEntry_created"));
  ASSERT_TRUE(dayBlock && created);
  EXPECT_FALSE(view->item(QStringLiteral("taskActivityEntry_changed")));
  TaskEntity saved = launchTask(1);
  saved.priority = QStringLiteral("low");
  saved.modifiedAt = saved.createdAt->addSecs(3600);
  saved.modifier = person(2, QStringLiteral("Dan Pop"));
  repo.updateAnswer = std::optional<TaskEntity>{saved};
  ASSERT_TRUE(view->click(QStringLiteral("taskPriorityPill")));
  view->settle();
  QQuickItem* low = option(QStringLiteral("low"));
  ASSERT_NE(low, nullptr);
  ASSERT_TRUE(view->click(low));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return view->item(QStringLiteral("taskActivityEntry_changed")) != nullptr;
  }));
  EXPECT_TRUE(dayBlock) << "the day was built again";
  EXPECT_EQ(dayBlock, view->item(day));
  EXPECT_TRUE(created) << "the creation entry was built again";
  EXPECT_EQ(created, view->item(QStringLiteral("taskActivityEntry_created")));
  EXPECT_EQ(dayBlock->property("row").toMap().value("count").toInt(), 2);
}

TEST_F(TasksViews, ATaskWrittenDownInTheAppIsReadOnly) {
  load("TaskDetailPage",
       {{"task", rowMap(localRow(QStringLiteral("Water the plants"), std::nullopt), tmsToday())}},
       440, 700);
  view->settle();
  EXPECT_FALSE(view->item("taskStatusPill")->property("editable").toBool());
  EXPECT_FALSE(view->item("taskPriorityPill")->property("editable").toBool());
  EXPECT_FALSE(shown("taskDetailWeb"));
  EXPECT_FALSE(shown("taskStatusRow"));
  EXPECT_TRUE(texts().contains(::tr(QStringLiteral("task_status_todo"))));
  view->snapshot("tasks_detail_personal");
  ASSERT_TRUE(view->click(QStringLiteral("taskStatusPill")));
  view->settle();
  EXPECT_TRUE(all("taskOptionSheet").isEmpty() || !shown("taskOption"));
  EXPECT_TRUE(repo.updates.isEmpty());
}

// The lists card shows a progress indicator while the first lists load, then the lists.
TEST_F(TasksViews, TheCompactTabShowsTilesAndLists) {
  repo.holdProjects = true;
  load("TaskPage", {}, 420, 860);
  view->settle();
  EXPECT_TRUE(shown("projectsLoading"));
  EXPECT_FALSE(shown("projectsEmpty"));
  view->snapshot("tasks_compact_loading");
  repo.releaseProjects();
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return all("projectRow").size() == 2;
  }));
  EXPECT_FALSE(shown("projectsLoading"));
  EXPECT_EQ(all("smartListTile_today").size(), 1);
  EXPECT_TRUE(texts().contains(QStringLiteral("2")));  // due today from the summary
  view->snapshot("tasks_compact");
}

// Every smart list's icon is drawn white on its coloured tile: an icon the catalogue always paints
// in one colour of its own would show none.
TEST_F(TasksViews, EverySmartListTileDrawsItsIconWhite) {
  load("TaskPage", {}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return all("projectRow").size() == 2;
  }));
  const QImage shot = view->window()->grabWindow();
  const qreal dpr = view->window()->effectiveDevicePixelRatio();
  for (const char* name : {"today", "scheduled", "all", "highPriority", "overdue", "noDate"}) {
    auto* tile = view->item(QStringLiteral("smartListTile_") + QLatin1String(name));
    ASSERT_NE(tile, nullptr) << name;
    auto* icon = tile->findChild<QQuickItem*>(QStringLiteral("smartListIcon"));
    ASSERT_NE(icon, nullptr) << name;
    ASSERT_TRUE(waitUntil([&] { return icon->property("status").toInt() == 1; })) << name;
    const QRectF box = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
    int white = 0;
    for (int y = int(box.top() * dpr); y < int(box.bottom() * dpr); ++y)
      for (int x = int(box.left() * dpr); x < int(box.right() * dpr); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.red() > 235 && c.green() > 235 && c.blue() > 235) ++white;
      }
    EXPECT_GT(white, 10) << name << ": the icon's strokes are white";
  }
}

// Priority is marked with a flag wherever it shows: the row's due line, the detail's pill and
// field, the new task's chip and the high-priority tile; the new task's kind keeps its tag.
TEST_F(TasksViews, PriorityIsMarkedWithAFlag) {
  const auto iconBelow = [](QQuickItem* item, const char* name) -> QString {
    auto* icon = item ? item->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    return icon ? icon->property("name").toString() : QStringLiteral("(no icon)");
  };
  load("TaskPage", {}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return all("projectRow").size() == 2;
  }));
  EXPECT_EQ(iconBelow(view->item("smartListTile_highPriority"), "smartListIcon"), "flag");

  load("DesktopTasksPage", {}, 1280, 800);
  ASSERT_TRUE(waitUntil([&] { return all("projectRow").size() == 2; }));
  ASSERT_TRUE(view->click(all("projectRow").first()));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return !all("taskRow").isEmpty();
  }));
  EXPECT_EQ(iconBelow(all("taskRow").first(), "taskPriorityFlag"), "flag");
  ASSERT_TRUE(view->click(all("taskRow").first()));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return shown("taskPriorityPill");
  }));
  EXPECT_EQ(view->property("taskPriorityPill", "icon").toString(), "flag");

  load("TaskCreateSheet",
       {{"nextKey", QStringLiteral("T-4810")}, {"initials", QStringLiteral("AA")}}, 480, 700);
  view->settle();
  EXPECT_EQ(view->property("taskPriorityChip", "icon").toString(), "flag");
  EXPECT_EQ(view->property("taskKindChip", "icon").toString(), "tagPrice");
}

// A person's pull on `list`: pressed near its top, moved down `by` pixels a step at a time,
// `whilePulled` looked at, then let go.
void pullDown(QmlView& view, QQuickItem* list, int by, const std::function<void()>& whilePulled) {
  const QPoint start = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
  QTest::mousePress(view.window(), Qt::LeftButton, {}, start);
  for (int dy = 8; dy <= by; dy += 8) QTest::mouseMove(view.window(), start + QPoint(0, dy));
  view.settle();
  whilePulled();
  QTest::mouseRelease(view.window(), Qt::LeftButton, {}, start + QPoint(0, by));
}

QString headerText(QQuickItem* list) {
  auto* text = list->findChild<QQuickItem*>(QStringLiteral("refreshText"));
  return text ? text->property("text").toString() : QStringLiteral("(no refresh header)");
}

// Pulled down past the refresh header's trigger and let go, the compact tab loads its lists and
// counts again; the header stays open saying so until the lists are in. A shorter pull loads
// nothing.
TEST_F(TasksViews, PullingTheCompactTabDownLoadsItsListsAgain) {
  load("TaskPage", {}, 420, 860);
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return all("projectRow").size() == 2;
  }));
  QQuickItem* layer = view->item(QStringLiteral("taskHomeLayer"));
  ASSERT_NE(layer, nullptr);
  auto* header = layer->findChild<QQuickItem*>(QStringLiteral("pullToRefresh"));
  ASSERT_NE(header, nullptr);
  const int projects = repo.projectCalls;
  const int summaries = repo.summaryCalls;

  pullDown(*view, layer, 48, [&] { EXPECT_EQ(headerText(layer), ::tr("pull_to_refresh")); });
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return header->height() == 0;
  }));
  EXPECT_EQ(repo.projectCalls, projects) << "a pull short of the trigger";

  // The list and the tile that stay through the reload.
  const auto projectRow = [&](qint64 id) -> QPointer<QQuickItem> {
    for (QQuickItem* row : all("projectRow"))
      if (row->property("row").toMap().value("id").toLongLong() == id) return row;
    return nullptr;
  };
  const QPointer<QQuickItem> officeMove = projectRow(72);
  const QPointer<QQuickItem> todayTile = view->item(QStringLiteral("smartListTile_today"));
  ASSERT_TRUE(officeMove && todayTile);
  repo.holdProjects = true;
  repo.projectPages = {projectsPage({project(72, QStringLiteral("Office move"))}, false)};
  repo.summaries = {MyTasksSummaryEntity{.assigned = 1}};
  pullDown(*view, layer, 200, [&] { EXPECT_EQ(headerText(layer), ::tr("release_ready")); });
  ASSERT_TRUE(waitUntil([&] { return repo.projectCalls == projects + 1; }));
  EXPECT_EQ(repo.summaryCalls, summaries + 1);
  view->settle();
  EXPECT_EQ(headerText(layer), ::tr("refreshing"));
  EXPECT_GT(header->height(), 0) << "open while the lists load";
  view->snapshot("tasks_compact_refreshing");
  repo.releaseProjects();
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return all("projectRow").size() == 1 && header->height() == 0;
  }));
  EXPECT_EQ(layer->property("contentY").toDouble(), layer->property("originY").toDouble())
      << "back at the top of the tab";
  EXPECT_TRUE(officeMove && officeMove == projectRow(72)) << "the list that stayed kept its row";
  EXPECT_TRUE(todayTile && todayTile == view->item(QStringLiteral("smartListTile_today")))
      << "the tile kept its item while its count changed";
}

// The list pages pull to refresh the same way: pulled past the header's trigger and let go, a
// list's tasks, or the smart lists' projects and counts, are asked for again; the header stays on
// "refreshing" while that load runs and closes once it is in, the list back at its top.
TEST_F(TasksViews, PullingAListPageDownLoadsItAgainWithTheHeaderOpenMeanwhile) {
  struct Case {
    const char* page;
    QVariantMap properties;
    int FakeTmsRepository::*calls;  // the load a pull runs
    int rowsAfter;
  };
  TaskEntity second = launchTask(1);
  second.id = 13;
  second.key = QStringLiteral("WEB-13");
  const std::vector<Case> cases{
      {"TaskListPage", {{"projectId", 71}}, &FakeTmsRepository::taskCalls, 2},
      {"SmartListPage",
       {{"smartList", QVariantMap{{"kind", "all"}}}},
       &FakeTmsRepository::projectCalls,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    load(c.page, c.properties, 420, 860);
    auto home = TaskController::registered();
    ASSERT_NE(home, nullptr);
    home->addTask(localRow(QStringLiteral("Buy printer paper"), std::nullopt));
    ASSERT_TRUE(waitUntil([&] {
      view->settle();
      return all("taskRow").size() == 1 && !home->loading();
    }));
    QQuickItem* rows = view->item(QStringLiteral("taskRows"));
    ASSERT_NE(rows, nullptr);
    auto* header = rows->findChild<QQuickItem*>(QStringLiteral("pullToRefresh"));
    ASSERT_NE(header, nullptr);
    const int before = repo.*c.calls;
    repo.taskPages = {TasksPageEntity{.tasks = QList<TaskEntity>{launchTask(1), second}}};
    repo.holdTaskCall = repo.taskCalls + 1;
    repo.holdProjects = true;
    pullDown(*view, rows, 200, [&] { EXPECT_EQ(headerText(rows), ::tr("release_ready")); });
    ASSERT_TRUE(waitUntil([&] { return repo.*c.calls == before + 1; }));
    view->settle();
    EXPECT_EQ(headerText(rows), ::tr("refreshing"));
    EXPECT_GT(header->height(), 0) << "open while the load runs";
    repo.releaseTasks();
    repo.releaseProjects();
    ASSERT_TRUE(waitUntil([&] {
      view->settle();
      return header->height() == 0 && all("taskRow").size() == c.rowsAfter;
    }));
    EXPECT_EQ(rows->property("contentY").toDouble(), rows->property("originY").toDouble());
    view.reset();
    ControllerRegistry::instance().remove<TaskController>();
  }
}

// Typing filters the tasks written down in the app; Escape closes the search and stays on the
// page, clearing the text, so the field opens empty again; a second Escape is no longer the
// page's: it goes on to the window, so back leaves as usual.
TEST_F(TasksViews, TheCompactSearchClosesOnEscapeAndOpensEmpty) {
  load("TaskPage", {}, 420, 860);
  auto home = TaskController::registered();
  ASSERT_NE(home, nullptr);
  home->addTask(localRow(QStringLiteral("Buy printer paper"), std::nullopt));
  home->addTask(localRow(QStringLiteral("Call the landlord"), std::nullopt));
  const auto searching = [&] { return view->root()->property("searching").toBool(); };
  const auto field = [&] { return view->item(QStringLiteral("conversationsSearchField")); };
  // Whether a press of Escape was taken by an item of the window or went on unhandled.
  const auto escapeTaken = [&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view->window(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view->window(), &release);
    view->settle();
    return press.isAccepted();
  };

  ASSERT_TRUE(view->click(QStringLiteral("taskSearchSwitch")));
  view->settle();
  ASSERT_NE(field(), nullptr);
  EXPECT_TRUE(field()->hasActiveFocus());
  view->typeText(QStringLiteral("printer"));
  view->settle();
  EXPECT_EQ(home->search(), QStringLiteral("printer"));
  EXPECT_EQ(all("taskRow").size(), 1);
  view->snapshot("tasks_compact_search");

  EXPECT_TRUE(escapeTaken()) << "open, the search takes Escape";
  EXPECT_FALSE(searching());
  EXPECT_EQ(home->search(), QString());
  EXPECT_TRUE(shown("taskAddButton"));
  EXPECT_FALSE(escapeTaken()) << "closed, Escape goes on past the page";
  EXPECT_FALSE(searching());

  ASSERT_TRUE(view->click(QStringLiteral("taskSearchSwitch")));
  view->settle();
  ASSERT_NE(field(), nullptr);
  EXPECT_EQ(field()->property("text").toString(), QString());
  EXPECT_EQ(all("taskRow").size(), 2);
  // The switch's close icon closes it too.
  ASSERT_TRUE(view->click(QStringLiteral("taskSearchSwitch")));
  view->settle();
  EXPECT_FALSE(searching());
}

TEST_F(TasksViews, TheSheetsFillTheKeyAndEnableTheirButtons) {
  load("CreateListSheet", {}, 480, 760);
  view->item("listNameInput")->forceActiveFocus();
  view->typeText(QStringLiteral("Sales pipeline"));
  view->settle();
  EXPECT_EQ(view->item("listKeyInput")->property("text").toString(), QStringLiteral("SP"));
  EXPECT_DOUBLE_EQ(view->item("createListCreate")->opacity(), 1.0);
  view->item("listKeyInput")->forceActiveFocus();
  view->pressKey(Qt::Key_End);
  view->typeText(QStringLiteral("-x!"));
  view->settle();
  EXPECT_EQ(view->item("listKeyInput")->property("text").toString(), QStringLiteral("SPx"));
  view->snapshot("tasks_create_list_sheet");
  // Through every keystroke the field shows the key the model sends: filtered, cut at ten,
  // cleared (the name leads again) and renamed.
  const auto keyShown = [&] { return view->item("listKeyInput")->property("text").toString(); };
  const auto keySent = [&] { return view->property("createListForm", "key").toString(); };
  view->typeText(QStringLiteral("a-"));
  view->settle();
  EXPECT_EQ(keyShown(), QStringLiteral("SPxa"));
  EXPECT_EQ(keySent(), keyShown());
  view->typeText(QStringLiteral("bcdefghij"));
  view->settle();
  EXPECT_EQ(keyShown(), QStringLiteral("SPxabcdefg"));
  EXPECT_EQ(keySent(), keyShown());
  for (int i = 0; i < 10; ++i) view->pressKey(Qt::Key_Backspace);
  view->settle();
  EXPECT_EQ(keySent(), QString());
  view->item("listNameInput")->forceActiveFocus();
  view->typeText(QStringLiteral(" deals"));
  view->settle();
  EXPECT_EQ(keySent(), QStringLiteral("SPD"));
  EXPECT_EQ(keyShown(), keySent());
  // The description starts two lines high, grows with each further line up to five, and then
  // keeps the line being written in view.
  ASSERT_NE(view->item("listDescriptionBox"), nullptr);
  const auto boxHeight = [&] { return view->item("listDescriptionBox")->height(); };
  const qreal twoLines = boxHeight();
  view->item("listDescriptionInput")->forceActiveFocus();
  QList<qreal> heights;
  for (int line = 1; line <= 7; ++line) {
    if (line > 1) view->pressKey(Qt::Key_Return);
    view->typeText(QStringLiteral("Line %1").arg(line));
    view->settle();
    heights << boxHeight();
  }
  EXPECT_EQ(heights[0], twoLines);
  EXPECT_EQ(heights[1], twoLines);
  EXPECT_GT(heights[2], heights[1]) << "a third line";
  EXPECT_GT(heights[4], heights[3]) << "a fifth line";
  EXPECT_EQ(heights[5], heights[4]) << "no higher than five lines";
  EXPECT_EQ(heights[6], heights[4]);
  QQuickItem* input = view->item("listDescriptionInput");
  QQuickItem* box = view->item("listDescriptionBox");
  const QRectF cursor = input->mapRectToItem(box, input->property("cursorRectangle").toRectF());
  EXPECT_GE(cursor.top(), 0.0);
  EXPECT_LE(cursor.bottom(), box->height()) << "the seventh line is in view";
  view->snapshot("tasks_create_list_sheet_long_description");

  load("TaskCreateSheet",
       {{"nextKey", QStringLiteral("T-4810")}, {"initials", QStringLiteral("AA")}}, 480, 700);
  // The assignee chip holds the member's initials in its circle; the kind chip, which opens a
  // menu, ends in a down arrow.
  QQuickItem* avatar =
      view->item("taskAssigneeChip")->findChild<QQuickItem*>(QStringLiteral("chipAvatar"));
  ASSERT_TRUE(avatar && avatar->isVisible());
  ASSERT_FALSE(avatar->childItems().isEmpty());
  EXPECT_EQ(avatar->childItems().first()->property("text").toString(), "AA");
  QQuickItem* arrow =
      view->item("taskKindChip")->findChild<QQuickItem*>(QStringLiteral("chipMenuArrow"));
  EXPECT_TRUE(arrow && arrow->isVisible());
  EXPECT_FALSE(view->property("taskCreateAdd", "enabled").toBool());
  // The description is marked optional after its label.
  ASSERT_NE(view->item("taskDescriptionNote"), nullptr);
  EXPECT_TRUE(view->item("taskDescriptionNote")->isVisible());
  EXPECT_EQ(view->property("taskDescriptionNote", "text").toString(),
            ::tr(QStringLiteral("task_optional")));
  view->item("taskTitleInput")->forceActiveFocus();
  view->typeText(QStringLiteral("Order chairs"));
  view->settle();
  EXPECT_TRUE(view->property("taskCreateAdd", "enabled").toBool());
  view->snapshot("tasks_create_task_sheet");
}

}  // namespace

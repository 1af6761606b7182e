// The tasks home, list and detail controllers over the task service's use cases (in memory).
#include "common/logger.h"
#include "localization/translations.h"
#include "tasks/task_controller.h"
#include "tasks/task_detail_controller.h"
#include "tasks/task_list_controller.h"
#include "tasks_fakes.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/local_zone.h"
#include "support/manual_clock.h"

namespace {

using namespace tms;
using namespace taskstest;

// Gives each test a fresh task service in memory and records what the controllers do to the
// outside: `log` collects the console lines and `published` the task updates sent over the root
// controller's event bus. Tests that need the home controller register it through `home()`; list
// and detail controllers are registered under a tag, which the test removes itself.
class TasksControllers : public ::testing::Test {
protected:
  void SetUp() override {
    // The sink and the listener below write into this fixture, so the sink has to be taken away in
    // `TearDown` before the fixture is destroyed.
    setConsoleLogSink([this](const QString& line) { log << line; });
    events =
        rootPersistentController().eventBus.stream().listen([this](const EventViewModel& event) {
          // The bus carries other events too; the payload is read as a task just for this tag.
          if (event.tag == TaskListController::kTaskUpdated)
            published << event.payload.value<TaskEntity>();
        });
  }
  void TearDown() override {
    // Events reach listeners on a later turn: the ones this test caused arrive here, not in the
    // next test's list.
    QCoreApplication::processEvents();
    setConsoleLogSink(nullptr);
    ControllerRegistry::instance().remove<TaskController>();
  }
  // Registering the controller is what starts its loads: the tests call nothing further and just
  // wait for the summary or for `loading()` to end.
  std::shared_ptr<TaskController> home() {
    return ControllerRegistry::instance().put(std::make_shared<TaskController>());
  }

  FakeTmsRepository& repo = freshTmsWorld();
  QStringList log;
  Subscription events;
  QList<TaskEntity> published;
};

TEST_F(TasksControllers, TileCountsAddTheSummaryToTheLocalRowsThatMatchTheSearch) {
  ManualClock clock(QDateTime(QDate(2026, 5, 12), QTime(10, 0)));
  MyTasksSummaryEntity summary;
  summary.dueToday = 3;
  summary.assigned = 5;
  repo.summaries = {summary};
  auto controller = home();
  ASSERT_TRUE(waitUntil([&] { return controller->summary().has_value(); }));
  EXPECT_EQ(controller->countOf(TaskSmartList::today), 3);
  // The service's summary holds numbers and no rows, so a tile can count 3 while its list is
  // empty.
  EXPECT_TRUE(controller->smartList(TaskSmartList::today).isEmpty());

  // One local task due today raises today from 3 to 4 and all from 5 to 6.
  controller->addTask(
      localRow(QStringLiteral("Call the Printer"), QDateTime(QDate(2026, 5, 12), QTime(18, 0))));
  EXPECT_EQ(controller->countOf(TaskSmartList::today), 4);
  EXPECT_EQ(controller->countOf(TaskSmartList::all), 6);
  // The search ignores case and outer spaces, so "  PRINTER " still matches the local row.
  // "invoice" does not, and the counts fall back to the summary's 3 and 5, which the search leaves
  // untouched.
  controller->setSearch(QStringLiteral("  PRINTER "));
  EXPECT_EQ(controller->countOf(TaskSmartList::today), 4);
  controller->setSearch(QStringLiteral("invoice"));
  EXPECT_EQ(controller->countOf(TaskSmartList::today), 3);
  EXPECT_EQ(controller->countOf(TaskSmartList::all), 5);
}

// The rows are added as later, none, late, and come out by period: overdue (1 May), upcoming (20
// May), then without a date. Three added rows move the next key from T-4810 to T-4813.
TEST_F(TasksControllers, LocalRowsGroupByPeriodAndKeysCountUp) {
  ManualClock clock(QDateTime(QDate(2026, 5, 12), QTime(10, 0)));
  auto controller = home();
  EXPECT_EQ(controller->nextTaskKey(), QStringLiteral("T-4810"));
  controller->addTask(
      localRow(QStringLiteral("later"), QDateTime(QDate(2026, 5, 20), QTime(9, 0))));
  controller->addTask(localRow(QStringLiteral("none"), std::nullopt));
  controller->addTask(localRow(QStringLiteral("late"), QDateTime(QDate(2026, 5, 1), QTime(9, 0))));
  EXPECT_EQ(controller->nextTaskKey(), QStringLiteral("T-4813"));
  QStringList order;
  for (const auto& row : controller->visibleTasks()) order << row->title;
  EXPECT_EQ(order, (QStringList{"late", "later", "none"}));
}

// The service's web address is not given directly; it is derived from a project's address by
// cutting it at "/projects/". What is left is taken only when it is an http or https address with
// a host.
TEST_F(TasksControllers, TheWebAddressIsTakenOnlyFromAWebAddressWithAHost) {
  struct Row {
    QList<std::optional<QString>> addresses;
    std::optional<QString> web;
  };
  const Row rows[] = {
      {{QStringLiteral("https://tms.example/projects/4/")}, QStringLiteral("https://tms.example")},
      {{std::nullopt, QStringLiteral("http://tms.example/a/projects/9")},
       QStringLiteral("http://tms.example/a")},
      {{QStringLiteral("/projects/4/")}, std::nullopt},
      {{QStringLiteral("https://tms.example/lists/4")}, std::nullopt},
      {{QStringLiteral("javascript:alert(1)//x/projects/1")}, std::nullopt},
      {{QStringLiteral("file:///etc/projects/1")}, std::nullopt},
  };
  for (const auto& row : rows) {
    QList<ProjectEntity> projects;
    for (const auto& address : row.addresses) {
      ProjectEntity p = project(projects.size() + 1, QStringLiteral("P"));
      p.webUrl = address;
      projects << p;
    }
    // Each case gets its own service and its own controller, so an address found in one case
    // cannot carry over into the next.
    freshTmsWorld().projectPages = {projectsPage(projects, false)};
    auto controller = home();
    ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
    EXPECT_EQ(controller->tmsWebUrl(), row.web);
  }
}

TEST_F(TasksControllers, ProjectsReplaceTheListOnceAllPagesAreIn) {
  repo.projectPages = {projectsPage({project(1, "A")}, true), projectsPage({project(2, "B")}, true),
                       projectsPage({project(3, "C")}, false)};
  auto controller = home();
  // Waiting for the third call as well as for the end of loading makes sure that the whole run of
  // pages is over, since the first two pages say that more follow.
  ASSERT_TRUE(waitUntil([&] { return repo.projectCalls == 3 && !controller->loading(); }));
  ASSERT_EQ(controller->projects().size(), 3);
  EXPECT_EQ(controller->projects()[2].name, QStringLiteral("C"));

  // A failing second page leaves what was shown.
  repo.projectPages = {projectsPage({project(9, "Z")}, true),
                       std::unexpected(FakeTmsRepository::lost())};
  // Project 9 from the good first page must not show up: pages are gathered apart and replace the
  // list only when the last one is in. The three old projects stay and loading still ends.
  runTask(controller->loadProjects());
  EXPECT_EQ(controller->projects().size(), 3);
  EXPECT_FALSE(controller->loading());

  // Without the task application nothing is asked and nothing is shown.
  const int calls = repo.projectCalls;
  // The probe decides whether the task application is there. The controller asks it again in
  // `applicationsChanged()`, then empties the projects and the summary without a request, which
  // the unchanged call count proves.
  taskServiceProbe() = [] { return false; };
  controller->applicationsChanged();
  ASSERT_TRUE(waitUntil([&] { return controller->projects().isEmpty(); }));
  EXPECT_FALSE(controller->summary());
  EXPECT_EQ(repo.projectCalls, calls);
}

TEST_F(TasksControllers, MoreThanTwentyPagesShowTheTwentyRead) {
  // All 25 pages claim that more follow, so only the limit can end the loading. With one project
  // on each page, the 20 projects shown equal the pages read.
  for (int i = 1; i <= 25; ++i) repo.projectPages << projectsPage({project(i, "P")}, true);
  auto controller = home();
  ASSERT_TRUE(waitUntil([&] { return repo.projectCalls == 20 && !controller->loading(); }));
  EXPECT_EQ(controller->projects().size(), 20);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
    return l.contains(QStringLiteral("more than 20 pages"));
  }));
}

// The base task for the list and detail tests. Key and title follow from the id (5 gives "K-5" and
// "Task 5"). Status 1 and priority "high" are the starting values that later tests set again to
// show no change, or expect back after a refusal.
TaskEntity serviceTask(qint64 id, bool completed = false,
                       std::optional<QDateTime> due = std::nullopt) {
  TaskEntity t;
  t.id = id;
  t.key = QStringLiteral("K-%1").arg(id);
  t.title = QStringLiteral("Task %1").arg(id);
  t.isCompleted = completed;
  t.dueDate = std::move(due);
  t.status = status(1, "To do", "to_do");
  t.priority = QStringLiteral("high");
  return t;
}

TasksPageEntity tasksPage(QList<TaskEntity> tasks, bool more = false) {
  const qint64 count = tasks.size();
  return TasksPageEntity{.count = count, .hasMore = more, .tasks = std::move(tasks)};
}

// A list keeps the open tasks of all its pages in period order. K-2 is completed and left out; K-3
// was due on 2 May and is overdue, K-1 is due on 20 May and K-4 has no date, hence K-3, K-1, K-4
// although K-3 came on the second page.
TEST_F(TasksControllers, AListShowsOpenTasksByPeriodAndFollowsUpdates) {
  ManualClock clock(QDateTime(QDate(2026, 5, 12), QTime(10, 0)));
  repo.taskPages = {tasksPage({serviceTask(1, false, QDateTime(QDate(2026, 5, 20), QTime(9, 0))),
                               serviceTask(2, true)},
                              true),
                    tasksPage({serviceTask(3, false, QDateTime(QDate(2026, 5, 2), QTime(9, 0))),
                               serviceTask(4)})};
  auto list = ControllerRegistry::instance().put(std::make_shared<TaskListController>(7), "t");
  ASSERT_TRUE(waitUntil([&] { return list->tasks().size() == 3 && !list->loading(); }));
  QStringList keys;
  for (const auto& row : list->tasks()) keys << row->key;
  EXPECT_EQ(keys, (QStringList{"K-3", "K-1", "K-4"}));
  // Nothing in this test gives list 7 a colour, so the fallback is used.
  EXPECT_EQ(list->color(), kProjectFallback);

  // The update replaces the whole task, not just the title: this copy has no due date, so K-1
  // moves to the undated tasks, where it stands before K-4 and so stays at index 1.
  TaskEntity renamed = serviceTask(1);
  renamed.title = QStringLiteral("Renamed");
  rootPersistentController().addNewEvent(
      {TaskListController::kTaskUpdated, QVariant::fromValue(renamed)});
  ASSERT_TRUE(waitUntil([&] { return list->tasks()[1]->title == QStringLiteral("Renamed"); }));
  // Three updates, of which one counts: K-3 is completed and leaves, K-99 is not in this list, and
  // the last one completes K-4 under a tag the list does not listen to.
  rootPersistentController().addNewEvent(
      {TaskListController::kTaskUpdated, QVariant::fromValue(serviceTask(3, true))});
  rootPersistentController().addNewEvent(
      {TaskListController::kTaskUpdated, QVariant::fromValue(serviceTask(99, true))});
  rootPersistentController().addNewEvent(
      {QStringLiteral("other"), QVariant::fromValue(serviceTask(4, true))});
  ASSERT_TRUE(waitUntil([&] { return list->tasks().size() == 2; }));
  // The wait above can end as soon as K-3 is gone. This turn lets the remaining events arrive, so
  // a wrong reaction to them would show in the keys below.
  QCoreApplication::processEvents();
  keys.clear();
  for (const auto& row : list->tasks()) keys << row->key;
  EXPECT_EQ(keys, (QStringList{"K-1", "K-4"}));
  ControllerRegistry::instance().remove<TaskListController>("t");
}

QStringList projectNames(const TaskController& controller) {
  QStringList names;
  for (const auto& p : controller.projects()) names << p.name;
  return names;
}

// A list created while the lists load is kept, once, whether the pages came before or after it;
// a creation the service did not describe then loads the lists once more.
TEST_F(TasksControllers, AListCreatedWhileTheListsLoadIsShownOnce) {
  // Holding the answer keeps the load open, so the creation falls between the request and its
  // page. That page does not know list 90 yet and must not wipe it out; the new list stands first.
  repo.holdProjects = true;
  repo.projectPages = {projectsPage({project(1, "Office")}, false)};
  auto controller = home();
  ASSERT_TRUE(waitUntil([&] { return repo.projectCalls == 1; }));
  controller->addProject(project(90, "Launch"));
  repo.releaseProjects();
  ASSERT_TRUE(waitUntil([&] { return !controller->loading(); }));
  EXPECT_EQ(projectNames(*controller), (QStringList{"Launch", "Office"}));

  // The opposite order: the page already contains list 90 when the creation is reported. It is
  // matched by id and not added a second time.
  repo.projectPages = {projectsPage({project(90, "Launch"), project(1, "Office")}, false)};
  runTask(controller->reload());
  controller->addProject(project(90, "Launch"));
  EXPECT_EQ(projectNames(*controller), (QStringList{"Launch", "Office"}));

  repo.holdProjects = true;
  repo.projectPages = {projectsPage({project(1, "Office")}, false),
                       projectsPage({project(91, "Later"), project(1, "Office")}, false)};
  const int calls = repo.projectCalls;
  // The reload is started but not waited for, so that `addProject` can run while its page is held.
  // The task is kept and finished by `runTask` after the release.
  auto reloading = controller->reload();
  ASSERT_TRUE(waitUntil([&] { return repo.projectCalls == calls + 1; }));
  // Without a described list there is nothing to insert, and the page now loading may be too old
  // to contain it. One more load follows the running one, so the count ends at `calls + 2`.
  // "Launch" was added before this reload and is on neither page, so it is gone.
  controller->addProject(std::nullopt);
  repo.releaseProjects();
  runTask(std::move(reloading));
  ASSERT_TRUE(waitUntil([&] { return repo.projectCalls == calls + 2 && !controller->loading(); }));
  EXPECT_EQ(projectNames(*controller), (QStringList{"Later", "Office"}));
}

// Updates heard while a list's later pages still load land on the tasks of the pages already
// read: each task shows once, in its updated form, and a task completed meanwhile leaves.
TEST_F(TasksControllers, UpdatesHeardWhileAListLoadsAreKept) {
  ManualClock clock(QDateTime(QDate(2026, 5, 12), QTime(10, 0)));
  repo.taskPages = {tasksPage({serviceTask(1), serviceTask(2)}, true), tasksPage({serviceTask(3)})};
  // Only the request for page 2 is held. Once it has been made, page 1 has been read, and the
  // updates meet tasks that the list already knows but is still loading around.
  repo.holdTaskCall = 2;
  auto list = ControllerRegistry::instance().put(std::make_shared<TaskListController>(7), "t");
  ASSERT_TRUE(waitUntil([&] { return repo.taskCalls == 2; })) << "the first page is in";
  TaskEntity renamed = serviceTask(1);
  renamed.title = QStringLiteral("Renamed");
  rootPersistentController().addNewEvent(
      {TaskListController::kTaskUpdated, QVariant::fromValue(renamed)});
  rootPersistentController().addNewEvent(
      {TaskListController::kTaskUpdated, QVariant::fromValue(serviceTask(2, true))});
  // The fixture hears the same events as the list, so two entries here tell that both updates were
  // delivered while page 2 was still held.
  ASSERT_TRUE(waitUntil([&] { return published.size() == 2; }));
  EXPECT_TRUE(list->loading());
  repo.releaseTasks();
  ASSERT_TRUE(waitUntil([&] { return !list->loading(); }));
  QStringList rows;
  for (const auto& row : list->tasks()) rows << row->key + " " + row->title;
  // K-1 keeps its new title, K-2 was completed and does not come back when loading ends, and K-3
  // from the held page is added.
  EXPECT_EQ(rows, (QStringList{"K-1 Renamed", "K-3 Task 3"}));
  ControllerRegistry::instance().remove<TaskListController>("t");
}

// Takes the task through the same conversion to a row that the lists use, and registers its detail
// controller under the tag "detail". A test that opens several details removes that tag before the
// next one.
std::shared_ptr<TaskDetailController> detailOf(const TaskEntity& task) {
  return ControllerRegistry::instance().put(
      std::make_shared<TaskDetailController>(TaskListController::fromTms(task)), "detail");
}

// Choosing what is already set counts as success but sends no request and publishes no event.
// Assignees are compared as a set of ids, so 2, 1 equals 1, 2.
TEST_F(TasksControllers, UnchangedChoicesSendNothing) {
  TaskEntity task = serviceTask(5);
  task.assignees = QList<TmsUserEntity>{{.id = 1, .fullName = "A"}, {.id = 2, .fullName = "B"}};
  auto detail = detailOf(task);
  EXPECT_TRUE(runTask(detail->setStatus(status(1, "To do", "to_do"))));
  EXPECT_TRUE(runTask(detail->setPriority(TaskPriorityLevel::high)));
  EXPECT_TRUE(
      runTask(detail->setAssignees({{.id = 2, .fullName = "B"}, {.id = 1, .fullName = "A"}})));
  EXPECT_TRUE(repo.updates.isEmpty());
  EXPECT_TRUE(published.isEmpty());

  EXPECT_TRUE(runTask(detail->setAssignees({})));
  ASSERT_EQ(repo.updates.size(), 1);
  // An empty list is a real change that removes all assignees, unlike a field left unset, which
  // means untouched. The status and the priority are therefore checked to be unset in the same
  // update.
  EXPECT_EQ(repo.updates[0]->assigneeIds, QList<qint64>{});
  EXPECT_FALSE(repo.updates[0]->statusId);
  EXPECT_FALSE(repo.updates[0]->priority);
  ControllerRegistry::instance().remove<TaskDetailController>("detail");
}

// A status counts as done either by its third argument, as "closed" here, or by the flag given
// last, as for status 4, whose third argument "x" says nothing. The clock stands still, so the
// completion time can be compared exactly.
TEST_F(TasksControllers, DoneStatusesSetTheCompletionTimeAndOpenOnesClearIt) {
  ManualClock clock(QDateTime(QDate(2026, 5, 12), QTime(10, 0)));
  auto detail = detailOf(serviceTask(5));
  EXPECT_TRUE(runTask(detail->setStatus(status(3, "Done", "closed"))));
  ASSERT_TRUE(detail->tmsTask());
  EXPECT_TRUE(detail->tmsTask()->isCompleted);
  EXPECT_EQ(detail->tmsTask()->completedAt, clock.now());
  ASSERT_EQ(published.size(), 0);  // delivered on a later turn
  ASSERT_TRUE(waitUntil([&] { return published.size() == 1; }));
  EXPECT_EQ(published[0].status->id, 3);

  clock.advance(std::chrono::hours(1));
  EXPECT_TRUE(runTask(detail->setStatus(status(4, "Closed", "x", true))));
  // Going from one done status to another keeps the first completion time: the clock is at 11:00
  // and the task was completed at 10:00.
  EXPECT_EQ(detail->tmsTask()->completedAt, clock.now() - std::chrono::hours(1));
  EXPECT_TRUE(runTask(detail->setStatus(status(1, "To do", "to_do"))));
  EXPECT_FALSE(detail->tmsTask()->isCompleted);
  EXPECT_FALSE(detail->tmsTask()->completedAt);
  ControllerRegistry::instance().remove<TaskDetailController>("detail");
}

// Two changes to one task are under way at the same time, and each has to settle its own field:
// neither the answer to one nor the refusal of the other may undo what the other did.
TEST_F(TasksControllers, ARefusedChangeTakesBackOnlyItsOwnField) {
  repo.holdUpdates = true;
  auto detail = detailOf(serviceTask(5));
  // Both results start as the opposite of what is expected, so the checks at the end cannot pass
  // on a value that was never assigned.
  bool statusSaved = true, prioritySaved = false;
  bool statusDone = false, priorityDone = false;
  // The coroutine reaches its captures through the lambda object even after it has been suspended.
  // The lambda therefore needs a name and must live until the task is finished; calling a
  // temporary one would leave the captures dangling.
  auto statusChange = [&]() -> QCoro::Task<void> {
    statusSaved = co_await detail->setStatus(status(2, "Doing", "started"));
    statusDone = true;
  };
  auto priorityChange = [&]() -> QCoro::Task<void> {
    prioritySaved = co_await detail->setPriority(TaskPriorityLevel::low);
    priorityDone = true;
  };
  auto first = statusChange();
  auto second = priorityChange();
  // Neither change waits for the other. The status is update 0 and the priority update 1, and the
  // releases below use these indexes to answer them in reverse order.
  ASSERT_TRUE(waitUntil([&] { return repo.updates.size() == 2; }));
  // Both show at once.
  EXPECT_EQ(detail->tmsTask()->status->id, 2);
  EXPECT_EQ(detail->tmsTask()->priority, QStringLiteral("low"));

  // The priority is saved first (the service answers without the status change), then the
  // status is refused.
  TaskEntity saved = serviceTask(5);
  saved.priority = QStringLiteral("low");
  repo.release(1, std::optional<TaskEntity>(saved));
  ASSERT_TRUE(waitUntil([&] { return priorityDone; }));
  EXPECT_EQ(detail->tmsTask()->status->id, 2);  // still on its way
  repo.release(0, std::unexpected(Failure(ServerFailure(Json{{"detail", "no"}}, 400))));
  ASSERT_TRUE(waitUntil([&] { return statusDone; }));
  EXPECT_FALSE(statusSaved);
  EXPECT_TRUE(prioritySaved);
  // The refusal brings back status 1 and leaves the priority at "low", because just the refused
  // field is restored and not a copy of the whole task from before.
  EXPECT_EQ(detail->tmsTask()->status->id, 1);
  EXPECT_EQ(detail->tmsTask()->priority, QStringLiteral("low"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(waitUntil([&] { return !published.isEmpty(); }));
  // Status 2 was shown but never accepted, so it must not reach the lists through an event, not
  // even in the one published for the saved priority.
  for (const auto& event : published) EXPECT_NE(event.status->id, 2);
  ControllerRegistry::instance().remove<TaskDetailController>("detail");
}

TEST_F(TasksControllers, ARefusedPriorityShowsTheOldOneAndAnAnswerWithoutATaskKeepsTheCopy) {
  // After a failed request the old priority "high" is back and no event goes out, so the lists
  // never hear of "urgent".
  repo.updateAnswer = std::unexpected(FakeTmsRepository::lost());
  auto detail = detailOf(serviceTask(5));
  EXPECT_FALSE(runTask(detail->setPriority(TaskPriorityLevel::urgent)));
  EXPECT_EQ(detail->tmsTask()->priority, QStringLiteral("high"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(published.isEmpty());

  // The service accepts the change but sends no task back. The controller's own copy, with
  // "normal" already set, then stands as the saved task and is the one published.
  repo.updateAnswer = std::optional<TaskEntity>{};
  EXPECT_TRUE(runTask(detail->setPriority(TaskPriorityLevel::normal)));
  EXPECT_EQ(detail->tmsTask()->priority, QStringLiteral("normal"));
  ASSERT_TRUE(waitUntil([&] { return published.size() == 1; }));
  EXPECT_EQ(published[0].priority, QStringLiteral("normal"));
  ControllerRegistry::instance().remove<TaskDetailController>("detail");
}

// The activity is built from the task's creation and modification dates, newest first, and grouped
// by local calendar day.
TEST_F(TasksControllers, ActivityComesFromTheTasksOwnDatesAndDaysAreCalendarDays) {
  // In this zone summer time starts on 29 March 2026, which makes that day 23 hours long. A day
  // count from elapsed hours divided by 24 would give 0 between the two midnights, while the
  // calendar says yesterday.
  LocalZone zone("Europe/Bucharest");
  ManualClock clock(QDateTime(QDate(2026, 3, 30), QTime(8, 0)));
  TaskEntity task = serviceTask(5);
  task.author = TmsUserEntity{.id = 1, .fullName = QStringLiteral("Ana")};
  task.createdAt = QDateTime(QDate(2026, 3, 29), QTime(10, 0));
  // A modification 50 seconds after the creation is taken as part of creating the task, so there
  // is a single entry.
  task.modifiedAt = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 50));
  auto detail = detailOf(task);
  ASSERT_EQ(detail->activity().size(), 1);
  EXPECT_EQ(detail->activity()[0].kind, TaskActivityKind::created);
  auto days = detail->activityByDay(QStringLiteral("en"));
  ASSERT_EQ(days.size(), 1);
  EXPECT_EQ(days[0].label, ::tr(QStringLiteral("yesterday")));
  ControllerRegistry::instance().remove<TaskDetailController>("detail");

  // Now the change lies 21 hours after the creation and gets its own entry, with the modifier as
  // its user. The two entries fall on two calendar days and so form two groups.
  task.modifiedAt = QDateTime(QDate(2026, 3, 30), QTime(7, 0));
  task.modifier = TmsUserEntity{.id = 2, .fullName = QStringLiteral("Bob")};
  detail = detailOf(task);
  ASSERT_EQ(detail->activity().size(), 2);
  EXPECT_EQ(detail->activity()[0].kind, TaskActivityKind::changed);
  EXPECT_EQ(detail->activity()[0].user->fullName, QStringLiteral("Bob"));
  days = detail->activityByDay(QStringLiteral("en"));
  ASSERT_EQ(days.size(), 2);
  EXPECT_EQ(days[0].label, ::tr(QStringLiteral("today")));
  // No comments are among these entries, so that filter leaves nothing. The filter for changes
  // keeps both entries, the creation included.
  detail->setActivityFilter(TaskActivityFilter::comments);
  EXPECT_TRUE(detail->activity().isEmpty());
  detail->setActivityFilter(TaskActivityFilter::changes);
  EXPECT_EQ(detail->activity().size(), 2);
  ControllerRegistry::instance().remove<TaskDetailController>("detail");

  // Without a creation date the change stands alone. Ten days back is neither today nor yesterday,
  // so the group is labelled with the full date.
  task.createdAt.reset();
  task.modifiedAt = QDateTime(QDate(2026, 3, 20), QTime(7, 0));
  detail = detailOf(task);
  ASSERT_EQ(detail->activity().size(), 1);
  EXPECT_EQ(detail->activity()[0].kind, TaskActivityKind::changed);
  EXPECT_EQ(detail->activityByDay(QStringLiteral("en"))[0].label, QStringLiteral("20 March 2026"));
  ControllerRegistry::instance().remove<TaskDetailController>("detail");

  // A task written down in the app has no counterpart in the service. It cannot be edited here,
  // setting a priority reports success without sending anything, and opening it does not even ask
  // for the statuses, which the unchanged call count shows.
  const int statusReads = repo.statusCalls;
  auto personal = ControllerRegistry::instance().put(
      std::make_shared<TaskDetailController>(localRow(QStringLiteral("mine"), std::nullopt)),
      "detail");
  EXPECT_FALSE(personal->canEdit());
  EXPECT_TRUE(personal->activity().isEmpty());
  EXPECT_TRUE(runTask(personal->setPriority(TaskPriorityLevel::low)));
  EXPECT_TRUE(repo.updates.isEmpty());
  EXPECT_EQ(repo.statusCalls, statusReads);
  ControllerRegistry::instance().remove<TaskDetailController>("detail");
}

}  // namespace

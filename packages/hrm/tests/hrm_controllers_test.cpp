// The hiring controllers over the real data layer against the fake hiring service over TLS.
#include "hrm/hrm_candidate_controller.h"
#include "hrm/hrm_tasks_controller.h"
#include "hrm_fixture.h"

#include <QTest>

#include "support/manual_clock.h"

namespace {

using namespace hrm;

class HrmTasks : public HrmScreensTest {
protected:
  // Returns once the first load has ended, so the request totals in the tests below include that
  // one request.
  std::shared_ptr<HrmTasksController> started(std::optional<qint64> candidate = std::nullopt) {
    auto controller = std::make_shared<HrmTasksController>(candidate);
    controller->start();
    EXPECT_TRUE(waitUntil([&] { return !controller->loading(); }));
    return controller;
  }
  QList<qint64> ids(const HrmTasksController& c) {
    QList<qint64> out;
    for (const auto& task : c.tasks()) out << task.id;
    return out;
  }
  // Needs at least one recorded tasks request, as it reads the last one.
  QStringList lastTasksQuery() { return hrmQuery(hrm.requestsTo("tasks").last()); }
};

TEST_F(HrmTasks, FiltersBecomeTheExactQueryAndEachChangeReloadsFromTheFirstPage) {
  seedHrmOptions(hrm);
  auto c = started();
  // Without filters or a candidate the first page is asked for with no parameters, not even a page
  // number.
  EXPECT_EQ(lastTasksQuery(), QStringList());
  const auto users = runTask(c->optionsOf(HrmOptionKind::users));
  const auto types = runTask(c->optionsOf(HrmOptionKind::taskTypes));
  const auto priorities = runTask(c->optionsOf(HrmOptionKind::priorities));
  ASSERT_TRUE(users && types && priorities);

  struct Row {
    std::function<void(HrmTaskFilterValues&)> change;
    QStringList query;
    bool hasFilters;
    int more;
  };
  // The order matters: setFilters edits the stored values, so each row's query also carries what
  // the rows before it set. The count stays 0 for the first two rows because status and assignee
  // are not among the filters it covers.
  const Row rows[] = {
      {[](auto& v) { v.status = false; }, {"completed=false"}, true, 0},
      {[&](auto& v) { v.assignee = users->at(0); }, {"completed=false", "owner=u1"}, true, 0},
      {[](auto& v) {
         // Both ends are sent as separate parameters but raise the count by one only.
         v.deadlineFrom = QDate(2024, 3, 5);
         v.deadlineTo = QDate(2024, 3, 7);
       },
       {"completed=false", "owner=u1", "deadline_start=2024-03-05", "deadline_end=2024-03-07"},
       true,
       1},
      {[&](auto& v) {
         v.author = users->at(1);
         v.taskType = types->at(0);
         v.priority = priorities->at(0);
       },
       {"completed=false", "owner=u1", "created_by=u2", "deadline_start=2024-03-05",
        "deadline_end=2024-03-07", "type=4", "priority=2"},
       true,
       4},
      {[](auto& v) {
         // The key has no number in it, so the type disappears from the query. The option itself
         // is still set, which is why the count stays at 4.
         v.taskType = HrmOptionEntity{"x", "Not a number"};
       },
       {"completed=false", "owner=u1", "created_by=u2", "deadline_start=2024-03-05",
        "deadline_end=2024-03-07", "priority=2"},
       true,
       4},
  };
  for (const auto& row : rows) {
    c->setFilters(row.change);
    // Has to come before the wait, which lets the new rows in.
    EXPECT_TRUE(c->tasks().isEmpty()) << "a change empties the list at once";
    ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
    EXPECT_EQ(lastTasksQuery(), row.query);
    EXPECT_EQ(c->hasFilters(), row.hasFilters);
    EXPECT_EQ(c->moreFiltersCount(), row.more);
  }
  c->clearFilters();
  ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
  EXPECT_EQ(lastTasksQuery(), QStringList());
  EXPECT_FALSE(c->hasFilters());

  // The candidate is fixed when the controller is made and is not one of the filter values, so it
  // is sent without any filter being set.
  auto mine = started(42);
  EXPECT_EQ(lastTasksQuery(), QStringList({"candidate=42"}));
}

TEST_F(HrmTasks, OnlyTheNewestLoadIsShownAndAnOlderFurtherPageIsDropped) {
  // Six tasks at two per page leave a next page, which loadMore needs before it sends anything.
  // Only task 6 is done, so the status filter below gives a list that is easy to tell from the
  // first page.
  hrm.pageSize = 2;
  for (int i = 1; i <= 5; ++i) hrm.tasks << hrmTask(i, "Open", {{"status", "todo"}});
  hrm.tasks << hrmTask(6, "Closed", {{"status", "done"}});
  auto c = started();
  ASSERT_EQ(ids(*c), (QList<qint64>{1, 2}));
  EXPECT_EQ(c->total(), 6);

  // A further page asked for, then the filter changes before it arrives.
  auto gate = std::make_shared<StubGate>();
  hrm.script(
      "GET", "tasks",
      StubResponse::json(Json{{"count", 6},
                              {"next", 3},
                              {"results", Json::array({hrmTask(3, "Open"), hrmTask(4, "Open")})}})
          .heldBy(gate),
      1);
  auto more = c->loadMore();
  // The further page must have reached the server before the filter changes; otherwise the new
  // load could be the one to take the held answer.
  ASSERT_TRUE(hrm.server().waitForRequests(2));
  c->setFilters([](auto& v) { v.status = true; });
  ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
  EXPECT_EQ(ids(*c), (QList<qint64>{6}));
  // The held page was asked for under generation 1, and the filter change has raised the number to
  // 2, so its tasks 3 and 4 are dropped when it arrives.
  gate->open();
  EXPECT_EQ(runTask(std::move(more)), std::nullopt);
  EXPECT_EQ(ids(*c), (QList<qint64>{6})) << "the old filter's page never joins the new list";
  EXPECT_EQ(runTask(c->loadMore()), std::optional<bool>(false)) << "no further page: nothing sent";
  // The three are the first load, the held further page and the filtered load. The last loadMore
  // adds none, because the list with only task 6 has no next page.
  EXPECT_EQ(hrm.requestsTo("tasks").size(), 3);

  // Two quick changes: only the second answer shows, and the spinner stays until it arrives.
  auto first = std::make_shared<StubGate>();
  hrm.script("GET", "tasks",
             StubResponse::json(Json{{"count", 1}, {"results", Json::array({hrmTask(1, "Old")})}})
                 .heldBy(first),
             1);
  c->setFilters([](auto& v) { v.status = false; });
  // Makes sure the first change's request takes the held answer before the second change sends its
  // own.
  ASSERT_TRUE(hrm.server().waitForRequests(4));
  c->setFilters([](auto& v) { v.status.reset(); });
  // The total tells the answers apart: the unfiltered list counts 6, the held one 1.
  ASSERT_TRUE(waitUntil([&] { return hrm.requestsTo("tasks").size() == 5 && c->total() == 6; }));
  first->open();
  ASSERT_TRUE(waitUntil([&] { return first->heldCount() == 0; }));
  // A dropped answer changes nothing that could be waited for, so this gives it a moment to arrive
  // and do harm if it were not dropped.
  QTest::qWait(50);
  EXPECT_EQ(ids(*c), (QList<qint64>{1, 2}));
  EXPECT_FALSE(c->loading());
}

TEST_F(HrmTasks, AFurtherPageAddsOnlyTasksNotShownYet) {
  hrm.pageSize = 2;
  for (int i = 1; i <= 4; ++i) hrm.tasks << hrmTask(i, "T");
  auto c = started();
  // The scripted second page repeats tasks 1 and 2, as if the rows had moved between the two
  // requests.
  hrm.script(
      "GET", "tasks",
      StubResponse::json(Json{
          {"count", 4}, {"next", 3}, {"results", Json::array({hrmTask(1, "T"), hrmTask(2, "T")})}}),
      1);
  // True means that a page came in, not that it brought new rows.
  EXPECT_EQ(runTask(c->loadMore()), std::optional<bool>(true));
  EXPECT_EQ(ids(*c), (QList<qint64>{1, 2}));
  EXPECT_EQ(hrmQuery(hrm.requestsTo("tasks").last()), QStringList({"page=2"}));
  EXPECT_EQ(runTask(c->loadMore()), std::optional<bool>(true));
  EXPECT_EQ(ids(*c), (QList<qint64>{1, 2})) << "page 3 is past the end: nothing new";
}

TEST_F(HrmTasks, SearchWaitsForTheLastKeystrokeAndSendsTheTrimmedText) {
  // The search delay runs on the timer of the current clock, so with this one it passes only
  // through advance, and the exact millisecond can be tested.
  ManualClock clock;
  auto c = started();
  const auto sent = [&] { return hrm.requestsTo("tasks").size(); };
  ASSERT_EQ(sent(), 1);
  c->setSearch(QStringLiteral("call"));
  clock.advance(std::chrono::milliseconds(300));
  // Restarts the delay 300 ms into the first one. After 399 ms more, 699 ms have passed since the
  // first call and still nothing is sent; one further millisecond completes the 400.
  c->setSearch(QStringLiteral("  call "));
  clock.advance(std::chrono::milliseconds(399));
  EXPECT_EQ(sent(), 1);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitUntil([&] { return sent() == 2 && !c->loading(); }));
  EXPECT_EQ(lastTasksQuery(), QStringList({"search=call"}));
  c->setSearch(QStringLiteral("call  "));
  clock.advance(std::chrono::milliseconds(400));
  // No request is expected, so there is no event to wait for, only time to let a wrong one show
  // up.
  QTest::qWait(50);
  EXPECT_EQ(sent(), 2) << "the same search after trimming sends nothing";
  // Clearing loads again even though none of the seven filters was set, hence the third request.
  c->clearFilters();
  ASSERT_TRUE(waitUntil([&] { return sent() == 3 && !c->loading(); }));
  EXPECT_EQ(lastTasksQuery(), QStringList({"search=call"})) << "clearing keeps the search";
  EXPECT_FALSE(c->hasFilters());
}

TEST_F(HrmTasks, FailuresKeepWhatIsShown) {
  hrm.tasks << hrmTask(1, "Shown");
  auto c = started();
  ASSERT_EQ(ids(*c), (QList<qint64>{1}));
  hrm.script("GET", "tasks", StubResponse::json(Json::object(), 500), 1);
  // Task 1 is on screen, so the failure shows only in the result and failed() stays false.
  EXPECT_FALSE(runTask(c->load()));
  EXPECT_EQ(ids(*c), (QList<qint64>{1}));
  EXPECT_FALSE(c->failed());

  // One malformed task fails the whole page; with nothing shown the list reports the failure.
  hrm.script(
      "GET", "tasks",
      StubResponse::json(Json{{"results", Json::array({hrmTask(2, "Ok"), Json{{"title", "x"}}})}}));
  // The filter change empties the list before loading, and that is why this failure sets failed()
  // while the one above did not.
  c->setFilters([](auto& v) { v.status = true; });
  ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
  EXPECT_TRUE(c->tasks().isEmpty());
  EXPECT_TRUE(c->failed());
  c->setFilters([](auto& v) { v.status = false; });
  EXPECT_TRUE(c->failed()) << "still failed while the new load runs";
  EXPECT_TRUE(c->loading());
  // The malformed answer must be gone for the load now running to succeed and reset the failure.
  hrm.clearScripts();
  ASSERT_TRUE(waitUntil([&] { return !c->loading(); }));
  EXPECT_FALSE(c->failed());
}

TEST_F(HrmTasks, OptionListsAreAskedForOnceUnlessTheyFailed) {
  auto c = started();
  hrm.script("GET", "users/list", StubResponse::json(Json::object(), 500), 1);
  EXPECT_FALSE(runTask(c->optionsOf(HrmOptionKind::users)));
  // No options were seeded, so this success is an empty list. It is kept like any other, and the
  // third call is answered from it: two requests in all, one failed and one good.
  const auto empty = runTask(c->optionsOf(HrmOptionKind::users));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->isEmpty());
  EXPECT_TRUE(runTask(c->optionsOf(HrmOptionKind::users)));
  EXPECT_EQ(hrm.requestsTo("users/list").size(), 2);
}

TEST_F(HrmTasks, CreatingSendsOnceAndReloadsTheList) {
  seedHrmOptions(hrm);
  hrm.candidates[3] = hrmCandidate(3, "Ann", "Lee");
  auto c = started(3);
  const HrmNewTask task{.title = "Call back", .typeId = 4, .candidateId = 3};
  // Left unfinished on purpose: the call has already run up to its request, so creating() is true
  // on the next line and the second call is refused.
  auto first = c->createTask(task);
  EXPECT_TRUE(c->creating());
  EXPECT_FALSE(runTask(c->createTask(task))) << "a second creation while one runs";
  EXPECT_TRUE(runTask(std::move(first)));
  // The creation and the list requests share the path "tasks", so both kinds are counted together.
  EXPECT_EQ(hrm.requestsTo("tasks").size(), 3);  // first load, the creation, the reload
  ASSERT_EQ(c->tasks().size(), 1);
  EXPECT_EQ(c->tasks()[0].title, "Call back");
  hrm.script("POST", "tasks", StubResponse::json(Json::object(), 400), 1);
  EXPECT_FALSE(runTask(c->createTask(task)));
  // Only the failed creation is added to the three; a reload would have made it five.
  EXPECT_EQ(hrm.requestsTo("tasks").size(), 4) << "a failed creation does not reload";
}

class HrmCandidate : public HrmScreensTest {};

TEST_F(HrmCandidate, PromoteMovesToTheNextStageAndRefuseSendsTheReason) {
  hrm.candidates[3] = hrmCandidate(3, "Ann", "Lee");
  auto c = std::make_shared<HrmCandidateController>(3);
  c->start();
  ASSERT_TRUE(waitUntil([&] { return c->candidate().has_value(); }));
  EXPECT_EQ(c->candidate()->application->currentIndex(), 1);

  auto advance = c->advance(300);
  // Set as soon as advance is called, before any answer, which is what turns away the second
  // press.
  EXPECT_TRUE(c->busy());
  EXPECT_FALSE(runTask(c->advance(300))) << "two quick presses send one request";
  EXPECT_TRUE(runTask(std::move(advance)));
  EXPECT_EQ(hrm.requestsTo("applications/300/advance").size(), 1);
  // Needs no wait, since advance completes only after the candidate has been read again. One step
  // from index 1 to 2 also shows that the second press had no effect.
  EXPECT_EQ(c->candidate()->application->currentIndex(), 2) << "reloaded on the next stage";

  // A comment of blanks only is left out of the body, which then holds just the reason's number,
  // 8.
  EXPECT_TRUE(runTask(c->refuse(300, QStringLiteral("   "), 8)));
  EXPECT_EQ(hrm.requestsTo("applications/300/refuse").at(0).body,
            QByteArray(R"({"refusal_reason":8})"));
  EXPECT_EQ(c->candidate()->application->status, "refused");

  hrm.script("POST", "applications/300/advance", StubResponse::json(Json::object(), 500), 1);
  EXPECT_FALSE(runTask(c->advance(300)));
  EXPECT_TRUE(c->candidate().has_value());
}

TEST_F(HrmCandidate, AnUnknownCandidateFailsAndAShownOneStays) {
  // No candidate with this id was added to the fake service, so the first load has nothing to show
  // and ends as failed.
  auto unknown = std::make_shared<HrmCandidateController>(404);
  unknown->start();
  ASSERT_TRUE(waitUntil([&] { return unknown->failed(); }));
  EXPECT_FALSE(unknown->candidate());

  hrm.candidates[3] = hrmCandidate(3, "Ann", "Lee");
  auto shown = std::make_shared<HrmCandidateController>(3);
  shown->start();
  ASSERT_TRUE(waitUntil([&] { return shown->candidate().has_value(); }));
  // The same request that filled the page now fails once. As with the task list, the failure is
  // reported by load's result, and failed() stays false while a candidate is shown.
  hrm.script("GET", "candidates/3", StubResponse::json(Json::object(), 500), 1);
  EXPECT_FALSE(runTask(shown->load()));
  EXPECT_TRUE(shown->candidate().has_value());
  EXPECT_FALSE(shown->failed());
}

}  // namespace

/*
 * Drives the pipelines controller against a stub service and checks its list requests, the
 * opportunities it holds for each pipeline and the signals it sends. Most tests seed the domains,
 * call started() to get the first page in, then act and compare either the recorded requests or
 * the list. Answers scripted with a count of 1 are used up by the next matching request, so
 * whether a script stands before or after started() decides which load gets it. Searches wait on a
 * debounce that tests pass with a manual clock.
 */
#include "crm/crm_pipelines_controller.h"
#include "crm_fixture.h"

#include "support/manual_clock.h"

namespace {
class CrmPipelinesTest : public CrmScreensTest {
protected:
  // A controller started as its page starts it, with the domains loaded and the first page in.
  std::shared_ptr<CrmPipelinesController> started(bool leads = false) {
    auto controller = ControllerRegistry::instance().put(
        std::make_shared<CrmPipelinesController>(leads), QStringLiteral("crm_pipelines_test"));
    // Needs a selected pipeline, so this would time out for domains without one. Both flags are
    // checked because a list that was never asked for isn't loading either.
    EXPECT_TRUE(waitUntil([&] {
      const auto p = controller->selectedPipelineId();
      return p && !controller->recordsOf(*p)->loading && controller->recordsOf(*p)->started;
    }));
    return controller;
  }
  // Some tests call this in their body to drop the controller, so the next started() builds a new
  // one. The framework calls it once more at the end, when nothing may be registered.
  void TearDown() override {
    ControllerRegistry::instance().remove<CrmPipelinesController>(
        QStringLiteral("crm_pipelines_test"));
  }
  QList<RecordedRequest> listRequests() const { return crm.requestsTo("opportunities"); }
  static QList<qint64> ids(const QList<CrmOpportunityEntity>& items) {
    QList<qint64> out;
    for (const auto& o : items) out << o.id;
    return out;
  }
  // Builds one page of an answer. No next value is written as null, which marks the last page;
  // count is the total and may be larger than the number of rows, as with two rows of 4.
  static Json page(const QList<Json>& rows, std::optional<int> next, int count) {
    return Json{{"count", count}, {"next", next ? Json(*next) : Json()}, {"results", Json(rows)}};
  }
};
}  // namespace

TEST_F(CrmPipelinesTest, ThePreferredKindOfDomainGivesTheFirstPipeline) {
  seedCrmDomains(crm);  // deals listed before leads
  // Leads stand second in the list, so getting 11 shows that the kind decides and not the
  // position.
  EXPECT_EQ(started(true)->selectedPipelineId(), 11);
  TearDown();
  EXPECT_EQ(started(false)->selectedPipelineId(), 21);
  TearDown();
  // Without a lead domain the first domain with pipelines is used.
  crm.domains.erase(1);
  EXPECT_EQ(started(true)->selectedPipelineId(), 21);
}

TEST_F(CrmPipelinesTest, NoPipelinesLeavesNothingSelectedAndNotFailed) {
  // The only domain has no pipelines, so started() can't be used: it waits for a selection that
  // never comes.
  crm.domains = Json::array({Json{{"id", 5}, {"label", "Empty"}}});
  auto controller = ControllerRegistry::instance().put(
      std::make_shared<CrmPipelinesController>(false), QStringLiteral("crm_pipelines_test"));
  // The domains must be there too, as "not loading" could also be true before the load has begun.
  ASSERT_TRUE(
      waitUntil([&] { return !controller->loading() && !controller->domains().isEmpty(); }));
  EXPECT_EQ(controller->selectedPipelineId(), std::nullopt);
  EXPECT_FALSE(controller->failed());
  EXPECT_TRUE(listRequests().isEmpty());
}

TEST_F(CrmPipelinesTest, TheListQuerySendsOnlyWhatIsSet) {
  seedCrmDomains(crm);
  auto controller = started();
  ASSERT_EQ(listRequests().size(), 1);
  EXPECT_EQ(crmQuery(listRequests().at(0)), (QStringList{"pipeline=21", "per_page=50"}));

  // Stage and tag filters are lists of ids, and the date has a time of 18:45 that must not reach
  // the query: it is sent as 2026-02-03.
  CrmOpportunityFilter::Changes changes;
  changes.stageIds = QList<qint64>{211};
  changes.tagIds = QList<qint64>{4, 5};
  changes.createdFrom = [] {
    return std::optional<QDateTime>(QDateTime(QDate(2026, 2, 3), QTime(18, 45)));
  };
  // The sort and the filter each reload the list, so with the first load there are three requests.
  // The second has the ordering alone, with a minus for descending; the third has the ordering and
  // the filter, with tags repeated once per id.
  controller->sortBy(CrmOpportunitySort::createdAt, true);
  controller->filterBy(CrmOpportunityFilter::empty()->copyWith(changes));
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 3; }));
  EXPECT_EQ(crmQuery(listRequests().at(1)),
            (QStringList{"pipeline=21", "ordering=-created_at", "per_page=50"}));
  EXPECT_EQ(crmQuery(listRequests().at(2)),
            (QStringList{"pipeline=21", "ordering=-created_at", "status=211", "tags=4", "tags=5",
                         "created_at_gte=2026-02-03", "per_page=50"}));
  // The same key and direction again changes nothing; no key sends no ordering.
  controller->sortBy(CrmOpportunitySort::createdAt, true);
  // Without a key the direction means nothing, so descending falls back to false although true was
  // passed.
  controller->sortBy(std::nullopt, true);
  EXPECT_FALSE(controller->descending());
  // Had the repeated sort sent a request, it would be the fourth and carry an ordering, and the
  // last check would fail.
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 4; }));
  EXPECT_FALSE(crmQuery(listRequests().at(3)).join(' ').contains("ordering"));
}

TEST_F(CrmPipelinesTest, KeysWithinTheDebounceMakeOneRequestForTheLongestText) {
  seedCrmDomains(crm);
  auto controller = started();
  ManualClock clock;
  // The keys come at 0, 100, 200 and 300 ms. When the loop ends the clock is at 400, but only 100
  // ms have passed since the last key, so the search is still waiting.
  for (const char* text : {"a", "ac", "acm", "acme "}) {
    controller->search(QLatin1String(text));
    clock.advance(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(listRequests().size(), 1);
  clock.advance(std::chrono::milliseconds(350));
  ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 2; }));
  // The text is trimmed before it is sent: "acme " asks for "acme".
  EXPECT_EQ(crmQuery(listRequests().at(1)),
            (QStringList{"pipeline=21", "search=acme", "per_page=50"}));
  ASSERT_TRUE(waitUntil([&] { return !controller->recordsOf(21)->loading; }));
  // The same text with a trailing blank asks nothing; a blank text shows the plain list at once.
  controller->search(QStringLiteral("acme  "));
  clock.advance(std::chrono::milliseconds(400));
  // Clearing skips the debounce. The plain list was kept while the search was applied, so it is
  // back at once, already started and without a request.
  controller->search(QStringLiteral("  "));
  EXPECT_EQ(controller->searchText(), "");
  EXPECT_TRUE(controller->recordsOf(21)->started);
  // Gives queued work a turn, so a request still on its way out would have a chance to be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(listRequests().size(), 2);
}

// A sort or a filter chosen while a search is applied drops the plain list too; clearing the
// search then loads it again instead of leaving it unstarted (its spinner would never end).
TEST_F(CrmPipelinesTest, ClearingASearchAfterASortOrFilterLoadsThePlainList) {
  seedCrmDomains(crm);
  // Sorting and filtering are tried separately, as either one alone makes the kept plain list out
  // of date.
  const std::function<void(CrmPipelinesController&)> actions[] = {
      [](CrmPipelinesController& c) { c.sortBy(CrmOpportunitySort::title, false); },
      [](CrmPipelinesController& c) {
        CrmOpportunityFilter::Changes changes;
        changes.tagIds = QList<qint64>{4};
        c.filterBy(CrmOpportunityFilter::empty()->copyWith(changes));
      },
  };
  for (const auto& act : actions) {
    auto controller = started();
    ManualClock clock;
    // The search has to be applied, not just typed, before the action runs, hence the clock step
    // and the check of searchText.
    controller->search(QStringLiteral("acme"));
    clock.advance(std::chrono::milliseconds(350));
    ASSERT_EQ(controller->searchText(), QStringLiteral("acme"));
    ASSERT_TRUE(waitUntil([&] { return !controller->recordsOf(21)->loading; }));
    // Reloads the list of the search now on screen. The plain list behind it gets dropped and
    // isn't loaded until the search is cleared.
    act(*controller);
    ASSERT_TRUE(waitUntil([&] { return !controller->recordsOf(21)->loading; }));
    // Forgets the requests so far, so the count of one below belongs to the plain list alone.
    crm.server().clearRequests();
    controller->search(QString());
    // Waiting for "not loading" alone would pass at once for a list that was never started, which
    // is the very case this test is about.
    ASSERT_TRUE(waitUntil([&] {
      const auto plain = controller->recordsOf(21);
      return plain->started && !plain->loading;
    })) << "the plain list was never started again";
    ASSERT_EQ(listRequests().size(), 1);
    EXPECT_FALSE(crmQuery(listRequests().first()).join(',').contains("search="))
        << "the plain list";
    // Ends this controller, so the second action doesn't begin with the sort or the search of the
    // first.
    TearDown();
  }
}

TEST_F(CrmPipelinesTest, TheLaterOfTwoFirstPagesWinsWhateverArrivesFirst) {
  seedCrmDomains(crm);
  crm.opportunities[1] = crmOpportunity(1, "Fresh", 211);
  // Started before the answer is scripted; otherwise the opening load would use up the delayed
  // page.
  auto controller = started();
  // The next first page is held back and answers with an old list.
  crm.script("GET", "opportunities",
             StubResponse::json(page({crmOpportunity(9, "Stale", 211)}, std::nullopt, 1))
                 .withDelay(std::chrono::milliseconds(400)),
             1);
  // The order matters: the first call takes the delayed answer with id 9, the second gets the
  // stub's own list with id 1. The second is awaited first, so the old page arrives last and has
  // to be thrown away. It must not leave loading set either.
  auto first = controller->loadRecords(21);
  auto second = controller->loadRecords(21);
  runTask(std::move(second));
  EXPECT_EQ(ids(controller->recordsOf(21)->items), QList<qint64>{1});
  runTask(std::move(first));
  EXPECT_EQ(ids(controller->recordsOf(21)->items), QList<qint64>{1});
  EXPECT_FALSE(controller->recordsOf(21)->loading);
}

TEST_F(CrmPipelinesTest, NextPagesSkipHeldIdsAndWaitForTheFirstPage) {
  seedCrmDomains(crm);
  // Scripted before started(), so this becomes the opening page: ids 1 and 2 of 4, with page 2 to
  // follow.
  crm.script("GET", "opportunities",
             StubResponse::json(
                 page({crmOpportunity(1, "One", 211), crmOpportunity(2, "Two", 211)}, 2, 4)),
             1);
  auto controller = started();
  ASSERT_EQ(ids(controller->recordsOf(21)->items), (QList<qint64>{1, 2}));
  // Page 2 repeats id 2 under another name and stage, as happens when rows shift between two
  // requests. The held row wins, so the list becomes 1, 2, 3 and the second is still "Two". The
  // page has no next, so the result is noMore, and asking again gives the same.
  crm.script(
      "GET", "opportunities",
      StubResponse::json(page(
          {crmOpportunity(2, "Two again", 212), crmOpportunity(3, "Three", 211)}, std::nullopt, 4)),
      1);
  EXPECT_EQ(runTask(controller->loadMoreRecords(21)), CrmLoadMore::noMore);
  EXPECT_EQ(ids(controller->recordsOf(21)->items), (QList<qint64>{1, 2, 3}));
  EXPECT_EQ(controller->recordsOf(21)->items.at(1).name, "Two");
  EXPECT_EQ(crmQuery(listRequests().last()), (QStringList{"pipeline=21", "page=2", "per_page=50"}));
  EXPECT_EQ(runTask(controller->loadMoreRecords(21)), CrmLoadMore::noMore);

  // While a first page loads, a next page sends nothing.
  crm.script("GET", "opportunities", StubResponse::json(page({}, 2, 0)), 1);
  // Loads an empty first page that still promises page 2. Without that promise the call below
  // would return noMore and prove nothing about waiting.
  runTask(controller->loadRecords(21));
  const int before = int(listRequests().size());
  auto loading = controller->loadRecords(21);
  // Returns success although nothing was sent, so the caller doesn't take the list for finished.
  // The count below rises by one, for the first page alone.
  EXPECT_EQ(runTask(controller->loadMoreRecords(21)), CrmLoadMore::success);
  runTask(std::move(loading));
  EXPECT_EQ(listRequests().size(), before + 1);
}

TEST_F(CrmPipelinesTest, AnotherPipelineWithStagesFilteredDropsTheLists) {
  seedCrmDomains(crm);
  auto controller = started();
  const auto sales = controller->selectedPipeline();
  const auto partners = controller->domains().at(0).pipelines.at(1);
  // No stage filter: the held list is kept and shown again without a request.
  controller->select(partners);
  ASSERT_TRUE(waitUntil([&] { return !controller->recordsOf(22)->loading; }));
  // The comparison after switching back is between the objects recordsOf() hands out, not their
  // rows, so it shows that the very same list was kept.
  const auto held = controller->recordsOf(21);
  controller->select(*sales);
  EXPECT_EQ(controller->recordsOf(21), held);

  // Stage ids belong to one pipeline: 211 means nothing in pipeline 22. Selecting another pipeline
  // therefore empties the stage filter, and the lists loaded with it no longer fit and are
  // dropped, so going back to 21 gives a new one.
  CrmOpportunityFilter::Changes stages;
  stages.stageIds = QList<qint64>{211};
  controller->filterBy(CrmOpportunityFilter::empty()->copyWith(stages));
  ASSERT_TRUE(waitUntil([&] { return !controller->recordsOf(21)->loading; }));
  const auto filtered = controller->recordsOf(21);
  controller->select(partners);
  EXPECT_TRUE(controller->filter()->stageIds.isEmpty());
  controller->select(*sales);
  EXPECT_NE(controller->recordsOf(21), filtered);
}

TEST_F(CrmPipelinesTest, LocalMovesAndCreatedOpportunitiesStayOnScreenOnly) {
  seedCrmDomains(crm);
  crm.opportunities[1] = crmOpportunity(1, "Acme", 211);
  crm.opportunities[2] = crmOpportunity(2, "Globex", 211);
  auto controller = started();
  // The local changes below are made in this same list, so it is read again without another call
  // to recordsOf().
  const auto list = controller->recordsOf(21);
  ASSERT_EQ(list->items.size(), 2);
  const qint64 count = list->count;
  // Counts requests of every kind, so an update sent to the service would show up as well as a
  // reload.
  const int requests = int(crm.requests().size());
  // The moved opportunity takes its new stage and goes to the front, turning 1, 2 into 2, 1. The
  // count stays, as nothing was added.
  controller->moveLocally(list->items.at(1), 212);
  EXPECT_EQ(ids(list->items), (QList<qint64>{2, 1}));
  EXPECT_EQ(list->items.at(0).stageId, 212);
  EXPECT_EQ(list->count, count);
  EXPECT_EQ(crm.requests().size(), requests);

  // This id is already held, so adding it brings the row to the front and doesn't show it twice.
  CrmOpportunityEntity created = list->items.at(1);
  controller->addCreated(created, 21);
  EXPECT_EQ(ids(list->items), (QList<qint64>{1, 2}));
  EXPECT_EQ(list->count, count + 1);

  // A reload shows the service's stages again.
  runTask(controller->loadRecords(21));
  // The service was never told of the move, so its answer has both opportunities in 211 again.
  for (const auto& o : controller->recordsOf(21)->items) EXPECT_EQ(o.stageId, 211);
}

// An opportunity created while the list's first page is on its way stays in the list, once,
// whether the page was made before or after it.
TEST_F(CrmPipelinesTest, AnOpportunityCreatedWhileTheListLoadsStaysInItOnce) {
  seedCrmDomains(crm);
  crm.opportunities[1] = crmOpportunity(1, "Acme", 211);
  auto controller = started();
  ASSERT_EQ(controller->recordsOf(21)->items.size(), 1);
  // Copies a loaded opportunity and changes its id and name, so the other fields are filled as
  // they would be for a real one.
  CrmOpportunityEntity created = controller->recordsOf(21)->items.at(0);
  created.id = 5;
  created.name = QStringLiteral("New deal");
  struct Case {
    const char* what;
    QList<Json> page;
  };
  // In the first case the page lacks id 5, so it has to be put in front and the count raised from
  // 1 to 2. In the second the page already has it and counts it, so neither may be done again.
  const QList<Case> cases{
      {"made before it", {crmOpportunity(1, "Acme", 211)}},
      {"made after it", {crmOpportunity(5, "New deal", 211), crmOpportunity(1, "Acme", 211)}}};
  for (const auto& c : cases) {
    crm.script("GET", "opportunities",
               StubResponse::json(page(c.page, std::nullopt, int(c.page.size()))), 1);
    auto loading = controller->loadRecords(21);
    // Added after the load has begun and before its answer is taken in, which is the moment when
    // the arriving page could wipe the new row out.
    controller->addCreated(created, 21);
    runTask(std::move(loading));
    const auto list = controller->recordsOf(21);
    EXPECT_EQ(ids(list->items), (QList<qint64>{5, 1})) << c.what;
    EXPECT_EQ(list->count, 2) << c.what;
  }
}

TEST_F(CrmPipelinesTest, StageListsAreKeptOnlyWhenTheServiceGivesSome) {
  seedCrmDomains(crm);
  auto controller = started();
  const auto sales = *controller->selectedPipeline();
  // The service gives no stages here, yet three come back. That result isn't kept, so the second
  // call asks again and makes two requests.
  crm.statusesByPipeline[21] = Json{{"results", Json::array()}};
  EXPECT_EQ(runTask(controller->loadStatuses(sales)).size(), 3);
  EXPECT_EQ(crm.requestsTo("opportunities-statuses/list").size(), 1);
  runTask(controller->loadStatuses(sales));
  EXPECT_EQ(crm.requestsTo("opportunities-statuses/list").size(), 2);
  // One stage from the service replaces those three and is kept: this is the third request, and
  // the call after it sends none.
  crm.statusesByPipeline[21] =
      Json{{"results", Json::array({Json{{"id", 900}, {"name", "Only"}}})}};
  EXPECT_EQ(runTask(controller->loadStatuses(sales)).size(), 1);
  runTask(controller->loadStatuses(sales));
  EXPECT_EQ(crm.requestsTo("opportunities-statuses/list").size(), 3);
}

// The page hears of a change only when something differs, and a change to the opportunities
// names the stages whose columns it touches: an equal reload names none and changes nothing
// else, a move names the column left and the one entered.
TEST_F(CrmPipelinesTest, ChangesAreToldOnlyWhenSomethingDiffersAndNameTheirStages) {
  seedCrmDomains(crm);
  crm.opportunities[1] = crmOpportunity(1, "Acme", 211);
  crm.opportunities[2] = crmOpportunity(2, "Globex", 211);
  crm.opportunities[3] = crmOpportunity(3, "Initech", 212);
  crm.opportunities[4] = crmOpportunity(4, "Umbrella", 213);
  auto controller = started();
  int pageChanges = 0;
  QList<QList<qint64>> named;
  // Connected after started(), so the signals of the opening load aren't counted.
  QObject::connect(controller.get(), &CrmPipelinesController::changed, [&] { ++pageChanges; });
  QObject::connect(controller.get(), &CrmPipelinesController::recordsChanged,
                   [&](qint64 pipeline, const QList<qint64>& stages) {
                     EXPECT_EQ(pipeline, 21);
                     // An empty list of stages is a permitted signal that touches no column, so
                     // only the ones that name stages are noted.
                     if (!stages.isEmpty()) named << stages;
                   });
  // Looks the opportunity up at the time of the call and returns a copy, because earlier steps
  // reorder or replace the rows. An unknown id fails the test and gives an empty entity.
  const auto item = [&](qint64 id) {
    for (const auto& o : controller->recordsOf(21)->items)
      if (o.id == id) return o;
    ADD_FAILURE() << "no opportunity " << id;
    return CrmOpportunityEntity();
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    int pageChanges;
    QList<QList<qint64>> named;
  };
  // The steps share one controller and run in this order, each starting from what the one before
  // left: the second reload has something to put back only because of the move. That way back,
  // from 213 to 211, also names 211 first, so the order of the stages doesn't tell the direction.
  const Case cases[] = {
      {"an equal reload", [&] { runTask(controller->loadRecords(21)); }, 0, {}},
      {"a move", [&] { controller->moveLocally(item(2), 213); }, 0, {{211, 213}}},
      {"a reload that puts it back",
       [&] { runTask(controller->loadRecords(21)); },
       0,
       {{211, 213}}},
      {"another name for one",
       [&] {
         // Renamed at the service only, so the controller learns of it by comparing the reloaded
         // rows with the held ones. Opportunity 3 is in 212, the one stage named.
         crm.opportunities[3] = crmOpportunity(3, "Initech Ltd", 212);
         runTask(controller->loadRecords(21));
       },
       0,
       {{212}}},
      {"one created",
       [&] {
         // The copy comes from stage 213 but is placed in 212 before it is added, so 212 alone is
         // named.
         CrmOpportunityEntity created = item(4);
         created.id = 5;
         created.stageId = 212;
         controller->addCreated(created, 21);
       },
       0,
       {{212}}},
      {"the same order again", [&] { controller->sortBy(std::nullopt, false); }, 0, {}},
      {"the same pipeline again",
       [&] { controller->select(*controller->selectedPipeline()); },
       0,
       {}},
  };
  for (const Case& c : cases) {
    // Cleared before each step, so the expected values are for that step and don't add up.
    pageChanges = 0;
    named.clear();
    c.act();
    EXPECT_EQ(pageChanges, c.pageChanges) << c.what;
    EXPECT_EQ(named, c.named) << c.what;
  }
}

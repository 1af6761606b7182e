/*
 * Exercises the opportunity filter: how many groups it counts, which opportunities it passes, and
 * how it turns into saved-view JSON and back. The tests build a filter through with(), which
 * applies a set of changes to the shared empty filter, then probe it with opportunities that carry
 * just the field under test. Bounds and lists follow different conventions in a change set, so the
 * copy test at the end checks keeping and removing apart. The only state the tests share is the
 * empty filter, and copyWith answers with a new filter instead of editing it.
 */
#include "crm/crm_opportunity_filter.h"

#include <gtest/gtest.h>

namespace {
// Fields not passed stay unset, so opportunity() with no arguments stands for a record that lacks
// the criterion being tested. `owner` is the person's id as text, not the name, and `value` is
// also text, as the matching tests need unreadable values such as "n/a".
CrmOpportunityEntity opportunity(std::optional<qint64> stage = std::nullopt,
                                 std::optional<QString> owner = std::nullopt,
                                 std::optional<QDateTime> created = std::nullopt,
                                 std::optional<QString> value = std::nullopt) {
  CrmOpportunityEntity o;
  o.id = 1;
  o.stageId = stage;
  if (owner) o.owner = CrmOpportunityPersonEntity{*owner, QStringLiteral("Owner"), std::nullopt};
  o.createdAt = std::move(created);
  o.value = std::move(value);
  return o;
}

// Starts from a fresh change set, so whatever `edit` leaves alone stays as in the empty filter.
CrmFilterRef with(const std::function<void(CrmOpportunityFilter::Changes&)>& edit) {
  CrmOpportunityFilter::Changes changes;
  edit(changes);
  return CrmOpportunityFilter::empty()->copyWith(changes);
}
}  // namespace

TEST(CrmOpportunityFilter, TheSharedEmptyFilterCountsNothingAndPassesEverything) {
  const auto empty = CrmOpportunityFilter::empty();
  // This compares identity, not content: the copy with no changes below has the same content and
  // still has to differ.
  EXPECT_EQ(empty, CrmOpportunityFilter::empty());
  EXPECT_EQ(empty->count(), 0);
  EXPECT_TRUE(empty->isEmpty());
  EXPECT_TRUE(empty->matches(opportunity()));
  // Every edit is a new filter, even one that changes nothing.
  EXPECT_NE(empty->copyWith({}), empty);
  // Groups without a choice leave no key behind; the pipeline is written as a one-element list of
  // text even though it is passed as a number.
  EXPECT_EQ(empty->toView(12), (Json{{"pipeline", Json::array({"12"})}}));
}

// The count is of groups in use, not of chosen values: two stages count once, and so do the two
// ends of one range. Stages 1 and 2 with values from 5 to 9 therefore give 2.
TEST(CrmOpportunityFilter, CountsTheNineGroups) {
  struct Case {
    const char* name;
    std::function<void(CrmOpportunityFilter::Changes&)> edit;
    int count;
  };
  const QDateTime day(QDate(2026, 3, 15), QTime(0, 0));
  const Case cases[] = {
      {"stages",
       [](auto& c) {
         c.stageIds = QList<qint64>{1, 2};
       },
       1},
      {"two stages and both value bounds",
       [](auto& c) {
         c.stageIds = QList<qint64>{1, 2};
         // A bound is set through a function returning an optional, which tells three cases apart:
         // no function keeps the bound, a function with a value sets it, and one returning nothing
         // removes it.
         c.valueMin = [] { return std::optional<double>(5); };
         c.valueMax = [] { return std::optional<double>(9); };
       },
       2},
      {"creation end only",
       [day](auto& c) { c.createdTo = [day] { return std::optional<QDateTime>(day); }; }, 1},
      {"every group",
       [day](auto& c) {
         c.stageIds = QList<qint64>{1};
         c.sourceIds = QList<qint64>{1};
         c.sourceAssetIds = QStringList{"a"};
         c.responsibleIds = QList<qint64>{1};
         c.lostReasonIds = QList<qint64>{1};
         c.tagIds = QList<qint64>{1};
         c.productIds = QList<qint64>{1};
         // One end is enough to put a range in use, so the seven lists plus the creation and value
         // ranges make 9.
         c.createdFrom = [day] { return std::optional<QDateTime>(day); };
         c.valueMax = [] { return std::optional<double>(9); };
       },
       9},
  };
  for (const auto& c : cases) EXPECT_EQ(with(c.edit)->count(), c.count) << c.name;
}

TEST(CrmOpportunityFilter, MatchesStagesOwnersDaysAndValues) {
  const auto byStage = with([](auto& c) { c.stageIds = QList<qint64>{5}; });
  EXPECT_TRUE(byStage->matches(opportunity(5)));
  EXPECT_FALSE(byStage->matches(opportunity(6)));
  // An opportunity without a stage fails a stage filter instead of slipping through as unknown.
  EXPECT_FALSE(byStage->matches(opportunity()));

  const auto byOwner = with([](auto& c) { c.responsibleIds = QList<qint64>{7}; });
  EXPECT_TRUE(byOwner->matches(opportunity(std::nullopt, QStringLiteral("7"))));
  // The owner's id is text while the filter holds numbers, so the whole text has to read as a
  // number: "7x" must not pass as 7.
  EXPECT_FALSE(byOwner->matches(opportunity(std::nullopt, QStringLiteral("7x"))));
  EXPECT_FALSE(byOwner->matches(opportunity()));

  const QDateTime march15(QDate(2026, 3, 15), QTime(0, 0));
  // The end bound covers its whole day although it is given as midnight: 23:59 on 15 March passes,
  // and 00:00 on 16 March is the first moment outside.
  const auto until =
      with([&](auto& c) { c.createdTo = [march15] { return std::optional<QDateTime>(march15); }; });
  EXPECT_TRUE(until->matches(
      opportunity(std::nullopt, std::nullopt, QDateTime(QDate(2026, 3, 15), QTime(23, 59)))));
  EXPECT_FALSE(until->matches(
      opportunity(std::nullopt, std::nullopt, QDateTime(QDate(2026, 3, 16), QTime(0, 0)))));
  // Unlike the end bound, the start is compared to the exact moment and includes it: 10:30:00
  // passes and 10:29:59 does not. An opportunity with no creation time fails.
  const QDateTime exact(QDate(2026, 3, 2), QTime(10, 30));
  const auto from =
      with([&](auto& c) { c.createdFrom = [exact] { return std::optional<QDateTime>(exact); }; });
  EXPECT_TRUE(from->matches(opportunity(std::nullopt, std::nullopt, exact)));
  EXPECT_FALSE(from->matches(opportunity(std::nullopt, std::nullopt, exact.addSecs(-1))));
  EXPECT_FALSE(from->matches(opportunity()));

  // The minimum is inclusive, and the value text is read as a number first. Text that is not a
  // number fails the bound just as an absent value does.
  const auto atLeast =
      with([](auto& c) { c.valueMin = [] { return std::optional<double>(5000); }; });
  EXPECT_TRUE(atLeast->matches(opportunity(std::nullopt, std::nullopt, std::nullopt, "5000")));
  EXPECT_FALSE(atLeast->matches(opportunity(std::nullopt, std::nullopt, std::nullopt, "n/a")));
  EXPECT_FALSE(atLeast->matches(opportunity()));
  // Sources, tags and the like only narrow the service's answer.
  EXPECT_TRUE(with([](auto& c) { c.tagIds = QList<qint64>{3}; })->matches(opportunity()));
}

TEST(CrmOpportunityFilter, SavedViewFormRoundTrips) {
  const auto filter = with([](auto& c) {
    // Deliberately out of numeric order, to show that the chosen order survives the round trip.
    c.stageIds = QList<qint64>{3, 1};
    c.sourceAssetIds = QStringList{"fb-1"};
    c.createdFrom = [] {
      return std::optional<QDateTime>(QDateTime(QDate(2026, 1, 5), QTime(15, 0)));
    };
    // The minimum is above the maximum here, and both come back as given: the conversion neither
    // swaps nor drops them.
    c.valueMin = [] { return std::optional<double>(5000.0); };
    c.valueMax = [] { return std::optional<double>(1500.5); };
  });
  const Json view = filter->toView(21);
  // Comparing the text pins the order of the keys as well as their values. Whole numbers lose
  // their fraction (5000.0 becomes "5000"), while 1500.5 keeps it.
  EXPECT_EQ(jsonText(view),
            R"({"pipeline":["21"],"status":["3","1"],"source_asset":["fb-1"],)"
            R"("created_at_gte":"2026-01-05","value_over":"5000","value_under":"1500.5"})");
  const auto back = CrmOpportunityFilter::fromView(view);
  EXPECT_EQ(back.pipelineId, 21);
  EXPECT_EQ(back.filter->stageIds, (QList<qint64>{3, 1}));
  EXPECT_EQ(back.filter->sourceAssetIds, QStringList{"fb-1"});
  // The saved form holds only the date, so the 15:00 set above returns as midnight.
  EXPECT_EQ(back.filter->createdFrom, QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
  EXPECT_EQ(back.filter->valueMin, 5000.0);
  EXPECT_EQ(back.filter->valueMax, 1500.5);
}

TEST(CrmOpportunityFilter, FromViewIsForgiving) {
  struct Case {
    const char* name;
    Json view;
    // A pipeline is expected only when the entries come down to one distinct readable id: "12" and
    // 12 merge into 12, whereas 12 and 13 leave it unset.
    std::optional<qint64> pipeline;
  };
  const Case cases[] = {
      {"a single number", Json{{"pipeline", 12}}, 12},
      {"two pipelines", Json{{"pipeline", Json::array({"12", "13"})}}, std::nullopt},
      {"unreadable", Json{{"pipeline", Json::array({"x"})}}, std::nullopt},
      {"duplicates merge", Json{{"pipeline", Json::array({"12", 12})}}, 12},
      {"absent", Json::object(), std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CrmOpportunityFilter::fromView(c.view).pipelineId, c.pipeline) << c.name;
  // Bad entries are dropped one by one, so null and "abc" go while "3" and 4 stay. An unreadable
  // date or amount leaves its bound unset and does not spoil the rest of the view.
  const auto owners =
      CrmOpportunityFilter::fromView(Json{{"owner", Json::array({"3", nullptr, "abc", 4})},
                                          {"created_at_lte", "nope"},
                                          {"value_over", "x"}});
  EXPECT_EQ(owners.filter->responsibleIds, (QList<qint64>{3, 4}));
  EXPECT_EQ(owners.filter->createdTo, std::nullopt);
  EXPECT_EQ(owners.filter->valueMin, std::nullopt);
}

TEST(CrmOpportunityFilter, CopyWithSetsKeepsAndRemovesBounds) {
  const auto both = with([](auto& c) {
    c.valueMin = [] { return std::optional<double>(1); };
    c.valueMax = [] { return std::optional<double>(9); };
    c.tagIds = QList<qint64>{4};
  });
  CrmOpportunityFilter::Changes drop;
  // Returning an empty optional removes the maximum. The minimum and the tags are not mentioned in
  // `drop`, so they have to carry over from `both`.
  drop.valueMax = [] { return std::optional<double>(); };
  const auto dropped = both->copyWith(drop);
  EXPECT_EQ(dropped->valueMin, 1);
  EXPECT_EQ(dropped->valueMax, std::nullopt);
  EXPECT_EQ(dropped->tagIds, QList<qint64>{4});
}

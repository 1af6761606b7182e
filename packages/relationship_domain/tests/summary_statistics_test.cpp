/*
 * Checks the narrowing of the statistics to the home-page counts and the value behaviour of the
 * entities: equality, printing and changed copies. The expected strings also fix the printed names
 * and order of the fields.
 */
#include "relationship_domain/summary_statistics.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

// The inputs are all different, so two swapped fields would show. The 6 and 7 belong to counts the
// view item lacks and must not turn up in it.
TEST(ModelMappingTest, SummaryCountsKeepTheirOrder) {
  const SummaryEntity entity{.allRelationships = 1,
                             .lastWeekRelationships = 2,
                             .contactedRelationships = 3,
                             .activeReminders = 4,
                             .doneReminders = 5,
                             .completedRemindersWeek = 6,
                             .losingTouchRelationships = 7};
  const SummaryStatisticsViewItem item = entityToItem(entity);
  EXPECT_EQ(item, (SummaryStatisticsViewItem{1, 2, 3, 4, 5}));
  EXPECT_EQ(
      item.toString(),
      QStringLiteral("SummaryStatisticsViewItem(allRelationships: 1, lastWeekRelationships: 2, "
                     "contactedRelationships: 3, activeReminders: 4, doneReminders: 5)"));
}

TEST(ModelMappingTest, SummaryEntityIsAValue) {
  const SummaryEntity empty;
  EXPECT_EQ(empty.toString(),
            QStringLiteral("SummaryEntity(allRelationships: 0, lastWeekRelationships: 0, "
                           "contactedRelationships: 0, activeReminders: 0, doneReminders: 0, "
                           "completedRemindersWeek: 0, losingTouchRelationships: 0, "
                           "relationships: null, reminders: null, interactions: null)"));
  // The second option has a null label, which prints as nothing after "labelKey: ".
  const ActivitySummaryEntity chart{.completedRemindersWeek = 2,
                                    .purposeReminders = 5,
                                    .maxValue = 10,
                                    .options = {{QStringLiteral("mon"), 3}, {QString(), 0}}};
  // The copy takes the chart while the source stays as it was, which the next comparison relies
  // on.
  const SummaryEntity withChart = empty.copyWith(&SummaryEntity::reminders, chart);
  EXPECT_NE(withChart, empty);
  EXPECT_EQ(withChart.reminders->toString(),
            QStringLiteral("ActivitySummaryEntity(completedRemindersWeek: 2, purposeReminders: 5, "
                           "maxValue: 10, options: [ActivitySummaryOptionEntity(labelKey: mon, "
                           "optionValue: 3), ActivitySummaryOptionEntity(labelKey: , optionValue: "
                           "0)])"));
  // The order of the options is part of equality: the same two bars swapped make a different
  // chart.
  auto reordered = chart;
  std::swap(reordered.options[0], reordered.options[1]);
  EXPECT_NE(empty.copyWith(&SummaryEntity::reminders, reordered), withChart);
  // Adding a chart leaves the five counts at 0, so both items are equal.
  EXPECT_EQ(entityToItem(withChart), entityToItem(empty));
}

}  // namespace

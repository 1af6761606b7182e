/*
 * Narrows the full statistics to five counts; the weekly and losing-touch counts and the optional
 * charts are left out.
 */
#include "relationship_domain/summary_statistics.h"

SummaryStatisticsViewItem entityToItem(const SummaryEntity& entity) {
  return SummaryStatisticsViewItem{
      .allRelationships = entity.allRelationships,
      .lastWeekRelationships = entity.lastWeekRelationships,
      .contactedRelationships = entity.contactedRelationships,
      .activeReminders = entity.activeReminders,
      .doneReminders = entity.doneReminders,
  };
}

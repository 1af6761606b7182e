#pragma once
#include "common/value_type.h"
#include "relationship_domain/entities/summary_entity.h"

// The relationship statistics shown on the home page.
struct SummaryStatisticsViewItem {
  int allRelationships = 0;
  int lastWeekRelationships = 0;
  int contactedRelationships = 0;
  int activeReminders = 0;
  int doneReminders = 0;
  TARVO_VALUE(SummaryStatisticsViewItem, allRelationships, lastWeekRelationships,
              contactedRelationships, activeReminders, doneReminders)
};

// The five home-page counts of the relationship statistics.
SummaryStatisticsViewItem entityToItem(const SummaryEntity& entity);

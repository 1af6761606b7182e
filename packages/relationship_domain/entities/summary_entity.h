#pragma once
#include "common/value_type.h"

#include <QList>
#include <QString>
#include <optional>

// One bar of a weekly activity chart.
struct ActivitySummaryOptionEntity {
  QString labelKey;  // a translation key; empty when the service sent no label
  int optionValue = 0;
  TARVO_VALUE(ActivitySummaryOptionEntity, labelKey, optionValue)
};

// One weekly activity chart (reminders or interactions).
struct ActivitySummaryEntity {
  int completedRemindersWeek = 0;
  int purposeReminders = 0;
  int maxValue = 0;  // the top of the chart's scale
  QList<ActivitySummaryOptionEntity> options;
  TARVO_VALUE(ActivitySummaryEntity, completedRemindersWeek, purposeReminders, maxValue, options)
};

// Relationships counted by how often they are to be reminded.
struct RelationshipsSummaryEntity {
  int allRelationships = 0;
  int remindersEveryYear = 0;
  int remindersEveryMonth = 0;
  int remindersEveryWeek = 0;
  int remindersEveryDay = 0;
  TARVO_VALUE(RelationshipsSummaryEntity, allRelationships, remindersEveryYear, remindersEveryMonth,
              remindersEveryWeek, remindersEveryDay)
};

// The relationship network's statistics shown on the home and progress pages.
struct SummaryEntity {
  int allRelationships = 0;
  int lastWeekRelationships = 0;
  int contactedRelationships = 0;
  int activeReminders = 0;
  int doneReminders = 0;
  int completedRemindersWeek = 0;
  int losingTouchRelationships = 0;
  std::optional<RelationshipsSummaryEntity> relationships;
  std::optional<ActivitySummaryEntity> reminders;
  std::optional<ActivitySummaryEntity> interactions;
  TARVO_VALUE(SummaryEntity, allRelationships, lastWeekRelationships, contactedRelationships,
              activeReminders, doneReminders, completedRemindersWeek, losingTouchRelationships,
              relationships, reminders, interactions)
};

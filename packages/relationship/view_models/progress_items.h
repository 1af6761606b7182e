#pragma once
// The statistics of the member's network as the home cards and the progress page draw them: the
// activity item (relationships by repetition, the weekly reminder and interaction charts), their
// chart rows and the label of the current week.
#include "relationship_domain/entities/summary_entity.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace networking {

enum class OptionProgressType { interactions, reminders, recurrence, loosingTouch, weeklyToDos };

// One row of a chart or a ring.
struct OptionProgressViewItem {
  double value = 0;
  QString labelKey;
  std::optional<QColor> color;
  OptionProgressType kind = OptionProgressType::interactions;
};

struct RelationshipsSummaryViewItem {
  int allRelationships = 0;
  int yearly = 0;
  int monthly = 0;
  int weekly = 0;
  int daily = 0;
};

struct ProgressSummaryViewItem {
  QString key;  // "interactions" or "reminders"
  QString weekLabel;
  double maxValue = 0;
  QList<OptionProgressViewItem> options;
};

struct SummaryActivityViewItem {
  std::optional<RelationshipsSummaryViewItem> relationships;
  int completedRemindersWeek = 0;
  int losingTouchRelationships = 0;
  ProgressSummaryViewItem reminders;
  ProgressSummaryViewItem interactions;
};

// The chart rows of one weekly chart, in the service's order.
QList<OptionProgressViewItem> optionList(const ActivitySummaryEntity& entity,
                                         OptionProgressType kind);
// All relationships, then those reminded yearly, monthly, weekly and daily.
QList<OptionProgressViewItem> toProgressItems(const RelationshipsSummaryViewItem& item);
// The locale of the language the program shows its texts in, which need not be the system's.
QLocale programLocale();
// The progress page's item; `today` fixes the week the labels name.
SummaryActivityViewItem entityToActivityItem(const SummaryEntity& entity, const QDate& today,
                                             const QLocale& locale = programLocale());
// Monday to Sunday around `today`: "1 Jan - 7 Jan, 2024" (Sunday's year), the months in the
// program's language unless another locale is given.
QString getWeekDateTime(const QDate& today, const QLocale& locale = programLocale());

}  // namespace networking

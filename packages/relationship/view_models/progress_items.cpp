/*
 * Turns the activity summary from the data layer into the rows and labels that the progress views
 * show. entityToActivityItem is the entry point for a whole summary: it copies the counts and has
 * progressOf build the reminders and interactions parts, each with its own option rows and the
 * same week label. toProgressItems works one step later, on the finished relationship counts.
 * Labels stay translation keys; only the week label is finished text, in the locale passed in.
 */
#include "relationship/view_models/progress_items.h"

#include "localization/translations.h"

namespace networking {

QList<OptionProgressViewItem> optionList(const ActivitySummaryEntity& entity,
                                         OptionProgressType kind) {
  QList<OptionProgressViewItem> rows;
  rows.reserve(entity.options.size());
  for (const auto& option : entity.options)
    rows.append({double(option.optionValue), option.labelKey, std::nullopt, kind});
  return rows;
}

QList<OptionProgressViewItem> toProgressItems(const RelationshipsSummaryViewItem& item) {
  const auto kind = OptionProgressType::recurrence;
  // The order here is the order of the rows: the total first, without a colour, then from the
  // rarest repetition to the most frequent. The colours are written as ARGB, with FF for fully
  // opaque.
  return {
      {double(item.allRelationships), QStringLiteral("relationships"), std::nullopt, kind},
      {double(item.yearly), QStringLiteral("every_year"), QColor::fromRgba(0xFF054C47), kind},
      {double(item.monthly), QStringLiteral("every_month"), QColor::fromRgba(0xFF0F766E), kind},
      {double(item.weekly), QStringLiteral("every_week"), QColor::fromRgba(0xFF115E59), kind},
      {double(item.daily), QStringLiteral("daily"), QColor::fromRgba(0xFF143E38), kind},
  };
}

namespace {
ProgressSummaryViewItem progressOf(const std::optional<ActivitySummaryEntity>& part,
                                   const QString& key, OptionProgressType kind, const QDate& today,
                                   const QLocale& locale) {
  ProgressSummaryViewItem item;
  item.key = key;
  item.weekLabel = getWeekDateTime(today, locale);
  // Without data the item still has its key and week label, while the maximum and the options keep
  // their defaults.
  if (part) {
    item.maxValue = part->maxValue;
    item.options = optionList(*part, kind);
  }
  return item;
}
}  // namespace

SummaryActivityViewItem entityToActivityItem(const SummaryEntity& entity, const QDate& today,
                                             const QLocale& locale) {
  SummaryActivityViewItem item;
  if (entity.relationships) {
    const auto& r = *entity.relationships;
    // The values go in by position, the total and then year, month, week and day, so their order
    // matters.
    item.relationships = RelationshipsSummaryViewItem{r.allRelationships, r.remindersEveryYear,
                                                      r.remindersEveryMonth, r.remindersEveryWeek,
                                                      r.remindersEveryDay};
  }
  item.completedRemindersWeek = entity.completedRemindersWeek;
  item.losingTouchRelationships = entity.losingTouchRelationships;
  item.reminders = progressOf(entity.reminders, QStringLiteral("reminders"),
                              OptionProgressType::reminders, today, locale);
  item.interactions = progressOf(entity.interactions, QStringLiteral("interactions"),
                                 OptionProgressType::interactions, today, locale);
  return item;
}

// Follows the program's chosen language rather than the system's, and is read anew on each call.
QLocale programLocale() { return QLocale(Translations::instance().language()); }

QString getWeekDateTime(const QDate& today, const QLocale& locale) {
  const int weekday = today.dayOfWeek();
  // Qt numbers the days from Monday as 1 to Sunday as 7. On a Wednesday (3) this goes back 2 days,
  // and the next line goes forward 4.
  const QDate monday = today.addDays(-(weekday - 1));
  const QDate sunday = today.addDays(7 - weekday);
  const auto part = [&](const QDate& d) {
    return QString::number(d.day()) + QLatin1Char(' ') + locale.toString(d, QStringLiteral("MMM"));
  };
  // The year is Sunday's, which matters when a week spans New Year: 1 January 2025 gives "30 Dec -
  // 5 Jan, 2025" in English.
  return part(monday) + QStringLiteral(" - ") + part(sunday) + QStringLiteral(", ") +
         QString::number(sunday.year());
}

}  // namespace networking

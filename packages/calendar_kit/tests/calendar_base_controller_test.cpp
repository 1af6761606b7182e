// The base calendar: the 42-day window, month stepping with the day clamped, the order of a day's
// entries, hidden sources, and loads that overlap or are cleared while outstanding.
#include "calendar_kit/calendar_base_controller.h"
#include "calendar_kit/calendar_dates.h"
#include "localization/cldr_date_format.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "kit_fixtures.h"
#include "support/async.h"
#include "support/manual_clock.h"

namespace {

// Several passes, since work handled in one pass can post events that only the next one delivers.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class BaseCalendar : public ::testing::Test {
protected:
  // Declared before the calendar so that the fixed time exists when the calendar is built; the
  // first test reads the cursor before start and expects this date.
  ManualClock clock{at(2025, 3, 12, 9, 0)};
  std::shared_ptr<ScriptedCalendar> calendar = std::make_shared<ScriptedCalendar>();
  void start() { calendar->start(); }
  void TearDown() override { calendar->close(); }
};

TEST_F(BaseCalendar, StartsOnTodayInTheDayViewAndLoadsTheWindowAroundTheMonth) {
  EXPECT_EQ(calendar->view(), CalendarView::day);
  EXPECT_EQ(calendar->cursor(), QDate(2025, 3, 12));
  EXPECT_EQ(calendar->miniMonth(), QDate(2025, 3, 1));
  start();
  ASSERT_EQ(calendar->fetches.size(), 1);
  // March 2025 begins on a Saturday: the grid starts on Monday 24 February.
  EXPECT_EQ(calendar->fetches[0]->from, at(2025, 2, 24));
  // The end is exclusive: 42 days from 24 February reach 7 April, so the last day shown is 6
  // April.
  EXPECT_EQ(calendar->fetches[0]->to, at(2025, 4, 7));
  EXPECT_TRUE(calendar->loading());
  calendar->fetches[0]->give(
      CalendarEntries{timedEntry("a", at(2025, 3, 12, 9), at(2025, 3, 12, 10))});
  settle();
  EXPECT_FALSE(calendar->loading());
  EXPECT_EQ(calendar->entries().size(), 1);
}

TEST_F(BaseCalendar, TheGridStartsOnTheMondayOnOrBeforeTheFirstAndAlwaysHas42Days) {
  // The rows cover an offset of zero, the largest offset of six, and a month that would fit in
  // four weeks but still gets six.
  const struct {
    QDate cursor;
    QDate gridStart;
  } table[] = {
      {QDate(2024, 4, 10), QDate(2024, 4, 1)},  // the first is a Monday
      {QDate(2024, 9, 3), QDate(2024, 8, 26)},  // the first is a Sunday: six days earlier
      {QDate(2021, 2, 14), QDate(2021, 2, 1)},  // 28 days from a Monday
  };
  for (const auto& row : table) {
    calendar->moveTo(row.cursor);
    const QList<QDate> grid = calendar->monthGrid();
    ASSERT_EQ(grid.size(), 42);
    EXPECT_EQ(grid.first(), row.gridStart) << row.cursor.toString().toStdString();
    // February 2021 fills 28 cells, and the grid runs on to 14 March.
    EXPECT_EQ(grid.last(), row.gridStart.addDays(41));
    EXPECT_EQ(calendar->rangeStart(), row.gridStart);
  }
}

TEST_F(BaseCalendar, SteppingMonthsClampsTheDayToTheTargetMonth) {
  // The day is cut to the length of the target month instead of spilling over: 31 January plus one
  // month is 28 February, or the 29th in 2024, and not a day in March. Thirteen months from 31 May
  // 2025 reach June 2026, which has 30 days.
  const struct {
    QDate from;
    int n;
    QDate to;
  } table[] = {
      {QDate(2025, 1, 31), 1, QDate(2025, 2, 28)},   {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
      {QDate(2025, 3, 31), -1, QDate(2025, 2, 28)},  {QDate(2025, 12, 15), 1, QDate(2026, 1, 15)},
      {QDate(2025, 1, 10), -1, QDate(2024, 12, 10)}, {QDate(2025, 5, 31), 13, QDate(2026, 6, 30)},
  };
  for (const auto& row : table) {
    // Each row sets its own start, so no row depends on where the one before it ended.
    calendar->moveTo(row.from);
    calendar->stepMonth(row.n);
    EXPECT_EQ(calendar->cursor(), row.to) << row.from.toString().toStdString() << " " << row.n;
    EXPECT_EQ(calendar->miniMonth(), QDate(row.to.year(), row.to.month(), 1));
  }
}

TEST_F(BaseCalendar, NavigationLoadsOnlyWhenTheWindowMoves) {
  start();
  ASSERT_EQ(calendar->fetches.size(), 1);
  calendar->moveTo(QDate(2025, 3, 28));  // same month
  calendar->setView(CalendarView::week);
  calendar->stepMiniMonth(2);  // the mini month alone never loads
  EXPECT_EQ(calendar->fetches.size(), 1);
  EXPECT_EQ(calendar->cursor(), QDate(2025, 3, 28));
  // 2 April is already visible in March's grid, yet the window follows the cursor's month. April
  // 2025 begins on a Tuesday, so its window opens on Monday 31 March.
  calendar->moveTo(QDate(2025, 4, 2));  // a day of the next month shown in the grid
  ASSERT_EQ(calendar->fetches.size(), 2);
  EXPECT_EQ(calendar->fetches[1]->from, at(2025, 3, 31));
  // Today lies in March, so the window moves back and a third load starts.
  calendar->goToday();
  ASSERT_EQ(calendar->fetches.size(), 3);
  EXPECT_EQ(calendar->view(), CalendarView::week);  // today keeps the view
  // 5 March is in the window just requested, so opening it changes the view without a load.
  calendar->openDay(QDate(2025, 3, 5));
  EXPECT_EQ(calendar->view(), CalendarView::day);
  EXPECT_EQ(calendar->fetches.size(), 3);
}

// Two loads are outstanding and the older one answers last. Its entries belong to a window no
// longer shown and must not replace April's.
TEST_F(BaseCalendar, AnswersInReverseOrderLeaveTheNewerLoad) {
  start();
  calendar->stepMonth(1);
  ASSERT_EQ(calendar->fetches.size(), 2);
  calendar->fetches[1]->give(
      CalendarEntries{timedEntry("april", at(2025, 4, 12, 9), at(2025, 4, 12, 10))});
  settle();
  calendar->fetches[0]->give(
      CalendarEntries{timedEntry("march", at(2025, 3, 12, 9), at(2025, 3, 12, 10))});
  settle();
  ASSERT_EQ(calendar->entries().size(), 1);
  EXPECT_EQ(calendar->entries().first()->id, "april");
  EXPECT_FALSE(calendar->loading());
}

TEST_F(BaseCalendar, ClearingDropsTheOutstandingLoadAndAFailedFetchKeepsTheEntries) {
  start();
  calendar->fetches[0]->give(
      CalendarEntries{timedEntry("kept", at(2025, 3, 12, 9), at(2025, 3, 12, 10))});
  settle();
  calendar->reload();
  ASSERT_EQ(calendar->fetches.size(), 2);
  // A failed fetch reports nullopt rather than a list; it ends the loading state and nothing else.
  calendar->fetches[1]->give(std::nullopt);  // failed: the shown entries stay
  settle();
  ASSERT_EQ(calendar->entries().size(), 1);
  EXPECT_FALSE(calendar->loading());

  calendar->reload();
  ASSERT_EQ(calendar->fetches.size(), 3);
  // Clearing while a fetch is outstanding ends the loading state at once and forgets the loaded
  // window.
  calendar->clearEvents();
  EXPECT_FALSE(calendar->loading());
  EXPECT_FALSE(calendar->loadedRangeStart().has_value());
  // The answer arrives after the clearing and must not bring entries back.
  calendar->fetches[2]->give(
      CalendarEntries{timedEntry("late", at(2025, 3, 12, 9), at(2025, 3, 12, 10))});
  settle();
  EXPECT_TRUE(calendar->entries().isEmpty());
  EXPECT_FALSE(calendar->loading());
}

TEST_F(BaseCalendar, ADayListsAllDayEntriesFirstThenByStartAndLeavesHiddenSourcesOut) {
  start();
  // Handed over out of order on purpose. The all-day entry at 08:00 has to come before the timed
  // one at 08:00, and birthday-a before birthday-b by start although it arrives later.
  calendar->fetches[0]->give(CalendarEntries{
      timedEntry("late", at(2025, 3, 12, 15), at(2025, 3, 12, 16)),
      timedEntry("overnight", at(2025, 3, 12, 23), at(2025, 3, 13, 1)),
      allDayEntry("birthday-b", at(2025, 3, 12, 8), CalendarSource::birthdays),
      timedEntry("crm", at(2025, 3, 12, 8), at(2025, 3, 12, 9), CalendarSource::crm),
      allDayEntry("birthday-a", at(2025, 3, 12, 0), CalendarSource::birthdays),
      timedEntry("early", at(2025, 3, 12, 9), at(2025, 3, 12, 10)),
  });
  settle();
  const auto ids = [&](const QDate& day) {
    QStringList list;
    for (const auto& e : calendar->entriesOn(day)) list << e->id;
    return list;
  };
  EXPECT_EQ(ids(QDate(2025, 3, 12)),
            (QStringList{"birthday-a", "birthday-b", "crm", "early", "late", "overnight"}));
  // The overnight entry is listed on its start day only.
  EXPECT_TRUE(ids(QDate(2025, 3, 13)).isEmpty());
  calendar->toggleSource(CalendarSource::crm);
  EXPECT_EQ(ids(QDate(2025, 3, 12)),
            (QStringList{"birthday-a", "birthday-b", "early", "late", "overnight"}));
  calendar->toggleSource(CalendarSource::birthdays);
  // The timed entries made without a source count as work, so with this third source hidden the
  // day has nothing left to show.
  calendar->toggleSource(CalendarSource::work);
  EXPECT_FALSE(calendar->hasEntries(QDate(2025, 3, 12)));
  calendar->toggleSource(CalendarSource::crm);  // shown again without a load
  EXPECT_EQ(ids(QDate(2025, 3, 12)), QStringList{"crm"});
  // Toggling sources filters the entries already held; the fetch made at the start is still the
  // only one.
  EXPECT_EQ(calendar->fetches.size(), 1);
}

TEST_F(BaseCalendar, WeekViewShowsMondayToSundayOfTheCursorsWeek) {
  // As weeks run from Monday, this Sunday closes the week that began on 24 February; with weeks
  // starting on Sunday the range would be 2 to 8 March.
  calendar->moveTo(QDate(2025, 3, 2));  // a Sunday
  calendar->setView(CalendarView::week);
  EXPECT_EQ(calendar->cursor(), QDate(2025, 3, 2));
  const QList<QDate> days = calendar->visibleDays();
  ASSERT_EQ(days.size(), 7);
  EXPECT_EQ(days.first(), QDate(2025, 2, 24));
  EXPECT_EQ(days.last(), QDate(2025, 3, 2));
  calendar->setView(CalendarView::month);
  // In the month view the visible days are just the cursor's day, not the 42 of the grid.
  EXPECT_EQ(calendar->visibleDays(), QList<QDate>{QDate(2025, 3, 2)});
}

TEST_F(BaseCalendar, SelectingFollowsNavigation) {
  start();
  calendar->fetches[0]->give(
      CalendarEntries{timedEntry("a", at(2025, 3, 12, 9), at(2025, 3, 12, 10))});
  settle();
  calendar->selectId("a");
  ASSERT_TRUE(calendar->hasSelection());
  EXPECT_EQ(calendar->selectedMap().value("title").toString(), "a");
  // A change of view drops the selection, even though the cursor stays on the same day.
  calendar->setView(CalendarView::week);
  EXPECT_FALSE(calendar->hasSelection());
  calendar->selectId("a");
  // Moving to another day drops it as well, with the view unchanged.
  calendar->moveTo(QDate(2025, 3, 13));
  EXPECT_FALSE(calendar->hasSelection());
}

TEST(CalendarDates, DayArithmeticRollsOverOnCalendarFieldsAcrossDaylightSaving) {
  // Has to live for the whole test, as the midnights below are taken in this zone.
  const LocalZone zone("Europe/Bucharest");
  using calendar_dates::rolled;
  // Day 0 is the day before the first, so it gives the length of the previous month, leap years
  // included.
  EXPECT_EQ(rolled(2025, 3, 0), QDate(2025, 2, 28));
  EXPECT_EQ(rolled(2024, 3, 0), QDate(2024, 2, 29));
  EXPECT_EQ(rolled(2025, 13, 1), QDate(2026, 1, 1));
  EXPECT_EQ(rolled(2025, 0, 1), QDate(2024, 12, 1));
  // Month 0 is December 2024, and twelve months before that is December 2023.
  EXPECT_EQ(rolled(2025, -12, 5), QDate(2023, 12, 5));
  // Day -3 counts back from day 0, 28 February: three days earlier is the 25th. This is the sum
  // behind a seven-day span ending on 3 March.
  EXPECT_EQ(rolled(2025, 3, -6 + 3), QDate(2025, 2, 25));
  // 30 March 2025 has 23 hours in Bucharest: the next day is still the 31st at midnight.
  const QDateTime next = calendar_dates::dayOf(rolled(2025, 3, 31));
  EXPECT_EQ(next.time(), QTime(0, 0));
  // Adding 24 hours to midnight on the 30th would land at 01:00 on the 31st; stepping by calendar
  // day keeps midnight.
  EXPECT_EQ(calendar_dates::dayOf(QDate(2025, 3, 30)).secsTo(next), 23 * 3600);
  EXPECT_EQ(calendar_dates::capitalized("martie 2025"), "Martie 2025");
}

TEST(CalendarDates, RussianMonthsAreNominativeAloneAndGenitiveAfterADay) {
  const QDateTime march = calendar_dates::dayOf(QDate(2025, 3, 3));
  // LLLL is the standalone form of the month and MMMM the one used beside a day. Russian spells
  // them differently, so a heading with the month alone needs LLLL.
  EXPECT_EQ(formatDatePattern(march, "LLLL", "ru"), QString::fromUtf8("март"));
  EXPECT_EQ(formatDatePattern(march, "d MMMM", "ru"), QString::fromUtf8("3 марта"));
  // The first letter is Cyrillic, so capitalizing has to work beyond ASCII.
  EXPECT_EQ(calendar_dates::capitalized(formatDatePattern(march, "LLLL", "ru")),
            QString::fromUtf8("Март"));
}

}  // namespace

// The date, time and month pickers' rules.
#include "calendar_kit/date_sheet.h"
#include "calendar_kit/month_picker_sheet.h"
#include "calendar_kit/time_sheet.h"

#include <gtest/gtest.h>

#include "kit_fixtures.h"
#include "support/manual_clock.h"

namespace {

// The nearest five minutes win: 10:57 goes down to 10:55 and 10:58 up to 11:00, taking the hour
// along. 23:58 becomes 00:00, as a time of day has no date to carry into.
TEST(TimeSheet, TheStartRoundsToFiveMinutesAndCarriesIntoTheHour) {
  const struct {
    QTime initial;
    QTime shown;
  } table[] = {{QTime(10, 58), QTime(11, 0)},  {QTime(23, 58), QTime(0, 0)},
               {QTime(10, 57), QTime(10, 55)}, {QTime(10, 3), QTime(10, 5)},
               {QTime(10, 2), QTime(10, 0)},   {QTime(0, 0), QTime(0, 0)}};
  for (const auto& row : table) {
    TimeSheetModel model;
    model.setInitialHour(row.initial.hour());
    model.setInitialMinute(row.initial.minute());
    EXPECT_EQ(model.chosen(), row.shown) << row.initial.toString().toStdString();
    // The result must survive the trip through a QVariant with the rounded time, not the initial
    // one.
    EXPECT_EQ(TimeSheet::fromResult(model.result()), row.shown);
  }
}

// Turning a wheel differs from rounding the initial time: minute index 12 wraps to 0 and the hour
// stays 9, where rounding up would have moved it to 10.
TEST(TimeSheet, LoopingWheelsWrapWithoutCarrying) {
  TimeSheetModel model;
  model.setInitialHour(9);
  model.setInitialMinute(55);
  model.setMinuteIndex(12);  // one past 55
  EXPECT_EQ(model.chosen(), QTime(9, 0));
  // Three full turns and five hours are 77, which modulo 24 is 5.
  model.setHour(24 * 3 + 5);
  // Index -1 wraps to 11, the last five-minute step, which is 55.
  model.setMinuteIndex(-1);
  EXPECT_EQ(model.chosen(), QTime(5, 55));
  // An empty result gives nullopt, so a sheet closed without a choice cannot be taken for
  // midnight.
  EXPECT_EQ(TimeSheet::fromResult(QVariant()), std::nullopt);
}

// Both ends count, and today is one of the days: seven days up to 3 March start on 25 February, or
// on the 26th in leap year 2024. "Last month" in January reaches into the year before, while "This
// month" and "This year" stop at today.
TEST(DateSheet, PresetsCountCalendarDays) {
  const struct {
    const char* label;
    QDate today;
    QDate from, to;
  } table[] = {
      {"Last 7 days", QDate(2025, 3, 3), QDate(2025, 2, 25), QDate(2025, 3, 3)},
      {"Last 7 days", QDate(2024, 3, 3), QDate(2024, 2, 26), QDate(2024, 3, 3)},
      {"Last month", QDate(2025, 1, 15), QDate(2024, 12, 1), QDate(2024, 12, 31)},
      {"Yesterday", QDate(2025, 3, 1), QDate(2025, 2, 28), QDate(2025, 2, 28)},
      {"Last 30 days", QDate(2025, 3, 3), QDate(2025, 2, 2), QDate(2025, 3, 3)},
      {"This month", QDate(2025, 3, 3), QDate(2025, 3, 1), QDate(2025, 3, 3)},
      {"This year", QDate(2025, 3, 3), QDate(2025, 1, 1), QDate(2025, 3, 3)},
      {"Today", QDate(2025, 3, 3), QDate(2025, 3, 3), QDate(2025, 3, 3)},
  };
  for (const auto& row : table) {
    const auto presets = DateSheetModel::presets(row.today);
    // The table names seven different labels, so with this count each preset is covered. They are
    // found by label, and their order is not tested.
    ASSERT_EQ(presets.size(), 7);
    auto it = std::find_if(presets.begin(), presets.end(),
                           [&](const DatePreset& p) { return p.label == row.label; });
    ASSERT_NE(it, presets.end()) << row.label;
    EXPECT_EQ(it->from, row.from) << row.label;
    EXPECT_EQ(it->to, row.to) << row.label;
  }
}

// Weeks start on Monday, and the rows are the blanks plus the month's days, divided by seven and
// rounded up. February 2021 has 0 + 28 for 4 rows, March 2020 has 6 + 31 for 6, and March 2025 has
// 5 + 31 for 6.
TEST(DateSheet, GridRowsAndBlanksFollowTheMonth) {
  const ManualClock clock(at(2021, 2, 10, 12));
  const struct {
    const char* month;
    int rows;
    int leadingBlanks;
  } table[] = {{"2021-02-01", 4, 0}, {"2020-03-01", 6, 6}, {"2025-03-01", 6, 5}};
  for (const auto& row : table) {
    DateSheetModel model;
    model.setInitialFrom(row.month);
    EXPECT_EQ(model.rowCount(), row.rows) << row.month;
    const QVariantList cells = model.cells();
    // The last row is filled up to seven cells too, so the grid has no ragged end.
    ASSERT_EQ(cells.size(), row.rows * 7);
    int blanks = 0;
    while (cells[blanks].toMap().value("blank").toBool()) ++blanks;
    EXPECT_EQ(blanks, row.leadingBlanks) << row.month;
  }
}

// A tap gives a range when the day may be picked and nullopt when it may not. The first day itself
// may be picked, and a single day comes back as a range with equal ends.
TEST(DateSheet, SingleDayClosesOnATapOfAPickableDayOnly) {
  const ManualClock clock(at(2025, 3, 12, 14, 20));
  DateSheetModel model;
  model.setInitialFrom("2025-03-20");
  model.setInitialTo("2025-03-20");
  model.setFirstDay("2025-03-12");
  EXPECT_TRUE(model.todayPickable());
  EXPECT_EQ(model.tap(QDate(2025, 3, 11)), std::nullopt);
  EXPECT_EQ(model.tap(QDate(2025, 3, 12)), (DateRange{QDate(2025, 3, 12), QDate(2025, 3, 12)}));
  model.setFirstDay("2025-03-13");
  EXPECT_FALSE(model.todayPickable());
  // The title leaves out the current year only.
  EXPECT_EQ(model.monthTitle(), "March");
  // Three months back from March cross into the year before, so the title now has to name the
  // year.
  model.step(-3);
  EXPECT_EQ(model.monthTitle(), "December 2024");
  model.step(3);
  EXPECT_EQ(model.monthTitle(), "March");
}

TEST(DateSheet, DaysAfterTheLastDayCannotBePicked) {
  const ManualClock clock(at(2025, 3, 12, 14, 20));
  DateSheetModel model;
  model.setRangeMode(true);
  model.setLastDay("2025-03-11");
  EXPECT_FALSE(model.todayPickable());
  EXPECT_EQ(model.tap(QDate(2025, 3, 12)), std::nullopt);
  // The refused tap must leave no trace in the model: a start kept from it would let the range be
  // applied.
  EXPECT_FALSE(model.canApply()) << "a day after the last one started a range";
  model.tap(QDate(2025, 3, 10));
  EXPECT_TRUE(model.canApply());
  // Set when the cell of 12 March is met. Without it the loop would also pass on a grid that lacks
  // that day.
  bool seen = false;
  for (const QVariant& cell : model.cells()) {
    const QVariantMap c = cell.toMap();
    if (c.value("key").toString() == "2025-03-11") {
      EXPECT_TRUE(c.value("pickable").toBool());
    }
    if (c.value("key").toString() == "2025-03-12") {
      EXPECT_FALSE(c.value("pickable").toBool());
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

// The first tap sets the start, and a second one on the same day or later completes the range. A
// tap before the start, or after a complete range, begins again.
TEST(DateSheet, RangeTapsStartCompleteAndRestart) {
  const ManualClock clock(at(2025, 3, 12, 9));
  DateSheetModel model;
  model.setRangeMode(true);
  EXPECT_EQ(model.summary(), "Pick the first day");
  EXPECT_FALSE(model.canApply());
  model.tap(QDate(2025, 3, 10));
  // A start alone can already be applied, as a range of that one day.
  EXPECT_EQ(model.applied(), (DateRange{QDate(2025, 3, 10), QDate(2025, 3, 10)}));
  EXPECT_EQ(model.summary(), "10 Mar 2025 → pick the last day");
  model.tap(QDate(2025, 3, 5));  // before the start: restarts there
  EXPECT_EQ(model.from(), QDate(2025, 3, 5));
  EXPECT_EQ(model.to(), std::nullopt);
  model.tap(QDate(2025, 3, 18));
  EXPECT_EQ(model.summary(), "5 Mar 2025 – 18 Mar 2025");
  model.tap(QDate(2025, 3, 20));  // a complete range: any tap starts a new one
  EXPECT_EQ(model.from(), QDate(2025, 3, 20));
  // Tapping the start again completes a one-day range, and the summary then names the date once.
  model.tap(QDate(2025, 3, 20));
  EXPECT_EQ(model.summary(), "20 Mar 2025");
  EXPECT_EQ(model.applied(), (DateRange{QDate(2025, 3, 20), QDate(2025, 3, 20)}));
}

// The range covers Saturday 8 to Tuesday 11 March, so it breaks across two rows. The band leaves
// the first day on its right, enters the last day on its left, and is rounded where Sunday ends
// one row and Monday opens the next.
TEST(DateSheet, TheBandRunsBetweenTheEndsAndRoundsAtRowAndMonthEdges) {
  const ManualClock clock(at(2025, 3, 12, 9));
  DateSheetModel model;
  model.setRangeMode(true);
  model.setInitialFrom("2025-03-08");  // a Saturday
  model.setInitialTo("2025-03-11");
  // Cells are looked up by day number, so the blank ones, which stand for no day, are left out.
  QHash<int, QVariantMap> byDay;
  for (const QVariant& c : model.cells())
    if (!c.toMap().value("blank").toBool()) byDay.insert(c.toMap().value("day").toInt(), c.toMap());
  EXPECT_FALSE(byDay[8].value("bandLeft").toBool());
  EXPECT_TRUE(byDay[8].value("bandRight").toBool());
  EXPECT_TRUE(byDay[9].value("roundRight").toBool());  // Sunday
  EXPECT_TRUE(byDay[10].value("roundLeft").toBool());  // Monday
  EXPECT_TRUE(byDay[11].value("bandLeft").toBool());
  EXPECT_FALSE(byDay[11].value("bandRight").toBool());
  EXPECT_FALSE(byDay[12].value("inRange").toBool());
  // The 31st is a Monday outside the range, so its rounding comes from its place in the month and
  // not from the week's end or the selection.
  EXPECT_TRUE(byDay[31].value("roundRight").toBool());  // the month's last day
  EXPECT_TRUE(byDay[12].value("today").toBool());
  // A one-day range shows no band.
  model.tap(QDate(2025, 3, 20));
  // The initial range was complete, so the first of these two taps starts a new one and the second
  // closes it on the same day.
  model.tap(QDate(2025, 3, 20));
  for (const QVariant& c : model.cells()) {
    const QVariantMap cell = c.toMap();
    if (cell.value("day").toInt() == 20) {
      EXPECT_TRUE(cell.value("selected").toBool());
      EXPECT_FALSE(cell.value("bandLeft").toBool());
      EXPECT_FALSE(cell.value("bandRight").toBool());
    }
  }
}

// A dismissed sheet gives nullopt, while a cleared one gives a range without days. Callers must
// test the optional first, or closing the sheet would look like clearing the dates.
TEST(DateSheet, ResultsTellDismissedFromCleared) {
  EXPECT_EQ(DateSheetModel::fromResult(QVariant()), std::nullopt);
  EXPECT_EQ(DateSheetModel::fromResult(DateSheetModel::toMap(DateRange{})), DateRange{});
  const DateRange range{QDate(2025, 1, 2), QDate(2025, 1, 9)};
  EXPECT_EQ(DateSheetModel::fromResult(DateSheetModel::toMap(range)), range);
}

TEST(MonthPicker, MarksTheShownAndCurrentMonthsInTheirOwnYearsOnly) {
  const ManualClock clock(at(2025, 6, 10, 9));
  MonthPickerModel model;
  model.setMonth("2025-03-01");
  // Lists the marks in the order of the cells, so the expected March comes before June.
  const auto marks = [&] {
    QStringList out;
    for (const QVariant& c : model.cells()) {
      const QVariantMap cell = c.toMap();
      if (cell.value("selected").toBool()) out << "selected:" + cell.value("key").toString();
      if (cell.value("current").toBool()) out << "current:" + cell.value("key").toString();
    }
    return out;
  };
  EXPECT_EQ(marks(), (QStringList{"selected:2025-03-01", "current:2025-06-01"}));
  EXPECT_EQ(model.cells().first().toMap().value("label").toString(), "January");
  model.stepYear(-1);
  // Neither March 2025 nor June 2025 lies in 2024. Comparing months without their year would still
  // mark two cells here.
  EXPECT_TRUE(marks().isEmpty());
  // A cell's key is the first day of its month in the year shown, and index 4 counted from January
  // is May.
  EXPECT_EQ(model.cells().at(4).toMap().value("key").toString(), "2024-05-01");
  model.stepYear(1);
  // Both marks return with their year, so stepping away changes the year shown and not the chosen
  // month.
  EXPECT_EQ(marks().size(), 2);
}

}  // namespace

// The relationship network's date chooser: which days can be chosen, the time added on saving in
// future mode, never a moment already past, and its time asked on a 12-hour face.
#include "calendar_kit/calendar_popup.h"
#include "calendar_kit/time_dialog.h"

#include <gtest/gtest.h>

#include "kit_fixtures.h"
#include "support/manual_clock.h"

namespace {

// With today at 12 March, future mode takes today and later days, while past mode takes the days
// before today. Today can therefore be chosen in one of the modes but not in the other.
TEST(CalendarPopUp, DaysFollowTheMode) {
  const ManualClock clock(at(2025, 3, 12, 10, 0));
  CalendarPopUpModel model;
  const struct {
    bool future;
    const char* day;
    bool selectable;
  } table[] = {{true, "2025-03-11", false},
               {true, "2025-03-12", true},
               {true, "2025-03-20", true},
               {false, "2025-03-11", true},
               {false, "2025-03-12", false},
               {false, "2025-04-01", false},
               // The calendar runs from 1970 to New Year's Day fifty years on.
               {true, "2075-01-01", true},
               {true, "2075-01-02", false},
               {false, "1970-01-01", true},
               {false, "1969-12-31", false}};
  for (const auto& row : table) {
    // One model serves all the rows, so a change of mode has to count for the very next question.
    model.setFutureMode(row.future);
    EXPECT_EQ(model.isSelectable(row.day), row.selectable) << row.future << " " << row.day;
  }
  EXPECT_TRUE(model.canShowMonth("1970-01-31"));
  EXPECT_FALSE(model.canShowMonth("1969-12-01"));
  // A month is asked for by any of its days. 15 January 2075 lies past the last day that can be
  // chosen, but its month still shows because 1 January can be.
  EXPECT_TRUE(model.canShowMonth("2075-01-15"));
  EXPECT_FALSE(model.canShowMonth("2075-02-01"));
  EXPECT_EQ(model.weekdays().first(), "MON");
  EXPECT_EQ(model.weekdays().last(), "SUN");
}

// Without a picked time the saved one is five minutes after the opening: 10:00 gives 10:05, and
// 23:55 carries into the next day's midnight. A picked 09:00 on a day opened at 15:00 is already
// past, so 15:05 is saved in its place.
TEST(CalendarPopUp, SavingInFutureModeAddsTheTimeAndNeverAPastMoment) {
  const struct {
    const char* label;
    QDateTime opened;
    const char* chosen;
    std::optional<QTime> picked;
    QDateTime saved;
  } table[] = {
      {"five minutes from the opening", at(2025, 3, 12, 10, 0), "2025-03-20", std::nullopt,
       at(2025, 3, 20, 10, 5)},
      {"a picked time", at(2025, 3, 12, 10, 0), "2025-03-20", QTime(16, 30),
       at(2025, 3, 20, 16, 30)},
      {"today late at night", at(2025, 3, 12, 23, 55), "2025-03-12", std::nullopt,
       at(2025, 3, 13, 0, 0)},
      {"an earlier time today", at(2025, 3, 12, 15, 0), "2025-03-12", QTime(9, 0),
       at(2025, 3, 12, 15, 5)},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    const ManualClock clock(row.opened);
    CalendarPopUpModel model;
    model.setFutureMode(true);
    model.choose(row.chosen);
    // Rows without a picked time leave the model untouched here, which is how its own default gets
    // tested.
    if (row.picked) model.setTime(row.picked->hour(), row.picked->minute());
    const auto saved = model.save();
    // The list is empty when no day is chosen, so its size must be known before first() is read.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(*saved.first(), row.saved);
    // This holds the rule itself, whatever moment the row expects: nothing saved lies before the
    // opening.
    EXPECT_GE(*saved.first(), row.opened);
  }
}

TEST(CalendarPopUp, PastDaysAreSavedAsChosenAndRefusedDaysKeepTheChoice) {
  const ManualClock clock(at(2025, 3, 12, 10, 0));
  CalendarPopUpModel past;
  past.setFutureMode(false);
  past.choose("2025-03-01");
  // In past mode no time is added, so the day is saved at its midnight.
  EXPECT_EQ(*past.save().first(), at(2025, 3, 1));
  // No mode is set on this model, and it acts as in future mode: an earlier day is refused and
  // saving adds a time.
  CalendarPopUpModel future;
  future.setInitDate("2025-03-15T18:45:00");
  future.choose("2025-03-10");  // before today: ignored
  EXPECT_EQ(future.selectedDay(), "2025-03-15");
  // The initial date's own time is replaced by the time row's.
  EXPECT_EQ(*future.save().first(), at(2025, 3, 15, 10, 5));
  CalendarPopUpModel empty;
  // With neither an initial date nor a choice there is nothing to save, and the list comes back
  // empty.
  EXPECT_TRUE(empty.save().isEmpty());
  empty.timeCancelled();
  // After a cancelled time choice the model holds the clock's 10:00, not the 10:05 that an
  // untouched time row saves.
  EXPECT_EQ(empty.hour(), 10);
  EXPECT_EQ(empty.minute(), 0);
}

// The hour index is the hour modulo 12, so index 0 carries the label 12 and the half tells
// midnight from noon: 00:30 is index 0 before noon, 12:00 is index 0 after it, and 13:05 is index
// 1 after it.
TEST(CalendarTimeDialog, TheTwelveHourFaceReadsAndGivesTheTimeOfDay) {
  const EnglishTexts english;  // the words for the halves of the day
  const struct {
    QTime start;
    int hourIndex;
    bool pm;
    const char* text;
  } table[] = {
      {QTime(0, 0), 0, false, "12:00 AM"},    {QTime(0, 30), 0, false, "12:30 AM"},
      {QTime(11, 59), 11, false, "11:59 AM"}, {QTime(12, 0), 0, true, "12:00 PM"},
      {QTime(13, 5), 1, true, "1:05 PM"},     {QTime(23, 59), 11, true, "11:59 PM"},
  };
  for (const auto& row : table) {
    const std::string label = row.start.toString().toStdString();
    TimeDialogModel face;
    face.setInitialHour(row.start.hour());
    face.setInitialMinute(row.start.minute());
    EXPECT_EQ(face.hourIndex(), row.hourIndex) << label;
    EXPECT_EQ(face.pm(), row.pm) << label;
    EXPECT_EQ(face.minute(), row.start.minute()) << label;
    EXPECT_EQ(face.text(), row.text) << label;
    // The result goes back to the 24-hour clock: index 11 in the second half is hour 23 again.
    EXPECT_EQ(face.result(),
              (QVariantMap{{"hour", row.start.hour()}, {"minute", row.start.minute()}}))
        << label;
  }
  EXPECT_EQ(TimeDialogModel().halfName(0), "AM");
  EXPECT_EQ(TimeDialogModel().halfName(1), "PM");
}

TEST(CalendarTimeDialog, WheelsLoopAndTheHalfKeepsTheHour) {
  TimeDialogModel face;
  face.setInitialHour(12);
  face.setInitialMinute(0);
  face.setHourIndex(13);  // a looping wheel turned past 11: 1 o'clock, still after noon
  EXPECT_EQ(face.chosen(), QTime(13, 0));
  // The minutes wrap to 59 without borrowing from the hour, which stays 13.
  face.setMinute(-1);  // turned back past 00
  EXPECT_EQ(face.chosen(), QTime(13, 59));
  // Changing the half moves the time by twelve hours and keeps the wheels' places, so 13:59
  // becomes 01:59.
  face.setPm(false);
  EXPECT_EQ(face.chosen(), QTime(1, 59));
  face.setHourIndex(0);
  EXPECT_EQ(face.chosen(), QTime(0, 59)) << "12 in the morning is the day's first hour";
  face.setPm(true);
  EXPECT_EQ(face.chosen(), QTime(12, 59));
}

}  // namespace

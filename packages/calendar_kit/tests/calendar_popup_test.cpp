// The relationship network's date chooser: which days can be chosen, the time added on saving in
// future mode, and never a moment already past.
#include "calendar_kit/calendar_popup.h"

#include <gtest/gtest.h>

#include "kit_fixtures.h"
#include "support/manual_clock.h"

namespace {

TEST(CalendarPopUp, DaysFollowTheMode) {
  const ManualClock clock(at(2025, 3, 12, 10, 0));
  CalendarPopUpModel model;
  const struct {
    bool future;
    const char* day;
    bool selectable;
  } table[] = {{true, "2025-03-11", false},  {true, "2025-03-12", true},
               {true, "2025-03-20", true},   {false, "2025-03-11", true},
               {false, "2025-03-12", false}, {false, "2025-04-01", false}};
  for (const auto& row : table) {
    model.setFutureMode(row.future);
    EXPECT_EQ(model.isSelectable(row.day), row.selectable) << row.future << " " << row.day;
  }
  EXPECT_EQ(model.weekdays().first(), "MON");
  EXPECT_EQ(model.weekdays().last(), "SUN");
}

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
    if (row.picked) model.setTime(row.picked->hour(), row.picked->minute());
    const auto saved = model.save();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(*saved.first(), row.saved);
    EXPECT_GE(*saved.first(), row.opened);
  }
}

TEST(CalendarPopUp, PastDaysAreSavedAsChosenAndRefusedDaysKeepTheChoice) {
  const ManualClock clock(at(2025, 3, 12, 10, 0));
  CalendarPopUpModel past;
  past.setFutureMode(false);
  past.choose("2025-03-01");
  EXPECT_EQ(*past.save().first(), at(2025, 3, 1));
  CalendarPopUpModel future;
  future.setInitDate("2025-03-15T18:45:00");
  future.choose("2025-03-10");  // before today: ignored
  EXPECT_EQ(future.selectedDay(), "2025-03-15");
  // The initial date's own time is replaced by the time row's.
  EXPECT_EQ(*future.save().first(), at(2025, 3, 15, 10, 5));
  CalendarPopUpModel empty;
  EXPECT_TRUE(empty.save().isEmpty());
  empty.timeCancelled();
  EXPECT_EQ(empty.hour(), 10);
  EXPECT_EQ(empty.minute(), 0);
}

}  // namespace

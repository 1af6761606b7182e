// The overlap lay-out of the time grids and the entry's colours.
#include "calendar_kit/calendar_layout.h"

#include <gtest/gtest.h>

#include "kit_fixtures.h"

namespace {

// Times are clock hours and minutes on 12 March 2025. An end hour of 24 or more falls on the next
// day, so {23, 0, 25, 0} ends at 01:00 on the 13th.
struct Span {
  int startH, startM, endH, endM;
};

// The expected place of one entry: its column counted from 0, how many columns share the width,
// and its edges in minutes from midnight, so 540 is 09:00 and 1440 the bottom of the day.
struct Placement {
  int column;
  int columns;
  double startMin;
  double endMin;
};

// Entries keep the order of the spans and take their index as id, which is what lets a row's
// placements be matched by index.
CalendarEntries dayOf(const QList<Span>& spans) {
  CalendarEntries list;
  int i = 0;
  for (const Span& s : spans) {
    const QDateTime start = at(2025, 3, 12, s.startH, s.startM);
    QDateTime end = at(2025, 3, 12, s.endH, s.endM);
    // QTime holds no hour past 23, so an end after midnight is built again from the next day's
    // date. Without this the end would not lie after the start.
    if (s.endH >= 24) end = at(2025, 3, 13, s.endH - 24, s.endM);
    list << timedEntry(QString::number(i++), start, end);
  }
  return list;
}

// In the first row 9:00–10:00 and 10:00–10:30 do not overlap, but both overlap 9:30–11:00. The
// third entry takes column 0 again once it is free at 10:00, and all three count two columns
// because the overlaps link them into one cluster.
TEST(CalendarLayout, PlacesOverlappingEntriesInSharedColumns) {
  const struct {
    const char* label;
    QList<Span> spans;
    // By input index.
    QList<Placement> placements;
  } table[] = {
      {"chain of three in two columns",
       {{9, 0, 10, 0}, {9, 30, 11, 0}, {10, 0, 10, 30}},
       {{0, 2, 540, 600}, {1, 2, 570, 660}, {0, 2, 600, 630}}},
      {"longest first at an equal start",
       {{9, 0, 12, 0}, {9, 0, 10, 0}, {10, 0, 11, 0}},
       {{0, 2, 540, 720}, {1, 2, 540, 600}, {1, 2, 600, 660}}},
      {"touching entries are two clusters at full width",
       {{10, 0, 11, 0}, {11, 0, 12, 0}},
       {{0, 1, 600, 660}, {0, 1, 660, 720}}},
      {"90 minutes before 30 at the same start",
       {{9, 0, 9, 30}, {9, 0, 10, 30}},
       {{1, 2, 540, 570}, {0, 2, 540, 630}}},
      {"five minutes take fifteen", {{9, 0, 9, 5}}, {{0, 1, 540, 555}}},
      {"an end before the start takes fifteen", {{9, 0, 8, 0}}, {{0, 1, 540, 555}}},
      {"past midnight runs to the bottom", {{23, 0, 25, 0}}, {{0, 1, 1380, 1440}}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    const CalendarEntries entries = dayOf(row.spans);
    const QList<PlacedEntry> placed = layOutDay(entries);
    // Equal sizes, together with finding each input below, show that no entry is dropped or placed
    // twice.
    ASSERT_EQ(placed.size(), entries.size());
    for (int i = 0; i < entries.size(); ++i) {
      // The result is not in input order, as longer entries come first at an equal start, so each
      // entry is looked up instead of indexed.
      auto it = std::find_if(placed.begin(), placed.end(),
                             [&](const PlacedEntry& p) { return p.entry == entries[i]; });
      ASSERT_NE(it, placed.end());
      EXPECT_EQ(it->column, row.placements[i].column) << i;
      EXPECT_EQ(it->columns, row.placements[i].columns) << i;
      EXPECT_EQ(it->startMin, row.placements[i].startMin) << i;
      EXPECT_EQ(it->endMin, row.placements[i].endMin) << i;
    }
  }
}

TEST(CalendarLayout, BlocksKeepTheirMinimumHeightAndColumnShare) {
  // The five-minute entry is given first, yet placed[0] is the hour-long one; the rectangles below
  // rely on that order.
  const QList<PlacedEntry> placed = layOutDay(dayOf({{9, 0, 9, 5}, {9, 0, 10, 0}}));
  const TimeGridMetrics desktop{52, 22, 15, 2, 2};
  const TimeGridMetrics phone{112, 18, 15, 1, 2};
  // The hour-long block (column 0) and the five-minute one (column 1) in a 200-wide column.
  const QRectF hourDesktop = placedRect(placed[0], 200, desktop);
  // Two columns of 200 are 100 wide each, less 2 on both sides: x 2 and width 96. Nine hours of 52
  // plus 1 give the top, and one hour less 2 gives the height of 50.
  EXPECT_EQ(hourDesktop, QRectF(2, 9 * 52 + 1, 96, 50));
  const QRectF shortDesktop = placedRect(placed[1], 200, desktop);
  EXPECT_EQ(shortDesktop.height(), 22);  // 15 minutes are 13 high, less than the minimum
  EXPECT_EQ(shortDesktop.x(), 102);
  const QRectF shortPhone = placedRect(placed[1], 200, phone);
  EXPECT_EQ(shortPhone.height(), 26);  // 15 minutes of a 112-high hour, less 2
  EXPECT_EQ(shortPhone.x(), 101);
  EXPECT_EQ(shortPhone.width(), 98);
}

// A canceled entry loses its source's colours: birthdays and team end in the same three greys, and
// the dark text on the birthdays' yellow turns white.
TEST(CalendarEntryLook, ColoursFollowTheSourceAndTheCanceledState) {
  const struct {
    CalendarSource source;
    bool canceled;
    QRgb color, soft, on;
  } table[] = {
      {CalendarSource::work, false, 0xFFD92D50, 0xFFFCE4E9, 0xFFFFFFFF},
      {CalendarSource::personal, false, 0xFF2F6FED, 0xFFE3ECFD, 0xFFFFFFFF},
      {CalendarSource::birthdays, false, 0xFFE5A400, 0xFFFBF1D6, 0xFF3A2A00},
      {CalendarSource::birthdays, true, 0xFF98A2B3, 0xFFF2F4F7, 0xFFFFFFFF},
      {CalendarSource::crm, false, 0xFF0F7B5F, 0xFFE3F1EC, 0xFFFFFFFF},
      {CalendarSource::team, false, 0xFF7C3AED, 0xFFEFE7FD, 0xFFFFFFFF},
      {CalendarSource::team, true, 0xFF98A2B3, 0xFFF2F4F7, 0xFFFFFFFF},
  };
  for (const auto& row : table) {
    CalendarEntryViewItem e;
    e.source = row.source;
    e.isCanceled = row.canceled;
    SCOPED_TRACE(calendarSourceName(row.source).toStdString());
    // rgba() includes the alpha byte, so the leading FF also checks that the colour is opaque.
    EXPECT_EQ(e.color().rgba(), row.color);
    EXPECT_EQ(e.soft().rgba(), row.soft);
    EXPECT_EQ(e.onColor().rgba(), row.on);
  }
  EXPECT_EQ(calendarViewName(CalendarView::week), "CalendarView.week");
  EXPECT_EQ(calendarRsvpFromValue("tentative"), CalendarRsvp::tentative);
  // A value that names no answer gives nullopt, not some default answer.
  EXPECT_EQ(calendarRsvpFromValue("none"), std::nullopt);
  // This is a translation key, not a text, and its ending differs from the enum's name, so it
  // cannot be built from that name.
  EXPECT_EQ(calendarRsvpLabelKey(CalendarRsvp::declined), "calendar_rsvp_not_going");
}

}  // namespace

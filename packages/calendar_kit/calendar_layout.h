#pragma once
// The overlap lay-out both time grids (phone and desktop) draw with: a day's timed entries placed
// side by side where they overlap. Entries are sorted by start (the longer first at equal starts);
// a chain of entries each overlapping the span of those before it is one cluster whose entries
// share its columns; an entry that starts when all before it have ended starts a new cluster.
#include "calendar_kit/calendar_entry.h"

#include <QRectF>

struct PlacedEntry {
  CalendarEntry entry;
  double startMin = 0;  // minutes after midnight of the start (seconds ignored)
  double endMin = 0;    // of the laid-out end: at least `minMinutes` later, 1440 past midnight
  int column = 0;
  int columns = 1;
};

struct TimeGridMetrics {
  double hourHeight = 52;
  double minHeight = 22;   // a block is never drawn lower
  int minMinutes = 15;     // every entry takes at least this long
  double sideInset = 2;    // left inset of a block in its column share
  double heightInset = 2;  // taken from the block's height
};

// The timed entries of one day (all-day ones are the caller's to leave out).
QList<PlacedEntry> layOutDay(const CalendarEntries& timed, int minMinutes = 15);

// Where a placed entry stands in a day column `columnWidth` wide.
QRectF placedRect(const PlacedEntry& placed, double columnWidth, const TimeGridMetrics& metrics);

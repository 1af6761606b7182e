/*
 * A day's timed entries become column numbers first and rectangles second. layOutDay sorts them,
 * gathers overlapping ones into a cluster and hands each finished cluster to flush, which assigns
 * the columns; placedRect then scales one result to a column's width and hour height.
 */
#include "calendar_kit/calendar_layout.h"

#include "calendar_kit/calendar_dates.h"

#include <algorithm>

namespace {

double minuteOfDay(const QDateTime& t) { return t.time().hour() * 60 + t.time().minute(); }

// Gives each entry the first column that is free at its start. With 9:00-10:00, 9:30-10:30 and
// 10:00-11:00, the second finds column 0 busy until 600 and takes column 1; the third starts at
// 600, so it reuses column 0, and all three get columns = 2.
void flush(QList<PlacedEntry>& cluster, QList<PlacedEntry>& result) {
  QList<double> columnEnds;
  for (PlacedEntry& placed : cluster) {
    qsizetype column = 0;
    while (column < columnEnds.size() && columnEnds.at(column) > placed.startMin) ++column;
    if (column == columnEnds.size())
      columnEnds.append(placed.endMin);
    else
      columnEnds[column] = placed.endMin;
    placed.column = int(column);
  }
  // A second pass, since the column count is known only once the whole cluster is placed.
  for (PlacedEntry& placed : cluster) {
    placed.columns = int(columnEnds.size());
    result.append(placed);
  }
  cluster.clear();
}

}  // namespace

QList<PlacedEntry> layOutDay(const CalendarEntries& timed, int minMinutes) {
  CalendarEntries sorted = timed;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CalendarEntry& a, const CalendarEntry& b) {
                     if (a->startsAt != b->startsAt) return a->startsAt < b->startsAt;
                     // An entry without an end counts as ending at its start, so it sorts after
                     // longer ones with the same start.
                     return a->endsAt.value_or(a->startsAt) > b->endsAt.value_or(b->startsAt);
                   });
  QList<PlacedEntry> result;
  QList<PlacedEntry> cluster;
  double clusterEnd = -1;
  for (const CalendarEntry& entry : sorted) {
    const double start = minuteOfDay(entry->startsAt);
    const QDateTime end = entry->endsAt.value_or(entry->startsAt);
    // An end on another day is cut to midnight. 9:00-9:05 with 15 minutes minimum ends at 555, not
    // 545.
    const double endMin = calendar_dates::sameDay(entry->startsAt, end)
                              ? std::max(start + minMinutes, minuteOfDay(end))
                              : 1440.0;
    if (!cluster.isEmpty() && start >= clusterEnd) {
      flush(cluster, result);
      clusterEnd = -1;
    }
    cluster.append(PlacedEntry{entry, start, endMin, 0, 1});
    // The maximum is kept because an early long entry can outlast the later ones.
    clusterEnd = std::max(clusterEnd, endMin);
  }
  if (!cluster.isEmpty()) flush(cluster, result);
  return result;
}

QRectF placedRect(const PlacedEntry& placed, double columnWidth, const TimeGridMetrics& metrics) {
  const double share = columnWidth / placed.columns;
  // At 52 per hour, 9:30 gives 570 / 60 * 52 + 1 = 495.
  const double top = placed.startMin / 60.0 * metrics.hourHeight + 1;
  const double height =
      std::max((placed.endMin - placed.startMin) / 60.0 * metrics.hourHeight - metrics.heightInset,
               metrics.minHeight);
  return QRectF(placed.column * share + metrics.sideInset, top, share - 2 * metrics.sideInset,
                height);
}

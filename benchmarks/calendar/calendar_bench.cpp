// What one calendar redraw computes with 2,000 entries in its six-week window: the entries of
// each of the 42 days of the month grid, and the overlap lay-out of a week's seven day columns.
// The aim is well under 8 ms a redraw. Not a test: figures depend on the machine.
#include "calendar_kit/calendar_base_controller.h"
#include "calendar_kit/calendar_layout.h"
#include "machine_context.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace {

class FilledCalendar : public CalendarBaseController {
public:
  explicit FilledCalendar(int count) {
    moveTo(QDate(2025, 3, 12));
    const QDate start = rangeStart();
    CalendarEntries entries;
    for (int i = 0; i < count; ++i) {
      auto e = std::make_shared<CalendarEntryViewItem>();
      e->id = QString::number(i);
      e->title = QStringLiteral("Meeting %1").arg(i);
      // Spread over the window's days and working hours, a tenth of them all-day, so that
      // busy days overlap heavily.
      const QDate day = start.addDays(i % 42);
      const QTime time(8 + (i * 7) % 10, (i * 13) % 4 * 15);
      e->startsAt = QDateTime(day, time);
      if (i % 10 != 0) e->endsAt = e->startsAt.addSecs(qint64(15 + (i * 11) % 120) * 60);
      e->source = CalendarSource(i % 5);
      entries << e;
    }
    setEntries(std::move(entries));
  }

protected:
  QCoro::Task<std::optional<CalendarEntries>> fetchEvents(QDateTime, QDateTime) override {
    co_return std::nullopt;
  }
};

void redraw(benchmark::State& state) {
  FilledCalendar calendar(int(state.range(0)));
  const QList<QDate> grid = calendar.monthGrid();
  calendar.setView(CalendarView::week);
  const QList<QDate> week = calendar.visibleDays();
  for (auto _ : state) {
    qsizetype listed = 0;
    for (const QDate& day : grid) listed += calendar.entriesOn(day).size();
    for (const QDate& day : week) {
      CalendarEntries timed;
      for (const CalendarEntry& e : calendar.entriesOn(day))
        if (!e->isAllDay()) timed << e;
      benchmark::DoNotOptimize(layOutDay(timed));
    }
    benchmark::DoNotOptimize(listed);
  }
  state.SetLabel("42 days listed + a week laid out");
}
BENCHMARK(redraw)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return runBenchmarks(&argc, argv);
}

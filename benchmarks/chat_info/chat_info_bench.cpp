// What chat info computes on each keystroke of its search: 5,000 shared files over two years
// filtered by the typed text and grouped by month (aim: under 5 ms a keystroke). Not a test:
// figures depend on the machine.
#include "conversation/chat_info/chat_info_items.h"
#include "machine_context.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace {

QList<ChatAttachmentViewItem> sharedFiles(int count) {
  const char* names[] = {"Budget", "Design brief", "Roadmap", "Minutes", "Invoice", "Contract"};
  const char* extensions[] = {"pdf", "xlsx", "docx", "fig", "zip"};
  QList<ChatAttachmentViewItem> items;
  const QDateTime newest(QDate(2025, 3, 20), QTime(12, 0));
  for (int i = 0; i < count; ++i) {
    ChatAttachmentViewItem item;
    item.id = QString::number(i);
    item.title = QStringLiteral("%1 %2.%3")
                     .arg(QLatin1String(names[i % 6]))
                     .arg(i)
                     .arg(QLatin1String(extensions[i % 5]));
    item.subtitle = QStringLiteral("%1 KB · %2 Mar").arg(10 + i % 900).arg(1 + i % 28);
    // A tenth undated, the rest spread back over two years.
    if (i % 10 != 0) item.date = newest.addSecs(-qint64(i) * 3 * 3600);
    items << item;
  }
  return items;
}

void keystroke(benchmark::State& state) {
  const QList<ChatAttachmentViewItem> items = sharedFiles(int(state.range(0)));
  const QStringList typed{"", "b", "bu", "bud", "budg", " budget ", "brief", "zzz"};
  qsizetype i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(chat_info::groupByMonth(items, typed.at(i++ % typed.size())));
  }
  state.SetLabel("filter + month groups per keystroke");
}
BENCHMARK(keystroke)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return runBenchmarks(&argc, argv);
}

// The notifications list's body cleaning (`parseNotificationBody`) on bodies of 1 KB to 1 MB of
// paragraphs, line breaks, entities and one change line, and on one 1 MB line with a colon and no
// arrow (the change pattern's worst case). Prints the time per body; the aim is a time that
// grows with the size alone, and under 50 ms for 1 MB. Not a test: figures depend on the machine.
#include "notifications/notification_rows.h"

#include <QCoreApplication>

#include "machine_context.h"

namespace {

QString paragraphs(qsizetype size) {
  const QString block = QStringLiteral(
      "<p>The renewal of the <b>Northwind</b> licences moved on &amp; the team was told.</p>"
      "<div>Next steps:<br/>call the customer&nbsp;on Monday<br>send the &quot;offer&quot;</div>\n");
  QString out = QStringLiteral("<p>Updated. Changes:</p><ul><li>• Stage: New → Won</li></ul>");
  out.reserve(size + block.size());
  while (out.size() < size) out += block;
  return out;
}

QString colonLine(qsizetype size) {
  QString out = QStringLiteral("• Note: ");
  out.reserve(size);
  while (out.size() < size) out += QStringLiteral("words without any arrow ");
  return out;
}

void BM_Paragraphs(benchmark::State& state) {
  const QString body = paragraphs(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(parseNotificationBody(body));
  state.SetBytesProcessed(state.iterations() * body.size() * 2);
}
BENCHMARK(BM_Paragraphs)
    ->Arg(1 << 10)
    ->Arg(10 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_ColonLineWithoutArrow(benchmark::State& state) {
  const QString line = colonLine(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(parseNotificationBody(line));
  state.SetBytesProcessed(state.iterations() * line.size() * 2);
}
BENCHMARK(BM_ColonLineWithoutArrow)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  addMachineContext();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

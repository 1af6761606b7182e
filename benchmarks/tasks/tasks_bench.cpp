// The tasks area's work that grows with the member's tasks: one page of 100 tasks from the task
// service read and turned into rows, and one keystroke of the search over 2,000 rows (the match,
// the grouping by period, the rows as the search column reads them and the six tile counts). The
// aim is under 5 ms for each. Not a test: figures depend on the machine.
#include "machine_context.h"
#include "tasks/task_controller.h"
#include "tasks/task_list_controller.h"
#include "tasks/tasks_models.h"
#include "tasks_data/dtos.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace {

using namespace tms;

const char* const kWords[] = {"launch",  "review", "invoice", "printer",  "budget",
                              "website", "hiring", "call",    "contract", "design"};

Json taskJson(int i) {
  const Json person{{"id", 30 + i % 4}, {"full_name", "Person " + std::to_string(i % 4)}};
  Json task{{"id", 1000 + i},
            {"key", "WEB-" + std::to_string(i)},
            {"subject", std::string("Task ") + kWords[i % 10] + " " + std::to_string(i)},
            {"description", "What has to happen, in a sentence or two."},
            {"status",
             {{"id", 1 + i % 3}, {"name", "To do"}, {"state_group", "to_do"}, {"position", i % 3}}},
            {"priority", i % 4 == 0 ? "high" : "normal"},
            {"project", 71},
            {"project_info", {{"id", 71}, {"key", "WEB"}, {"name", "Website launch"}}},
            {"author", person},
            {"assignees", Json::array({person})},
            {"created", "2026-12-01T09:15:00Z"},
            {"modified", "2026-12-10T16:40:00Z"},
            {"comment_count", i % 5},
            {"tracked_minutes", 90}};
  // Spread over overdue, today, the coming weeks and no date at all.
  if (i % 5 != 0) {
    const QDate due = QDate::currentDate().addDays(i % 40 - 10);
    task["due_date"] = due.toString(Qt::ISODate).toStdString() + "T00:00:00Z";
  }
  return task;
}

void decodePage(benchmark::State& state) {
  Json results = Json::array();
  for (int i = 0; i < state.range(0); ++i) results.push_back(taskJson(i));
  const std::string body = Json{{"count", 400}, {"next", "page=2"}, {"results", results}}.dump();
  for (auto _ : state) {
    const TasksPageEntity page = toEntity(TasksPageApiDto::fromJson(Json::parse(body)));
    const QDate today = tmsToday();
    QList<TaskRow> rows;
    rows.reserve(page.tasks.size());
    for (const TaskEntity& task : page.tasks) rows << TaskListController::fromTms(task, today);
    benchmark::DoNotOptimize(rowMaps(rows));
  }
  state.SetLabel(std::to_string(body.size() / 1024) + " KB read into rows");
}
BENCHMARK(decodePage)->Arg(100)->Unit(benchmark::kMillisecond);

void searchKeystroke(benchmark::State& state) {
  TaskController controller;
  const QDate today = tmsToday();
  for (int i = 0; i < state.range(0); ++i)
    controller.addTask(
        TaskListController::fromTms(TaskApiDto::fromJson(taskJson(i)).toEntity(), today));
  // Typing "printer" a key at a time, then clearing it, over and over.
  const QString word = QStringLiteral("printer");
  int key = 0;
  for (auto _ : state) {
    controller.setSearch(word.left(key % (word.size() + 1)));
    ++key;
    // The search column is there only while the search is not blank.
    if (!controller.search().isEmpty())
      benchmark::DoNotOptimize(rowMaps(controller.visibleTasks()));
    qint64 counts = 0;
    for (TaskSmartList list : kTaskSmartLists) counts += controller.countOf(list);
    benchmark::DoNotOptimize(counts);
  }
  state.SetLabel("match, group, rows and six counts");
}
BENCHMARK(searchKeystroke)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return runBenchmarks(&argc, argv);
}

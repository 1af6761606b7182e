// The hiring data layer's two reads, from JSON text to entities, as the screens get them:
//   - a page of 50 hiring tasks (strict transfer objects, conversion);
//   - one large candidate (200 tags, 200 documents, a 50-stage hiring flow in reverse order)
//     through the lenient mapper.
// The aim is under 5 ms each.
#include "hrm_data/candidate_mapper.h"
#include "hrm_data/dtos.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include "machine_context.h"

namespace {

// Two inputs are written as JSON text outside the timed loops, and each loop parses its text again
// on every pass and maps it to entities. The task page goes through a strict page type and then
// toEntity, while the candidate goes straight from parsed JSON to an entity in one mapper call.
// Only a list size is read from each result, which keeps the work from being optimised away
// without checking the values.
Json taskJson(int i) {
  return Json{{"id", 1000 + i},
              {"title", "Phone screen " + std::to_string(i)},
              {"description", "Ask about the notice period and the salary expectations"},
              {"status", i % 3 == 0 ? "done" : "in_progress"},
              {"type", {{"id", 4}, {"name", "Call"}}},
              {"owner",
               {{"id", "u-ana"},
                {"name", "Ana Avram"},
                {"photo", {{"file", "https://cdn.example.org/ana.png"}}}}},
              {"created_by", {{"id", "u-bo"}, {"name", "Bo Chen"}, {"photo", nullptr}}},
              {"candidate", {{"id", 200 + i}, {"name", "Elena Moraru"}}},
              {"priority", {{"id", 2}, {"name", "High"}, {"color", "#C9372C"}}},
              {"deadline", "2026-12-18T17:00:00.000Z"},
              {"completed_at", i % 3 == 0 ? Json("2026-12-17T09:00:00Z") : Json()},
              {"remind", true},
              {"created_at", "2026-12-01T08:00:00Z"},
              {"modified_at", "2026-12-15T17:45:12.345+02:00"}};
}

Json candidateJson() {
  Json tags = Json::array();
  Json documents = Json::array();
  Json stages = Json::array();
  for (int i = 0; i < 200; ++i) {
    tags.push_back({{"id", i}, {"name", "Tag " + std::to_string(i)}, {"color", "#1d4fb8"}});
    documents.push_back({{"id", i},
                         {"name", "Document " + std::to_string(i) + ".pdf"},
                         {"signed_url", "https://files.example.org/d/" + std::to_string(i)},
                         {"created_at", "2026-12-02T10:00:00Z"}});
  }
  // Stages run from id 500 down to 10, so the input order is the reverse of the order values.
  // Those values alternate in type: stage 50 has the number 50, stage 49 the string "49", and the
  // mapper meets both forms in one list.
  for (int i = 50; i > 0; --i)
    stages.push_back({{"id", i * 10},
                      {"order", i % 2 == 0 ? Json(i) : Json(std::to_string(i))},
                      {"application_stage", {{"id", i}, {"name", "Stage " + std::to_string(i)}}}});
  // The current stage, 250, is one of the fifty: it is the entry made with i = 25, whose order is
  // the string "25". Keep the two in step when changing the id formula or the number of stages.
  return Json{{"id", 204},
              {"first_name", "Elena"},
              {"last_name", "Moraru"},
              {"email", "elena.moraru@example.org"},
              {"phone_number", "+373 600 00 000"},
              {"created_at", "2026-12-01T08:00:00Z"},
              {"owner", {{"id", 7}, {"name", "Ana Avram"}}},
              {"tags", tags},
              {"documents", documents},
              {"latest_job_application",
               {{"id", 2040},
                {"status", "active"},
                {"job", {{"title", "Backend engineer"}}},
                {"hiring_flow", {{"stages", stages}}},
                {"hiring_flow_stage", {{"id", 250}, {"application_stage", {{"id", 25}}}}}}}};
}

void tasksPage(benchmark::State& state) {
  Json results = Json::array();
  // Of the 50 tasks, 17 (i = 0, 3, up to 48) are done and have a completion time; the other 33
  // have null there, so one page covers both cases.
  for (int i = 0; i < 50; ++i) results.push_back(taskJson(i));
  const QByteArray text =
      QByteArray::fromStdString(Json{{"count", 1000}, {"next", 2}, {"results", results}}.dump());
  for (auto _ : state) {
    const auto page = hrm::TasksPageApiDto::fromJson(*parseJson(text)).toEntity();
    benchmark::DoNotOptimize(page.tasks.size());
  }
  // A plain count, not a rate: the time shown is for the whole page, so the 5 ms aim allows 0.1 ms
  // per task.
  state.counters["rows"] = 50;
}
BENCHMARK(tasksPage)->Unit(benchmark::kMillisecond);

void largeCandidate(benchmark::State& state) {
  const QByteArray text = QByteArray::fromStdString(candidateJson().dump());
  for (auto _ : state) {
    // Parsing stays inside the loop because the aim covers the way from text to entity.
    const auto candidate = hrm::CandidateMapper::fromJson(*parseJson(text));
    benchmark::DoNotOptimize(candidate.documents.size());
  }
  // The size of the input text, so that a change in time can be told apart from a change in the
  // sample candidate.
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(largeCandidate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  addMachineContext();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

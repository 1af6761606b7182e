// The CRM data layer's two largest reads, from JSON text to entities (parse, strict transfer
// objects, conversion), as the screens get them:
//   - a page of 200 opportunities, as the pipeline board pages them;
//   - a range of 2,000 meetings in ten pages of 200, as the CRM calendar gathers a busy month.
// The aim is under 5 ms per 200 rows.
#include "common/time/local_zone.h"
#include "crm_data/modules/meetings.h"
#include "crm_data/modules/opportunities.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include "machine_context.h"

namespace {

// Each benchmark builds its JSON text before the timed loop, so the loop measures only reading
// that text into entities, with no network or disk in the figure. The item builders give one row
// each, and pageText wraps a run of rows in the envelope that the page types read. The benchmark
// bodies then parse, convert and take a row count from the result. main creates the application
// object and the zone follower first, so both exist while the benchmarks run.
Json opportunityJson(int i) {
  return Json{{"id", 1000 + i},
              {"name", "Renewal " + std::to_string(i)},
              {"opportunity_number", "OPP-" + std::to_string(1000 + i)},
              {"value", "12000.00"},
              {"currency", {{"symbol", "€"}, {"code", "EUR"}}},
              {"contact", {{"id", 40 + i}, {"first_name", "Irina"}, {"last_name", "Pop"}}},
              {"company", {{"id", 30 + i}, {"name", "Acme"}}},
              {"lead", {{"id", 7}}},
              {"status", {{"id", 212}, {"pipeline", {{"id", 21}}}}},
              {"owner",
               {{"id", "sso-member-a"},
                {"first_name", "Ana"},
                {"last_name", "Avram"},
                {"photo", {{"file", "https://cdn.example.org/p/ana.png"}}}}},
              {"probability", 50},
              {"state", "open"},
              {"stage_entered_at", "2026-12-10T09:30:00Z"},
              {"close_date", "2027-01-31"},
              {"created_at", "2026-11-02T08:00:00.000Z"},
              {"modified_at", "2026-12-15T17:45:12.345+02:00"}};
}

// The two attendees differ on purpose of coverage: one has a name and a contact, the other an
// empty name and no contact key, so every row takes both paths through the reader.
Json meetingJson(int i) {
  return Json{
      {"id", i},
      {"title", "Review " + std::to_string(i)},
      {"body", "Quarterly review of the account"},
      {"location", "Online"},
      {"starts_at", "2026-12-16T09:00:00Z"},
      {"ends_at", "2026-12-16T10:00:00Z"},
      {"is_all_day", false},
      {"status", "scheduled"},
      {"is_online_meeting", true},
      {"online_meeting_url", "https://meet.example.org/r/" + std::to_string(i)},
      {"attendees",
       Json::array({{{"name", "Irina Pop"}, {"email", "irina@acme.test"}, {"contact", 41}},
                    {{"name", ""}, {"email", "guest@acme.test"}}})},
      {"participants",
       Json::array({{{"user", {{"id", 8}, {"name", "Bogdan"}}}, {"response", "accepted"}}})},
      {"organizer",
       {{"id", "sso-member-a"}, {"name", "Ana Avram"}, {"email", "ana@northwind.test"}}},
      {"can_edit", true},
      {"can_cancel", true}};
}

// offset shifts the ids so that pages do not repeat rows: the third meetings page passes 400 and
// holds ids 400 to 599. The count and next values stay the same for every page, whatever rows it
// holds.
QByteArray pageText(int count, Json (*item)(int), int offset = 0) {
  Json results = Json::array();
  for (int i = 0; i < count; ++i) results.push_back(item(offset + i));
  return QByteArray::fromStdString(Json{{"count", 5000}, {"next", 2}, {"results", results}}.dump());
}

void opportunitiesPage(benchmark::State& state) {
  const QByteArray text = pageText(200, opportunityJson);
  for (auto _ : state) {
    // Dereferencing the parse result relies on the text being valid JSON, which holds because
    // pageText wrote it with dump().
    const auto page = CrmOpportunitiesPageApiDto::fromJson(*parseJson(text)).toEntity();
    benchmark::DoNotOptimize(page.opportunities.size());
  }
  state.counters["rows"] = 200;
}
BENCHMARK(opportunitiesPage)->Unit(benchmark::kMillisecond);

void meetingsRange(benchmark::State& state) {
  QList<QByteArray> pages;
  for (int p = 0; p < 10; ++p) pages << pageText(200, meetingJson, p * 200);
  for (auto _ : state) {
    qsizetype meetings = 0;
    // Each page's entities are temporaries, gone before the next page is read, so the time
    // includes freeing them but not joining ten pages into one list.
    for (const auto& text : pages)
      meetings += CrmMeetingsPageApiDto::fromJson(*parseJson(text)).toEntity().meetings.size();
    benchmark::DoNotOptimize(meetings);
  }
  // The reported time covers all ten pages, so the aim of 5 ms per 200 rows comes to 50 ms here.
  state.counters["rows"] = 2000;
}
BENCHMARK(meetingsRange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  LocalZoneFollower localZone;  // as the program does
  // Initialize takes the benchmark library's own flags out of argc and argv, so it must come
  // before the run.
  benchmark::Initialize(&argc, argv);
  addMachineContext();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

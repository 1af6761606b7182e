// The relationship contacts' way from the service to the screens' stream: a page of 100 full
// contacts (groups, tags, reminders and interactions nested) decoded from JSON text, written into
// a store that already holds 5,000 contacts, and received again as the store stream's emission.
// The aim: page to emission under 100 ms.
#include "relationship_data/local/local_sources.h"
#include "relationship_data/remote/wire.h"
#include "relationship_data/store/store_schema.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "machine_context.h"
#include "support/async.h"

namespace {

using namespace networking;

// Every id is derived from i, so different values of i never share a contact, reminder or
// interaction id. For i = 5000 the contact is 15000, its reminder 55000 and its interaction 75000,
// while 5000 % 7 = 2 puts it in group 3, titled "Group 2".
Json contactJson(int i) {
  const Json group{{"id", 1 + i % 7},
                   {"title", "Group " + std::to_string(i % 7)},
                   {"parent", 0},
                   {"is_public", true},
                   {"user", "17"},
                   {"contacts", Json::array()},
                   {"subgroups", Json::array()}};
  return Json{{"id", 10000 + i},
              {"user", "17"},
              {"first_name", "First" + std::to_string(i)},
              {"last_name", "Last" + std::to_string(i)},
              {"phone", "+40700" + std::to_string(100000 + i)},
              {"email", "person" + std::to_string(i) + "@example.org"},
              {"organization", "Acme"},
              {"job_title", "Engineer"},
              {"general_notes", "Met at the conference"},
              {"created_at", "2024-05-01T09:00:00Z"},
              {"groups", Json::array({group})},
              {"tags", Json::array({Json{{"id", 4}, {"name", "Friends"}},
                                    Json{{"id", 5}, {"name", "Mentor"}}})},
              {"reminders",
               Json::array({Json{{"id", 50000 + i},
                                 {"contact", 10000 + i},
                                 {"datetime_start", "2026-01-05T10:00:00Z"},
                                 {"status", "active"},
                                 {"repetition_rule", Json{{"FREQ", "WEEKLY"}, {"INTERVAL", 2}}}}})},
              {"interactions", Json::array({Json{{"id", 70000 + i},
                                                 {"contact", 10000 + i},
                                                 {"interaction_type", "call"},
                                                 {"datetime", "2025-12-01T15:30:00Z"}}})}};
}

// The contacts are numbered offset to offset + count - 1. The "count" field stays 5100 whatever is
// asked for: the 5,000 stored contacts plus the page of 100.
QByteArray pageText(int count, int offset) {
  Json results = Json::array();
  for (int i = 0; i < count; ++i) results.push_back(contactJson(offset + i));
  return QByteArray::fromStdString(
      Json{{"count", 5100}, {"next", nullptr}, {"results", results}}.dump());
}

// Decoding alone: text to a page of entities.
void decodePage(benchmark::State& state) {
  // Built before the loop, so generating and dumping the JSON is not timed; parsing it is.
  const QByteArray text = pageText(100, 5000);
  for (auto _ : state) {
    const auto page = contactsPageFromJson(*parseJson(text));
    benchmark::DoNotOptimize(page.contacts.size());
  }
  state.counters["contacts"] = 100;
}
BENCHMARK(decodePage)->Unit(benchmark::kMillisecond);

// Page text to the stream's emission that carries it, beside 5,000 stored contacts.
void pageToEmission(benchmark::State& state) {
  // Declared first and so destroyed last: the directory is removed only after the locals that use
  // the store in it are gone.
  QTemporaryDir dir;
  auto store = runTask(networking_store::openStore(dir.path() + "/obx-networking_app2",
                                                   QStringLiteral("group.bench")));
  ContactLocalSource contacts(store);
  QList<ContactEntity> stored;
  // Fifty pages with offsets 0 to 4900 give ids 10000 to 14999. The timed page starts at offset
  // 5000, so its ids 15000 to 15099 meet none of them.
  for (int offset = 0; offset < 5000; offset += 100)
    stored << contactsPageFromJson(*parseJson(pageText(100, offset))).contacts;
  runTask(contacts.insertContacts(stored));
  const QByteArray text = pageText(100, 5000);

  // The listener writes to both counters by reference, so they are declared before the
  // subscription and outlive it.
  int emissions = 0;
  qsizetype lastSize = 0;
  Subscription watching =
      contacts.streamContacts().listen([&](const QList<networking_store::ContactBox>& rows) {
        ++emissions;
        lastSize = rows.size();
      });
  // The first emission must be in before timing starts, or it could pass for the answer to the
  // first insert. After an error here the loop below runs no iterations.
  if (!waitUntil([&] { return emissions > 0; })) state.SkipWithError("no first emission");
  for (auto _ : state) {
    // Read before the insert, so an emission that arrives while the insert is still running also
    // counts.
    const int before = emissions;
    QElapsedTimer timer;
    timer.start();
    auto page = contactsPageFromJson(*parseJson(text));
    runTask(contacts.insertContacts(page.contacts));
    if (!waitUntil([&] { return emissions > before; }, 10000)) {
      state.SkipWithError("the stream did not emit");
      // SkipWithError does not leave a range-for loop by itself.
      break;
    }
    // Manual time is given in seconds: 25,000,000 ns becomes 0.025 and is reported as 25 ms.
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
  }
  state.counters["stored"] = double(lastSize);
}
// UseManualTime makes the report use the times set in the loop.
BENCHMARK(pageToEmission)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  addMachineContext();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

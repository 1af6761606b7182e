// The object store against SQLite on the chat cache's message rows: 100,000 objects put in one
// transaction, all of them read back by id, and an equality query over them. SQLite gets the
// same rows, prepared statements, one transaction per step, WAL, and indexes on the two text keys
// that the object store hash-indexes.
#include "conversation_data/store/store_schema.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <malloc.h>
#include <cstdio>
#include <map>
#include <stdexcept>

using conversation_store::MessageBox;
using conversation_store::MessageBox_;

namespace {

// Times the same three steps on two engines fed from one shared set of rows. Each engine has a
// fixture that opens a new database in a temporary directory and fills it if asked. The put runs
// build and drop a fixture per iteration with the clock paused; the read runs fill one fixture
// before their loop and throw if a result has the wrong size. The reporter pairs the times by
// function name, so a new step needs both an ObjectStore and a Sqlite function with the same
// ending.
constexpr int kCount = 100'000;
constexpr int kConversations = 100;  // the query matches 1,000 rows

std::vector<MessageBox> makeRows() {
  std::vector<MessageBox> rows(kCount);
  for (int i = 0; i < kCount; ++i) {
    rows[i].scope = QStringLiteral("scope-0123456789abcdef");
    // The remainder spreads rows evenly: rows 42, 142 and so on up to 99,942 land in
    // conversation-42, 1,000 in all.
    rows[i].conversationId = QStringLiteral("conversation-%1").arg(i % kConversations);
    rows[i].position = i;
    // One arg call fills both markers, so row 7 carries id 7 and text number 7.
    rows[i].json = QStringLiteral("{\"id\":%1,\"body\":\"message text number %1\"}").arg(i);
  }
  return rows;
}

// Built on the first call and kept for the life of the process, so generating the rows is paid for
// once.
const std::vector<MessageBox>& rows() {
  static const auto r = makeRows();
  return r;
}

// ---- object store ----

struct ObjectStoreFixture {
  // Members are destroyed in reverse order, so the fixture lets go of the store before the
  // directory is removed.
  QTemporaryDir dir;
  std::shared_ptr<objectstore::Store> store;
  std::vector<objectstore::Id> ids;
  ObjectStoreFixture(bool fill) {
    store = objectstore::Store::open(conversation_store::getObjectBoxModel(),
                                     dir.path() + "/obx-conversation", "bench");
    if (fill) {
      // putMany is handed a copy, which leaves the shared rows untouched for later runs.
      auto copy = rows();
      ids = store->box<MessageBox>().putMany(copy);
    }
  }
};

void ObjectStorePut(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto fixture = std::make_unique<ObjectStoreFixture>(false);
    auto copy = rows();
    state.ResumeTiming();
    auto ids = fixture->store->box<MessageBox>().putMany(copy);
    benchmark::DoNotOptimize(ids);
    state.PauseTiming();
    // Dropped while the clock is paused, so closing the store and deleting its files are not
    // counted as put time.
    fixture.reset();
    state.ResumeTiming();
  }
}

void ObjectStoreGetAll(benchmark::State& state) {
  ObjectStoreFixture fixture(true);
  auto box = fixture.store->box<MessageBox>();
  for (auto _ : state) {
    auto got = box.getMany(fixture.ids);
    // A wrong size or an empty last entry ends the run rather than reporting a time for incomplete
    // work.
    if (got.size() != size_t(kCount) || !got.back()) throw std::runtime_error("missing rows");
    benchmark::DoNotOptimize(got);
  }
}

void ObjectStoreQuery(benchmark::State& state) {
  ObjectStoreFixture fixture(true);
  auto box = fixture.store->box<MessageBox>();
  for (auto _ : state) {
    auto found = box.query(MessageBox_::conversationId().equals("conversation-42")).find();
    if (found.size() != size_t(kCount / kConversations)) throw std::runtime_error("wrong count");
    benchmark::DoNotOptimize(found);
  }
}

// ---- SQLite ----

void exec(sqlite3* db, const char* sql) {
  // SQLite allocates this message itself; it is copied into a string first, then released with
  // sqlite3_free, before the throw.
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "sqlite error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

struct SqliteFixture {
  QTemporaryDir dir;
  sqlite3* db = nullptr;
  std::vector<qint64> ids;
  SqliteFixture(bool fill) {
    const QByteArray path = QFile::encodeName(dir.path() + "/cache.sqlite");
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK) throw std::runtime_error("open");
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db,
         "CREATE TABLE message (id INTEGER PRIMARY KEY, scope TEXT NOT NULL, conversation_id "
         "TEXT NOT NULL, position INTEGER NOT NULL, json TEXT NOT NULL)");
    // Both indexes exist before any row goes in, so the put time includes keeping them up to date.
    exec(db, "CREATE INDEX message_scope ON message(scope)");
    exec(db, "CREATE INDEX message_conversation ON message(conversation_id)");
    if (fill) ids = insert(rows());
  }
  // The body closes the connection before the directory member is destroyed and deletes the
  // database files.
  ~SqliteFixture() { sqlite3_close(db); }

  // Reuses one prepared statement for all rows and returns their ids in input order. Without the
  // explicit transaction every row would be committed on its own, which would dominate the time.
  std::vector<qint64> insert(const std::vector<MessageBox>& input) {
    std::vector<qint64> out;
    out.reserve(input.size());
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO message (scope, conversation_id, position, json) VALUES "
                       "(?, ?, ?, ?)",
                       -1, &stmt, nullptr);
    exec(db, "BEGIN");
    for (const auto& row : input) {
      // The conversion from QString to UTF-8 falls inside the timed part, as a cost of storing
      // these rows in SQLite.
      const QByteArray scope = row.scope.toUtf8();
      const QByteArray conversation = row.conversationId.toUtf8();
      const QByteArray json = row.json.toUtf8();
      sqlite3_bind_text(stmt, 1, scope.constData(), int(scope.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 2, conversation.constData(), int(conversation.size()),
                        SQLITE_TRANSIENT);
      sqlite3_bind_int64(stmt, 3, row.position);
      sqlite3_bind_text(stmt, 4, json.constData(), int(json.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error("insert");
      // An INTEGER PRIMARY KEY column is the rowid itself, so this is the new row's id.
      out.push_back(sqlite3_last_insert_rowid(db));
      // A stepped statement must be reset before new values can be bound to it.
      sqlite3_reset(stmt);
    }
    exec(db, "COMMIT");
    sqlite3_finalize(stmt);
    return out;
  }
};

// Reads columns by position, so the SELECT lists in SqliteGetAll and SqliteQuery must keep the
// order id, scope, conversation_id, position, json. Call it only after a step returned SQLITE_ROW.
// The text is copied into QStrings because SQLite's pointers die at the next step or reset.
MessageBox fromRow(sqlite3_stmt* stmt) {
  MessageBox m;
  m.dbId = sqlite3_column_int64(stmt, 0);
  auto text = [&](int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                             sqlite3_column_bytes(stmt, col));
  };
  m.scope = text(1);
  m.conversationId = text(2);
  m.position = sqlite3_column_int64(stmt, 3);
  m.json = text(4);
  return m;
}

void SqlitePut(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto fixture = std::make_unique<SqliteFixture>(false);
    auto copy = rows();
    state.ResumeTiming();
    auto ids = fixture->insert(copy);
    benchmark::DoNotOptimize(ids);
    state.PauseTiming();
    fixture.reset();
    state.ResumeTiming();
  }
}

void SqliteGetAll(benchmark::State& state) {
  SqliteFixture fixture(true);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(fixture.db,
                     "SELECT id, scope, conversation_id, position, json FROM message WHERE id = ?",
                     -1, &stmt, nullptr);
  for (auto _ : state) {
    std::vector<std::optional<MessageBox>> got;
    got.reserve(fixture.ids.size());
    // One transaction around the lookups spares SQLite from starting and ending a read transaction
    // for each of the 100,000 ids.
    exec(fixture.db, "BEGIN");
    for (qint64 id : fixture.ids) {
      sqlite3_bind_int64(stmt, 1, id);
      // An id with no row still takes a slot, as nullopt, so the results stay aligned with the
      // ids.
      got.push_back(sqlite3_step(stmt) == SQLITE_ROW ? std::optional(fromRow(stmt)) : std::nullopt);
      sqlite3_reset(stmt);
    }
    exec(fixture.db, "COMMIT");
    if (got.size() != size_t(kCount) || !got.back()) throw std::runtime_error("missing rows");
    benchmark::DoNotOptimize(got);
  }
  // Finalized before the fixture goes out of scope, because sqlite3_close refuses to close a
  // connection that still has open statements.
  sqlite3_finalize(stmt);
}

void SqliteQuery(benchmark::State& state) {
  SqliteFixture fixture(true);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(fixture.db,
                     "SELECT id, scope, conversation_id, position, json FROM message WHERE "
                     "conversation_id = ? ORDER BY id",
                     -1, &stmt, nullptr);
  for (auto _ : state) {
    std::vector<MessageBox> found;
    // SQLITE_STATIC skips the copy, which is fine for a literal that outlives the statement; -1
    // means read up to the terminator.
    sqlite3_bind_text(stmt, 1, "conversation-42", -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW) found.push_back(fromRow(stmt));
    sqlite3_reset(stmt);
    if (found.size() != size_t(kCount / kConversations)) throw std::runtime_error("wrong count");
    benchmark::DoNotOptimize(found);
  }
  sqlite3_finalize(stmt);
}

// Iteration counts are fixed and equal within each pair, so both engines do the same amount of
// work.
BENCHMARK(ObjectStorePut)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SqlitePut)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ObjectStoreGetAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SqliteGetAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ObjectStoreQuery)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(SqliteQuery)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Prints the usual table, then SQLite's time divided by ours for each of the three steps.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The function name leaves out the iterations suffix, so the key is plain ObjectStorePut.
    // Times come in each benchmark's own unit; a pair must share one for its ratio to mean
    // anything.
    for (const auto& run : runs) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nSQLite time / object store time (above 1: the object store is faster)\n");
    for (const char* step : {"Put", "GetAll", "Query"}) {
      const double ours = times_["ObjectStore" + std::string(step)];
      const double theirs = times_["Sqlite" + std::string(step)];
      // A benchmark that did not run reads as 0 from the map; the check then skips the line
      // instead of dividing by zero. With 30 ms against 10 ms it prints 3.00.
      if (ours > 0) std::printf("  %-7s %.2f\n", step, theirs / ours);
    }
  }

private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Both engines build the same 100,000 objects per step; keep the heap from being handed back to
  // the system and faulted in again between steps, which would time the kernel, not the engines.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // Each time the heap grows it takes 256 MiB more than needed, so growth rarely reaches the
  // kernel during a timed step.
  mallopt(M_TOP_PAD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

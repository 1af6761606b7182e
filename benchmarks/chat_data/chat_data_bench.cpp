// The chat data layer's two hot reads:
//   - a page of 100 messages as the chat service sends it, from JSON text to message entities
//     (parse, transfer objects, conversion), as the conversation view gets it;
//   - 1,000 cached messages of one conversation read from the local chat cache and turned into
//     entities, as the conversation view shows them before the service answers.
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "conversation_data/store/cache_scope.h"
#include "conversation_data/store/store_schema.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Builds message number i the way the service sends it, with the same output for the same i.
// Adding i to a twelve-digit number keeps every id distinct and equally long: i = 7 ends in
// 100000000007. Sender ids repeat after seven messages.
Json messageJson(int i) {
  Json m = {
      {"id", "0b7c1f0e-3c1e-4d6a-9a53-" + std::to_string(100000000000 + i)},
      {"conversation_id", "c7d2c9b8-5e0f-4b1a-8e55-21c3d4e5f6a7"},
      {"seq", 1000 + i},
      {"sender",
       {{"sso_id", "u-" + std::to_string(i % 7)},
        {"email", "ann@example.org"},
        {"first_name", "Ann"},
        {"last_name", "Example"},
        {"display_name", "Ann Example"},
        {"is_active", true},
        {"photo", {{"url", "https://cdn.example.org/p/ann.png"}}}}},
      {"kind", "text"},
      {"body", "Hello team, the build is green again. Shall we ship it this afternoon? @bob"},
      {"client_msg_id", "5f1e2d3c-4b5a-6978-8796-" + std::to_string(200000000000 + i)},
      {"created_at", "2026-12-16T04:00:00.000Z"},
      {"mentioned_users", {{"u-bob", {{"sso_id", "u-bob"}, {"display_name", "Bob"}}}}},
      {"reactions",
       Json::array({{{"emoji", "👍"},
                     {"count", 2},
                     {"me", false},
                     {"users", Json::array({{{"sso_id", "u-1"}, {"display_name", "One"}},
                                            {{"sso_id", "u-2"}, {"display_name", "Two"}}})}}})},
      {"pinned", false}};
  // Every fifth message carries a picture, so a page of 100 holds 20 of them (i = 0, 5, 10 and so
  // on).
  if (i % 5 == 0)
    m["attachments"] = Json::array(
        {{{"id", "a" + std::to_string(i)},
          {"filename", "photo.jpg"},
          {"content_type", "image/jpeg"},
          {"size", 482113},
          {"link",
           {{"url", "https://files.example.org/a?sig=x"}, {"expires_at", "2026-12-16T05:00:00Z"}}},
          {"thumbnail", {{"url", "https://files.example.org/t"}}},
          {"width", 1280},
          {"height", 960}}});
  // One message in ten heads a thread: i = 3, 13, 23 and so on. None of these is a multiple of
  // five, so no message has both a thread and an attachment.
  if (i % 10 == 3)
    m["thread"] = {
        {"reply_count", 2},
        {"last_reply_seq", 2000 + i},
        {"latest_replies",
         Json::array({{{"id", "r" + std::to_string(i)}, {"seq", 2000 + i}, {"body", "ok"}}})}};
  return m;
}

// Returns text rather than a Json value, so that the caller's timed loop has to parse it.
QByteArray pageText(int count) {
  Json results = Json::array();
  for (int i = 0; i < count; ++i) results.push_back(messageJson(i));
  return QByteArray::fromStdString(
      Json{{"results", results}, {"has_more", true}, {"conversation_last_seq", 5000}}.dump());
}

// The page text is built once before the loop, so only parsing and conversion are timed.
void decodeMessagesPage(benchmark::State& state) {
  const QByteArray text = pageText(100);
  qint64 messages = 0;
  for (auto _ : state) {
    auto json = parseJson(text);
    const MessagesPageEntity page = MessagesPageApiDto::fromJson(*json).toEntity("c7d2c9b8");
    // Using the size keeps the compiler from dropping the decoding as work without a result.
    benchmark::DoNotOptimize(page.messages.size());
    messages += page.messages.size();
  }
  // The total over all iterations, 100 for each full page, which the library turns into messages
  // per second.
  state.SetItemsProcessed(messages);
  state.counters["page_bytes"] = double(text.size());
}
BENCHMARK(decodeMessagesPage)->Unit(benchmark::kMicrosecond);

// Fills a fresh cache with 1,000 messages and times only reading them back. The directory is
// declared first and so destroyed last, after the store and everything that holds it.
void readCachedMessages(benchmark::State& state) {
  QTemporaryDir dir;
  auto store = QCoro::waitFor(
      conversation_store::openStore(dir.path() + "/obx-conversation", "group.bench"));
  // The token is the same text that cacheScope gets below. The repository is handed the session
  // and not the scope, so keep the two equal, as well as the conversation id "c" in the write and
  // the read.
  auto session = std::make_shared<AuthSession>();
  session->setApps({App{"chat", "bench-token"}});
  auto messages = std::make_shared<MessagesLocalSourceImpl>(store);
  QStringList texts, ids;
  for (int i = 0; i < 1000; ++i) {
    const Json m = messageJson(i);
    // Passing through the transfer object stores the text in the form that object writes. Both
    // lists grow together, so ids[i] belongs to texts[i].
    texts << QString::fromStdString(MessageApiDto::fromJson(m).toJson().dump());
    ids << QString::fromStdString(m["id"].get<std::string>());
  }
  QCoro::waitFor(
      messages->setMessages(conversation_store::cacheScope("bench-token"), "c", texts, ids));
  // The repository's constructor takes a client, but this program starts no service for it to
  // reach; the timed call reads the cache.
  auto client = std::make_shared<HttpClient>(HttpClientOptions{"http://127.0.0.1:1/"});
  ConversationRepositoryImpl repository(
      std::make_shared<ConversationApiService>(client), client, client, nullptr,
      std::make_shared<ConversationsLocalSourceImpl>(store), messages, session);
  qint64 read = 0;
  for (auto _ : state) {
    const auto list = QCoro::waitFor(repository.getCachedMessages("c"));
    // A short or empty list would make the read look faster than it is, so any other count marks
    // the run as failed.
    if (list.size() != 1000) state.SkipWithError("the cache did not give 1,000 messages");
    read += list.size();
  }
  state.SetItemsProcessed(read);
}
BENCHMARK(readCachedMessages)->Unit(benchmark::kMillisecond);

}  // namespace

// The application object comes first because QCoro::waitFor runs an event loop. Initialize takes
// the flags it knows out of argv; anything left over ends the program with 1 before a benchmark
// runs.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

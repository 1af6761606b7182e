// The mail data layer's hot paths:
//   - a page of 30 conversations from the JSON text of an "Email/get" answer (as recorded from the
//     JMAP server, senders and thread sizes included) to message entities;
//   - HTML to plain text of a 1 MiB body (a message without a plain-text part);
//   - a page and a conversation read from the real JMAP server (Cyrus, started for the run), the
//     whole road: token, gate, HTTPS, the server's work, decoding and building.
#include "common/deployment_settings.h"
#include "common/domain_resources/network_util.h"
#include "common/logger.h"
#include "machine_context.h"
#include "mail_data/data_module.h"
#include "mail_data/mail_repository_impl.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include "support/async.h"
#include "support/fake_core_service.h"
#include "support/jmap_server.h"
#include "support/test_certificates.h"

namespace {

// An answer of the shape the server sends for one list row.
Json recordedEmail(int i) {
  const std::string n = std::to_string(i);
  // Rows 2k and 2k+1 share a thread (i = 6 and 7 both give "T3f6e5d4c3"), and every third row
  // carries an attachment. The day is 1 + i % 9, so it stays between 1 and 9 and fits the one
  // digit left after "2024-01-0": i = 8 gives 09 and i = 9 starts again at 01.
  return Json{
      {"id", "M" + n + "a1b2c3d4e5f6"},
      {"threadId", "T" + std::to_string(i / 2) + "f6e5d4c3"},
      {"mailboxIds", {{"sh2ushvywaldv76ll2pqvkv9", true}}},
      {"keywords", {{"$seen", true}, {"tag_work", true}}},
      {"from", Json::array({{{"name", "Bob Example"}, {"email", "bob@example.com"}}})},
      {"to", Json::array({{{"name", "Alice"}, {"email", "alice@example.com"}}})},
      {"cc", nullptr},
      {"subject", "Quarterly numbers, part " + n},
      {"receivedAt", "2024-01-0" + std::to_string(1 + i % 9) + "T09:00:00Z"},
      {"sentAt", "2024-01-01T09:00:00Z"},
      {"preview", "Hello Alice, here are the numbers for the quarter as promised last week."},
      {"hasAttachment", i % 3 == 0},
      {"attachments", i % 3 == 0 ? Json::array({{{"partId", "2"},
                                                 {"blobId", "G" + n},
                                                 {"size", 48213},
                                                 {"name", "numbers.xlsx"},
                                                 {"type", "application/vnd.ms-excel"},
                                                 {"disposition", "attachment"},
                                                 {"cid", nullptr}}})
                                 : Json::array()}};
}

// Times decoding and building together: the answer's text is made once before the loop, then each
// iteration parses it anew and turns the 30 rows into entities with mailMessageFrom.
void BM_PageOf30FromRecordedAnswer(benchmark::State& state) {
  Json list = Json::array();
  for (int i = 0; i < 30; ++i) list.push_back(recordedEmail(i));
  // Wrapped as a JMAP response: each entry of methodResponses is a triple of method name,
  // arguments and call id, which is why the loop below reads the rows from [0][1]["list"].
  const QByteArray text =
      jsonText(Json{{"methodResponses",
                     Json::array({Json::array({"Email/get", {{"list", list}}, "g"})})}})
          .toUtf8();
  // The id here, the one in recordedEmail's mailboxIds and preferredFolderId below are the same
  // string; change them together, or the rows no longer lie in the folder that the index knows and
  // the options prefer.
  MailFolderIndex folders;
  folders.insert("sh2ushvywaldv76ll2pqvkv9", MailFolderEntity{"sh2ushvywaldv76ll2pqvkv9", "Inbox",
                                                              MailFolderKind::inbox, 0, 0});
  for (auto _ : state) {
    const Json answer = *parseJson(text);
    MailBuildOptions options;
    options.preferredFolderId = QStringLiteral("sh2ushvywaldv76ll2pqvkv9");
    QList<MailMessageEntity> page;
    for (const auto& e : answer["methodResponses"][0][1]["list"])
      page << mailMessageFrom(e, options, folders);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_PageOf30FromRecordedAnswer)->Unit(benchmark::kMicrosecond);

// The input is measured in bytes of UTF-16: a QString holds two bytes per code unit, so the loop
// stops at the first whole block past 524,288 units, which is 1 MiB.
void BM_PlainTextOfOneMebibyteOfHtml(benchmark::State& state) {
  const QString block = QStringLiteral(
      "<div class=\"row\"><p>Dear team,&nbsp;the <b>numbers</b> are in &amp; they look good.</p>"
      "<ul><li>Revenue up&nbsp;12&#37;</li><li>Costs &lt; plan</li></ul><br/>"
      "<style>.x{color:red}</style><table><tr><td>Q1</td><td>42</td></tr></table></div>\n");
  QString html;
  while (html.size() * 2 < 1024 * 1024) html += block;
  for (auto _ : state) benchmark::DoNotOptimize(plainFromHtml(html));
  // Uses the same two bytes per unit as the loop that built the text, so the reported rate is in
  // bytes of UTF-16 and not in characters.
  state.SetBytesProcessed(state.iterations() * html.size() * 2);
}
BENCHMARK(BM_PlainTextOfOneMebibyteOfHtml)->Unit(benchmark::kMillisecond);

// What the two server benchmarks share: the services that must stay alive while requests run, and
// the inbox and thread ids that realServer looks up once.
struct RealServer {
  FakeCoreService core;
  std::shared_ptr<MailRepositoryImpl> repository;
  QString inbox;
  QString thread;
};

// Sets the server up on the first call and keeps the outcome, a null one too, so a failed start is
// not tried again and both benchmarks skip. What is made stays alive until the process ends.
RealServer* realServer() {
  static RealServer* made = []() -> RealServer* {
    setConsoleLogSink([](const QString&) {});  // the requests' log lines are not measured
    JmapServer* server = JmapServer::get();
    if (!server) return nullptr;
    auto* r = new RealServer;
    DeploymentSettings settings;
    settings.coreHost = r->core.host();
    // The run speaks HTTPS to the core service and to the JMAP server, so the list holds the test
    // CA beside the JMAP server's own certificate.
    settings.extraCaCertificates = {TestCertificates::get().caCertificate, server->certificate()};
    DeploymentSettings::setCurrent(settings);
    r->core.ownMailboxes = Json::array({{{"address", "alice@example.com"}}});
    // The callback is stored in the core service and outlives this function, so it holds the
    // server pointer by value; a reference to the local variable would dangle.
    r->core.mailToken = [server](const Json&) -> std::optional<Json> {
      return Json{{"access_token", toStd(server->token("alice"))},
                  {"jmap_session_url", toStd(server->sessionUrlHttps())}};
    };
    auto headers = std::make_shared<HeadersInterceptor>([] { return PackageInfo{"1", "1"}; });
    auto source = std::make_shared<MailCoreSource>(
        NetworkUtil().buildDio([](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; },
                               QStringLiteral("https://%1/").arg(r->core.host())));
    // The repository and its JMAP client are given the same core source, not one each.
    r->repository = std::make_shared<MailRepositoryImpl>(
        source, std::make_shared<JmapClient>(MailDataModule().jmapDio(headers), source));
    const auto box = runTask(r->repository->getMailbox(), 60000);
    if (!box) return nullptr;
    r->inbox = box->folderOf(MailFolderKind::inbox)->id;
    const auto page = runTask(r->repository->getMessages({}, r->inbox, 0, {}), 60000);
    // An empty inbox counts as a failed setup, because the conversation benchmark needs the thread
    // of the first message.
    if (!page || page->messages.isEmpty()) return nullptr;
    r->thread = *page->messages.first().threadId;
    return r;
  }();
  return made;
}

// The setup is reached before the timed loop, so starting the server and the first reads are not
// in the figures. After SkipWithError the function must return, as r is null.
void BM_RealServerPage(benchmark::State& state) {
  RealServer* r = realServer();
  if (!r) {
    state.SkipWithError(("no JMAP server: " + JmapServer::startError()).toStdString().c_str());
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(runTask(r->repository->getMessages({}, r->inbox, 0, {}), 60000));
}
// Round trips to a server vary from run to run, so the whole measurement is repeated five times
// and just the aggregates, such as mean, median and deviation, are printed.
BENCHMARK(BM_RealServerPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Reads the same thread in every iteration, the one found during setup. The figure includes the
// time-out timer that runTask arms per call.
void BM_RealServerConversation(benchmark::State& state) {
  RealServer* r = realServer();
  if (!r) {
    state.SkipWithError("no JMAP server");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(runTask(r->repository->getThread(r->thread), 60000));
}
BENCHMARK(BM_RealServerConversation)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
  // Has to exist before a benchmark runs, since the requests depend on Qt's event loop.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Added before the run because the library prints its context lines ahead of the results, and
  // because the load is read at this moment.
  addMachineContext();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The server the run started is stopped by the test support's end step, which a benchmark
  // program does not run: stop it here.
  JmapServer::stopNow();
  return 0;
}

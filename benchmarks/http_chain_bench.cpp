// The request chain's own cost: one GET to a loopback TLS server and back, through the full chain
// of a service client (common headers, application token, organisation, access token, logging),
// against the same GET sent with a bare QNetworkAccessManager and through the client without any
// steps. "InTurns" sends one bare and one full request per iteration, so both meet the same load
// and their ratio holds steadier on a busy machine than two runs apart.
//
// Options (before the benchmark library's own):
//   --fixed_iterations=N  every benchmark runs exactly N iterations (for instruction counts under
//                         valgrind --tool=callgrind, which make per-request figures exact).
#include "auth_data/interceptors/interceptors.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/network_util.h"
#include "common/logger.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <chrono>
#include <cstring>

#include "machine_context.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

namespace {

class MemoryStorage : public SecureStorage {
public:
  QCoro::Task<std::optional<QString>> read(QString key) override {
    auto it = entries.find(key);
    if (it == entries.end()) co_return std::nullopt;
    co_return std::optional<QString>(it.value());
  }
  QCoro::Task<void> write(QString key, QString value) override {
    entries.insert(key, value);
    co_return;
  }
  QCoro::Task<void> remove(QString key) override {
    entries.remove(key);
    co_return;
  }
  QHash<QString, QString> entries;
};

// Runs a request's task to its end on an event loop of its own, as the bare request waits for its
// reply: the test helper runTask also arms a time-out timer per call, which is no part of the
// chain.
QCoro::Task<void> finishInto(QCoro::Task<HttpResult> task, std::optional<HttpResult>& result,
                             QEventLoop& loop) {
  result.emplace(co_await std::move(task));
  loop.quit();
}

std::optional<HttpResult> await(QCoro::Task<HttpResult> task) {
  std::optional<HttpResult> result;
  QEventLoop loop;
  QCoro::Task<void> driving = finishInto(std::move(task), result, loop);
  if (!result) loop.exec();
  return result;
}

StubHttpServer& server() {
  static StubHttpServer* s = [] {
    auto* created = new StubHttpServer(TestCertificates::get().serverConfiguration());
    created->on("GET", "/chat/items", StubResponse::json({{"ok", true}}));
    return created;
  }();
  return *s;
}

// One bare GET, with the TLS configuration made once (the best a caller can do).
class BareRequest {
public:
  BareRequest() : url_(server().url(QStringLiteral("/chat/items"))), request_(url_) {
    request_.setSslConfiguration(TestCertificates::get().clientConfiguration());
    request_.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  }
  bool send() {
    QNetworkReply* reply = manager_.get(request_);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    benchmark::DoNotOptimize(reply->readAll());
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    delete reply;
    server().clearRequests();
    return ok;
  }

private:
  QNetworkAccessManager manager_;
  QUrl url_;
  QNetworkRequest request_;
};

// A chat-service client as the application assembles it, tokens already signed in.
class FullChain {
public:
  FullChain() {
    session_->setApps({App{"chat", "app-token"}});
    session_->organizationId = QStringLiteral("42");
    storage_->entries.insert("access", "access-token");
    storage_->entries.insert("refresh", "refresh-token");
    auto local = std::make_shared<AuthLocalSourceImpl>(storage_);
    auto headers = std::make_shared<HeadersInterceptor>();
    auto signIn = std::make_shared<AuthApiServiceImpl>(
        NetworkUtil().buildDio({}, server().baseUrl().toString()));
    auto refresher = std::make_shared<RefreshInterceptor>(signIn, local, session_);
    auto session = session_;
    client_ = NetworkUtil().buildDio(
        [&](HttpClient& c) {
          return QList<std::shared_ptr<Interceptor>>{
              headers, std::make_shared<AppInterceptor>(session, "chat"),
              std::make_shared<OrganizationInterceptor>(session),
              std::make_shared<AuthInterceptor>(c, refresher)};
        },
        server().url(QStringLiteral("/chat/")).toString());
  }
  bool send() {
    auto result = await(client_->get(QStringLiteral("items")));
    server().clearRequests();
    if (!result || !*result) return false;
    benchmark::DoNotOptimize((*result)->data);
    return true;
  }

private:
  std::shared_ptr<AuthSession> session_ = std::make_shared<AuthSession>();
  std::shared_ptr<MemoryStorage> storage_ = std::make_shared<MemoryStorage>();
  std::shared_ptr<HttpClient> client_;
};

void BM_BareNetworkAccessManager(benchmark::State& state) {
  BareRequest bare;
  for (auto _ : state)
    if (!bare.send()) state.SkipWithError("bare request failed");
}

void BM_ClientWithoutSteps(benchmark::State& state) {
  auto client = NetworkUtil().buildDio({}, server().url(QStringLiteral("/chat/")).toString());
  for (auto _ : state) {
    auto result = await(client->get(QStringLiteral("items")));
    if (!result || !*result)
      state.SkipWithError("request failed");
    else
      benchmark::DoNotOptimize((*result)->data);
    server().clearRequests();
  }
}

void BM_FullServiceChain(benchmark::State& state) {
  FullChain full;
  for (auto _ : state)
    if (!full.send()) state.SkipWithError("request failed");
}

void BM_InTurns(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BareRequest bare;
  FullChain full;
  Clock::duration bareTime{}, fullTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!bare.send()) state.SkipWithError("bare request failed");
    const auto middle = Clock::now();
    if (!full.send()) state.SkipWithError("request failed");
    bareTime += middle - start;
    fullTime += Clock::now() - middle;
  }
  const double n = double(state.iterations());
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / n;
  const double fullUs = std::chrono::duration<double, std::micro>(fullTime).count() / n;
  state.counters["bare_us"] = bareUs;
  state.counters["full_us"] = fullUs;
  state.counters["ratio"] = fullUs / bareUs;
}

// Takes --fixed_iterations=N out of the arguments; 0 when not given.
long long takeFixedIterations(int& argc, char** argv) {
  constexpr const char* kFlag = "--fixed_iterations=";
  long long fixed = 0;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0)
      fixed = std::atoll(argv[i] + std::strlen(kFlag));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return fixed;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Lines are formatted as in the running program, then dropped instead of printed.
  setConsoleLogSink([](const QString&) {});
  DeploymentSettings settings;
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  DeploymentSettings::setCurrent(settings);

  const long long fixed = takeFixedIterations(argc, argv);
  for (auto [name, function] :
       {std::pair{"BM_BareNetworkAccessManager", &BM_BareNetworkAccessManager},
        std::pair{"BM_ClientWithoutSteps", &BM_ClientWithoutSteps},
        std::pair{"BM_FullServiceChain", &BM_FullServiceChain},
        std::pair{"BM_InTurns", &BM_InTurns}}) {
    auto* registered = benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond);
    if (fixed > 0)
      registered->Iterations(fixed);
    else
      registered->MinTime(2.0);
  }
  return runBenchmarks(&argc, argv);
}

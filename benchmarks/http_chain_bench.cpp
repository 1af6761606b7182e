// The request chain's own cost: one GET to a loopback server and back, through the full chain of
// a service client (common headers, application token, access token, logging), against the same
// GET sent with a bare QNetworkAccessManager and through the client without any steps.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/network_util.h"
#include "common/logger.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "support/async.h"
#include "support/stub_http_server.h"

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

StubHttpServer& server() {
  static StubHttpServer* s = [] {
    auto* created = new StubHttpServer();
    created->on("GET", "/chat/items", StubResponse::json({{"ok", true}}));
    return created;
  }();
  return *s;
}

void BM_BareNetworkAccessManager(benchmark::State& state) {
  QNetworkAccessManager manager;
  const QUrl url = server().url(QStringLiteral("/chat/items"));
  for (auto _ : state) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    benchmark::DoNotOptimize(reply->readAll());
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
      state.SkipWithError("bare request failed");
    delete reply;
    server().clearRequests();
  }
}

void BM_ClientWithoutSteps(benchmark::State& state) {
  auto client = NetworkUtil().buildDio({}, server().url(QStringLiteral("/chat/")).toString());
  for (auto _ : state) {
    auto result = runTask(client->get(QStringLiteral("items")));
    if (!result) state.SkipWithError("request failed");
    benchmark::DoNotOptimize(result->data);
    server().clearRequests();
  }
}

void BM_FullServiceChain(benchmark::State& state) {
  auto session = std::make_shared<AuthSession>();
  session->setApps({App{"chat", "app-token"}});
  auto storage = std::make_shared<MemoryStorage>();
  storage->entries.insert("access", "access-token");
  storage->entries.insert("refresh", "refresh-token");
  auto local = std::make_shared<AuthLocalSourceImpl>(storage);
  auto headers = std::make_shared<HeadersInterceptor>();
  auto signIn = std::make_shared<AuthApiServiceImpl>(
      NetworkUtil().buildDio({}, server().baseUrl().toString()));
  auto refresher = std::make_shared<RefreshInterceptor>(signIn, local, session);
  auto client = NetworkUtil().buildDio(
      [&](HttpClient& c) {
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<AppInterceptor>(session, "chat"),
            std::make_shared<AuthInterceptor>(c, refresher)};
      },
      server().url(QStringLiteral("/chat/")).toString());
  for (auto _ : state) {
    auto result = runTask(client->get(QStringLiteral("items")));
    if (!result) state.SkipWithError("request failed");
    benchmark::DoNotOptimize(result->data);
    server().clearRequests();
  }
}

}  // namespace

BENCHMARK(BM_BareNetworkAccessManager)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ClientWithoutSteps)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FullServiceChain)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  setConsoleLogSink([](const QString&) {});  // the logging step still formats every line
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

/*
 * Runs the HTTP client from NetworkUtil::buildDio against local TLS servers and checks its
 * interceptor chain, timeouts, errors, transfers, logging and certificate checks. A request passes
 * the interceptors' onRequest steps, goes to the server, and comes back through onResponse or
 * onError; failureFromHttpError then turns an error into a Failure for the rest of the program.
 * Two pieces of state are shared by the whole process, the current DeploymentSettings and the
 * default TLS configuration. Tests that change them depend on the fixture, or on their own last
 * lines, to put them back.
 */
#include "common/deployment_settings.h"
#include "common/domain_resources/network_util.h"
#include "common/tls_defaults.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include "support/async.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

namespace {

using namespace std::chrono_literals;

// Appends its name to a header on the way out and to a list on every step.
class TracingInterceptor : public Interceptor {
public:
  // The list is held by reference and shared by several tracers, so that one list shows their
  // relative order; it must outlive the client that owns them.
  TracingInterceptor(QString name, QStringList& trace) : name_(std::move(name)), trace_(trace) {}

  QCoro::Task<RequestStep> onRequest(HttpRequestOptions options, HttpClient&) override {
    trace_ << name_ + ":request";
    // Appends to what earlier interceptors left, so "a" followed by "b" sends "a,b". The server
    // can thus confirm the order independently of the trace.
    const QByteArray before = options.headers.get("X-Order").value_or(QByteArray());
    options.headers.set("X-Order",
                        before.isEmpty() ? name_.toUtf8() : before + ',' + name_.toUtf8());
    co_return options;
  }
  QCoro::Task<ResponseStep> onResponse(HttpResponse response, HttpClient&) override {
    trace_ << name_ + ":response";
    co_return response;
  }
  QCoro::Task<ErrorStep> onError(HttpError error, HttpClient&) override {
    trace_ << name_ + ":error";
    co_return error;
  }

private:
  QString name_;
  QStringList& trace_;
};

// A tracer that declares which hooks it has besides onRequest.
class HookedTracingInterceptor : public TracingInterceptor {
public:
  // The hooks value is a set of flags such as Interceptor::ResponseHook. The tracer still
  // implements all the steps, so a step that was called without being declared would show up in
  // the trace.
  HookedTracingInterceptor(QString name, QStringList& trace, int hooks)
      : TracingInterceptor(std::move(name), trace), hooks_(hooks) {}
  int hooks() const override { return hooks_; }

private:
  int hooks_;
};

// Repeats a request once when the service answered 401, as a token refresh would.
class RepeatOnceInterceptor : public Interceptor {
public:
  QCoro::Task<ErrorStep> onError(HttpError error, HttpClient& client) override {
    // Passes the error on unchanged unless it is a first 401. The response is checked first
    // because an error such as a refused connection has none to read.
    if (!error.response || error.response->statusCode != 401 ||
        error.requestOptions.extra.contains("retried"))
      co_return error;
    HttpRequestOptions again = error.requestOptions;
    // The mark travels with the copied request. fetch() sends the copy through the whole chain
    // again, this interceptor included, so without the mark a service that keeps answering 401
    // would be asked forever.
    again.extra["retried"] = true;
    auto repeated = co_await client.fetch(again);
    // Returning a response from an error step resolves the request: the caller sees a success and
    // does not learn of the first 401. If the repeat fails, its own error replaces the first one.
    if (repeated) co_return *repeated;
    co_return repeated.error();
  }
};

class HttpClientTest : public ::testing::Test {
protected:
  // The test authority must be in the current settings before a client connects, since the stub
  // server's certificate is signed by it. Each test gets a fresh server, so request counts start
  // at zero.
  void SetUp() override {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    server = std::make_unique<StubHttpServer>(TestCertificates::get().serverConfiguration());
  }
  // The settings belong to the process, so they are cleared here to keep the test authority from
  // reaching tests outside this fixture.
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  // The slash ends the base address so that relative paths like "api/me/" can follow it directly.
  std::shared_ptr<HttpClient> client(const NetworkUtil::InterceptorsFactory& factory = {}) {
    return NetworkUtil().buildDio(factory, server->baseUrl().toString() + '/');
  }

  std::unique_ptr<StubHttpServer> server;
};

}  // namespace

TEST_F(HttpClientTest, DefaultAndGivenTimeouts) {
  auto defaults = NetworkUtil().buildDio({}, "https://core.example/");
  EXPECT_EQ(defaults->options().connectTimeout, 15s);
  EXPECT_EQ(defaults->options().receiveTimeout, 30s);
  EXPECT_EQ(defaults->options().sendTimeout, 30s);
  // A request starts with a copy of the client's timeouts, which a caller can then change for that
  // request alone.
  const auto request = defaults->request("GET", "api/x");
  EXPECT_EQ(request.connectTimeout, 15s);
  EXPECT_EQ(request.receiveTimeout, 30s);
  EXPECT_EQ(request.sendTimeout, 30s);
  // The timeouts are given in the order connect, receive, send. Three different values make a
  // swapped pair visible.
  auto given = NetworkUtil().buildDio({}, "https://core.example/", 1s, 2s, 3s);
  EXPECT_EQ(given->options().connectTimeout, 1s);
  EXPECT_EQ(given->options().receiveTimeout, 2s);
  EXPECT_EQ(given->options().sendTimeout, 3s);
}

TEST_F(HttpClientTest, InterceptorsRunInOrderWithTheLoggerLast) {
  server->on("POST", "/api/items/", StubResponse::json({{"id", 7}}, 201));
  QStringList trace;
  auto http = client([&](HttpClient&) {
    return QList<std::shared_ptr<Interceptor>>{std::make_shared<TracingInterceptor>("a", trace),
                                               std::make_shared<TracingInterceptor>("b", trace)};
  });
  // The factory supplies two interceptors and the client adds its logger behind them, which makes
  // three. In last place the logger sees the request as the others left it.
  ASSERT_EQ(http->interceptors().size(), 3);
  EXPECT_TRUE(std::dynamic_pointer_cast<LogInterceptor>(http->interceptors().last()));

  LogCapture log;
  auto result = runTask(http->post("api/items/", Json{{"name", "x"}}));
  ASSERT_TRUE(result) << result.error().message.toStdString();
  EXPECT_EQ(result->statusCode, 201);
  EXPECT_EQ(result->data["id"], 7);
  ASSERT_EQ(server->requestCount(), 1);
  const RecordedRequest seen = server->requests()[0];
  EXPECT_EQ(seen.header("X-Order"), "a,b");
  EXPECT_EQ(seen.header("Content-Type"), "application/json");
  EXPECT_EQ(seen.body, R"({"name":"x"})");
  // Responses visit the interceptors in the same order as requests, not in reverse: "a" comes
  // first both times.
  EXPECT_EQ(trace, QStringList({"a:request", "b:request", "a:response", "b:response"}));
  const QString base = server->baseUrl().toString();
  EXPECT_EQ(log.lines(), QStringList({"request: POST " + base + "/api/items/",
                                      "response: 201 " + base + "/api/items/"}));
}

// The client calls only the hooks an interceptor says it has; every interceptor's request step
// always runs.
TEST_F(HttpClientTest, OnlyTheHooksAnInterceptorHasAreCalled) {
  server->on("GET", "/ok", StubResponse::json({{"ok", true}}));
  server->on("GET", "/bad", StubResponse::json({{"detail", "no"}}, 500));
  struct Case {
    const char* path;
    QStringList trace;
  };
  // Each path has four request entries, one for each interceptor, and then only the two that
  // declared the hook in question: "all" and "response" for an answer of 200, "all" and "error"
  // for the 500.
  const Case cases[] = {
      {"ok",
       {"all:request", "none:request", "response:request", "error:request", "all:response",
        "response:response"}},
      {"bad",
       {"all:request", "none:request", "response:request", "error:request", "all:error",
        "error:error"}},
  };
  for (const Case& c : cases) {
    QStringList trace;
    auto http = client([&](HttpClient&) {
      return QList<std::shared_ptr<Interceptor>>{
          std::make_shared<HookedTracingInterceptor>("all", trace, Interceptor::AllHooks),
          std::make_shared<HookedTracingInterceptor>("none", trace, Interceptor::RequestOnly),
          std::make_shared<HookedTracingInterceptor>("response", trace, Interceptor::ResponseHook),
          std::make_shared<HookedTracingInterceptor>("error", trace, Interceptor::ErrorHook)};
    });
    runTask(http->get(QString::fromLatin1(c.path)));
    EXPECT_EQ(trace, c.trace) << c.path;
  }
}

TEST_F(HttpClientTest, AnErrorStepCanRepeatTheRequestAndResolve) {
  int calls = 0;
  server->on("GET", "/api/me/", [&](const RecordedRequest&) {
    return ++calls == 1 ? StubResponse::json({{"detail", "token expired"}}, 401)
                        : StubResponse::json({{"id", 1}});
  });
  QStringList trace;
  auto http = client([&](HttpClient&) {
    // The tracer stands before the repeater, so it notes the error before the repeat begins.
    return QList<std::shared_ptr<Interceptor>>{std::make_shared<TracingInterceptor>("a", trace),
                                               std::make_shared<RepeatOnceInterceptor>()};
  });
  auto result = runTask(http->get("api/me/"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->data["id"], 1);
  EXPECT_EQ(server->requestCount(), 2);
  // The repeat is nested inside the first request's error step. The tracer sees request, error,
  // then the second pass's request and response; the first pass adds no response entry when it
  // resolves.
  EXPECT_EQ(trace, QStringList({"a:request", "a:error", "a:request", "a:response"}));
}

TEST_F(HttpClientTest, LogsNeverCarryHeadersBodiesOrQueryValues) {
  server->on("POST", "/api/auth/login/",
             StubResponse::json({{"access", "access-secret"}, {"refresh", "refresh-secret"}}, 400));
  auto http = client();
  auto options = http->request("POST", "api/auth/login/");
  // The secrets sit in each place a request or answer can hold one: query, header, request body
  // and response body. The answer is a 400 so that the error line is covered as well.
  options.queryParameters = {{"token", "query-secret"}, {"page", "2"}};
  options.headers.set("Authorization", "Bearer header-secret");
  options.body = Json{{"password", "body-secret"}};
  LogCapture log;
  auto result = runTask(http->fetch(options));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::badResponse);
  const QString all = log.lines().join('\n');
  for (const char* secret : {"query-secret", "header-secret", "body-secret", "access-secret",
                             "refresh-secret", "Bearer"})
    EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
  const QString address = server->baseUrl().toString() + "/api/auth/login/?token=***&page=***";
  EXPECT_TRUE(log.contains("request: POST " + address)) << all.toStdString();
  // The status appears twice: once inside the message "the service answered 400" and once as a
  // field of its own after it.
  EXPECT_TRUE(log.contains("error: badResponse the service answered 400 400 " + address))
      << all.toStdString();
  // The server still got the real values.
  EXPECT_EQ(server->requests()[0].queryValue("token"), "query-secret");
}

TEST_F(HttpClientTest, ErrorsBecomeFailuresWithClearMessages) {
  server->on("GET", "/bad-json", StubResponse::jsonText(R"({"id": 1,)"));
  server->on("GET", "/big", StubResponse::bytes(QByteArray(300000, 'x')));
  server->on("GET", "/denied", StubResponse::json({{"detail", "no access"}}, 403));
  server->on("GET", "/text", StubResponse::text("plain words", 409));
  server->on("GET", "/empty", StubResponse::bytes({}, "application/json", 204));
  auto http = client();

  auto malformed = runTask(http->get("bad-json"));
  ASSERT_FALSE(malformed);
  EXPECT_EQ(malformed.error().kind, HttpErrorKind::malformedBody);
  const Failure f = failureFromHttpError(malformed.error());
  // Malformed JSON arrived with a success status, so this is no refusal by the service and must
  // not become a ServerFailure.
  ASSERT_TRUE(f.isExactly<OtherFailure>());
  EXPECT_TRUE(f.as<OtherFailure>()->error.startsWith("the answer is not valid JSON"))
      << f.toString().toStdString();

  auto options = http->request("GET", "big");
  // The limit belongs to this one request; the 300000 bytes of the answer go past it, and the
  // request fails instead of returning a shortened body.
  options.maxResponseBytes = 100000;
  auto big = runTask(http->fetch(options));
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error().kind, HttpErrorKind::responseTooLarge);
  EXPECT_TRUE(failureFromHttpError(big.error()).isExactly<OtherFailure>());

  auto denied = runTask(http->get("denied"));
  ASSERT_FALSE(denied);
  EXPECT_EQ(failureFromHttpError(denied.error()),
            Failure(ServerFailure(Json{{"detail", "no access"}}, 403)));

  auto text = runTask(http->get("text"));
  ASSERT_FALSE(text);
  // A body that is not JSON is kept as a JSON string, so the service's words still reach the
  // failure.
  EXPECT_EQ(failureFromHttpError(text.error()), Failure(ServerFailure(Json("plain words"), 409)));

  auto empty = runTask(http->get("empty"));
  ASSERT_TRUE(empty);
  // A 204 without a body counts as success with null data, even though its content type says JSON;
  // an empty text is not parsed as malformed here.
  EXPECT_TRUE(empty->data.is_null());

  // Nobody listening: no answer at all.
  QTcpServer closed;
  // Listening briefly and closing again yields a port number that the system just had free, so the
  // connection to it is refused at once.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  auto refused = runTask(
      NetworkUtil().buildDio({}, QStringLiteral("https://127.0.0.1:%1/").arg(port))->get("x"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, HttpErrorKind::connectionError);
  // Without an answer there is neither a body nor a status, so null and -1 fill their places. It
  // is still a ServerFailure, so callers must expect a negative status.
  EXPECT_EQ(failureFromHttpError(refused.error()), Failure(ServerFailure(nullptr, -1)));
}

TEST_F(HttpClientTest, ReceiveTimeoutWhileWaitingAndWhileReading) {
  server->on("GET", "/slow", StubResponse::stall());
  server->on("GET", "/slow-body", StubResponse::bytes(QByteArray(1000, 'y')).stallingBody(10));
  // Only the receive timeout is shortened; nullopt leaves the connect timeout at its default. Both
  // paths have to end by it, the one that gets no answer and the one whose body stops partway.
  auto http = NetworkUtil().buildDio({}, server->baseUrl().toString() + '/', std::nullopt, 300ms);
  for (const char* path : {"slow", "slow-body"}) {
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    auto result = runTask(http->get(path));
    ASSERT_FALSE(result) << path;
    EXPECT_EQ(result.error().kind, HttpErrorKind::receiveTimeout) << path;
    // The lower bound leaves 50 ms for timer inaccuracy below the 300 ms limit. The upper bound
    // lies far under the default of 30 s, so it shows that the given value was used.
    EXPECT_GE(timer.elapsed(), 250) << path;
    EXPECT_LT(timer.elapsed(), 3000) << path;
    EXPECT_TRUE(log.lines().last().startsWith("error: receiveTimeout"))
        << log.lines().join('\n').toStdString();
  }
}

TEST_F(HttpClientTest, ConnectTimeoutWhenTheServerNeverCompletesTheHandshake) {
  QTcpServer silent;  // accepts the connection and never speaks TLS
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  // The system completes the TCP connection for a listening socket, so the connect timeout has to
  // cover the TLS handshake too for this request to end after 300 ms.
  auto http = NetworkUtil().buildDio(
      {}, QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort()), 300ms);
  auto result = runTask(http->get("x"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::connectionTimeout);
  EXPECT_EQ(failureFromHttpError(result.error()), Failure(ServerFailure(nullptr, -1)));
}

TEST_F(HttpClientTest, CertificatesAreValidatedTheOrdinaryWay) {
  StubHttpServer selfSigned(TestCertificates::get().selfSignedServerConfiguration());
  selfSigned.on("GET", "/x", StubResponse::json({{"ok", true}}));
  auto result =
      runTask(NetworkUtil().buildDio({}, selfSigned.baseUrl().toString() + '/')->get("x"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::badCertificate);
  // The handshake fails before any HTTP is sent, so the server has recorded no request.
  EXPECT_EQ(selfSigned.requestCount(), 0);

  // Without the test CA in the settings, the CA-signed server is refused too.
  DeploymentSettings::setCurrent(DeploymentSettings{});
  server->on("GET", "/x", StubResponse::json({{"ok", true}}));
  auto untrusted = runTask(client()->get("x"));
  ASSERT_FALSE(untrusted);
  EXPECT_EQ(untrusted.error().kind, HttpErrorKind::badCertificate);
}

TEST_F(HttpClientTest, DownloadStreamsIntoTheFileAndReportsProgress) {
  const QByteArray payload(2 * 1024 * 1024, 'z');
  server->on("GET", "/release.tar.gz", StubResponse::bytes(payload));
  server->on("GET", "/missing.tar.gz", StubResponse::json({{"detail", "gone"}}, 404));
  QTemporaryDir dir;
  const QString target = dir.filePath("app-update.tar.gz");
  qint64 lastProgress = 0;
  auto http = client();
  auto result = runTask(
      http->download("release.tar.gz", target, [&](qint64 got, qint64) { lastProgress = got; }));
  ASSERT_TRUE(result);
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), payload);
  // The last progress call must report the full 2 MiB, 2097152 bytes; stopping at an earlier chunk
  // would leave a progress bar short of its end.
  EXPECT_EQ(lastProgress, payload.size());

  const QString missing = dir.filePath("missing.tar.gz");
  auto failed = runTask(http->download("missing.tar.gz", missing));
  ASSERT_FALSE(failed);
  EXPECT_FALSE(QFile::exists(missing)) << "a failed download leaves no file behind";
}

TEST_F(HttpClientTest, CancelledRequestsFailWithCancel) {
  server->on("GET", "/slow", StubResponse::stall());
  auto http = client();
  auto options = http->request("GET", "slow");
  options.cancelToken = std::make_shared<CancelToken>();
  // The timer is armed before the request starts and fires while runTask turns the event loop, so
  // the cancel hits a request that is already waiting for its answer.
  QTimer::singleShot(50, options.cancelToken.get(), &CancelToken::cancel);
  auto result = runTask(http->fetch(options));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::cancel);
}

TEST_F(HttpClientTest, StreamedUploadOfABody) {
  server->on("PUT", "/upload", StubResponse::json({{"ok", true}}));
  auto http = client();
  auto options = http->request("PUT", "upload");
  auto device = std::make_shared<QBuffer>();
  device->setData(QByteArray(512 * 1024, 'u'));
  device->open(QIODevice::ReadOnly);
  // The body can be JSON or a device. The cast to the base pointer type makes it a device, and
  // sharing the ownership keeps the buffer alive while it is being sent.
  options.body = std::shared_ptr<QIODevice>(device);
  options.headers.set("Content-Type", "application/octet-stream");
  // The length is set by hand together with the type, from the size of the opened buffer.
  options.headers.set("Content-Length", QByteArray::number(device->size()));
  qint64 sent = 0;
  // Keeps the largest value reported, so the check at the end does not depend on what the last
  // call happens to carry.
  options.onSendProgress = [&](qint64 s, qint64) { sent = std::max(sent, s); };
  auto result = runTask(http->fetch(options));
  ASSERT_TRUE(result) << result.error().message.toStdString();
  EXPECT_EQ(server->requests()[0].body.size(), 512 * 1024);
  EXPECT_EQ(sent, 512 * 1024);
}

TEST(RedactedAddress, KeepsKeysDropsValuesAndCredentials) {
  // Besides the query values, the user name, the password and the fragment are dropped; the query
  // keys stay, so a log line still shows which parameters were sent.
  EXPECT_EQ(redactedAddress(QUrl("https://user:pw@h.example/a/b?sig=1&X-Amz-Signature=2#frag")),
            "https://h.example/a/b?sig=***&X-Amz-Signature=***");
  EXPECT_EQ(redactedAddress(QUrl("https://h.example/a")), "https://h.example/a");
  // A meeting code lets anyone in: it never reaches the log, however it is encoded.
  EXPECT_EQ(redactedAddress(QUrl("https://h.example/api/meetings/by-code/abc-def/enter/")),
            "https://h.example/api/meetings/by-code/***/enter/");
  // The code is "a/b?c" once decoded. Decoding before the path is split would turn it into several
  // parts and leave some of them in the log, so the encoded segment has to be replaced whole.
  EXPECT_EQ(redactedAddress(QUrl("https://h.example/api/meetings/by-code/a%2Fb%3Fc/enter/?x=1")),
            "https://h.example/api/meetings/by-code/***/enter/?x=***");
}

// The process's one TLS configuration serves clients made before and after it changes: the
// deployment's authority installed process-wide is trusted without a per-client list.
TEST_F(HttpClientTest, TheProcessAuthoritiesServeEveryClient) {
  // Emptying the settings leaves the process-wide configuration as the only place the authority
  // can come from, which is what this test sets out to measure.
  DeploymentSettings::setCurrent(DeploymentSettings{});
  server->on("GET", "/x", StubResponse::json({{"ok", true}}));
  installProcessTls({});
  EXPECT_FALSE(runTask(client()->get("x")));
  EXPECT_EQ(server->requestCount(), 0);
  // A server not met before: a connection already made keeps the configuration it was made with.
  StubHttpServer second(TestCertificates::get().serverConfiguration());
  second.on("GET", "/x", StubResponse::json({{"ok", true}}));
  installProcessTls({TestCertificates::get().caCertificate});
  auto trusted = runTask(NetworkUtil().buildDio({}, second.baseUrl().toString() + '/')->get("x"));
  // The process default is emptied again before the checks, so that it does not carry the
  // authority into later tests; TearDown resets only the settings.
  installProcessTls({});
  EXPECT_TRUE(trusted);
  EXPECT_EQ(second.requestCount(), 1);
}

// The deployment's authorities installed without holding the start: the system's list is read on
// a worker thread; a request started before it is read waits for it, and when nobody asks it is
// installed on this thread once read. Either way the default then holds both lists.
TEST_F(HttpClientTest, AStartedInstallationIsInPlaceBeforeTheFirstConnection) {
  const QSslCertificate ca = TestCertificates::get().caCertificate;
  const qsizetype system = QSslConfiguration::systemCaCertificates().size();
  // Both lists are in place when the authority is found and the count is the system's plus one.
  // Looking for the authority alone would miss a default that had lost the system's list.
  const auto installedWhole = [&] {
    const auto authorities = QSslConfiguration::defaultConfiguration().caCertificates();
    return authorities.contains(ca) && authorities.size() == system + 1;
  };
  server->on("GET", "/x", StubResponse::json({{"ok", true}}));
  // The two passes take the two ways in: a request that has to wait for the installation, and an
  // idle event loop that lets it finish by itself.
  for (const bool request : {true, false}) {
    SCOPED_TRACE(request ? "a request first" : "nobody asking");
    // Each pass starts from a default without the authority, and the generation is read only after
    // this call, so the reset is not counted as the installation.
    installProcessTls({});
    ASSERT_FALSE(installedWhole());
    const int before = processTlsGeneration();
    // Takes the authority from the current settings, so it has to run before they are cleared
    // below.
    startProcessTlsFromDeployment();
    if (request) {
      // Without the settings' list, only the process's default can vouch for the server.
      DeploymentSettings::setCurrent(DeploymentSettings{});
      auto reply = runTask(client()->get("x"));
      EXPECT_TRUE(reply) << (reply ? "" : reply.error().message.toStdString());
      EXPECT_TRUE(installedWhole());
    } else {
      EXPECT_TRUE(waitUntil([&] { return processTlsGeneration() != before; }));
      EXPECT_TRUE(installedWhole());
    }
    EXPECT_EQ(processTlsGeneration(), before + 1);  // installed once, not again by the queued call
    // Once the installation is in place this call changes nothing, so the generation stays where
    // it was.
    ensureProcessTls();
    EXPECT_EQ(processTlsGeneration(), before + 1);
    // The request pass cleared the settings, and the next pass needs the authority in them again
    // when it starts its installation.
    DeploymentSettings settings;
    settings.extraCaCertificates = {ca};
    DeploymentSettings::setCurrent(settings);
  }
  installProcessTls({});
}

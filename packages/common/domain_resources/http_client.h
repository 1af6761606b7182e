#pragma once
// The HTTP client every service client is built on: a base address, time-outs, an interceptor
// chain (request, response and error steps, in the order added), JSON decoding of answers and
// streamed download. Runs on the UI event loop through QNetworkAccessManager.
#include "common/domain_resources/core/failure.h"
#include "common/json.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <variant>

class HttpClient;
class QNetworkReply;

using Milliseconds = std::chrono::milliseconds;

// Header fields in the order set; names compare case-insensitively.
class HttpHeaders {
public:
  void set(const QByteArray& name, const QByteArray& value);
  void remove(const QByteArray& name);
  std::optional<QByteArray> get(const QByteArray& name) const;
  bool contains(const QByteArray& name) const { return get(name).has_value(); }
  const QList<std::pair<QByteArray, QByteArray>>& all() const { return fields_; }

private:
  QList<std::pair<QByteArray, QByteArray>> fields_;
};

// Lets the caller abandon a request; the request then fails with the kind `cancel`.
class CancelToken : public QObject {
  Q_OBJECT
public:
  void cancel();
  bool isCancelled() const { return cancelled_; }
signals:
  void cancelled();

private:
  bool cancelled_ = false;
};

enum class ResponseType { Json, Bytes };

struct HttpRequestOptions {
  QByteArray method = "GET";
  QString baseUrl;
  QString path;  // relative to baseUrl, or an absolute address
  QList<std::pair<QString, QString>> queryParameters;
  HttpHeaders headers;
  // Body: nothing, JSON (sent as application/json), raw bytes, or a device streamed as it reads.
  std::variant<std::monostate, Json, QByteArray, std::shared_ptr<QIODevice>> body;
  Milliseconds connectTimeout{15000};
  Milliseconds sendTimeout{30000};
  Milliseconds receiveTimeout{30000};
  ResponseType responseType = ResponseType::Json;
  qint64 maxResponseBytes = 64 * 1024 * 1024;  // answers kept in memory
  QString savePath;                            // set: the body is streamed into this file
  std::function<void(qint64 sent, qint64 total)> onSendProgress;
  std::function<void(qint64 received, qint64 total)> onReceiveProgress;
  std::shared_ptr<CancelToken> cancelToken;
  QVariantMap extra;  // marks that interceptors leave on a request (e.g. "retried")
  // A request that carries credentials follows a redirect only within its own origin (scheme,
  // host and port); a redirect elsewhere fails the request instead of taking them along.
  bool sameOriginRedirectsOnly = false;
  // False: a redirect is not followed; its 3xx answer fails the request (uploads to a pre-signed
  // address go exactly there or nowhere).
  bool followRedirects = true;

  // The full address: base, path and query.
  QUrl uri() const;
};

struct HttpResponse {
  int statusCode = 0;
  QByteArray statusMessage;
  HttpHeaders headers;
  Json data;           // the decoded body: JSON, a text, or null when empty
  QByteArray rawBody;  // the body as received (empty for a streamed download)
  HttpRequestOptions requestOptions;
};

enum class HttpErrorKind {
  connectionTimeout,
  sendTimeout,
  receiveTimeout,
  badCertificate,
  badResponse,  // the service answered with a status outside 2xx
  malformedBody,
  responseTooLarge,
  cancel,
  connectionError,
  unknown,
};
QString enumText(HttpErrorKind kind);

struct HttpError {
  HttpErrorKind kind = HttpErrorKind::unknown;
  QString message;  // never carries the address, headers or body
  std::optional<HttpResponse> response;
  HttpRequestOptions requestOptions;
  // What the step that failed the request says about why (e.g. {"no_token": "no_token"}); never a
  // response body, so the repository rule does not see it.
  Json cause;
  // Set by a step that fails a request on purpose: no later step of the chain sees the error
  // (no error step when a request step failed it, no further error step when an error step did).
  bool rejected = false;
};

// The repository rule: an error that carries an answer, or no answer at all, becomes a
// ServerFailure with the decoded body and status (-1 without an answer); an answer that could not
// be read becomes an OtherFailure saying why.
Failure failureFromHttpError(const HttpError& error);

using HttpResult = std::expected<HttpResponse, HttpError>;

// One step of the chain. Each hook returns what happens next:
//   onRequest: the (changed) options go on, or a response/error ends the request phase;
//   onResponse: the response goes on, or an error replaces it;
//   onError: the error goes on, or a response resolves it (e.g. after repeating the request).
class Interceptor {
public:
  using RequestStep = std::variant<HttpRequestOptions, HttpResponse, HttpError>;
  using ResponseStep = std::variant<HttpResponse, HttpError>;
  using ErrorStep = std::variant<HttpError, HttpResponse>;

  // The hooks besides onRequest that an interceptor has. The client calls only those: a hook left
  // as the default just hands the value on, and calling it would cost a coroutine per request.
  // A step that only changes the request (or the answer) in place, never waits and never decides
  // the outcome says so with SyncRequest (SyncResponse): the client then calls adjustRequest
  // (adjustResponse) instead, with no coroutine and no moves of the value through one.
  enum Hooks {
    RequestOnly = 0,
    ResponseHook = 1,
    ErrorHook = 2,
    AllHooks = 3,
    SyncRequest = 4,
    SyncResponse = 8,
    // The request step can often adjust the options at once (tryAdjustRequest says whether it
    // did); when it cannot, the client runs onRequest.
    QuickRequest = 16
  };

  virtual ~Interceptor() = default;
  // By default: adjustRequest for a SyncRequest step, then the options handed on.
  virtual QCoro::Task<RequestStep> onRequest(HttpRequestOptions options, HttpClient& client);
  // By default: adjustResponse for a SyncResponse step, then the answer handed on.
  virtual QCoro::Task<ResponseStep> onResponse(HttpResponse response, HttpClient& client);
  virtual QCoro::Task<ErrorStep> onError(HttpError error, HttpClient& client);
  virtual void adjustRequest(HttpRequestOptions& /*options*/) {}
  virtual void adjustResponse(HttpResponse& /*response*/) {}
  virtual bool tryAdjustRequest(HttpRequestOptions& /*options*/) { return false; }
  virtual int hooks() const { return AllHooks; }
};

struct HttpClientOptions {
  QString baseUrl;
  Milliseconds connectTimeout{15000};
  Milliseconds receiveTimeout{30000};
  Milliseconds sendTimeout{30000};
};

class HttpClient {
public:
  explicit HttpClient(HttpClientOptions options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const HttpClientOptions& options() const { return options_; }
  void addInterceptor(std::shared_ptr<Interceptor> interceptor);
  const QList<std::shared_ptr<Interceptor>>& interceptors() const { return interceptors_; }

  // New request options carrying this client's base address and time-outs.
  HttpRequestOptions request(QByteArray method, QString path) const;

  // Runs the request through the whole chain.
  QCoro::Task<HttpResult> fetch(HttpRequestOptions options);

  QCoro::Task<HttpResult> get(QString path, QList<std::pair<QString, QString>> query = {});
  QCoro::Task<HttpResult> post(QString path, Json body = nullptr);
  QCoro::Task<HttpResult> put(QString path, Json body = nullptr);
  QCoro::Task<HttpResult> patch(QString path, Json body = nullptr);
  QCoro::Task<HttpResult> deleteRequest(QString path, Json body = nullptr);
  // Streams the answer's body into savePath (written to a temporary name, renamed when complete).
  QCoro::Task<HttpResult> download(QString path, QString savePath,
                                   std::function<void(qint64, qint64)> onProgress = {});

private:
  QCoro::Task<HttpResult> send(HttpRequestOptions options);

  HttpClientOptions options_;
  QList<std::shared_ptr<Interceptor>> interceptors_;
  std::unique_ptr<QNetworkAccessManager> network_;
  // Gone with the client: a request that waited for the process's authorities checks it before
  // it uses the client again.
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

// The address as it may appear in a log: no user information, no fragment, every query value
// replaced by "***" (query values carry tokens and signatures), and so is a path segment that
// grants entry by itself (the meeting code after "by-code").
QString redactedAddress(const QUrl& url);

// Writes each exchange through consoleLog: method and address of every request, status and
// address of every response, kind, message, status and address of every error. Never a header
// value, a body or a query value.
class LogInterceptor : public Interceptor {
public:
  void adjustRequest(HttpRequestOptions& options) override;
  void adjustResponse(HttpResponse& response) override;
  QCoro::Task<ErrorStep> onError(HttpError error, HttpClient& client) override;
  int hooks() const override { return SyncRequest | SyncResponse | ErrorHook; }
};

#include "common/domain_resources/http_client.h"

#include "common/deployment_settings.h"
#include "common/logger.h"

#include <qcoro/qcoronetworkreply.h>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

// ---- headers ----

void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
  for (auto& field : fields_) {
    if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
      field.second = value;
      return;
    }
  }
  fields_.append({name, value});
}

void HttpHeaders::remove(const QByteArray& name) {
  fields_.removeIf([&](const auto& f) { return f.first.compare(name, Qt::CaseInsensitive) == 0; });
}

std::optional<QByteArray> HttpHeaders::get(const QByteArray& name) const {
  for (const auto& field : fields_)
    if (field.first.compare(name, Qt::CaseInsensitive) == 0) return field.second;
  return std::nullopt;
}

void CancelToken::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  emit cancelled();
}

// ---- options and errors ----

QUrl HttpRequestOptions::uri() const {
  QUrl target(path);
  QUrl url = target.isRelative() ? QUrl(baseUrl).resolved(target) : target;
  if (!queryParameters.isEmpty()) {
    QUrlQuery query(url);
    for (const auto& [key, value] : queryParameters)
      query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                         QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
  }
  return url;
}

QString enumText(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::connectionTimeout:
      return QStringLiteral("connectionTimeout");
    case HttpErrorKind::sendTimeout:
      return QStringLiteral("sendTimeout");
    case HttpErrorKind::receiveTimeout:
      return QStringLiteral("receiveTimeout");
    case HttpErrorKind::badCertificate:
      return QStringLiteral("badCertificate");
    case HttpErrorKind::badResponse:
      return QStringLiteral("badResponse");
    case HttpErrorKind::malformedBody:
      return QStringLiteral("malformedBody");
    case HttpErrorKind::responseTooLarge:
      return QStringLiteral("responseTooLarge");
    case HttpErrorKind::cancel:
      return QStringLiteral("cancel");
    case HttpErrorKind::connectionError:
      return QStringLiteral("connectionError");
    case HttpErrorKind::unknown:
      return QStringLiteral("unknown");
  }
  return QStringLiteral("unknown");
}

Failure failureFromHttpError(const HttpError& error) {
  if (error.kind == HttpErrorKind::malformedBody || error.kind == HttpErrorKind::responseTooLarge)
    return OtherFailure(error.message);
  if (error.response) return ServerFailure(error.response->data, error.response->statusCode);
  return ServerFailure(nullptr, -1);
}

QString redactedAddress(const QUrl& url) {
  QUrl out = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::RemoveQuery);
  QString text = out.toString();
  if (url.hasQuery()) {
    QStringList keys;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded)) {
      Q_UNUSED(value);
      keys << key + QStringLiteral("=***");
    }
    text += '?' + keys.join('&');
  }
  return text;
}

// ---- interceptor defaults ----

QCoro::Task<Interceptor::RequestStep> Interceptor::onRequest(HttpRequestOptions options,
                                                             HttpClient&) {
  co_return options;
}
QCoro::Task<Interceptor::ResponseStep> Interceptor::onResponse(HttpResponse response, HttpClient&) {
  co_return response;
}
QCoro::Task<Interceptor::ErrorStep> Interceptor::onError(HttpError error, HttpClient&) {
  co_return error;
}

// ---- client ----

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), network_(std::make_unique<QNetworkAccessManager>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor) {
  interceptors_.append(std::move(interceptor));
}

HttpRequestOptions HttpClient::request(QByteArray method, QString path) const {
  HttpRequestOptions o;
  o.method = std::move(method);
  o.baseUrl = options_.baseUrl;
  o.path = std::move(path);
  o.connectTimeout = options_.connectTimeout;
  o.sendTimeout = options_.sendTimeout;
  o.receiveTimeout = options_.receiveTimeout;
  return o;
}

QCoro::Task<HttpResult> HttpClient::get(QString path, QList<std::pair<QString, QString>> query) {
  auto o = request("GET", std::move(path));
  o.queryParameters = std::move(query);
  co_return co_await fetch(std::move(o));
}

namespace {
HttpRequestOptions withJson(HttpRequestOptions o, Json body) {
  if (!body.is_null()) o.body = std::move(body);
  return o;
}
}  // namespace

QCoro::Task<HttpResult> HttpClient::post(QString path, Json body) {
  co_return co_await fetch(withJson(request("POST", std::move(path)), std::move(body)));
}
QCoro::Task<HttpResult> HttpClient::put(QString path, Json body) {
  co_return co_await fetch(withJson(request("PUT", std::move(path)), std::move(body)));
}
QCoro::Task<HttpResult> HttpClient::patch(QString path, Json body) {
  co_return co_await fetch(withJson(request("PATCH", std::move(path)), std::move(body)));
}
QCoro::Task<HttpResult> HttpClient::deleteRequest(QString path, Json body) {
  co_return co_await fetch(withJson(request("DELETE", std::move(path)), std::move(body)));
}
QCoro::Task<HttpResult> HttpClient::download(QString path, QString savePath,
                                             std::function<void(qint64, qint64)> onProgress) {
  auto o = request("GET", std::move(path));
  o.savePath = std::move(savePath);
  o.responseType = ResponseType::Bytes;
  o.onReceiveProgress = std::move(onProgress);
  co_return co_await fetch(std::move(o));
}

QCoro::Task<HttpResult> HttpClient::fetch(HttpRequestOptions options) {
  // Keep the interceptors alive for the whole exchange even if the list changes meanwhile.
  const auto chain = interceptors_;
  std::variant<HttpResponse, HttpError> outcome = HttpError{};
  bool decided = false;

  for (const auto& interceptor : chain) {
    auto step = co_await interceptor->onRequest(std::move(options), *this);
    if (auto* next = std::get_if<HttpRequestOptions>(&step)) {
      options = std::move(*next);
      continue;
    }
    if (auto* resolved = std::get_if<HttpResponse>(&step))
      outcome = std::move(*resolved);
    else
      outcome = std::get<HttpError>(std::move(step));
    decided = true;
    break;
  }
  // A request step that rejected the request on purpose ends it: no error step sees it.
  if (decided && std::holds_alternative<HttpError>(outcome) &&
      std::get<HttpError>(outcome).rejected)
    co_return std::unexpected(std::get<HttpError>(std::move(outcome)));
  if (!decided) {
    auto sent = co_await send(options);
    if (sent)
      outcome = std::move(*sent);
    else
      outcome = std::move(sent.error());
  }

  if (std::holds_alternative<HttpResponse>(outcome)) {
    for (const auto& interceptor : chain) {
      auto step =
          co_await interceptor->onResponse(std::get<HttpResponse>(std::move(outcome)), *this);
      if (auto* error = std::get_if<HttpError>(&step)) {
        outcome = std::move(*error);
        break;
      }
      outcome = std::get<HttpResponse>(std::move(step));
    }
  }

  if (std::holds_alternative<HttpError>(outcome)) {
    for (const auto& interceptor : chain) {
      auto step = co_await interceptor->onError(std::get<HttpError>(std::move(outcome)), *this);
      if (auto* resolved = std::get_if<HttpResponse>(&step)) co_return std::move(*resolved);
      outcome = std::get<HttpError>(std::move(step));
      if (std::get<HttpError>(outcome).rejected) break;
    }
    co_return std::unexpected(std::get<HttpError>(std::move(outcome)));
  }
  co_return std::get<HttpResponse>(std::move(outcome));
}

namespace {

QSslConfiguration sslConfiguration() {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  const auto& extra = DeploymentSettings::current().extraCaCertificates;
  if (!extra.isEmpty()) config.addCaCertificates(extra);
  return config;
}

QString networkErrorName(QNetworkReply::NetworkError code) {
  const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
  return key ? QString::fromLatin1(key) : QStringLiteral("NetworkError %1").arg(int(code));
}

HttpErrorKind kindOf(QNetworkReply::NetworkError code) {
  switch (code) {
    case QNetworkReply::SslHandshakeFailedError:
      return HttpErrorKind::badCertificate;
    case QNetworkReply::OperationCanceledError:
      return HttpErrorKind::cancel;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::InsecureRedirectError:
      return HttpErrorKind::connectionError;
    default:
      return HttpErrorKind::unknown;
  }
}

// Decodes a body as the client's response type asks: JSON when the answer says it is JSON,
// otherwise the text; an empty body is null.
std::expected<Json, QString> decodeBody(const QByteArray& raw, const HttpHeaders& headers,
                                        ResponseType type) {
  if (raw.isEmpty()) return Json(nullptr);
  const QByteArray contentType = headers.get("content-type").value_or(QByteArray()).toLower();
  if (type == ResponseType::Json && contentType.contains("json")) {
    auto parsed = parseJson(raw);
    if (!parsed)
      return std::unexpected(QStringLiteral("the answer is not valid JSON: ") + parsed.error());
    return std::move(*parsed);
  }
  return Json(raw.toStdString());
}

}  // namespace

// Sends one request and waits for its answer, applying the three time-outs:
//  - connect: until the connection carries the request (first upload progress or request sent);
//  - send: the longest pause while the body is being written;
//  - receive: the longest pause while waiting for and reading the answer.
QCoro::Task<HttpResult> HttpClient::send(HttpRequestOptions options) {
  const QUrl url = options.uri();
  QNetworkRequest request(url);
  request.setSslConfiguration(sslConfiguration());
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  if (options.sameOriginRedirectsOnly)
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
  for (const auto& [name, value] : options.headers.all()) request.setRawHeader(name, value);

  QByteArray bodyBytes;
  QIODevice* bodyDevice = nullptr;
  std::unique_ptr<QBuffer> bodyBuffer;
  bool hasBody = false;
  if (auto* json = std::get_if<Json>(&options.body)) {
    bodyBytes = QByteArray::fromStdString(json->dump());
    if (!options.headers.contains("content-type"))
      request.setRawHeader("Content-Type", "application/json");
    hasBody = true;
  } else if (auto* bytes = std::get_if<QByteArray>(&options.body)) {
    bodyBytes = *bytes;
    hasBody = true;
  } else if (auto* device = std::get_if<std::shared_ptr<QIODevice>>(&options.body)) {
    bodyDevice = device->get();
    hasBody = bodyDevice != nullptr;
    // A streamed body goes whole every time, also when a step sends the request once more.
    if (hasBody && !bodyDevice->isSequential()) bodyDevice->seek(0);
  }
  if (hasBody && !bodyDevice) {
    bodyBuffer = std::make_unique<QBuffer>(&bodyBytes);
    bodyBuffer->open(QIODevice::ReadOnly);
    bodyDevice = bodyBuffer.get();
  }

  std::unique_ptr<QSaveFile> saveFile;
  if (!options.savePath.isEmpty()) {
    saveFile = std::make_unique<QSaveFile>(options.savePath);
    if (!saveFile->open(QIODevice::WriteOnly))
      co_return std::unexpected(
          HttpError{HttpErrorKind::unknown,
                    QStringLiteral("cannot write the download: ") + saveFile->errorString(),
                    std::nullopt, options});
  }

  QNetworkReply* reply = network_->sendCustomRequest(request, options.method, bodyDevice);
  std::unique_ptr<QNetworkReply> replyOwner(reply);

  enum class Phase { Connecting, Sending, Receiving };
  Phase phase = Phase::Connecting;
  std::optional<HttpErrorKind> abortedFor;
  QString abortReason;
  QByteArray received;
  qint64 receivedBytes = 0;

  QTimer timer;
  timer.setSingleShot(true);
  const auto arm = [&](Phase p) {
    phase = p;
    const Milliseconds limit = p == Phase::Connecting ? options.connectTimeout
                               : p == Phase::Sending  ? options.sendTimeout
                                                      : options.receiveTimeout;
    if (limit.count() > 0)
      timer.start(limit);
    else
      timer.stop();
  };
  const auto abortWith = [&](HttpErrorKind kind, QString reason) {
    if (abortedFor) return;
    abortedFor = kind;
    abortReason = std::move(reason);
    reply->abort();
  };
  QObject::connect(&timer, &QTimer::timeout, reply, [&] {
    switch (phase) {
      case Phase::Connecting:
        abortWith(HttpErrorKind::connectionTimeout,
                  QStringLiteral("no connection within %1 ms").arg(options.connectTimeout.count()));
        break;
      case Phase::Sending:
        abortWith(HttpErrorKind::sendTimeout,
                  QStringLiteral("sending stalled for %1 ms").arg(options.sendTimeout.count()));
        break;
      case Phase::Receiving:
        abortWith(HttpErrorKind::receiveTimeout,
                  QStringLiteral("no answer data for %1 ms").arg(options.receiveTimeout.count()));
        break;
    }
  });
  arm(Phase::Connecting);

  QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64 sent, qint64 total) {
    if (options.onSendProgress) options.onSendProgress(sent, total);
    if (phase == Phase::Receiving) return;
    if (total > 0 && sent >= total)
      arm(Phase::Receiving);
    else if (sent > 0 || phase == Phase::Sending)
      arm(Phase::Sending);
  });
  QObject::connect(reply, &QNetworkReply::requestSent, reply, [&] { arm(Phase::Receiving); });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
    if (phase != Phase::Receiving) arm(Phase::Receiving);
  });
  // Progress per received chunk: QNetworkReply's own progress signal is throttled and can stay
  // silent for a burst of chunks.
  const auto reportReceived = [&] {
    if (!options.onReceiveProgress) return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    options.onReceiveProgress(receivedBytes, length.isValid() ? length.toLongLong() : -1);
  };
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
    arm(Phase::Receiving);
    const QByteArray chunk = reply->readAll();
    receivedBytes += chunk.size();
    reportReceived();
    if (saveFile) {
      if (saveFile->write(chunk) != chunk.size())
        abortWith(HttpErrorKind::unknown,
                  QStringLiteral("cannot write the download: ") + saveFile->errorString());
      return;
    }
    if (receivedBytes > options.maxResponseBytes) {
      abortWith(HttpErrorKind::responseTooLarge,
                QStringLiteral("the answer is larger than %1 bytes").arg(options.maxResponseBytes));
      return;
    }
    received += chunk;
  });
  if (options.cancelToken) {
    if (options.cancelToken->isCancelled())
      abortWith(HttpErrorKind::cancel, QStringLiteral("the request was cancelled"));
    QObject::connect(options.cancelToken.get(), &CancelToken::cancelled, reply, [&] {
      abortWith(HttpErrorKind::cancel, QStringLiteral("the request was cancelled"));
    });
  }

  if (!reply->isFinished()) co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
  timer.stop();
  if (!abortedFor) {
    const QByteArray rest = reply->readAll();
    receivedBytes += rest.size();
    if (!rest.isEmpty()) reportReceived();
    if (saveFile)
      saveFile->write(rest);
    else
      received += rest;
  }

  HttpResponse response;
  response.requestOptions = options;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const bool answered = status.isValid();
  if (answered) {
    response.statusCode = status.toInt();
    response.statusMessage =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.set(name, value);
  }

  if (abortedFor)
    co_return std::unexpected(HttpError{
        *abortedFor, abortReason, answered ? std::optional(response) : std::nullopt, options});

  if (!answered) {
    const auto code = reply->error();
    co_return std::unexpected(
        HttpError{kindOf(code), networkErrorName(code), std::nullopt, options});
  }

  if (saveFile) {
    if (response.statusCode >= 200 && response.statusCode < 300) {
      if (!saveFile->commit())
        co_return std::unexpected(
            HttpError{HttpErrorKind::unknown,
                      QStringLiteral("cannot save the download: ") + saveFile->errorString(),
                      response, options});
    } else {
      saveFile->cancelWriting();
    }
  } else {
    response.rawBody = received;
    auto decoded = decodeBody(received, response.headers, options.responseType);
    if (!decoded)
      co_return std::unexpected(
          HttpError{HttpErrorKind::malformedBody, decoded.error(), response, options});
    response.data = std::move(*decoded);
  }

  if (response.statusCode < 200 || response.statusCode >= 300)
    co_return std::unexpected(HttpError{
        HttpErrorKind::badResponse,
        QStringLiteral("the service answered %1").arg(response.statusCode), response, options});
  co_return response;
}

// ---- logging ----

QCoro::Task<Interceptor::RequestStep> LogInterceptor::onRequest(HttpRequestOptions options,
                                                                HttpClient&) {
  consoleLog(QStringLiteral("request: ") + QString::fromLatin1(options.method) + ' ' +
             redactedAddress(options.uri()));
  co_return options;
}

QCoro::Task<Interceptor::ResponseStep> LogInterceptor::onResponse(HttpResponse response,
                                                                  HttpClient&) {
  consoleLog(QStringLiteral("response: ") + QString::number(response.statusCode) + ' ' +
             redactedAddress(response.requestOptions.uri()));
  co_return response;
}

QCoro::Task<Interceptor::ErrorStep> LogInterceptor::onError(HttpError error, HttpClient&) {
  QString line = QStringLiteral("error: ") + enumText(error.kind) + ' ' + error.message;
  if (error.response) line += ' ' + QString::number(error.response->statusCode);
  consoleLog(line + ' ' + redactedAddress(error.requestOptions.uri()));
  co_return error;
}

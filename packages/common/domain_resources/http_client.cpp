#include "common/domain_resources/http_client.h"

#include "common/tls_defaults.h"

#include "common/deployment_settings.h"
#include "common/logger.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <coroutine>

// ---- headers ----

namespace {
// Header names compare without regard to case; names of another length never match, which
// spares comparing most pairs at all.
bool sameHeaderName(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}
}  // namespace

void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
  for (auto& field : fields_) {
    if (sameHeaderName(field.first, name)) {
      field.second = value;
      return;
    }
  }
  fields_.append({name, value});
}

void HttpHeaders::remove(const QByteArray& name) {
  fields_.removeIf([&](const auto& f) { return sameHeaderName(f.first, name); });
}

std::optional<QByteArray> HttpHeaders::get(const QByteArray& name) const {
  for (const auto& field : fields_)
    if (sameHeaderName(field.first, name)) return field.second;
  return std::nullopt;
}

void CancelToken::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  emit cancelled();
}

// ---- options and errors ----

namespace {

// Whether a path holds a "." or ".." segment, or a percent-encoded character that could spell one;
// resolving against a base would remove those.
bool mayHaveDotSegment(QStringView path) {
  qsizetype segmentStart = 0;
  for (qsizetype i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] == u'%') return true;
    if (i < path.size() && path[i] != u'/') continue;
    const QStringView segment = path.sliced(segmentStart, i - segmentStart);
    if (segment == u"." || segment == u"..") return true;
    segmentStart = i + 1;
  }
  return false;
}

// Whether a base address ends in a folder ("https://host/api/") with nothing after its path.
bool isPlainBase(const QString& base) {
  return (base.startsWith(QLatin1String("https://")) ||
          base.startsWith(QLatin1String("http://"))) &&
         base.endsWith(u'/') && !base.contains(u'?') && !base.contains(u'#') &&
         !mayHaveDotSegment(base);
}

// Whether a path is relative to the base's folder ("items/42/?page=2"): no scheme, no host, not
// rooted, no dot segments.
bool isPlainRelativePath(const QString& path) {
  if (path.isEmpty() || path.startsWith(u'/') || path.contains(u':') || path.contains(u'\\'))
    return false;
  qsizetype end = 0;
  while (end < path.size() && path[end] != u'?' && path[end] != u'#') ++end;
  return !mayHaveDotSegment(QStringView(path).first(end));
}

// The address of `path` against `base`. Nearly every request is a plain relative path on a base
// that ends in a folder: resolving it is appending, and one parse of the joined text gives the
// same address as parsing both and resolving, at a fraction of the cost.
QUrl resolvedAddress(const QString& base, const QString& path) {
  if (isPlainRelativePath(path) && isPlainBase(base)) return QUrl(base + path);
  const QUrl target(path);
  return target.isRelative() ? QUrl(base).resolved(target) : target;
}

// A request's address, and the same as it may appear in a log.
struct KnownAddress {
  QString baseUrl;
  QString path;
  QList<std::pair<QString, QString>> query;
  QUrl url;
  QString redacted;  // made on first use
};

// The addresses of the last few requests. One request needs its address several times (to log it,
// to send it, to log its answer), and making it costs more than all the rest of preparing the
// request. The inputs are compared in full, so a hit is always the very same address.
KnownAddress& knownAddress(const HttpRequestOptions& options) {
  constexpr std::size_t kKept = 8;
  thread_local std::vector<KnownAddress> recent;
  thread_local std::size_t next = 0;
  if (recent.empty()) recent.reserve(kKept);
  for (KnownAddress& known : recent)
    if (known.path == options.path && known.baseUrl == options.baseUrl &&
        known.query == options.queryParameters)
      return known;
  KnownAddress made{options.baseUrl, options.path, options.queryParameters,
                    resolvedAddress(options.baseUrl, options.path), QString()};
  if (!made.query.isEmpty()) {
    QUrlQuery query(made.url);
    for (const auto& [key, value] : made.query)
      query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                         QString::fromLatin1(QUrl::toPercentEncoding(value)));
    made.url.setQuery(query);
  }
  if (recent.size() < kKept) return recent.emplace_back(std::move(made));
  KnownAddress& slot = recent[next];
  next = (next + 1) % kKept;
  slot = std::move(made);
  return slot;
}

// The request's address as a log line shows it.
QString redactedRequestAddress(const HttpRequestOptions& options) {
  KnownAddress& known = knownAddress(options);
  if (known.redacted.isNull()) known.redacted = redactedAddress(known.url);
  return known.redacted;
}

}  // namespace

QUrl HttpRequestOptions::uri() const { return knownAddress(*this).url; }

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
  static const QString kEntryMarker = QStringLiteral("/by-code/");
  const bool entry = url.path(QUrl::FullyEncoded).contains(kEntryMarker);
  // The usual address has nothing to drop: written as it is.
  if (!entry && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty())
    return url.toString();
  QUrl out = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::RemoveQuery);
  if (entry) {
    QStringList segments = out.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    for (qsizetype i = 0; i + 1 < segments.size(); ++i)
      if (segments[i] == QLatin1String("by-code")) segments[i + 1] = QStringLiteral("***");
    out.setPath(segments.join(QLatin1Char('/')), QUrl::TolerantMode);
  }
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
  if (hooks() & SyncRequest) adjustRequest(options);
  co_return options;
}
QCoro::Task<Interceptor::ResponseStep> Interceptor::onResponse(HttpResponse response, HttpClient&) {
  if (hooks() & SyncResponse) adjustResponse(response);
  co_return response;
}
QCoro::Task<Interceptor::ErrorStep> Interceptor::onError(HttpError error, HttpClient&) {
  co_return error;
}

// ---- client ----

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), network_(std::make_unique<QNetworkAccessManager>()) {}

// The code that awaited a request runs inside the reply's "finished" signal (see ReplyFinished);
// when it lets go of the client there, deleting the manager at once would delete that reply in the
// middle of its own signal. So the manager, and its replies with it, go on a later turn of the
// event loop.
HttpClient::~HttpClient() {
  if (QCoreApplication::instance()) network_.release()->deleteLater();
}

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

// The shorthands hand back fetch's own task: a coroutine of their own would only add a frame and
// one more move of the answer to every request.
QCoro::Task<HttpResult> HttpClient::get(QString path, QList<std::pair<QString, QString>> query) {
  auto o = request("GET", std::move(path));
  o.queryParameters = std::move(query);
  return fetch(std::move(o));
}

namespace {
HttpRequestOptions withJson(HttpRequestOptions o, Json body) {
  if (!body.is_null()) o.body = std::move(body);
  return o;
}
}  // namespace

QCoro::Task<HttpResult> HttpClient::post(QString path, Json body) {
  return fetch(withJson(request("POST", std::move(path)), std::move(body)));
}
QCoro::Task<HttpResult> HttpClient::put(QString path, Json body) {
  return fetch(withJson(request("PUT", std::move(path)), std::move(body)));
}
QCoro::Task<HttpResult> HttpClient::patch(QString path, Json body) {
  return fetch(withJson(request("PATCH", std::move(path)), std::move(body)));
}
QCoro::Task<HttpResult> HttpClient::deleteRequest(QString path, Json body) {
  return fetch(withJson(request("DELETE", std::move(path)), std::move(body)));
}
QCoro::Task<HttpResult> HttpClient::download(QString path, QString savePath,
                                             std::function<void(qint64, qint64)> onProgress) {
  auto o = request("GET", std::move(path));
  o.savePath = std::move(savePath);
  o.responseType = ResponseType::Bytes;
  o.onReceiveProgress = std::move(onProgress);
  return fetch(std::move(o));
}

QCoro::Task<HttpResult> HttpClient::fetch(HttpRequestOptions options) {
  // Keep the interceptors alive for the whole exchange even if the list changes meanwhile.
  const auto chain = interceptors_;
  std::variant<HttpResponse, HttpError> outcome = HttpError{};
  // The options while every request step hands them on; empty once a step decided the outcome
  // (each step takes them over, so there is nothing left to send then).
  std::optional<HttpRequestOptions> pending(std::move(options));

  for (const auto& interceptor : chain) {
    const int hooks = interceptor->hooks();
    if (hooks & Interceptor::SyncRequest) {
      interceptor->adjustRequest(*pending);
      continue;
    }
    if ((hooks & Interceptor::QuickRequest) && interceptor->tryAdjustRequest(*pending)) continue;
    auto step = co_await interceptor->onRequest(std::move(*pending), *this);
    if (auto* next = std::get_if<HttpRequestOptions>(&step)) {
      *pending = std::move(*next);
      continue;
    }
    pending.reset();
    if (auto* resolved = std::get_if<HttpResponse>(&step))
      outcome = std::move(*resolved);
    else
      outcome = std::get<HttpError>(std::move(step));
    break;
  }
  // A request step that rejected the request on purpose ends it: no error step sees it.
  if (!pending && std::holds_alternative<HttpError>(outcome) &&
      std::get<HttpError>(outcome).rejected)
    co_return std::unexpected(std::get<HttpError>(std::move(outcome)));
  if (pending) {
    auto sent = co_await send(std::move(*pending));
    if (sent)
      outcome = std::move(*sent);
    else
      outcome = std::move(sent.error());
  }

  if (std::holds_alternative<HttpResponse>(outcome)) {
    for (const auto& interceptor : chain) {
      const int hooks = interceptor->hooks();
      if (hooks & Interceptor::SyncResponse) {
        interceptor->adjustResponse(std::get<HttpResponse>(outcome));
        continue;
      }
      if (!(hooks & Interceptor::ResponseHook)) continue;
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
      if (!(interceptor->hooks() & Interceptor::ErrorHook)) continue;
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

// The system's trusted certificates and the deployment's own. Copying the default configuration
// and adding certificates to it costs more than the rest of preparing a request, so it is made
// once and made again only when the deployment's certificate list is another one.
const QSslConfiguration& requestSslConfiguration() {
  struct Made {
    QSslConfiguration config;
    QList<QSslCertificate> extra;  // the list it was made with; held, so its data stays unique
    int tlsGeneration = -1;        // the process configuration it was made from
    bool made = false;
  };
  thread_local Made made;
  ensureProcessTls();
  const auto& extra = DeploymentSettings::current().extraCaCertificates;
  const int tlsGeneration = processTlsGeneration();
  if (!made.made || !made.extra.isSharedWith(extra) || made.tlsGeneration != tlsGeneration) {
    made.config = QSslConfiguration::defaultConfiguration();
    if (!extra.isEmpty()) made.config.addCaCertificates(extra);
    made.extra = extra;
    made.tlsGeneration = tlsGeneration;
    made.made = true;
  }
  return made.config;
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
  const QByteArray contentType =
      headers.get(QByteArrayLiteral("content-type")).value_or(QByteArray()).toLower();
  if (type == ResponseType::Json && contentType.contains("json")) {
    auto parsed = parseJson(raw);
    if (!parsed)
      return std::unexpected(QStringLiteral("the answer is not valid JSON: ") + parsed.error());
    return std::move(*parsed);
  }
  return Json(raw.toStdString());
}

}  // namespace

namespace {

// Every request's time limit on this thread, watched by one timer. A request notes each sign of
// progress in its own deadline, which costs no timer call; the timer is started again only when a
// deadline falls before the time it is set for. When it fires, it ends the requests whose limit
// has passed and sets itself for the next deadline.
class DeadlineWatch {
public:
  struct Entry {
    qint64 lastProgress = 0;  // ms on the watch's clock
    qint64 limit = 0;         // ms after lastProgress; none when 0
    std::function<void()> expire;
  };

  static DeadlineWatch& forThisThread() {
    thread_local DeadlineWatch watch;
    return watch;
  }

  void add(Entry* entry) { entries_.push_back(entry); }
  void remove(Entry* entry) { std::erase(entries_, entry); }

  void renew(Entry& entry, qint64 limit) {
    const qint64 now = clock_.elapsed();
    entry.lastProgress = now;
    entry.limit = limit;
    if (limit > 0 && (due_ < 0 || due_ > now + limit || !timer_)) start(now, limit);
  }

private:
  DeadlineWatch() { clock_.start(); }

  void start(qint64 now, qint64 wait) {
    if (!timer_) {
      // Lives as long as the application object, on its thread.
      QCoreApplication* app = QCoreApplication::instance();
      timer_ = new QTimer(app && QThread::currentThread() == app->thread() ? app : nullptr);
      timer_->setSingleShot(true);
      QObject::connect(timer_, &QTimer::timeout, timer_, [this] { fire(); });
    }
    timer_->start(std::chrono::milliseconds(wait));
    due_ = now + wait;
  }

  void fire() {
    due_ = -1;
    const qint64 now = clock_.elapsed();
    qint64 next = -1;
    std::vector<Entry*> expired;
    for (Entry* entry : entries_) {
      if (entry->limit <= 0) continue;
      const qint64 at = entry->lastProgress + entry->limit;
      if (at <= now)
        expired.push_back(entry);
      else if (next < 0 || at < next)
        next = at;
    }
    if (next >= 0) start(now, next - now);
    for (Entry* entry : expired) {
      // Ending one request may end others with it; only those still watched are told.
      if (std::find(entries_.begin(), entries_.end(), entry) == entries_.end()) continue;
      entry->limit = 0;
      // A copy: the request may end, and its entry with it, while this runs.
      const std::function<void()> expire = entry->expire;
      expire();
    }
  }

  QElapsedTimer clock_;
  QPointer<QTimer> timer_;
  qint64 due_ = -1;  // when the timer fires, ms on clock_; -1 when it is not running
  std::vector<Entry*> entries_;
};

// One request's place in the watch, for as long as the request runs.
class RequestDeadline {
public:
  explicit RequestDeadline(std::function<void()> expire) : watch_(DeadlineWatch::forThisThread()) {
    entry_.expire = std::move(expire);
    watch_.add(&entry_);
  }
  ~RequestDeadline() { watch_.remove(&entry_); }
  RequestDeadline(const RequestDeadline&) = delete;
  RequestDeadline& operator=(const RequestDeadline&) = delete;

  // From now, the request may go `limit` ms without progress (0: without end).
  void renew(qint64 limit) { watch_.renew(entry_, limit); }

private:
  DeadlineWatch& watch_;
  DeadlineWatch::Entry entry_;
};

// Waits for a reply to finish, and goes on right inside its "finished" signal, as a slot would:
// going on from a later turn of the event loop would cost every request one more turn. Like any
// slot of that signal, the coroutine must not delete the reply then (see ReplyOwner).
struct ReplyFinished {
  QNetworkReply* reply;
  bool await_ready() const noexcept { return reply->isFinished(); }
  void await_suspend(std::coroutine_handle<> waiting) {
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [waiting] { waiting.resume(); },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
  }
  void await_resume() const noexcept {}
};

// Deletes a reply on a later turn of the event loop: the request may end inside the reply's own
// signal.
struct ReplyOwner {
  void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

}  // namespace

// Sends one request and waits for its answer, applying the three time-outs:
//  - connect: until the connection carries the request (first upload progress or request sent);
//  - send: the longest pause while the body is being written;
//  - receive: the longest pause while waiting for and reading the answer.
QCoro::Task<HttpResult> HttpClient::send(HttpRequestOptions options) {
  // The first requests of a start can come while the process's authorities are still being read;
  // they wait for them here rather than in requestSslConfiguration, which would hold the thread.
  const std::weak_ptr<const int> alive = alive_;
  auto installed = processTlsInstalled();
  co_await std::move(installed);
  if (alive.expired())
    co_return std::unexpected(HttpError{
        HttpErrorKind::cancel, QStringLiteral("the client was closed"), std::nullopt, options});
  QNetworkRequest request(options.uri());
  request.setSslConfiguration(requestSslConfiguration());
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  if (!options.followRedirects)
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
  else if (options.sameOriginRedirectsOnly)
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

  // A plain GET takes the manager's own path; any other method goes as a custom verb, which keeps
  // it unchanged across redirects.
  QNetworkReply* reply = options.method == "GET" && !hasBody
                             ? network_->get(request)
                             : network_->sendCustomRequest(request, options.method, bodyDevice);
  std::unique_ptr<QNetworkReply, ReplyOwner> replyOwner(reply);
  // The context of every connection below: they end with this request, even though the reply
  // itself lives on until its deletion.
  QObject connections;

  enum class Phase { Connecting, Sending, Receiving };
  Phase phase = Phase::Connecting;
  std::optional<HttpErrorKind> abortedFor;
  QString abortReason;
  QByteArray received;
  qint64 receivedBytes = 0;

  const auto limitOf = [&](Phase p) {
    return (p == Phase::Connecting ? options.connectTimeout
            : p == Phase::Sending  ? options.sendTimeout
                                   : options.receiveTimeout)
        .count();
  };
  const auto abortWith = [&](HttpErrorKind kind, QString reason) {
    if (abortedFor) return;
    abortedFor = kind;
    abortReason = std::move(reason);
    reply->abort();
  };
  const auto onTimeout = [&] {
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
  };
  RequestDeadline deadline([&onTimeout] { onTimeout(); });
  // Every sign of progress starts the current phase's limit anew.
  const auto arm = [&](Phase p) {
    phase = p;
    deadline.renew(limitOf(p));
  };
  arm(Phase::Connecting);

  if (hasBody || options.onSendProgress)
    QObject::connect(reply, &QNetworkReply::uploadProgress, &connections,
                     [&](qint64 sent, qint64 total) {
                       if (options.onSendProgress) options.onSendProgress(sent, total);
                       if (phase == Phase::Receiving) return;
                       if (total > 0 && sent >= total)
                         arm(Phase::Receiving);
                       else if (sent > 0 || phase == Phase::Sending)
                         arm(Phase::Sending);
                     });
  QObject::connect(reply, &QNetworkReply::requestSent, &connections,
                   [&] { arm(Phase::Receiving); });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &connections, [&] {
    if (phase != Phase::Receiving) arm(Phase::Receiving);
  });
  // Progress per received chunk: QNetworkReply's own progress signal is throttled and can stay
  // silent for a burst of chunks.
  const auto reportReceived = [&] {
    if (!options.onReceiveProgress) return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    options.onReceiveProgress(receivedBytes, length.isValid() ? length.toLongLong() : -1);
  };
  QObject::connect(reply, &QNetworkReply::readyRead, &connections, [&] {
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
    QObject::connect(options.cancelToken.get(), &CancelToken::cancelled, &connections, [&] {
      abortWith(HttpErrorKind::cancel, QStringLiteral("the request was cancelled"));
    });
  }

  if (!reply->isFinished()) {
    ReplyFinished finished{reply};
    co_await finished;
  }
  deadline.renew(0);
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
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const bool answered = status.isValid();
  if (answered) {
    response.statusCode = status.toInt();
    response.statusMessage =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& [name, value] : reply->rawHeaderPairs()) response.headers.set(name, value);
  }
  // A failure carries the request, and the answer so far when there was one.
  const auto failure = [&](HttpErrorKind kind, QString message) {
    std::optional<HttpResponse> answer;
    if (answered) {
      answer = response;
      answer->requestOptions = options;
    }
    return std::unexpected(HttpError{kind, std::move(message), std::move(answer), options});
  };

  if (abortedFor) co_return failure(*abortedFor, abortReason);

  if (!answered) {
    const auto code = reply->error();
    co_return failure(kindOf(code), networkErrorName(code));
  }

  if (saveFile) {
    if (response.statusCode >= 200 && response.statusCode < 300) {
      if (!saveFile->commit())
        co_return failure(HttpErrorKind::unknown,
                          QStringLiteral("cannot save the download: ") + saveFile->errorString());
    } else {
      saveFile->cancelWriting();
    }
  } else {
    response.rawBody = received;
    auto decoded = decodeBody(received, response.headers, options.responseType);
    if (!decoded) co_return failure(HttpErrorKind::malformedBody, decoded.error());
    response.data = std::move(*decoded);
  }

  if (response.statusCode < 200 || response.statusCode >= 300)
    co_return failure(HttpErrorKind::badResponse,
                      QStringLiteral("the service answered %1").arg(response.statusCode));
  // Nothing reads the options after this: the answer takes them over instead of a copy.
  response.requestOptions = std::move(options);
  co_return response;
}

// ---- logging ----

// Each step first asks whether its line would be written at all: the address in it costs more
// to build than the rest of the step.
void LogInterceptor::adjustRequest(HttpRequestOptions& options) {
  if (consoleLogEnabled()) {
    const QString address = redactedRequestAddress(options);
    QString line;
    line.reserve(10 + options.method.size() + address.size());
    line.append(QLatin1String("request: ")).append(QLatin1String(options.method)).append(u' ');
    consoleLog(line.append(address));
  }
}

void LogInterceptor::adjustResponse(HttpResponse& response) {
  if (consoleLogEnabled()) {
    const QString address = redactedRequestAddress(response.requestOptions);
    QString line;
    line.reserve(15 + address.size());
    line.append(QLatin1String("response: ")).append(QString::number(response.statusCode));
    consoleLog(line.append(u' ').append(address));
  }
}

QCoro::Task<Interceptor::ErrorStep> LogInterceptor::onError(HttpError error, HttpClient&) {
  if (!consoleLogEnabled()) co_return std::move(error);
  QString line = QStringLiteral("error: ") + enumText(error.kind) + ' ' + error.message;
  if (error.response) line += ' ' + QString::number(error.response->statusCode);
  consoleLog(line + ' ' + redactedRequestAddress(error.requestOptions));
  co_return error;
}

#include "moc_http_client.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

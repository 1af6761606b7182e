/*
 * Builds the CRM client and carries single calls through it. getCrmDio puts the interceptor chain
 * together, CrmCaller fills in one request and awaits its answer, and crmFailure turns whatever
 * was thrown into a log line and a Failure. Errors travel as exceptions through CrmCaller, so the
 * code that awaits it has to catch them and hand the exception to crmFailure.
 */
#include "crm_data/crm_data_module.h"

#include "common/api_url.h"
#include "common/logger.h"

#include <QUrl>

void CrmAppInterceptor::adjustRequest(HttpRequestOptions& options) {
  auto app = session_->getAppByName(QStringLiteral("crm"));
  if (!app) app = session_->getAppByName(QStringLiteral("crm_finance"));
  if (app) options.headers.set(QByteArrayLiteral("SAAS-APP-TOKEN"), app->appToken.toUtf8());
}

std::shared_ptr<HttpClient> CrmDataModule::getCrmDio(
    const std::shared_ptr<AuthSession>& session, const std::shared_ptr<HeadersInterceptor>& headers,
    const std::shared_ptr<RefreshInterceptor>& refresh) const {
  return networkUtil_.buildDio(
      [session, headers, refresh](HttpClient& client) {
        // Built once per client, because AuthInterceptor takes the very client it serves; headers
        // and refresh are the objects passed in, shared between clients.
        return QList<std::shared_ptr<Interceptor>>{
            headers, std::make_shared<CrmAppInterceptor>(session),
            std::make_shared<AuthInterceptor>(client, refresh)};
      },
      ApiUrl::hosts().crmApi, timeouts_.connect, timeouts_.receive, timeouts_.send);
}

QCoro::Task<Json> CrmCaller::untyped(const char* method, QString path, QueryList query,
                                     std::optional<Json> body) {
  HttpRequestOptions options = client_->request(QByteArray(method), std::move(path));
  options.queryParameters = std::move(query);
  if (body) options.body = std::move(*body);
  options.sameOriginRedirectsOnly = true;
  options.maxResponseBytes = kMaxAnswerBytes;
  auto answer = co_await fetchOrThrow(*client_, std::move(options));
  co_return std::move(answer.data);
}

QCoro::Task<Json> CrmCaller::typed(const char* method, QString path, QueryList query,
                                   std::optional<Json> body) {
  Json answer = co_await untyped(method, std::move(path), std::move(query), std::move(body));
  // An answer that is the JSON literal null is refused here too, as it cannot be told from a
  // missing body.
  if (answer.is_null()) throw std::runtime_error("the answer has no body");
  co_return answer;
}

namespace {
// Rethrows the stored exception to find its type. Anything but an ApiRequestError gives an empty
// text, so the long log line then ends in a blank.
QString bodyDescription(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    if (!e.error.response || e.error.response->data.is_null()) return QStringLiteral("null");
    return jsonTypeName(e.error.response->data) +
           QStringLiteral(" of %1 bytes").arg(e.error.response->rawBody.size());
  } catch (...) {
    return {};
  }
}
}  // namespace

Failure crmFailure(const QString& operation, const std::exception_ptr& error, CrmLogForm form) {
  QString line = QStringLiteral("error on ") + operation + ' ' + exceptionText(error);
  if (form == CrmLogForm::withBody) line += ' ' + bodyDescription(error);
  consoleLog(line);
  return failureFromApiCall(error);
}

// A slash is encoded as well: "a/b" gives "a%2Fb".
QString crmPathSegment(const QString& segment) {
  return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

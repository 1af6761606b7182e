#include "call_data/call_app_token_interceptor.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
QHash<QString, QString>& appTokens() {
  static QHash<QString, QString> tokens;
  return tokens;
}
const QRegularExpression& callPathPattern() {
  static const QRegularExpression pattern(QStringLiteral("api/calls/([^/]+)/"));
  return pattern;
}
}  // namespace

QString CallAppTokenInterceptor::use(const QString& token, const QString& callId) {
  appTokens().insert(callId, token);
  return token;
}

void CallAppTokenInterceptor::forgetAll() { appTokens().clear(); }

std::optional<QString> CallAppTokenInterceptor::tokenFor(const QString& callId) {
  const auto it = appTokens().constFind(callId);
  if (it == appTokens().constEnd()) return std::nullopt;
  return *it;
}

void CallAppTokenInterceptor::adjustRequest(HttpRequestOptions& options) {
  // Only paths under the client's own base address: a token never goes to an absolute address.
  if (!QUrl(options.path).isRelative()) return;
  const auto match = callPathPattern().match(options.path);
  if (!match.hasMatch()) return;
  // The path holds the call's id as an encoded segment.
  if (auto token = tokenFor(QUrl::fromPercentEncoding(match.captured(1).toUtf8())))
    options.headers.set(QByteArrayLiteral("SAAS-APP-TOKEN"), token->toUtf8());
}

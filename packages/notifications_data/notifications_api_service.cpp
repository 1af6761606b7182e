#include "notifications_data/notifications_api_service.h"

namespace {
QList<std::pair<QString, QString>> query(std::initializer_list<std::pair<const char*, QString>> items) {
  QList<std::pair<QString, QString>> out;
  for (const auto& [k, v] : items) out.append({QString::fromLatin1(k), v});
  return out;
}
}  // namespace

QCoro::Task<HttpResponse> NotificationsApiService::send(QByteArray method, QString path,
                                                        QList<std::pair<QString, QString>> queryItems,
                                                        std::optional<QString> applicationToken,
                                                        std::optional<Json> body) {
  HttpRequestOptions options = client_->request(std::move(method), std::move(path));
  options.queryParameters = std::move(queryItems);
  if (applicationToken) options.headers.set("SAAS-APP-TOKEN", applicationToken->toUtf8());
  if (body) options.body = std::move(*body);
  options.sameOriginRedirectsOnly = true;  // tokens travel here
  co_return co_await fetchOrThrow(*client_, std::move(options));
}

QCoro::Task<NotificationsPageApiDto> NotificationsApiService::getNotifications(QString ssoId, qint64 page) {
  auto q = query({{"user", ssoId}, {"status", QStringLiteral("distributed")}, {"page", QString::number(page)}});
  auto r = co_await send("GET", QStringLiteral("notification/items/"), std::move(q), std::nullopt, std::nullopt);
  co_return NotificationsPageApiDto::fromJson(r.data);
}

QCoro::Task<NotificationTemplatesPageApiDto> NotificationsApiService::getTemplates(
    qint64 page, std::optional<QString> applicationToken) {
  auto q = query({{"forced_delivery", QStringLiteral("false")}, {"page", QString::number(page)}});
  auto r = co_await send("GET", QStringLiteral("template/"), std::move(q), std::move(applicationToken), std::nullopt);
  co_return NotificationTemplatesPageApiDto::fromJson(r.data);
}

QCoro::Task<Json> NotificationsApiService::getOrganizationSettings(std::optional<QString> applicationToken) {
  auto r = co_await send("GET", QStringLiteral("users/organization-settings/"), {}, std::move(applicationToken),
                         std::nullopt);
  co_return std::move(r.data);
}

QCoro::Task<void> NotificationsApiService::updateOrganizationSettings(std::optional<QString> applicationToken,
                                                                     Json body) {
  co_await send("PUT", QStringLiteral("users/organization-settings/"), {}, std::move(applicationToken),
                std::move(body));
}

QCoro::Task<void> NotificationsApiService::setFirebaseToken(Json body) {
  co_await send("POST", QStringLiteral("users/firebase-token/"), {}, std::nullopt, std::move(body));
}

QCoro::Task<void> NotificationsApiService::removeFirebaseToken(QString token) {
  auto q = query({{"token", token}});
  co_await send("DELETE", QStringLiteral("users/firebase-token/"), std::move(q), std::nullopt, std::nullopt);
}

QCoro::Task<void> NotificationsApiService::removeCallPushToken(QString token) {
  auto q = query({{"token", token}});
  co_await send("DELETE", QStringLiteral("users/call-push-token/"), std::move(q), std::nullopt, std::nullopt);
}

/*
 * Turns each call into a method, a path, a query and an optional body and passes them through one
 * private send(), which adds the application token when there is one. Answers to reads are parsed
 * into page types or handed on as raw JSON; answers to writes are dropped. No error is caught
 * here, so a failure reaches whoever awaits the task.
 */
#include "notifications_data/notifications_api_service.h"

// The arguments are taken by value so that they live in the coroutine's frame while it is
// suspended; a reference to a caller's temporary could be gone by then.
QCoro::Task<HttpResponse> NotificationsApiService::send(
    QByteArray method, QString path, QList<std::pair<QString, QString>> queryItems,
    std::optional<QString> applicationToken, std::optional<Json> body) {
  QList<std::pair<QByteArray, QByteArray>> headers;  // tokens travel here: same origin only
  // Without a token the header is left out altogether, not sent empty.
  if (applicationToken) headers.append({"SAAS-APP-TOKEN", applicationToken->toUtf8()});
  co_return co_await caller_.send(std::move(method), std::move(path), std::move(queryItems),
                                  std::move(body), std::move(headers));
}

QCoro::Task<NotificationsPageApiDto> NotificationsApiService::getNotifications(QString ssoId,
                                                                               qint64 page) {
  const QueryList q = QueryBuilder()
                          .add("user", ssoId)
                          .add("status", QStringLiteral("distributed"))
                          .add("page", std::optional<qint64>(page))
                          .build();
  // No application token goes along: the member is named in the query.
  auto r =
      co_await send("GET", QStringLiteral("notification/items/"), q, std::nullopt, std::nullopt);
  co_return NotificationsPageApiDto::fromJson(r.data);
}

QCoro::Task<NotificationTemplatesPageApiDto> NotificationsApiService::getTemplates(
    qint64 page, std::optional<QString> applicationToken) {
  const QueryList q = QueryBuilder()
                          .add("forced_delivery", std::optional<bool>(false))
                          .add("page", std::optional<qint64>(page))
                          .build();
  auto r = co_await send("GET", QStringLiteral("template/"), q, std::move(applicationToken),
                         std::nullopt);
  co_return NotificationTemplatesPageApiDto::fromJson(r.data);
}

QCoro::Task<Json> NotificationsApiService::getOrganizationSettings(
    std::optional<QString> applicationToken) {
  auto r = co_await send("GET", QStringLiteral("users/organization-settings/"), {},
                         std::move(applicationToken), std::nullopt);
  // Moved out of the local response, which saves a copy of the JSON.
  co_return std::move(r.data);
}

QCoro::Task<void> NotificationsApiService::updateOrganizationSettings(
    std::optional<QString> applicationToken, Json body) {
  co_await send("PUT", QStringLiteral("users/organization-settings/"), {},
                std::move(applicationToken), std::move(body));
}

QCoro::Task<void> NotificationsApiService::setFirebaseToken(Json body) {
  co_await send("POST", QStringLiteral("users/firebase-token/"), {}, std::nullopt, std::move(body));
}

QCoro::Task<void> NotificationsApiService::removeFirebaseToken(QString token) {
  // The token to remove goes in the query, and the request has no body.
  const QueryList q = QueryBuilder().add("token", token).build();
  co_await send("DELETE", QStringLiteral("users/firebase-token/"), q, std::nullopt, std::nullopt);
}

QCoro::Task<void> NotificationsApiService::removeCallPushToken(QString token) {
  const QueryList q = QueryBuilder().add("token", token).build();
  co_await send("DELETE", QStringLiteral("users/call-push-token/"), q, std::nullopt, std::nullopt);
}

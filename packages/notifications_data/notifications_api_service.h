#pragma once
// The notifications service's REST client. Every method sends one request on the client it was
// built with; an HTTP error throws ApiRequestError, an unreadable answer std::runtime_error.
#include "common/domain_resources/api_call.h"
#include "notifications_data/notifications_dtos.h"

#include <memory>

class NotificationsApiService {
public:
  explicit NotificationsApiService(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client)) {}
  const std::shared_ptr<HttpClient>& client() const { return caller_.client(); }

  QCoro::Task<NotificationsPageApiDto> getNotifications(QString ssoId, qint64 page);
  QCoro::Task<NotificationTemplatesPageApiDto> getTemplates(
      qint64 page, std::optional<QString> applicationToken);
  QCoro::Task<Json> getOrganizationSettings(std::optional<QString> applicationToken);
  QCoro::Task<void> updateOrganizationSettings(std::optional<QString> applicationToken, Json body);
  QCoro::Task<void> setFirebaseToken(Json body);
  QCoro::Task<void> removeFirebaseToken(QString token);
  QCoro::Task<void> removeCallPushToken(QString token);

private:
  QCoro::Task<HttpResponse> send(QByteArray method, QString path,
                                 QList<std::pair<QString, QString>> query,
                                 std::optional<QString> applicationToken, std::optional<Json> body);
  ServiceCaller caller_;
};

/*
 * Implements the domain's notifications repository over a shared API service, so that callers work
 * with entities and Either results while requests and JSON stay behind it.
 */
#pragma once
#include "notifications_data/notifications_api_service.h"
#include "notifications_domain/repositories/notifications_repository.h"

class NotificationsRepositoryImpl : public NotificationsRepository {
public:
  explicit NotificationsRepositoryImpl(std::shared_ptr<NotificationsApiService> api)
      : api_(std::move(api)) {}

  QCoro::Task<Either<NotificationsPageEntity>> getNotifications(qint64 page,
                                                                QString ssoId) override;
  // Gathers the pages into one list; an error on one page fails the whole call.
  QCoro::Task<Either<QList<NotificationTemplateEntity>>> getNotificationTemplates(
      std::optional<QString> applicationToken) override;
  // An answer of an unexpected shape gives an empty map, not a failure.
  QCoro::Task<Either<DisabledCategories>> getDisabledNotifications(
      std::optional<QString> applicationToken) override;
  QCoro::Task<Either<void>> saveDisabledNotifications(std::optional<QString> applicationToken,
                                                      DisabledCategories categories) override;
  QCoro::Task<Either<void>> setFirebaseToken(QString token, QString ssoId) override;
  QCoro::Task<Either<void>> deleteFirebaseToken(QString token) override;
  QCoro::Task<Either<void>> deleteCallPushToken(QString token) override;

private:
  // Used without a null check. getNotificationTemplates reads it again after each awaited page, so
  // the repository must outlive that task.
  std::shared_ptr<NotificationsApiService> api_;
};

// The disabled categories of an organisation-settings answer; an unexpected shape reads as none.
DisabledCategories disabledCategoriesFromJson(const Json& answer);

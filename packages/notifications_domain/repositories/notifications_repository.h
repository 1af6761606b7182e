#pragma once
// The notifications service: the feed, the template catalogue, the disabled categories and the
// device's push token. Every failure is returned, never thrown.
#include "common/domain_resources/core/failure.h"
#include "notifications_domain/entities/notification_entities.h"

#include <qcoro/qcorotask.h>

class NotificationsRepository {
public:
  virtual ~NotificationsRepository() = default;

  virtual QCoro::Task<Either<NotificationsPageEntity>> getNotifications(qint64 page,
                                                                        QString ssoId) = 0;
  // Every page of the catalogue, in page order.
  virtual QCoro::Task<Either<QList<NotificationTemplateEntity>>> getNotificationTemplates(
      std::optional<QString> applicationToken) = 0;
  // An answer of an unexpected shape reads as nothing disabled.
  virtual QCoro::Task<Either<DisabledCategories>> getDisabledNotifications(
      std::optional<QString> applicationToken) = 0;
  virtual QCoro::Task<Either<void>> saveDisabledNotifications(
      std::optional<QString> applicationToken, DisabledCategories categories) = 0;
  virtual QCoro::Task<Either<void>> setFirebaseToken(QString token, QString ssoId) = 0;
  virtual QCoro::Task<Either<void>> deleteFirebaseToken(QString token) = 0;
  virtual QCoro::Task<Either<void>> deleteCallPushToken(QString token) = 0;
};

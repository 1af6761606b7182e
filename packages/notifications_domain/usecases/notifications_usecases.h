/*
 * Unpacks a parameter value and passes its fields to one method of the shared repository, whose
 * task goes back to the caller untouched. The classes add no state of their own, check no input
 * and convert no failure, so all of that rests with the repository. None of the call() methods is
 * a coroutine: their parameters end with the call, and the running task relies on the repository
 * taking its arguments by value.
 */
#pragma once
// One use case per notifications-service operation.
#include "common/domain_resources/core/usecase.h"
#include "notifications_domain/repositories/notifications_repository.h"

#include <memory>

struct GetNotificationsParams {
  QString ssoId;
  // Used when the caller gives only the ssoId; {"sso-1", 3} asks for page 3.
  qint64 page = 1;
};
struct GetNotificationTemplatesParams {
  // An absent token reaches the repository as std::nullopt, distinct from an empty string.
  std::optional<QString> applicationToken;
};
struct GetDisabledNotificationsParams {
  std::optional<QString> applicationToken;
};
struct SaveDisabledNotificationsParams {
  std::optional<QString> applicationToken;
  DisabledCategories categories;
};
// Both fields are QString, so swapped values in a braced initialiser still compile; the token
// comes first.
struct SetDeviceTokenParams {
  QString token;
  QString ssoId;
};
struct DeleteDeviceTokenParams {
  QString token;
};

using NotificationsUseCaseBase = RepositoryUseCase<NotificationsRepository>;

// The repository base is inherited privately: users of the class see call(), not repository_.
class GetNotificationsUseCase : public UseCase<NotificationsPageEntity, GetNotificationsParams>,
                                NotificationsUseCaseBase {
public:
  using NotificationsUseCaseBase::NotificationsUseCaseBase;
  QCoro::Task<Either<NotificationsPageEntity>> call(GetNotificationsParams p) override {
    // The order turns round here: the page goes first, although the struct starts with ssoId.
    return repository_->getNotifications(p.page, p.ssoId);
  }
};

class GetNotificationTemplatesUseCase
    : public UseCase<QList<NotificationTemplateEntity>, GetNotificationTemplatesParams>,
      NotificationsUseCaseBase {
public:
  using NotificationsUseCaseBase::NotificationsUseCaseBase;
  QCoro::Task<Either<QList<NotificationTemplateEntity>>> call(
      GetNotificationTemplatesParams p) override {
    return repository_->getNotificationTemplates(p.applicationToken);
  }
};

class GetDisabledNotificationsUseCase
    : public UseCase<DisabledCategories, GetDisabledNotificationsParams>,
      NotificationsUseCaseBase {
public:
  using NotificationsUseCaseBase::NotificationsUseCaseBase;
  QCoro::Task<Either<DisabledCategories>> call(GetDisabledNotificationsParams p) override {
    return repository_->getDisabledNotifications(p.applicationToken);
  }
};

class SaveDisabledNotificationsUseCase : public UseCaseNoReturn<SaveDisabledNotificationsParams>,
                                         NotificationsUseCaseBase {
public:
  using NotificationsUseCaseBase::NotificationsUseCaseBase;
  QCoro::Task<Either<void>> call(SaveDisabledNotificationsParams p) override {
    // Passes a copy of the whole set, entries with empty lists included.
    return repository_->saveDisabledNotifications(p.applicationToken, p.categories);
  }
};

class SetDeviceTokenUseCase : public UseCaseNoReturn<SetDeviceTokenParams>,
                              NotificationsUseCaseBase {
public:
  using NotificationsUseCaseBase::NotificationsUseCaseBase;
  QCoro::Task<Either<void>> call(SetDeviceTokenParams p) override {
    return repository_->setFirebaseToken(p.token, p.ssoId);
  }
};

class DeleteDeviceTokenUseCase : public UseCaseNoReturn<DeleteDeviceTokenParams>,
                                 NotificationsUseCaseBase {
public:
  using NotificationsUseCaseBase::NotificationsUseCaseBase;
  QCoro::Task<Either<void>> call(DeleteDeviceTokenParams p) override {
    return repository_->deleteFirebaseToken(p.token);
  }
};

// Takes the push token as plain text.
class DeleteCallPushTokenUseCase : public UseCaseNoReturn<QString>, NotificationsUseCaseBase {
public:
  using NotificationsUseCaseBase::NotificationsUseCaseBase;
  QCoro::Task<Either<void>> call(QString token) override {
    return repository_->deleteCallPushToken(token);
  }
};

#pragma once
// Saved views: the service keeps the views of one surface and record kind as one configuration
// object whose "view:" keys name the views. The repository keeps the member's CRM user id once
// read, for the member and organisation it was read for only.
#include "common/domain_resources/auth_session.h"
#include "crm_data/crm_data_module.h"
#include "crm_domain/repositories/crm_repositories.h"

class CrmViewsApiService {
public:
  explicit CrmViewsApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<Json> getResolved(QString surface, QString entity);
  QCoro::Task<Json> save(Json body);
  QCoro::Task<Json> getProfile();

private:
  CrmCaller caller_;
};

// The views of a resolved answer, newest first (undated ones last).
QList<CrmSavedViewEntity> crmViewsOf(const Json& answer);
// One view under its key; none when the value is not an object.
std::optional<CrmSavedViewEntity> crmViewOf(const QString& key, const Json& value);
// A random UUID version 4 from the system's secure random source, lower-case, 8-4-4-4-12.
QString crmUuidV4();

class CrmViewsRepositoryImpl : public CrmViewsRepository {
public:
  // `session`, when given, says whose the kept owner id is: it is dropped at every member end
  // and when the organisation or the CRM application's token changes.
  explicit CrmViewsRepositoryImpl(std::shared_ptr<CrmViewsApiService> api,
                                  std::shared_ptr<AuthSession> session = nullptr);
  CrmResult<QList<CrmSavedViewEntity>> getViews(QString entity) override;
  CrmResult<CrmSavedViewEntity> saveView(QString entity, Json filters, QString layout, QString name,
                                         std::optional<QString> scope) override;
  std::optional<qint64> keptOwnerId() const { return owner_ ? owner_->id : std::nullopt; }

private:
  struct KeptOwner {
    std::optional<qint64> id;
    QString whose;  // the organisation and application token it was read under
  };
  QString whoseNow() const;
  QCoro::Task<std::optional<qint64>> ownerId();
  std::shared_ptr<CrmViewsApiService> api_;
  std::shared_ptr<AuthSession> session_;
  std::optional<KeptOwner> owner_;
  Subscription memberEnd_;
};

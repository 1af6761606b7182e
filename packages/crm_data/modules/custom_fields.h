#pragma once
// Custom-field definitions, read directly from the answers (tolerantly): every page of one record
// kind (at most 10), or the fields of one pipeline (pipeline over domain over global).
#include "crm_data/crm_data_module.h"
#include "crm_domain/repositories/crm_repositories.h"

class CrmCustomFieldsApiService {
public:
  explicit CrmCustomFieldsApiService(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client)) {}
  QCoro::Task<Json> getFields(QString entityType, qint64 page);
  QCoro::Task<Json> getByPipeline(qint64 pipelineId);

private:
  CrmCaller caller_;
};

// One definition read tolerantly; none when it is not an object, has no readable id, is inactive
// or deleted.
std::optional<CrmCustomFieldEntity> readCrmCustomField(const Json& item);
// Ungrouped fields first, then by group order, then by field order.
QList<CrmCustomFieldEntity> sortCrmCustomFields(const QList<CrmCustomFieldEntity>& fields);

class CrmCustomFieldsRepositoryImpl : public CrmCustomFieldsRepository {
public:
  static constexpr int kMaxPages = 10;
  explicit CrmCustomFieldsRepositoryImpl(std::shared_ptr<CrmCustomFieldsApiService> api)
      : api_(std::move(api)) {}
  CrmResult<QList<CrmCustomFieldEntity>> getEntityFields(QString entityType) override;
  CrmResult<QList<CrmCustomFieldEntity>> getPipelineFields(qint64 pipelineId) override;

private:
  std::shared_ptr<CrmCustomFieldsApiService> api_;
};

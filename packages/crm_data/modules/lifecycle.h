#pragma once
// Lifecycle domains: GET "lifecycle/domains", read strictly, the disabled domains dropped and
// everything sorted.
#include "crm_data/crm_data_module.h"
#include "crm_domain/repositories/crm_repositories.h"

struct CrmStageApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<QString> code;
  std::optional<QString> color;
  std::optional<QString> kind;
  std::optional<QString> probability;
  std::optional<QString> order;
  std::optional<bool> isDefault;
  TARVO_STRICT_VALUE(CrmStageApiDto, id, name, code, color, kind, probability, order, isDefault)
  static CrmStageApiDto fromJson(const Json& json);
  Json toJson() const;
  CrmStageEntity toEntity() const;
};

struct CrmEngagementTypeApiDto {
  std::optional<QString> systemKind;
  TARVO_STRICT_VALUE(CrmEngagementTypeApiDto, systemKind)
  static CrmEngagementTypeApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct CrmPipelineApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<QString> code;
  std::optional<QString> color;
  std::optional<QString> order;
  std::optional<bool> isDefault;
  std::optional<bool> isLeadPipeline;
  std::optional<qint64> handoffPipeline;
  std::optional<qint64> handoffStage;
  std::optional<bool> requiresOutcomeReason;
  std::optional<ReadOnlyList<CrmStageApiDto>> stages;
  TARVO_STRICT_VALUE(CrmPipelineApiDto, id, name, code, color, order, isDefault, isLeadPipeline,
                     handoffPipeline, handoffStage, requiresOutcomeReason, stages)
  static CrmPipelineApiDto fromJson(const Json& json);
  CrmPipelineEntity toEntity() const;
};

struct CrmLifecycleDomainApiDto {
  qint64 id = 0;
  std::optional<QString> key;
  std::optional<QString> label;
  std::optional<QString> recordName;
  std::optional<QString> recordNamePlural;
  std::optional<bool> enabled;
  std::optional<qint64> position;
  std::optional<QString> color;
  std::optional<ReadOnlyList<CrmPipelineApiDto>> pipelines;
  std::optional<ReadOnlyList<CrmEngagementTypeApiDto>> engagementTypes;
  TARVO_STRICT_VALUE(CrmLifecycleDomainApiDto, id, key, label, recordName, recordNamePlural,
                     enabled, position, color, pipelines, engagementTypes)
  static CrmLifecycleDomainApiDto fromJson(const Json& json);
  CrmLifecycleDomainEntity toEntity() const;
};

class CrmLifecycleApiService {
public:
  explicit CrmLifecycleApiService(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client)) {}
  QCoro::Task<QList<CrmLifecycleDomainApiDto>> getDomains();

private:
  CrmCaller caller_;
};

class CrmLifecycleRepositoryImpl : public CrmLifecycleRepository {
public:
  explicit CrmLifecycleRepositoryImpl(std::shared_ptr<CrmLifecycleApiService> api)
      : api_(std::move(api)) {}
  CrmResult<QList<CrmLifecycleDomainEntity>> getDomains() override;

private:
  std::shared_ptr<CrmLifecycleApiService> api_;
};

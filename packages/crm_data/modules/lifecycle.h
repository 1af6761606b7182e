/*
 * Nested transfer objects mirror the answer: a domain holds pipelines and engagement types, and a
 * pipeline holds stages. Domain, pipeline and stage each convert themselves with toEntity(), which
 * keeps wire shapes out of the repository's signature. The service makes the call through its
 * CrmCaller and hands back transfer objects. The repository shares ownership of that service and
 * returns entities wrapped in a CrmResult.
 */
#pragma once
// Lifecycle domains: GET "lifecycle/domains", read strictly, the disabled domains dropped and
// everything sorted.
#include "crm_data/crm_data_module.h"
#include "crm_data/models/crm_json.h"
#include "crm_domain/repositories/crm_repositories.h"

// Probability and order are held as text. Compared as strings, "10" sorts before "9", so they need
// a conversion to numbers before any ordering.
struct CrmStageApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<QString> code;
  std::optional<QString> color;
  std::optional<QString> kind;
  std::optional<QString> probability;
  std::optional<QString> order;
  std::optional<bool> isDefault;
  TARVO_WIRE_STRICT_VALUE(CrmStageApiDto, "stage", (id, "id", wire::truncated), (name, "name"),
                          (code, "code"), (color, "color"), (kind, "kind"),
                          (probability, "probability"), (order, "order"), (isDefault, "is_default"))
  CrmStageEntity toEntity() const;
};

// There is no toEntity() here, so code that converts a domain has to read systemKind directly.
struct CrmEngagementTypeApiDto {
  std::optional<QString> systemKind;
  TARVO_WIRE_STRICT_VALUE(CrmEngagementTypeApiDto, "engagement type", (systemKind, "system_kind"))
};

struct CrmPipelineApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<QString> code;
  std::optional<QString> color;
  std::optional<QString> order;
  std::optional<bool> isDefault;
  std::optional<bool> isLeadPipeline;
  // The two handoff ids are optional independently of each other, so one may be set while the
  // other is absent.
  std::optional<qint64> handoffPipeline;
  std::optional<qint64> handoffStage;
  std::optional<bool> requiresOutcomeReason;
  // An absent list and an empty one are different states here; test the optional before walking
  // it.
  std::optional<ReadOnlyList<CrmStageApiDto>> stages;
  TARVO_WIRE_STRICT_VALUE(CrmPipelineApiDto, "pipeline", (id, "id", wire::truncated),
                          (name, "name"), (code, "code"), (color, "color"), (order, "order"),
                          (isDefault, "is_default"), (isLeadPipeline, "is_lead_pipeline"),
                          (handoffPipeline, "handoff_pipeline", wire::truncated),
                          (handoffStage, "handoff_stage", wire::truncated),
                          (requiresOutcomeReason, "requires_outcome_reason"), (stages, "stages"))
  CrmPipelineEntity toEntity() const;
};

struct CrmLifecycleDomainApiDto {
  qint64 id = 0;
  std::optional<QString> key;
  std::optional<QString> label;
  std::optional<QString> recordName;
  std::optional<QString> recordNamePlural;
  std::optional<bool> enabled;
  // Position is an integer, unlike the textual order of pipelines and stages.
  std::optional<qint64> position;
  std::optional<QString> color;
  std::optional<ReadOnlyList<CrmPipelineApiDto>> pipelines;
  std::optional<ReadOnlyList<CrmEngagementTypeApiDto>> engagementTypes;
  TARVO_WIRE_STRICT_VALUE(CrmLifecycleDomainApiDto, "lifecycle domain", (id, "id", wire::truncated),
                          (key, "key"), (label, "label"), (recordName, "record_name"),
                          (recordNamePlural, "record_name_plural"), (enabled, "enabled"),
                          (position, "position", wire::truncated), (color, "color"),
                          (pipelines, "pipelines"), (engagementTypes, "engagement_types"))
  CrmLifecycleDomainEntity toEntity() const;
};

class CrmLifecycleApiService {
public:
  explicit CrmLifecycleApiService(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client)) {}
  // The task works on this object, so the service has to stay alive until the task has finished.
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

#include "crm_data/modules/lifecycle.h"

#include "crm_data/models/crm_json.h"

#include <algorithm>

namespace {
Json orNull(const std::optional<QString>& text) { return text ? Json(toStd(*text)) : Json(); }
Json orNull(const std::optional<bool>& flag) { return flag ? Json(*flag) : Json(); }

template <class T, class Key>
QList<T> sortedBy(const QList<T>& items, Key key) {
  return crmStableSorted(items, [&](const T& a, const T& b) { return key(a) < key(b); });
}
}  // namespace

CrmStageApiDto CrmStageApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "stage");
  CrmStageApiDto d;
  d.id = f.truncatedInteger("id");
  d.name = f.optString("name");
  d.code = f.optString("code");
  d.color = f.optString("color");
  d.kind = f.optString("kind");
  d.probability = f.optString("probability");
  d.order = f.optString("order");
  d.isDefault = f.optBoolean("is_default");
  return d;
}

Json CrmStageApiDto::toJson() const {
  Json j = Json::object();
  j["id"] = id;
  j["name"] = orNull(name);
  j["code"] = orNull(code);
  j["color"] = orNull(color);
  j["kind"] = orNull(kind);
  j["probability"] = orNull(probability);
  j["order"] = orNull(order);
  j["is_default"] = orNull(isDefault);
  return j;
}

CrmStageEntity CrmStageApiDto::toEntity() const {
  CrmStageEntity e;
  e.id = id;
  e.code = code.value_or(QString());
  e.name = name.value_or(e.code);
  e.color = crmNonEmpty(color);
  e.kind = crmStageKindFromExactText(kind);
  e.probability = crmDecimal(probability);
  e.order = crmDecimal(order);
  e.isDefault = isDefault.value_or(false);
  return e;
}

CrmEngagementTypeApiDto CrmEngagementTypeApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "engagement type");
  return CrmEngagementTypeApiDto{f.optString("system_kind")};
}

Json CrmEngagementTypeApiDto::toJson() const {
  Json j = Json::object();
  j["system_kind"] = orNull(systemKind);
  return j;
}

CrmPipelineApiDto CrmPipelineApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "pipeline");
  CrmPipelineApiDto d;
  d.id = f.truncatedInteger("id");
  d.name = f.optString("name");
  d.code = f.optString("code");
  d.color = f.optString("color");
  d.order = f.optString("order");
  d.isDefault = f.optBoolean("is_default");
  d.isLeadPipeline = f.optBoolean("is_lead_pipeline");
  d.handoffPipeline = f.optTruncatedInteger("handoff_pipeline");
  d.handoffStage = f.optTruncatedInteger("handoff_stage");
  d.requiresOutcomeReason = f.optBoolean("requires_outcome_reason");
  d.stages = crmObjectList<CrmStageApiDto>(f, "stages");
  return d;
}

CrmPipelineEntity CrmPipelineApiDto::toEntity() const {
  CrmPipelineEntity e;
  e.id = id;
  e.code = code.value_or(QString());
  e.name = name.value_or(e.code);
  e.color = crmNonEmpty(color);
  e.order = crmDecimal(order);
  e.isDefault = isDefault.value_or(false);
  e.isLeadPipeline = isLeadPipeline.value_or(false);
  e.handoffPipelineId = handoffPipeline;
  e.handoffStageId = handoffStage;
  e.requiresOutcomeReason = requiresOutcomeReason.value_or(false);
  QList<CrmStageEntity> converted;
  if (stages)
    for (const auto& stage : *stages) converted << stage.toEntity();
  e.stages = sortedBy(converted, [](const CrmStageEntity& s) { return s.order; });
  return e;
}

CrmLifecycleDomainApiDto CrmLifecycleDomainApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "lifecycle domain");
  CrmLifecycleDomainApiDto d;
  d.id = f.truncatedInteger("id");
  d.key = f.optString("key");
  d.label = f.optString("label");
  d.recordName = f.optString("record_name");
  d.recordNamePlural = f.optString("record_name_plural");
  d.enabled = f.optBoolean("enabled");
  d.position = f.optTruncatedInteger("position");
  d.color = f.optString("color");
  d.pipelines = crmObjectList<CrmPipelineApiDto>(f, "pipelines");
  d.engagementTypes = crmObjectList<CrmEngagementTypeApiDto>(f, "engagement_types");
  return d;
}

CrmLifecycleDomainEntity CrmLifecycleDomainApiDto::toEntity() const {
  CrmLifecycleDomainEntity e;
  e.id = id;
  e.key = key.value_or(QString());
  e.label = label.value_or(e.key);
  e.recordName = recordName.value_or(e.label);
  e.recordNamePlural = recordNamePlural.value_or(e.label);
  e.color = crmNonEmpty(color);
  e.position = position.value_or(0);
  if (engagementTypes)
    for (const auto& type : *engagementTypes)
      if (type.systemKind == QStringLiteral("LEAD")) e.isLead = true;
  QList<CrmPipelineEntity> converted;
  if (pipelines)
    for (const auto& pipeline : *pipelines) converted << pipeline.toEntity();
  e.pipelines = sortedBy(converted, [](const CrmPipelineEntity& p) { return p.order; });
  return e;
}

QCoro::Task<QList<CrmLifecycleDomainApiDto>> CrmLifecycleApiService::getDomains() {
  const Json answer = co_await caller_.typed("GET", QStringLiteral("lifecycle/domains"));
  if (!answer.is_array())
    throw JsonTypeError(
        ("lifecycle domains: the answer is " + jsonTypeName(answer) + ", not an array")
            .toStdString());
  QList<CrmLifecycleDomainApiDto> domains;
  for (const auto& item : answer) domains << CrmLifecycleDomainApiDto::fromJson(item);
  co_return domains;
}

CrmResult<QList<CrmLifecycleDomainEntity>> CrmLifecycleRepositoryImpl::getDomains() {
  try {
    const auto dtos = co_await api_->getDomains();
    QList<CrmLifecycleDomainEntity> domains;
    for (const auto& dto : dtos)
      if (dto.enabled != false) domains << dto.toEntity();
    co_return sortedBy(domains, [](const CrmLifecycleDomainEntity& d) { return d.position; });
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getDomains"), std::current_exception()));
  }
}

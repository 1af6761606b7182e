#include "crm_data/modules/lifecycle.h"

#include "crm_data/models/crm_json.h"

#include <algorithm>

TARVO_WIRE_IO(CrmStageApiDto)
TARVO_WIRE_IO(CrmEngagementTypeApiDto)
TARVO_WIRE_IO(CrmPipelineApiDto)
TARVO_WIRE_IO(CrmLifecycleDomainApiDto)

namespace {
template <class T, class Key>
QList<T> sortedBy(const QList<T>& items, Key key) {
  return crmStableSorted(items, [&](const T& a, const T& b) { return key(a) < key(b); });
}
}  // namespace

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
  e.stages = sortedBy(crmEntities(stages), [](const CrmStageEntity& s) { return s.order; });
  return e;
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
  e.pipelines =
      sortedBy(crmEntities(pipelines), [](const CrmPipelineEntity& p) { return p.order; });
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

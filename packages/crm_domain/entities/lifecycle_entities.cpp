#include "crm_domain/entities/lifecycle_entities.h"

QString enumText(CrmStageKind kind) {
  switch (kind) {
    case CrmStageKind::won:
      return QStringLiteral("CrmStageKind.won");
    case CrmStageKind::lost:
      return QStringLiteral("CrmStageKind.lost");
    case CrmStageKind::converted:
      return QStringLiteral("CrmStageKind.converted");
    case CrmStageKind::open:
      break;
  }
  return QStringLiteral("CrmStageKind.open");
}

CrmStageKind crmStageKindFromExactText(const std::optional<QString>& text) {
  if (!text) return CrmStageKind::open;
  if (*text == QLatin1String("WON")) return CrmStageKind::won;
  if (*text == QLatin1String("LOST")) return CrmStageKind::lost;
  if (*text == QLatin1String("CONVERTED")) return CrmStageKind::converted;
  return CrmStageKind::open;
}

std::optional<CrmPipelineEntity> CrmLifecycleDomainEntity::defaultPipeline() const {
  for (const auto& pipeline : pipelines)
    if (pipeline.isDefault) return pipeline;
  if (pipelines.isEmpty()) return std::nullopt;
  return pipelines.first();
}

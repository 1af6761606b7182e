#pragma once
// Lifecycle domains (one kind of record each), their pipelines and the stages a record moves
// through.
#include "common/value_type.h"

enum class CrmStageKind { open, won, lost, converted };
QString enumText(CrmStageKind kind);
// The kind the lifecycle read gives a kind text: "WON", "LOST" and "CONVERTED" exactly (any
// other text, another case included, is open).
CrmStageKind crmStageKindFromExactText(const std::optional<QString>& text);

struct CrmStageEntity {
  qint64 id = 0;
  QString name;
  QString code;
  std::optional<QString> color;
  CrmStageKind kind = CrmStageKind::open;
  double probability = 0;
  double order = 0;
  bool isDefault = false;
  TARVO_STRICT_VALUE(CrmStageEntity, id, name, code, color, kind, probability, order, isDefault)
};

struct CrmPipelineEntity {
  qint64 id = 0;
  QString name;
  QString code;
  std::optional<QString> color;
  double order = 0;
  bool isDefault = false;
  bool isLeadPipeline = false;
  std::optional<qint64> handoffPipelineId;
  std::optional<qint64> handoffStageId;
  bool requiresOutcomeReason = false;
  ReadOnlyList<CrmStageEntity> stages;
  TARVO_STRICT_VALUE(CrmPipelineEntity, id, name, code, color, order, isDefault, isLeadPipeline,
                     handoffPipelineId, handoffStageId, requiresOutcomeReason, stages)
};

struct CrmLifecycleDomainEntity {
  qint64 id = 0;
  QString key;
  QString label;
  QString recordName;
  QString recordNamePlural;
  std::optional<QString> color;
  qint64 position = 0;
  bool isLead = false;
  ReadOnlyList<CrmPipelineEntity> pipelines;
  TARVO_STRICT_VALUE(CrmLifecycleDomainEntity, id, key, label, recordName, recordNamePlural, color,
                     position, isLead, pipelines)

  // The first pipeline marked default, else the first pipeline; none without pipelines.
  std::optional<CrmPipelineEntity> defaultPipeline() const;
};

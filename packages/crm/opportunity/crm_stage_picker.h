#pragma once
// The "Move to" sheet: pipelines on the left, the stages of one of them on the right; a stage tap
// closes it with that pipeline and stage, nothing when dismissed.
#include "crm_domain/entities/lifecycle_entities.h"

#include <qcoro/qcorotask.h>
#include <QVariantList>
#include <optional>
#include <utility>

using CrmStagePick = std::pair<CrmPipelineEntity, CrmStageEntity>;

// The sheet's lists: one map per pipeline {name, color, current, stages: [{name, color, current,
// hint}]}; the pipeline shown first is the current one, else the first.
QVariantMap crmStagePickerData(std::optional<qint64> pipelineId,
                               const QList<CrmPipelineEntity>& pipelines,
                               std::optional<qint64> stageId);
// The body's height: rows × 44 + 12, at least 120 and at most 60 % of the window, where rows is
// the largest of the number of pipelines and each pipeline's number of stages.
double crmStagePickerBodyHeight(int rows, double windowHeight);

QCoro::Task<std::optional<CrmStagePick>> crmPickStage(std::optional<qint64> pipelineId,
                                                      QList<CrmPipelineEntity> pipelines,
                                                      std::optional<qint64> stageId);

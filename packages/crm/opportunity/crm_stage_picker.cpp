/*
 * Turns a list of pipelines into the property map that the stage sheet draws, and turns the
 * sheet's answer back into entities. The answer is a pair of indexes, pipeline then stage, into
 * the same lists that built the map, so the map must keep their order. Any answer that isn't a
 * pair of valid indexes counts as no pick.
 */
#include "crm/opportunity/crm_stage_picker.h"

#include "crm/crm_app_router.h"
#include "crm/crm_format.h"
#include "desktop/app_router.h"

#include <algorithm>

namespace {
QString pickerColor(const std::optional<QString>& text) {
  // Text that yields no colour takes the shared fallback. HexArgb writes the alpha too, as
  // #AARRGGBB.
  return crmHexColor(text).value_or(crmFallbackColor()).name(QColor::HexArgb);
}
}  // namespace

QVariantMap crmStagePickerData(std::optional<qint64> pipelineId,
                               const QList<CrmPipelineEntity>& pipelines,
                               std::optional<qint64> stageId) {
  QVariantList list;
  int open = -1;
  int rows = int(pipelines.size());
  for (int i = 0; i < pipelines.size(); ++i) {
    const auto& p = pipelines[i];
    const bool current = pipelineId && p.id == *pipelineId;
    // With duplicate ids the first match is opened, though each match is marked current.
    if (current && open < 0) open = i;
    QVariantList stages;
    for (const auto& s : p.stages)
      stages << QVariantMap{{"name", s.name},
                            {"color", pickerColor(s.color)},
                            {"current", stageId && s.id == *stageId},
                            {"hint", s.kind == CrmStageKind::lost && p.requiresOutcomeReason
                                         ? QStringLiteral("reason needed")
                                         : QString()}};
    // Starting from the pipeline count lets both columns fit: 3 pipelines with 2, 7 and 4 stages
    // give 7.
    rows = std::max(rows, int(p.stages.size()));
    list << QVariantMap{{"name", p.name},
                        {"color", pickerColor(p.color)},
                        {"current", current},
                        {"stages", stages}};
  }
  // Leaves -1 only for an empty list.
  if (open < 0 && !pipelines.isEmpty()) open = 0;
  return {{"pipelines", list}, {"open", open}, {"rows", rows}};
}

double crmStagePickerBodyHeight(int rows, double windowHeight) {
  // The window limit is applied last, so it beats the minimum: 7 rows ask for 320, but a window
  // 500 high gives 300 and one 150 high gives 90.
  return std::min(std::max(rows * 44.0 + 12.0, 120.0), windowHeight * 0.6);
}

QCoro::Task<std::optional<CrmStagePick>> crmPickStage(std::optional<qint64> pipelineId,
                                                      QList<CrmPipelineEntity> pipelines,
                                                      std::optional<qint64> stageId) {
  const QVariantMap properties{{"picker", crmStagePickerData(pipelineId, pipelines, stageId)}};
  const QVariant result = co_await CrmAppRouter::showSheet("CrmStagePickerSheet", properties);
  const QVariantList pair = result.toList();
  if (pair.size() != 2) co_return std::nullopt;
  const int p = pair[0].toInt();
  const int s = pair[1].toInt();
  // The pipeline index is checked first because the stage check reads pipelines[p].
  if (p < 0 || p >= pipelines.size() || s < 0 || s >= pipelines[p].stages.size())
    co_return std::nullopt;
  co_return CrmStagePick{pipelines[p], pipelines[p].stages[s]};
}

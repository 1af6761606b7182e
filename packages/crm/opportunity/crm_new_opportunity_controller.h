#pragma once
// The new-opportunity sheet's data: the custom-field definitions of the pipeline it shows (the
// newest load wins), the sources and the tags (absent until read once), and the create request
// (one at a time).
#include "crm_domain/entities/filter_entities.h"
#include "crm_domain/entities/opportunity_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

struct CrmCreateResult {
  std::optional<CrmOpportunityEntity> created;
  std::optional<QString> error;
};

class CrmNewOpportunityController : public BaseGetXController {
  Q_OBJECT
public:
  explicit CrmNewOpportunityController(qint64 initialPipelineId, QObject* parent = nullptr);

  qint64 initialPipelineId() const { return initialPipelineId_; }
  const QList<CrmCustomFieldEntity>& fieldDefinitions() const { return fieldDefinitions_; }
  bool fieldsLoading() const { return fieldsLoading_; }
  bool fieldsFailed() const { return fieldsFailed_; }
  const std::optional<QList<CrmFilterOptionEntity>>& sourceOptions() const {
    return sourceOptions_;
  }
  const std::optional<QList<CrmFilterOptionEntity>>& tagOptions() const { return tagOptions_; }
  bool creating() const { return creating_; }

  QCoro::Task<void> loadFields(qint64 pipelineId);
  QCoro::Task<void> loadSources();
  QCoro::Task<void> loadTags();
  QCoro::Task<CrmCreateResult> create(CrmNewOpportunity opportunity);

signals:
  void changed();

protected:
  void onInit() override;

private:
  QCoro::Task<void> loadOptions(CrmFilterOptionKind kind);

  qint64 initialPipelineId_;
  QList<CrmCustomFieldEntity> fieldDefinitions_;
  bool fieldsLoading_ = false;
  bool fieldsFailed_ = false;
  std::optional<QList<CrmFilterOptionEntity>> sourceOptions_;
  std::optional<QList<CrmFilterOptionEntity>> tagOptions_;
  bool creating_ = false;
  int fieldsRequest_ = 0;
};

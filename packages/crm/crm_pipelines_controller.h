#pragma once
// One pipeline page's data: the lifecycle domains with their pipelines and stages, the shown
// pipeline, and its opportunities page by page under the search text, sort order and filter; plus
// the page's local changes (a card dragged to another stage, an opportunity just created). One
// paged list per pipeline while no search text is applied and one per pipeline for the search.
#include "crm/crm_format.h"
#include "crm/crm_opportunity_filter.h"
#include "crm_domain/repositories/crm_repositories.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QMap>
#include <memory>

class ClockTimer;

struct CrmPipelineRecords {
  QList<CrmOpportunityEntity> items;
  qint64 count = 0;
  bool loading = false;
  bool failed = false;
  std::optional<qint64> next;
  bool started = false;
  int generation = 0;
  bool loadingMore = false;
  // Created while the first page was on its way: that page may have been made before them.
  QList<CrmOpportunityEntity> createdMeanwhile;
  bool hasMore() const { return next.has_value(); }
};

enum class CrmLoadMore { success, failure, noMore };

class CrmPipelinesController : public BaseGetXController {
  Q_OBJECT
public:
  static constexpr int kPageSize = 50;
  static constexpr std::chrono::milliseconds kSearchDelay{350};

  explicit CrmPipelinesController(bool leads, QObject* parent = nullptr);
  ~CrmPipelinesController() override;

  bool leads() const { return leads_; }
  const QList<CrmLifecycleDomainEntity>& domains() const { return domains_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  std::optional<qint64> selectedPipelineId() const { return selectedPipelineId_; }
  const QString& searchText() const { return searchText_; }
  const CrmFilterRef& filter() const { return filter_; }
  std::optional<CrmOpportunitySort> sort() const { return sort_; }
  bool descending() const { return descending_; }
  const QMap<qint64, QList<CrmStageEntity>>& stagesByPipeline() const { return stagesByPipeline_; }

  std::optional<CrmLifecycleDomainEntity> selectedDomain() const;
  std::optional<CrmPipelineEntity> selectedPipeline() const;

  QCoro::Task<void> load();
  // The list of the pipeline for the current search state, made empty when absent.
  std::shared_ptr<CrmPipelineRecords> recordsOf(qint64 pipelineId);
  void openRecords(qint64 pipelineId);
  QCoro::Task<void> loadRecords(qint64 pipelineId);
  QCoro::Task<CrmLoadMore> loadMoreRecords(qint64 pipelineId);
  QCoro::Task<QList<CrmStageEntity>> loadStatuses(CrmPipelineEntity pipeline);
  void search(const QString& text);
  void sortBy(std::optional<CrmOpportunitySort> sort, bool descending);
  void filterBy(CrmFilterRef filter);
  void select(const CrmPipelineEntity& pipeline);
  // The shown list of the pipeline, or of one of its stages (an opportunity without a stage is
  // under stage 0).
  QList<CrmOpportunityEntity> visible(qint64 pipelineId,
                                      std::optional<qint64> stageId = std::nullopt);
  // The list shown for the pipeline under the current search state, or null when none is held
  // yet (unlike `recordsOf`, nothing is made).
  std::shared_ptr<CrmPipelineRecords> shownRecords(qint64 pipelineId) const;
  // Both take the opportunity by value: it may be an element of the very list they change.
  void addCreated(CrmOpportunityEntity opportunity, qint64 pipelineId);
  void moveLocally(CrmOpportunityEntity opportunity, qint64 stageId);

signals:
  // The domains, their loading, the selection, the search text, order, filter or a stage list
  // changed: each only when it holds another value than before.
  void changed();
  // The shown list of the pipeline changed: its opportunities, count, next page, loading or
  // failure. `stageIds` names the stages whose opportunities differ (in order or content), so a
  // board redraws those columns only; it is empty when only the list's state changed.
  void recordsChanged(qint64 pipelineId, const QList<qint64>& stageIds);

protected:
  void onInit() override;
  void onClose() override;

private:
  void setSelected(std::optional<qint64> id);
  std::optional<CrmPipelineEntity> initialPipeline() const;
  // The query of a page of the pipeline under the current search, order and filter.
  CrmOpportunitiesQuery queryOf(qint64 pipelineId, std::optional<qint64> page) const;
  QCoro::Task<void> runLoad();
  // Tells of a change to `list` (as it was `before`) when it is the pipeline's shown list and
  // anything of it differs.
  void announce(qint64 pipelineId, const std::shared_ptr<CrmPipelineRecords>& list,
                const CrmPipelineRecords& before);

  bool leads_;
  QList<CrmLifecycleDomainEntity> domains_;
  bool loading_ = false;
  bool failed_ = false;
  std::optional<qint64> selectedPipelineId_;
  QMap<qint64, std::shared_ptr<CrmPipelineRecords>> records_;
  QString searchText_;
  QMap<qint64, std::shared_ptr<CrmPipelineRecords>> searchRecords_;
  std::unique_ptr<ClockTimer> searchTimer_;
  CrmFilterRef filter_ = CrmOpportunityFilter::empty();
  std::optional<CrmOpportunitySort> sort_;
  bool descending_ = false;
  QMap<qint64, QList<CrmStageEntity>> stagesByPipeline_;
};

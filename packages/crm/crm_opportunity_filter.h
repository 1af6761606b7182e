#pragma once
// The filter the member sets on a pipeline: seven sets of ids and four optional bounds. A filter
// is never changed: every edit makes a new one, and two filters are the same only when they are
// the same object (the filter page counts any edit as a change, even one to equal values).
#include "common/json.h"
#include "crm_domain/entities/opportunity_entities.h"

#include <QDateTime>
#include <functional>
#include <memory>

class CrmOpportunityFilter;
using CrmFilterRef = std::shared_ptr<const CrmOpportunityFilter>;

class CrmOpportunityFilter {
public:
  QList<qint64> stageIds;
  QList<qint64> sourceIds;
  QStringList sourceAssetIds;
  QList<qint64> responsibleIds;
  QList<qint64> lostReasonIds;
  QList<qint64> tagIds;
  QList<qint64> productIds;
  std::optional<QDateTime> createdFrom;
  std::optional<QDateTime> createdTo;
  std::optional<double> valueMin;
  std::optional<double> valueMax;

  // The one shared empty filter.
  static CrmFilterRef empty();

  CrmOpportunityFilters toApi() const;
  bool matches(const CrmOpportunityEntity& opportunity) const;
  // Active groups among nine: the seven sets, the creation range, the value range.
  int count() const;
  bool isEmpty() const { return count() == 0; }

  // What to change; a bound is given as a producer so it can be set, kept (left out) or removed.
  struct Changes {
    std::optional<QList<qint64>> stageIds, sourceIds, responsibleIds, lostReasonIds, tagIds,
        productIds;
    std::optional<QStringList> sourceAssetIds;
    std::function<std::optional<QDateTime>()> createdFrom, createdTo;
    std::function<std::optional<double>()> valueMin, valueMax;
  };
  CrmFilterRef copyWith(const Changes& changes) const;

  // The saved-view form, for the pipeline the filter belongs to.
  Json toView(qint64 pipelineId) const;
  struct FromView {
    CrmFilterRef filter;
    std::optional<qint64> pipelineId;
  };
  static FromView fromView(const Json& view);
};

// Ids kept in the order met, each once.
QList<qint64> crmUniqueIds(const QList<qint64>& ids);

/*
 * Keeps the opportunity lists per pipeline in two maps, one for the plain state and one for the
 * applied search, and fills them page by page. A new search, order or filter drops the lists that
 * no longer fit, emits `changed` and loads the selected pipeline again. A reply is written into
 * the shared list object it was asked for, so a dropped list can take a late one without touching
 * its successor. `announce` compares a list with a copy of its earlier self, which must therefore
 * be taken before the first write.
 */
#include "crm/crm_pipelines_controller.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm_domain/usecases/crm_usecases.h"

#include <QPointer>
#include <algorithm>

namespace {
// The stages whose opportunities differ between two lists of one pipeline, each stage's own in
// order; an opportunity without a stage counts under stage 0.
QList<qint64> stagesTouched(const QList<CrmOpportunityEntity>& before,
                            const QList<CrmOpportunityEntity>& after) {
  if (before == after) return {};
  using Split = QMap<qint64, QList<CrmOpportunityEntity>>;
  const auto split = [](const QList<CrmOpportunityEntity>& items) {
    Split out;
    for (const auto& o : items) out[o.stageId.value_or(0)] << o;
    return out;
  };
  const Split a = split(before);
  const Split b = split(after);
  QList<qint64> touched;
  // This pass finds the stages that changed or emptied, the next one those that are new, so no
  // stage is named twice. Moving A from stage 1 [A, B] to stage 2 [C] gives 1 and 2; a stage 3
  // with the same cards in the same order stays out.
  for (auto it = a.begin(); it != a.end(); ++it)
    if (b.value(it.key()) != it.value()) touched << it.key();
  for (auto it = b.begin(); it != b.end(); ++it)
    if (!a.contains(it.key())) touched << it.key();
  std::sort(touched.begin(), touched.end());
  return touched;
}
}  // namespace

CrmPipelinesController::CrmPipelinesController(bool leads, QObject* parent)
    : BaseGetXController(parent), leads_(leads) {}

// The header only forward-declares `ClockTimer`, and the `unique_ptr` needs the whole type to
// delete it, so the destructor is defined here.
CrmPipelinesController::~CrmPipelinesController() = default;

void CrmPipelinesController::onInit() {
  BaseGetXController::onInit();
  detachLogged(load(), "loading the CRM pipelines");
}

void CrmPipelinesController::onClose() {
  // The timer's callback holds a bare `this`, so a search still waiting must not fire once the
  // controller is closed.
  if (searchTimer_) searchTimer_->cancel();
  searchTimer_.reset();
  BaseGetXController::onClose();
}

// A selected pipeline that is absent from the domains gives nothing; `load` relies on this to
// choose again when the new domains came without it.
std::optional<CrmLifecycleDomainEntity> CrmPipelinesController::selectedDomain() const {
  if (!selectedPipelineId_) return std::nullopt;
  for (const auto& domain : domains_)
    for (const auto& pipeline : domain.pipelines)
      if (pipeline.id == *selectedPipelineId_) return domain;
  return std::nullopt;
}

std::optional<CrmPipelineEntity> CrmPipelinesController::selectedPipeline() const {
  const auto domain = selectedDomain();
  if (!domain) return std::nullopt;
  for (const auto& pipeline : domain->pipelines)
    if (pipeline.id == *selectedPipelineId_) return pipeline;
  return std::nullopt;
}

std::optional<CrmPipelineEntity> CrmPipelinesController::initialPipeline() const {
  // The first domain of the preferred kind with pipelines, else the first with pipelines.
  const CrmLifecycleDomainEntity* first = nullptr;
  for (const auto& domain : domains_) {
    if (domain.pipelines.isEmpty()) continue;
    if (domain.isLead == leads_) return domain.defaultPipeline();
    if (!first) first = &domain;
  }
  if (!first) return std::nullopt;
  return first->defaultPipeline();
}

void CrmPipelinesController::setSelected(std::optional<qint64> id) {
  if (selectedPipelineId_ == id) return;
  selectedPipelineId_ = id;
  emit changed();
  // The selection worker: a newly shown pipeline loads unless its list was started before.
  if (id) openRecords(*id);
}

QCoro::Task<void> CrmPipelinesController::load() {
  if (loading_) co_return;
  loading_ = true;
  emit changed();
  QPointer<CrmPipelinesController> self(this);
  auto useCase = getUseCase<GetCrmLifecycleDomainsUseCase>();
  const Either<QList<CrmLifecycleDomainEntity>> result = co_await useCase->call();
  if (!self) co_return;
  loading_ = false;
  if (!result) {
    failed_ = domains_.isEmpty();
    emit changed();
    co_return;
  }
  failed_ = false;
  domains_ = *result;
  emit changed();  // `loading` ended, whatever else came
  if (!selectedPipeline()) {
    const auto first = initialPipeline();
    setSelected(first ? std::optional<qint64>(first->id) : std::nullopt);
  }
}

std::shared_ptr<CrmPipelineRecords> CrmPipelinesController::shownRecords(qint64 pipelineId) const {
  return (searchText_.isEmpty() ? records_ : searchRecords_).value(pipelineId);
}

void CrmPipelinesController::announce(qint64 pipelineId,
                                      const std::shared_ptr<CrmPipelineRecords>& list,
                                      const CrmPipelineRecords& before) {
  // A list a sort, filter or search dropped still takes its replies; nobody shows it.
  if (shownRecords(pipelineId) != list) return;
  const QList<qint64> stages = stagesTouched(before.items, list->items);
  if (stages.isEmpty() && before.count == list->count && before.next == list->next &&
      before.loading == list->loading && before.failed == list->failed)
    return;
  emit recordsChanged(pipelineId, stages);
}

std::shared_ptr<CrmPipelineRecords> CrmPipelinesController::recordsOf(qint64 pipelineId) {
  auto& map = searchText_.isEmpty() ? records_ : searchRecords_;
  auto it = map.find(pipelineId);
  if (it == map.end()) it = map.insert(pipelineId, std::make_shared<CrmPipelineRecords>());
  return it.value();
}

void CrmPipelinesController::openRecords(qint64 pipelineId) {
  if (!recordsOf(pipelineId)->started)
    detachLogged(loadRecords(pipelineId), "loading a CRM pipeline");
}

CrmOpportunitiesQuery CrmPipelinesController::queryOf(qint64 pipelineId,
                                                      std::optional<qint64> page) const {
  CrmOpportunitiesQuery query;
  query.pipelineId = pipelineId;
  if (!searchText_.isEmpty()) query.search = searchText_;
  if (sort_) query.ordering = crmSortOrdering(*sort_, descending_);
  query.filters = filter_->toApi();
  query.page = page;
  query.perPage = kPageSize;
  return query;
}

QCoro::Task<void> CrmPipelinesController::loadRecords(qint64 pipelineId) {
  const std::shared_ptr<CrmPipelineRecords> list = recordsOf(pipelineId);
  const CrmPipelineRecords asked = *list;
  list->started = true;
  // The number tells apart two loads of one list: when a reload raises it from 1 to 2, the reply
  // to load 1 is ignored below, and `loading` stays on until reply 2.
  const int generation = ++list->generation;
  list->loading = true;
  list->createdMeanwhile.clear();
  announce(pipelineId, list, asked);
  QPointer<CrmPipelinesController> self(this);
  auto useCase = getUseCase<GetCrmOpportunitiesUseCase>();
  CrmOpportunitiesQuery query = queryOf(pipelineId, std::nullopt);
  const Either<CrmOpportunitiesPageEntity> result = co_await useCase->call(std::move(query));
  if (!self || list->generation != generation) co_return;
  // A fresh copy, as cards may have been added or moved during the wait, and those changes were
  // announced at once.
  const CrmPipelineRecords before = *list;
  list->loading = false;
  if (!result) {
    list->failed = list->items.isEmpty();
  } else {
    list->failed = false;
    list->count = result->count;
    list->next = result->next;
    list->items =
        QList<CrmOpportunityEntity>(result->opportunities.begin(), result->opportunities.end());
    // Puts back what the page lacks: with a count of 40 in the reply and one created card missing
    // from it, the card goes first and the count becomes 41. A card the page already lists is not
    // counted twice. After a failure there is nothing to merge, since `addCreated` had put the
    // card into `items` already.
    for (const auto& created : std::as_const(list->createdMeanwhile)) {
      if (std::any_of(list->items.begin(), list->items.end(),
                      [&](const auto& o) { return o.id == created.id; }))
        continue;
      list->items.prepend(created);
      ++list->count;
    }
  }
  list->createdMeanwhile.clear();
  announce(pipelineId, list, before);
}

QCoro::Task<CrmLoadMore> CrmPipelinesController::loadMoreRecords(qint64 pipelineId) {
  const std::shared_ptr<CrmPipelineRecords> list = recordsOf(pipelineId);
  if (!list->next) co_return CrmLoadMore::noMore;
  // Success here only means that there is no failure to report: another load is running, and this
  // call adds no page.
  if (list->loading || list->loadingMore) co_return CrmLoadMore::success;
  const int generation = list->generation;
  list->loadingMore = true;
  QPointer<CrmPipelinesController> self(this);
  auto useCase = getUseCase<GetCrmOpportunitiesUseCase>();
  CrmOpportunitiesQuery query = queryOf(pipelineId, list->next);
  const Either<CrmOpportunitiesPageEntity> result = co_await useCase->call(std::move(query));
  // The coroutine's own pointer keeps the list, so the flag can be reset before the checks. Left
  // until after them, a stale reply would keep it on and block the later pages of this list.
  list->loadingMore = false;
  if (!self || list->generation != generation) co_return CrmLoadMore::success;
  if (!result) co_return CrmLoadMore::failure;
  const CrmPipelineRecords before = *list;
  list->count = result->count;
  list->next = result->next;
  // Pages can overlap when entries shift between two requests: of 50 new ones with one already
  // held, 49 are appended.
  QSet<qint64> held;
  for (const auto& o : list->items) held.insert(o.id);
  for (const auto& o : result->opportunities)
    if (!held.contains(o.id)) {
      held.insert(o.id);
      list->items << o;
    }
  announce(pipelineId, list, before);
  co_return list->next ? CrmLoadMore::success : CrmLoadMore::noMore;
}

// Answers from the stage lists held, else asks and keeps the answer. The pipeline comes by value
// because the coroutine still reads it after the wait. When the controller has gone meanwhile, the
// caller gets the stages all the same, but nothing is stored.
QCoro::Task<QList<CrmStageEntity>> CrmPipelinesController::loadStatuses(
    CrmPipelineEntity pipeline) {
  if (stagesByPipeline_.contains(pipeline.id)) {
    QList<CrmStageEntity> held = stagesByPipeline_.value(pipeline.id);
    co_return held;
  }
  QPointer<CrmPipelinesController> self(this);
  auto useCase = getUseCase<GetCrmOpportunityStatusesUseCase>();
  const Either<QList<CrmStageEntity>> result = co_await useCase->call(pipeline.id);
  QList<CrmStageEntity> own(pipeline.stages.begin(), pipeline.stages.end());
  // A failed or empty answer is not kept, so the next call asks again.
  if (!result || result->isEmpty()) co_return own;
  if (self) {
    stagesByPipeline_.insert(pipeline.id, *result);
    emit changed();
  }
  QList<CrmStageEntity> loaded = *result;
  co_return loaded;
}

// Applies the text once typing has paused for 350 ms: a call cancels the timer of the one before,
// so "ab" and "abc" typed 100 ms apart search for "abc" alone. Text that is blank after trimming
// ends the search at once and brings back the plain lists.
void CrmPipelinesController::search(const QString& text) {
  if (searchTimer_) searchTimer_->cancel();
  searchTimer_.reset();
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    if (!searchText_.isEmpty()) {
      searchText_.clear();
      emit changed();
      // A sort or filter during the search dropped the plain list: it loads again now.
      if (selectedPipelineId_) openRecords(*selectedPipelineId_);
    }
    return;
  }
  searchTimer_ = Clock::current().start(kSearchDelay, false, [this, trimmed] {
    // Typing on and returning to the applied text within the delay needs no new load.
    if (trimmed == searchText_) return;
    searchRecords_.clear();
    searchText_ = trimmed;
    emit changed();
    if (selectedPipelineId_)
      detachLogged(loadRecords(*selectedPipelineId_), "searching a pipeline");
  });
}

void CrmPipelinesController::sortBy(std::optional<CrmOpportunitySort> sort, bool descending) {
  if (sort == sort_ && descending == descending_) return;
  // Both maps go, since pages and next-page values fetched in the old order do not fit the new
  // one. Replies still on their way end up in the dropped lists.
  records_.clear();
  searchRecords_.clear();
  sort_ = sort;
  descending_ = sort ? descending : false;
  emit changed();
  if (selectedPipelineId_) detachLogged(loadRecords(*selectedPipelineId_), "sorting a pipeline");
}

void CrmPipelinesController::filterBy(CrmFilterRef filter) {
  records_.clear();
  searchRecords_.clear();
  // `queryOf` and `visible` dereference `filter_` unchecked, so a null filter becomes the empty
  // one.
  filter_ = filter ? std::move(filter) : CrmOpportunityFilter::empty();
  emit changed();
  if (selectedPipelineId_) detachLogged(loadRecords(*selectedPipelineId_), "filtering a pipeline");
}

void CrmPipelinesController::select(const CrmPipelineEntity& pipeline) {
  if (selectedPipelineId_ == pipeline.id) return;
  // Stage ids belong to one pipeline.
  if (!filter_->stageIds.isEmpty()) {
    // The lists of the other pipelines were loaded under the same stage filter, so they go too,
    // not just the one being left.
    records_.clear();
    searchRecords_.clear();
    CrmOpportunityFilter::Changes changes;
    changes.stageIds = QList<qint64>();
    filter_ = filter_->copyWith(changes);
  }
  setSelected(pipeline.id);
}

QList<CrmOpportunityEntity> CrmPipelinesController::visible(qint64 pipelineId,
                                                            std::optional<qint64> stageId) {
  const auto list = recordsOf(pipelineId);
  const QString q = searchText_.toLower();
  auto contains = [&q](const std::optional<QString>& text) {
    return text && text->toLower().contains(q);
  };
  QList<CrmOpportunityEntity> out;
  for (const auto& o : list->items) {
    if (stageId && o.stageId.value_or(0) != *stageId) continue;
    // Filter and search are checked here again because cards put in by `addCreated` or
    // `moveLocally` did not come through the query: with the filter on stage 2, a card dragged to
    // stage 3 drops out of view.
    if (!filter_->matches(o)) continue;
    if (!q.isEmpty() && !o.name.toLower().contains(q) && !contains(o.number) &&
        !contains(o.contactName) && !contains(o.companyName) &&
        !(o.owner && o.owner->name.toLower().contains(q)))
      continue;
    out << o;
  }
  if (sort_)
    std::stable_sort(out.begin(), out.end(), [this](const auto& a, const auto& b) {
      return crmSortCompare(*sort_, a, b, descending_) < 0;
    });
  return out;
}

void CrmPipelinesController::addCreated(CrmOpportunityEntity opportunity, qint64 pipelineId) {
  const auto list = recordsOf(pipelineId);
  const CrmPipelineRecords before = *list;
  list->items.removeIf([&](const auto& o) { return o.id == opportunity.id; });
  list->items.prepend(opportunity);
  ++list->count;
  if (list->loading) list->createdMeanwhile << opportunity;
  announce(pipelineId, list, before);
}

void CrmPipelinesController::moveLocally(CrmOpportunityEntity opportunity, qint64 stageId) {
  const std::optional<qint64> pipeline =
      opportunity.pipelineId ? opportunity.pipelineId : selectedPipelineId_;
  if (!pipeline) return;
  const auto current = recordsOf(*pipeline);
  const CrmPipelineRecords before = *current;
  // Both maps are updated, so the card stands in its new stage after the search ends as well. A
  // list that did not hold the card is left as it is, except the current one, which gets it
  // regardless.
  for (auto* map : {&records_, &searchRecords_}) {
    const auto list = map->value(*pipeline);
    if (!list) continue;
    const auto at = std::find_if(list->items.begin(), list->items.end(),
                                 [&](const auto& o) { return o.id == opportunity.id; });
    const bool found = at != list->items.end();
    if (found) list->items.erase(at);
    if (!found && list != current) continue;
    CrmOpportunityEntity moved = opportunity;
    moved.stageId = stageId;
    list->items.prepend(moved);
  }
  announce(*pipeline, current, before);
}

#include "moc_crm_pipelines_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

/*
 * Loads one opportunity and keeps its state current through saves and moves. load() reads the
 * detail first, because the pipeline id in it decides which custom-field definitions and stages
 * are wanted; those follow as detached tasks and announce themselves through changed(). The answer
 * to a save or a move replaces the detail, or starts another load() when it carries none. The
 * coroutines here that write members after their own await check a QPointer first, since the
 * controller may be gone by then. Products, tasks and meetings go through loadCrmSection, which
 * keeps their loading and failure flags.
 */
#include "crm/opportunity/crm_opportunity_controller.h"

#include "common/detached_task.h"
#include "crm_domain/usecases/crm_usecases.h"

#include <QPointer>
#include <algorithm>

namespace {
// The tasks of the one page the service sends for the opportunity.
QCoro::Task<Either<QList<crm::TaskEntity>>> opportunityTasks(
    std::shared_ptr<crm::GetTasksUseCase> useCase, qint64 id) {
  crm::GetTasksUseCaseParams params;
  params.opportunity = id;
  const Either<crm::TasksPageEntity> page = co_await useCase->call(params);
  if (!page) co_return left(page.error());
  QList<crm::TaskEntity> tasks;
  // Copied one by one into a QList, the type loadCrmSection expects from a fetch.
  for (const auto& task : page->tasks) tasks << task;
  co_return tasks;
}

// Sorts a copy of the answer by start time, latest start first. The sort is stable, so meetings
// with the same start keep the order the service gave them; an error is passed on as it is.
QCoro::Task<Either<QList<CrmMeetingEntity>>> latestMeetingsFirst(
    std::shared_ptr<GetCrmOpportunityMeetingsUseCase> useCase, qint64 id) {
  const Either<QList<CrmMeetingEntity>> answer = co_await useCase->call(id);
  if (!answer) co_return left(answer.error());
  QList<CrmMeetingEntity> meetings = *answer;
  std::stable_sort(meetings.begin(), meetings.end(),
                   [](const auto& a, const auto& b) { return a.startsAt > b.startsAt; });
  co_return meetings;
}
}  // namespace

CrmOpportunityController::CrmOpportunityController(qint64 opportunityId, QObject* parent)
    : CrmDetailController(parent), opportunityId_(opportunityId) {}

void CrmOpportunityController::onInit() {
  BaseGetXController::onInit();
  detachLogged(load(), "loading a CRM opportunity");
}

// Empty in three cases: no detail yet, a detail without a pipeline, or a pipeline id not among
// those loaded, as before loadPipelines() has answered.
std::optional<CrmPipelineEntity> CrmOpportunityController::pipeline() const {
  if (!detail_ || !detail_->pipelineId) return std::nullopt;
  for (const auto& p : pipelines_)
    if (p.id == *detail_->pipelineId) return p;
  return std::nullopt;
}

QList<CrmCustomFieldEntity> CrmOpportunityController::customFields() const {
  // After a move from pipeline 3 to 5 the held definitions still belong to 3, so this returns an
  // empty list until loadFields(5) has answered.
  if (!detail_ || !heldFieldsPipelineId_ || detail_->pipelineId != heldFieldsPipelineId_) return {};
  return customFields_;
}

QCoro::Task<void> CrmOpportunityController::load() {
  QPointer<CrmOpportunityController> self(this);
  loading_ = true;
  emit changed();
  auto useCase = getUseCase<GetCrmOpportunityUseCase>();
  const Either<CrmOpportunityDetailEntity> answer = co_await useCase->call(opportunityId_);
  // Destroyed while waiting: no member may be touched from here on.
  if (!self) co_return;
  loading_ = false;
  if (!answer) {
    // A failed reload keeps the earlier detail on show; it counts as failed only when there is
    // nothing to show.
    failed_ = !detail_.has_value();
    emit changed();
    co_return;
  }
  failed_ = false;
  detail_ = *answer;
  emit changed();
  // Runs on each load, but loadFields() returns at once when the pipeline is the one last asked
  // for.
  detachLogged(loadFields(detail_->pipelineId), "loading an opportunity's custom fields");
  // The pipelines are kept after the first read. A later load only picks the stages again, as the
  // opportunity may now be in another pipeline.
  if (!pipelines_.isEmpty())
    showStages();
  else
    detachLogged(loadPipelines(), "loading the CRM pipelines");
}

QCoro::Task<void> CrmOpportunityController::loadPipelines() {
  QPointer<CrmOpportunityController> self(this);
  auto useCase = getUseCase<GetCrmLifecycleDomainsUseCase>();
  const Either<QList<CrmLifecycleDomainEntity>> answer = co_await useCase->call();
  // A failure leaves pipelines_ empty, and that is what makes the next load() ask again.
  if (!self || !answer) co_return;
  QList<CrmPipelineEntity> all;
  for (const auto& domain : *answer)
    for (const auto& p : domain.pipelines) all << p;
  pipelines_ = all;
  showStages();
}

// Takes the stages from the pipeline of the current detail, so detail_ and pipelines_ must be set
// before the call. Without a known pipeline the list becomes empty. It emits changed() itself.
void CrmOpportunityController::showStages() {
  QList<CrmStageEntity> stages;
  if (const auto p = pipeline())
    for (const auto& s : p->stages) stages << s;
  stages_ = stages;
  emit changed();
}

QCoro::Task<void> CrmOpportunityController::loadFields(std::optional<qint64> pipelineId) {
  if (!pipelineId || pipelineId == fieldsPipelineId_) co_return;
  QPointer<CrmOpportunityController> self(this);
  // Set before the await, so a second call for the same pipeline finds it and sends no second
  // request.
  fieldsPipelineId_ = pipelineId;
  auto useCase = getUseCase<GetCrmPipelineCustomFieldsUseCase>();
  const Either<QList<CrmCustomFieldEntity>> answer = co_await useCase->call(*pipelineId);
  // Drops an answer that was overtaken: if 3 was asked for and then 5, fieldsPipelineId_ is 5 when
  // the answer for 3 arrives, and only the answer for 5 is kept.
  if (!self || fieldsPipelineId_ != pipelineId) co_return;
  if (!answer) {
    // Forgets the request so that the next load() can try this pipeline again; otherwise the check
    // at the top would refuse it.
    fieldsPipelineId_.reset();
    co_return;
  }
  customFields_ = *answer;
  // Set together with the definitions: customFields() compares this id with the detail's pipeline
  // before it hands them out.
  heldFieldsPipelineId_ = pipelineId;
  emit changed();
}

void CrmOpportunityController::applySaved(const CrmOpportunitySaved& saved) {
  if (saved.detail) {
    detail_ = *saved.detail;
    emit changed();
    return;
  }
  // Saved, but reading it back failed: read it again rather than show a stale value.
  detachLogged(load(), "reloading a CRM opportunity");
}

QCoro::Task<std::optional<QString>> CrmOpportunityController::move(CrmStageEntity stage,
                                                                   std::optional<qint64> reasonId) {
  if (moving_) co_return std::nullopt;
  QPointer<CrmOpportunityController> self(this);
  // Set before the await, so a call made while this one waits is turned away.
  moving_ = true;
  emit changed();
  auto useCase = getUseCase<MoveCrmOpportunityUseCase>();
  MoveCrmOpportunityUseCaseParams params{opportunityId_, stage.id, reasonId};
  const Either<CrmOpportunitySaved> answer = co_await useCase->call(params);
  if (!self) co_return std::nullopt;
  moving_ = false;
  if (!answer) {
    emit changed();
    co_return messageOf(answer.error(), kCouldNotMove);
  }
  if (answer->detail) {
    detail_ = *answer->detail;
    // Must follow the new detail, since the stages are looked up by its pipeline id. It also emits
    // changed(), which covers moving_ and the detail.
    showStages();
    detachLogged(loadFields(detail_->pipelineId), "loading an opportunity's custom fields");
  } else {
    emit changed();
    detachLogged(load(), "reloading a CRM opportunity");
  }
  co_return std::nullopt;
}

// Shares the store of options(), but reports a failed read as no value, where options() returns an
// empty list. The model's moveTo() needs that difference.
QCoro::Task<CrmLostReasons> CrmOpportunityController::lostReasons() {
  if (optionsByKind_.contains(CrmFilterOptionKind::lostReasons))
    co_return optionsByKind_.value(CrmFilterOptionKind::lostReasons);
  QPointer<CrmOpportunityController> self(this);
  auto useCase = getUseCase<GetCrmFilterOptionsUseCase>();
  const Either<QList<CrmFilterOptionEntity>> answer =
      co_await useCase->call(CrmFilterOptionKind::lostReasons);
  if (!answer) co_return std::nullopt;
  if (self) optionsByKind_.insert(CrmFilterOptionKind::lostReasons, *answer);
  co_return *answer;
}

QCoro::Task<QList<CrmFilterOptionEntity>> CrmOpportunityController::options(
    CrmFilterOptionKind kind) {
  // Tests for the key and not for a filled list, so an empty list that was read successfully is
  // kept as well.
  if (optionsByKind_.contains(kind)) co_return optionsByKind_.value(kind);
  QPointer<CrmOpportunityController> self(this);
  auto useCase = getUseCase<GetCrmFilterOptionsUseCase>();
  const Either<QList<CrmFilterOptionEntity>> answer = co_await useCase->call(kind);
  if (!answer) co_return QList<CrmFilterOptionEntity>();
  // Without a controller there is nowhere to keep the list, but the caller still gets it.
  if (self) optionsByKind_.insert(kind, *answer);
  co_return *answer;
}

QCoro::Task<std::optional<QString>> CrmOpportunityController::updateField(
    CrmOpportunityChange change, std::optional<QVariant> shown) {
  auto useCase = getUseCase<UpdateCrmOpportunityUseCase>();
  const qint64 id = opportunityId_;
  // Holds the use case, the id and the change by value, so the request itself does not reach into
  // the controller.
  auto request = [useCase, id, change] {
    return useCase->call(UpdateCrmOpportunityUseCaseParams{id, change});
  };
  // The field's enum text is the key under which the model asks for the pending value and the
  // saving state.
  co_return co_await saveField<CrmOpportunitySaved>(
      enumText(change.field), std::move(shown), request,
      [this](const CrmOpportunitySaved& saved) { applySaved(saved); });
}

QCoro::Task<std::optional<QString>> CrmOpportunityController::updateCustomField(
    qint64 fieldId, QList<Json> values, std::optional<QVariant> shown) {
  const auto defined = customFields();
  const bool known = std::any_of(defined.begin(), defined.end(),
                                 [&](const auto& field) { return field.id == fieldId; });
  // A field of another pipeline (the opportunity moved meanwhile) is not sent.
  if (!known) co_return kCouldNotSave;
  auto useCase = getUseCase<UpdateCrmOpportunityCustomFieldsUseCase>();
  UpdateCrmOpportunityCustomFieldsUseCaseParams params{opportunityId_,
                                                       {CrmCustomFieldValue{fieldId, values}}};
  auto request = [useCase, params] { return useCase->call(params); };
  co_return co_await saveField<CrmOpportunitySaved>(
      customKey(fieldId), std::move(shown), request,
      [this](const CrmOpportunitySaved& saved) { applySaved(saved); });
}

// Loads a section on its first opening only. loadCrmSection sets `requested` at its start, so a
// section that is loading or has failed is not asked for again here; a retry calls the load method
// directly.
void CrmOpportunityController::open(CrmOpportunitySectionKind section) {
  switch (section) {
    case CrmOpportunitySectionKind::products:
      if (!products_.requested) detachLogged(loadProducts(), "loading an opportunity's products");
      break;
    case CrmOpportunitySectionKind::tasks:
      if (!tasks_.requested) detachLogged(loadTasks(), "loading an opportunity's tasks");
      break;
    case CrmOpportunitySectionKind::meetings:
      if (!meetings_.requested) detachLogged(loadMeetings(), "loading an opportunity's meetings");
      break;
  }
}

QCoro::Task<void> CrmOpportunityController::loadProducts() {
  auto useCase = getUseCase<GetCrmOpportunityProductsUseCase>();
  const qint64 id = opportunityId_;
  // The id and use case are captured by value, so the fetch needs nothing from the controller
  // while it waits.
  auto fetch = [useCase, id] { return useCase->call(id); };
  auto task = loadCrmSection(this, products_, std::move(fetch));
  co_await std::move(task);
}

QCoro::Task<void> CrmOpportunityController::loadTasks() {
  auto useCase = getUseCase<crm::GetTasksUseCase>();
  const qint64 id = opportunityId_;
  auto fetch = [useCase, id] { return opportunityTasks(useCase, id); };
  auto task = loadCrmSection(this, tasks_, std::move(fetch));
  co_await std::move(task);
}

QCoro::Task<void> CrmOpportunityController::loadMeetings() {
  auto useCase = getUseCase<GetCrmOpportunityMeetingsUseCase>();
  const qint64 id = opportunityId_;
  auto fetch = [useCase, id] { return latestMeetingsFirst(useCase, id); };
  auto task = loadCrmSection(this, meetings_, std::move(fetch));
  co_await std::move(task);
}

#include "moc_crm_opportunity_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

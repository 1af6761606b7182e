/*
 * Reads what the new-opportunity form offers and sends its create request, telling views through
 * changed(). onInit() starts three independent reads, so a failure in one does not hold back the
 * others. Coroutines that touch members after an await hold a QPointer first, because the
 * controller can be destroyed while an answer is pending.
 */
#include "crm/opportunity/crm_new_opportunity_controller.h"

#include "common/detached_task.h"
#include "crm/fields/crm_field_saving.h"
#include "crm_domain/usecases/crm_usecases.h"

#include <QPointer>

CrmNewOpportunityController::CrmNewOpportunityController(qint64 initialPipelineId, QObject* parent)
    : BaseGetXController(parent), initialPipelineId_(initialPipelineId) {}

void CrmNewOpportunityController::onInit() {
  BaseGetXController::onInit();
  detachLogged(loadFields(initialPipelineId_), "loading a pipeline's custom fields");
  detachLogged(loadSources(), "loading the CRM sources");
  detachLogged(loadTags(), "loading the CRM tags");
}

QCoro::Task<void> CrmNewOpportunityController::loadFields(qint64 pipelineId) {
  QPointer<CrmNewOpportunityController> self(this);
  // With loads 1 and 2 in flight the counter stands at 2, so answer 1 is dropped even when it
  // arrives last.
  const int generation = ++fieldsRequest_;
  fieldsLoading_ = true;
  fieldsFailed_ = false;
  fieldDefinitions_.clear();
  emit changed();
  auto useCase = getUseCase<GetCrmPipelineCustomFieldsUseCase>();
  const Either<QList<CrmCustomFieldEntity>> answer = co_await useCase->call(pipelineId);
  if (!self || generation != fieldsRequest_) co_return;
  fieldsLoading_ = false;
  if (answer)
    fieldDefinitions_ = *answer;
  else
    fieldsFailed_ = true;
  emit changed();
}

QCoro::Task<void> CrmNewOpportunityController::loadOptions(CrmFilterOptionKind kind) {
  QPointer<CrmNewOpportunityController> self(this);
  auto useCase = getUseCase<GetCrmFilterOptionsUseCase>();
  const Either<QList<CrmFilterOptionEntity>> answer = co_await useCase->call(kind);
  // A failed read leaves an unread list unset rather than empty, so the form can ask again.
  if (!self || !answer) co_return;
  (kind == CrmFilterOptionKind::sources ? sourceOptions_ : tagOptions_) = *answer;
  emit changed();
}

QCoro::Task<void> CrmNewOpportunityController::loadSources() {
  co_await loadOptions(CrmFilterOptionKind::sources);
}

QCoro::Task<void> CrmNewOpportunityController::loadTags() {
  co_await loadOptions(CrmFilterOptionKind::tags);
}

QCoro::Task<CrmCreateResult> CrmNewOpportunityController::create(CrmNewOpportunity opportunity) {
  // A refused second call returns neither an opportunity nor an error while creating() is still
  // true.
  if (creating_) co_return CrmCreateResult{};
  QPointer<CrmNewOpportunityController> self(this);
  creating_ = true;
  emit changed();
  auto useCase = getUseCase<CreateCrmOpportunityUseCase>();
  const Either<CrmOpportunityEntity> answer = co_await useCase->call(std::move(opportunity));
  // Only the flag needs the controller; the answer is returned even when it is gone.
  if (self) {
    creating_ = false;
    emit changed();
  }
  if (answer) co_return CrmCreateResult{*answer, std::nullopt};
  CrmCreateResult result;
  if (const auto* server = answer.error().as<ServerFailure>())
    result.error = CrmFieldSaving::messageOf(server->errorObject);
  co_return result;
}

#include "moc_crm_new_opportunity_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

/*
 * Gives the rest of the application a uniform, single-argument way into the CRM repositories. An
 * operation without input derives from UseCaseNoParams; one with several inputs gets a parameter
 * struct, which the forwarding macro takes apart again in its last argument. Answers come back as
 * CrmResult, which carries either the value or an error, and the forwarding classes add no checks
 * or defaults of their own. The task use cases live in namespace crm, the others in the global
 * one.
 */
#pragma once
// One use case per CRM operation. Each holds its repository and forwards to exactly one of its
// operations, returning the result unchanged; only GetCrmMeetingsUseCase gathers pages.
#include "common/domain_resources/core/usecase.h"
#include "crm_domain/repositories/crm_repositories.h"

#include <memory>

// ---- Lifecycle, filter options, custom fields, activity ----

TARVO_FORWARDING_USECASE(GetCrmLifecycleDomainsUseCase, CrmLifecycleRepository,
                         (UseCaseNoParams<QList<CrmLifecycleDomainEntity>>),
                         CrmResult<QList<CrmLifecycleDomainEntity>> call(), getDomains())

TARVO_FORWARDING_USECASE(GetCrmFilterOptionsUseCase, CrmFilterOptionsRepository,
                         (UseCase<QList<CrmFilterOptionEntity>, CrmFilterOptionKind>),
                         CrmResult<QList<CrmFilterOptionEntity>> call(CrmFilterOptionKind kind),
                         getOptions(kind))

TARVO_FORWARDING_USECASE(GetCrmSourceAssetsUseCase, CrmFilterOptionsRepository,
                         (UseCaseNoParams<QList<CrmSourceAssetEntity>>),
                         CrmResult<QList<CrmSourceAssetEntity>> call(), getSourceAssets())

TARVO_FORWARDING_USECASE(GetCrmEntityCustomFieldsUseCase, CrmCustomFieldsRepository,
                         (UseCase<QList<CrmCustomFieldEntity>, QString>),
                         CrmResult<QList<CrmCustomFieldEntity>> call(QString entityType),
                         getEntityFields(std::move(entityType)))

TARVO_FORWARDING_USECASE(GetCrmPipelineCustomFieldsUseCase, CrmCustomFieldsRepository,
                         (UseCase<QList<CrmCustomFieldEntity>, qint64>),
                         CrmResult<QList<CrmCustomFieldEntity>> call(qint64 pipelineId),
                         getPipelineFields(pipelineId))

struct GetCrmActivityFeedUseCaseParams {
  // Handed to getFeed as given; an empty list is not replaced or rejected on the way.
  QStringList categories;
  // Unset means that the caller names no page. That absence reaches the repository as it is, since
  // no first page number is filled in here.
  std::optional<qint64> page;
  // The members are listed by hand, so a field added to the struct has to be added here as well,
  // or the code that the macro generates will not take it into account. The same goes for the
  // other structs that use it.
  TARVO_VALUE(GetCrmActivityFeedUseCaseParams, categories, page)
};

// The base class is wrapped in parentheses to keep the comma between its template arguments from
// being read as a macro separator. The last argument is the call made on the repository, and it
// can use the parameter names from the signature before it.
TARVO_FORWARDING_USECASE(
    GetCrmActivityFeedUseCase, CrmActivityRepository,
    (UseCase<CrmActivityPageEntity, GetCrmActivityFeedUseCaseParams>),
    CrmResult<CrmActivityPageEntity> call(GetCrmActivityFeedUseCaseParams params),
    getFeed(params.categories, params.page))

// ---- Opportunities ----

using GetCrmOpportunitiesUseCaseParams = CrmOpportunitiesQuery;

// Names the opportunity to move and the stage to move it to. Both are plain qint64 values, so the
// compiler cannot notice if they are swapped; moveOpportunity receives them in the order
// opportunity, stage, reason.
struct MoveCrmOpportunityUseCaseParams {
  qint64 opportunityId = 0;
  qint64 stageId = 0;
  // May be left unset. Nothing here checks whether the chosen stage calls for a reason.
  std::optional<qint64> reasonId;
  TARVO_VALUE(MoveCrmOpportunityUseCaseParams, opportunityId, stageId, reasonId)
};

// Carries a partial edit of one opportunity. The change is moved into updateOpportunity, so the
// use case works on its own copy and a caller that passes an lvalue keeps its original.
struct UpdateCrmOpportunityUseCaseParams {
  qint64 opportunityId = 0;
  CrmOpportunityChange change;
};

// Keeps custom-field values apart from the ordinary edit above, because they go to a different
// repository operation, updateCustomFields. Both operations answer with CrmOpportunitySaved.
struct UpdateCrmOpportunityCustomFieldsUseCaseParams {
  qint64 opportunityId = 0;
  // Each entry joins a field id with its list of JSON values. For example, field 3 with one value
  // {"code": "a"} becomes {"field_id": 3, "values": [{"code": "a"}]}.
  QList<CrmCustomFieldValue> values;
  TARVO_VALUE(UpdateCrmOpportunityCustomFieldsUseCaseParams, opportunityId, values)
};

// The query is already a single object that the repository accepts whole, so it is moved through
// without being unpacked. One call fetches one page; following further pages is left to the
// caller, unlike with the meetings below.
TARVO_FORWARDING_USECASE(
    GetCrmOpportunitiesUseCase, CrmOpportunitiesRepository,
    (UseCase<CrmOpportunitiesPageEntity, GetCrmOpportunitiesUseCaseParams>),
    CrmResult<CrmOpportunitiesPageEntity> call(GetCrmOpportunitiesUseCaseParams params),
    getOpportunities(std::move(params)))

TARVO_FORWARDING_USECASE(GetCrmOpportunityUseCase, CrmOpportunitiesRepository,
                         (UseCase<CrmOpportunityDetailEntity, qint64>),
                         CrmResult<CrmOpportunityDetailEntity> call(qint64 id), getOpportunity(id))

TARVO_FORWARDING_USECASE(GetCrmOpportunityStatusesUseCase, CrmOpportunitiesRepository,
                         (UseCase<QList<CrmStageEntity>, qint64>),
                         CrmResult<QList<CrmStageEntity>> call(qint64 pipelineId),
                         getStatuses(pipelineId))

TARVO_FORWARDING_USECASE(GetCrmOpportunityProductsUseCase, CrmOpportunitiesRepository,
                         (UseCase<QList<CrmOpportunityProductEntity>, qint64>),
                         CrmResult<QList<CrmOpportunityProductEntity>> call(qint64 id),
                         getProducts(id))

TARVO_FORWARDING_USECASE(CreateCrmOpportunityUseCase, CrmOpportunitiesRepository,
                         (UseCase<CrmOpportunityEntity, CrmNewOpportunity>),
                         CrmResult<CrmOpportunityEntity> call(CrmNewOpportunity opportunity),
                         createOpportunity(std::move(opportunity)))

TARVO_FORWARDING_USECASE(
    MoveCrmOpportunityUseCase, CrmOpportunitiesRepository,
    (UseCase<CrmOpportunitySaved, MoveCrmOpportunityUseCaseParams>),
    CrmResult<CrmOpportunitySaved> call(MoveCrmOpportunityUseCaseParams params),
    moveOpportunity(params.opportunityId, params.stageId, params.reasonId))

TARVO_FORWARDING_USECASE(
    UpdateCrmOpportunityUseCase, CrmOpportunitiesRepository,
    (UseCase<CrmOpportunitySaved, UpdateCrmOpportunityUseCaseParams>),
    CrmResult<CrmOpportunitySaved> call(UpdateCrmOpportunityUseCaseParams params),
    updateOpportunity(params.opportunityId, std::move(params.change)))

TARVO_FORWARDING_USECASE(
    UpdateCrmOpportunityCustomFieldsUseCase, CrmOpportunitiesRepository,
    (UseCase<CrmOpportunitySaved, UpdateCrmOpportunityCustomFieldsUseCaseParams>),
    CrmResult<CrmOpportunitySaved> call(UpdateCrmOpportunityCustomFieldsUseCaseParams params),
    updateCustomFields(params.opportunityId, std::move(params.values)))

TARVO_FORWARDING_USECASE(GetCrmOpportunityMeetingsUseCase, CrmMeetingsRepository,
                         (UseCase<QList<CrmMeetingEntity>, qint64>),
                         CrmResult<QList<CrmMeetingEntity>> call(qint64 opportunityId),
                         getOpportunityMeetings(opportunityId))

// ---- Saved views ----

TARVO_FORWARDING_USECASE(GetCrmSavedViewsUseCase, CrmViewsRepository,
                         (UseCase<QList<CrmSavedViewEntity>, QString>),
                         CrmResult<QList<CrmSavedViewEntity>> call(QString entity),
                         getViews(std::move(entity)))

TARVO_FORWARDING_USECASE(SaveCrmViewUseCase, CrmViewsRepository,
                         (UseCase<CrmSavedViewEntity, SaveCrmViewUseCaseParams>),
                         CrmResult<CrmSavedViewEntity> call(SaveCrmViewUseCaseParams params),
                         saveView(params.entity, params.filters, params.layout, params.name,
                                  params.scope))

// ---- Inbox ----

TARVO_FORWARDING_USECASE(
    GetCrmConversationsUseCase, CrmConversationsRepository,
    (UseCase<CrmConversationsPageEntity, GetCrmConversationsUseCaseParams>),
    CrmResult<CrmConversationsPageEntity> call(GetCrmConversationsUseCaseParams params),
    getConversations(std::move(params)))

TARVO_FORWARDING_USECASE(
    GetCrmConversationMessagesUseCase, CrmConversationsRepository,
    (UseCase<CrmMessagesPageEntity, GetCrmConversationMessagesUseCaseParams>),
    CrmResult<CrmMessagesPageEntity> call(GetCrmConversationMessagesUseCaseParams params),
    getMessages(std::move(params)))

// ---- Meetings ----

struct GetCrmMeetingsUseCaseParams {
  // Both ends of the range go unchanged into every page request, so all pages answer the same
  // question. Whether from lies before to is not checked here.
  QDateTime from;
  QDateTime to;
  // Unset puts no owner into the request; the absence itself is passed to the repository.
  std::optional<QString> owner;
  TARVO_VALUE(GetCrmMeetingsUseCaseParams, from, to, owner)
};

// Every meeting of the range, page after page (at most 10 pages of 200); a failed page fails the
// whole call.
class GetCrmMeetingsUseCase : public UseCase<QList<CrmMeetingEntity>, GetCrmMeetingsUseCaseParams>,
                              RepositoryUseCase<CrmMeetingsRepository> {
public:
  // Bounds the loop even if the answers keep naming a next page. With kPageSize it allows 10 x 200
  // = 2000 meetings, as long as no page holds more than was asked for. Reaching the cap is logged
  // and is not an error, so the result itself does not tell a cut list from a complete one.
  static constexpr int kMaxPages = 10;
  static constexpr qint64 kPageSize = 200;
  using RepositoryUseCase::RepositoryUseCase;
  // The first request names no page and each later one uses the next value of the answer before
  // it, so the pages are fetched strictly one after another and the meetings keep that order.
  // Repeats across pages are not removed. This is a coroutine: the parameters are taken by value
  // and so survive each wait, but the repository is reached through this object, which must
  // therefore outlive the call.
  CrmResult<QList<CrmMeetingEntity>> call(GetCrmMeetingsUseCaseParams params) override;
};

// ---- Tasks ----

namespace crm {

// Holds the input of a status change. The answer is an optional task inside a result, so a caller
// has to test twice: first for an error, then for whether a success brought a task at all.
struct UpdateTaskStatusUseCaseParams {
  qint64 id = 0;
  // An unset status is a valid input and is forwarded as unset, distinct from a status of 0.
  std::optional<qint64> status;
  TARVO_VALUE(UpdateTaskStatusUseCaseParams, id, status)
};

// Unlike status and owner, the priority is not optional: a caller that leaves it alone sends 0.
struct UpdateTaskPriorityUseCaseParams {
  qint64 id = 0;
  qint64 priority = 0;
  TARVO_VALUE(UpdateTaskPriorityUseCaseParams, id, priority)
};

// The owner is text, not a number like the task's id. An unset owner and an empty string stay two
// different inputs.
struct UpdateTaskOwnerUseCaseParams {
  qint64 id = 0;
  std::optional<QString> owner;
  TARVO_VALUE(UpdateTaskOwnerUseCaseParams, id, owner)
};

// The id is that of the task that receives the item, not of the item itself.
struct AddTaskChecklistItemUseCaseParams {
  qint64 id = 0;
  QString name;
  // Sent exactly as the caller sets it. No position is worked out from the items already there, so
  // leaving it alone sends 0.
  qint64 order = 0;
  TARVO_VALUE(AddTaskChecklistItemUseCaseParams, id, name, order)
};

// Reading tasks gives a page, a single task or the board's columns directly, while creating and
// updating below give optionals. The parameters are moved whole into getTasks.
TARVO_FORWARDING_USECASE(GetTasksUseCase, TasksRepository,
                         (UseCase<TasksPageEntity, GetTasksUseCaseParams>),
                         CrmResult<TasksPageEntity> call(GetTasksUseCaseParams params),
                         getTasks(std::move(params)))

TARVO_FORWARDING_USECASE(GetTaskUseCase, TasksRepository, (UseCase<TaskEntity, qint64>),
                         CrmResult<TaskEntity> call(qint64 id), getTask(id))

TARVO_FORWARDING_USECASE(GetTaskBoardUseCase, TasksRepository,
                         (UseCaseNoParams<QList<TaskBoardColumnEntity>>),
                         CrmResult<QList<TaskBoardColumnEntity>> call(), getBoard())

TARVO_FORWARDING_USECASE(CreateTaskUseCase, TasksRepository,
                         (UseCase<std::optional<TaskEntity>, CrmNewTask>),
                         CrmResult<std::optional<TaskEntity>> call(CrmNewTask task),
                         createTask(std::move(task)))

TARVO_FORWARDING_USECASE(
    UpdateTaskStatusUseCase, TasksRepository,
    (UseCase<std::optional<TaskEntity>, UpdateTaskStatusUseCaseParams>),
    CrmResult<std::optional<TaskEntity>> call(UpdateTaskStatusUseCaseParams params),
    updateStatus(params.id, params.status))

TARVO_FORWARDING_USECASE(
    UpdateTaskPriorityUseCase, TasksRepository,
    (UseCase<std::optional<TaskEntity>, UpdateTaskPriorityUseCaseParams>),
    CrmResult<std::optional<TaskEntity>> call(UpdateTaskPriorityUseCaseParams params),
    updatePriority(params.id, params.priority))

TARVO_FORWARDING_USECASE(
    UpdateTaskOwnerUseCase, TasksRepository,
    (UseCase<std::optional<TaskEntity>, UpdateTaskOwnerUseCaseParams>),
    CrmResult<std::optional<TaskEntity>> call(UpdateTaskOwnerUseCaseParams params),
    updateOwner(params.id, params.owner))

TARVO_FORWARDING_USECASE(
    AddTaskChecklistItemUseCase, TasksRepository,
    (UseCase<std::optional<TaskChecklistItemEntity>, AddTaskChecklistItemUseCaseParams>),
    CrmResult<std::optional<TaskChecklistItemEntity>> call(
        AddTaskChecklistItemUseCaseParams params),
    addChecklistItem(params.id, params.name, params.order))

}  // namespace crm

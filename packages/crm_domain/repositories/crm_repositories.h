/*
 * Abstract interfaces, one for each area of the CRM, that the use cases work over. Each operation
 * is asynchronous and wraps its outcome in CrmResult, so a caller awaits the task, tells failure
 * from value and only then reads the entity. Some reads take their arguments bundled in a
 * parameter struct declared beside the interface. Changes answer in different shapes: some
 * successes carry no entity, and callers have to allow for that.
 */
#pragma once
// The CRM repositories' contracts. Every operation results in a failure or its value and never
// throws: a refused or unanswered request is a ServerFailure (status -1 without an answer), an
// answer that cannot be read an OtherFailure.
#include "common/domain_resources/core/failure.h"
#include "crm_domain/entities/activity_entities.h"
#include "crm_domain/entities/conversation_entities.h"
#include "crm_domain/entities/custom_field_entities.h"
#include "crm_domain/entities/filter_entities.h"
#include "crm_domain/entities/lifecycle_entities.h"
#include "crm_domain/entities/meeting_entities.h"
#include "crm_domain/entities/opportunity_entities.h"
#include "crm_domain/entities/saved_view_entities.h"
#include "crm_domain/entities/task_entities.h"

#include <qcoro/qcorotask.h>

// Two layers: awaiting the task yields an Either, which holds a failure or a T. Operations
// returning it take their arguments by value, because a coroutine copies value parameters into its
// frame, whereas a reference could dangle once the coroutine has suspended and the caller has
// moved on.
template <class T>
using CrmResult = QCoro::Task<Either<T>>;

class CrmLifecycleRepository {
public:
  // Virtual, as in the other interfaces here, so that an implementation can be destroyed through a
  // pointer to the interface.
  virtual ~CrmLifecycleRepository() = default;
  // The enabled domains, lowest position first, pipelines and stages lowest order first.
  virtual CrmResult<QList<CrmLifecycleDomainEntity>> getDomains() = 0;
};

class CrmFilterOptionsRepository {
public:
  virtual ~CrmFilterOptionsRepository() = default;
  // One operation serves every kind of option; the source assets have a type of their own and so a
  // separate call.
  virtual CrmResult<QList<CrmFilterOptionEntity>> getOptions(CrmFilterOptionKind kind) = 0;
  virtual CrmResult<QList<CrmSourceAssetEntity>> getSourceAssets() = 0;
};

class CrmCustomFieldsRepository {
public:
  virtual ~CrmCustomFieldsRepository() = default;
  // `entityType`: "contact" or "company".
  virtual CrmResult<QList<CrmCustomFieldEntity>> getEntityFields(QString entityType) = 0;
  // Selected by a pipeline's numeric id, while the call above is selected by a text; both give the
  // same field type.
  virtual CrmResult<QList<CrmCustomFieldEntity>> getPipelineFields(qint64 pipelineId) = 0;
};

class CrmActivityRepository {
public:
  virtual ~CrmActivityRepository() = default;
  virtual CrmResult<CrmActivityPageEntity> getFeed(QStringList categories,
                                                   std::optional<qint64> page) = 0;
};

// The pipeline id has no absent state: a query left at its defaults carries 0, so the caller sets
// it. The other members can stay as they are, which means no search, ordering, filters or page
// number, and 50 rows per page.
struct CrmOpportunitiesQuery {
  qint64 pipelineId = 0;
  std::optional<QString> search;
  std::optional<QString> ordering;
  CrmOpportunityFilters filters;
  std::optional<qint64> page;
  qint64 perPage = 50;
  TARVO_VALUE(CrmOpportunitiesQuery, pipelineId, search, ordering, filters, page, perPage)
};

class CrmOpportunitiesRepository {
public:
  virtual ~CrmOpportunitiesRepository() = default;
  virtual CrmResult<CrmOpportunitiesPageEntity> getOpportunities(CrmOpportunitiesQuery query) = 0;
  virtual CrmResult<CrmOpportunityDetailEntity> getOpportunity(qint64 id) = 0;
  // Gives the same stage type that the pipelines of a lifecycle domain hold, here for one pipeline
  // only.
  virtual CrmResult<QList<CrmStageEntity>> getStatuses(qint64 pipelineId) = 0;
  virtual CrmResult<QList<CrmOpportunityProductEntity>> getProducts(qint64 opportunityId) = 0;
  // Answers with the list's row type, not the detail record; getOpportunity() with the new id
  // gives the detail.
  virtual CrmResult<CrmOpportunityEntity> createOpportunity(CrmNewOpportunity opportunity) = 0;
  // A success does not guarantee a detail record: check reread() on the value before using
  // `detail`. The same holds for the two updates below.
  virtual CrmResult<CrmOpportunitySaved> moveOpportunity(qint64 id, qint64 stageId,
                                                         std::optional<qint64> reasonId) = 0;
  virtual CrmResult<CrmOpportunitySaved> updateOpportunity(qint64 id,
                                                           CrmOpportunityChange change) = 0;
  virtual CrmResult<CrmOpportunitySaved> updateCustomFields(qint64 id,
                                                            QList<CrmCustomFieldValue> values) = 0;
};

struct GetCrmConversationsUseCaseParams {
  std::optional<QString> scope;
  std::optional<QString> state;
  std::optional<QString> search;
  std::optional<qint64> page;
  TARVO_VALUE(GetCrmConversationsUseCaseParams, scope, state, search, page)
};

struct GetCrmConversationMessagesUseCaseParams {
  // A conversation is addressed by this channel and the identity together.
  QString channel;   // the conversation's channelCode
  QString identity;  // the conversation's id
  std::optional<qint64> page;
  TARVO_VALUE(GetCrmConversationMessagesUseCaseParams, channel, identity, page)
};

class CrmConversationsRepository {
public:
  virtual ~CrmConversationsRepository() = default;
  virtual CrmResult<CrmConversationsPageEntity> getConversations(
      GetCrmConversationsUseCaseParams params) = 0;
  virtual CrmResult<CrmMessagesPageEntity> getMessages(
      GetCrmConversationMessagesUseCaseParams params) = 0;
};

class CrmMeetingsRepository {
public:
  virtual ~CrmMeetingsRepository() = default;
  // "date_from" and "date_to" are the calendar days of `from` and `to` as they are.
  virtual CrmResult<CrmMeetingsPageEntity> getMeetings(QDateTime from, QDateTime to,
                                                       std::optional<QString> owner,
                                                       std::optional<qint64> page,
                                                       qint64 perPage) = 0;
  // These three give a record's meetings as a plain list, with no page number or count, unlike
  // getMeetings() above.
  virtual CrmResult<QList<CrmMeetingEntity>> getCompanyMeetings(qint64 companyId) = 0;
  virtual CrmResult<QList<CrmMeetingEntity>> getContactMeetings(qint64 contactId) = 0;
  virtual CrmResult<QList<CrmMeetingEntity>> getOpportunityMeetings(qint64 opportunityId) = 0;
};

// The member's saved views of one record kind (surface "filters"), newest first, and saving one.
class CrmViewsRepository {
public:
  virtual ~CrmViewsRepository() = default;
  virtual CrmResult<QList<CrmSavedViewEntity>> getViews(QString entity) = 0;
  // The layout comes before the name here, while SaveCrmViewUseCaseParams declares the name
  // second. Both are QString, so swapped arguments would still compile.
  virtual CrmResult<CrmSavedViewEntity> saveView(QString entity, Json filters, QString layout,
                                                 QString name, std::optional<QString> scope) = 0;
};

namespace crm {

// Every member is optional, so a default-built value names no page, owner or linked record.
struct GetTasksUseCaseParams {
  std::optional<qint64> page;
  std::optional<QString> owner;
  std::optional<qint64> opportunity;
  std::optional<qint64> contact;
  std::optional<qint64> company;
  std::optional<qint64> lead;
  TARVO_VALUE(GetTasksUseCaseParams, page, owner, opportunity, contact, company, lead)
};

// A change's answer: the task (or item) as the service sent it back, none when the service
// accepted the change but its answer did not carry it.
class TasksRepository {
public:
  virtual ~TasksRepository() = default;
  virtual CrmResult<TasksPageEntity> getTasks(GetTasksUseCaseParams params) = 0;
  virtual CrmResult<TaskEntity> getTask(qint64 id) = 0;
  virtual CrmResult<QList<TaskBoardColumnEntity>> getBoard() = 0;
  // There are two things to check: first the failure, then whether the optional holds a task. An
  // empty optional is still a success, so the task must not be created a second time because of
  // it.
  virtual CrmResult<std::optional<TaskEntity>> createTask(CrmNewTask task) = 0;
  // The status may be none, and so may the owner below; a priority has to be given.
  virtual CrmResult<std::optional<TaskEntity>> updateStatus(qint64 id,
                                                            std::optional<qint64> status) = 0;
  virtual CrmResult<std::optional<TaskEntity>> updatePriority(qint64 id, qint64 priority) = 0;
  virtual CrmResult<std::optional<TaskEntity>> updateOwner(qint64 id,
                                                           std::optional<QString> owner) = 0;
  // Answers with the new item alone, not the task, so a TaskEntity the caller already holds keeps
  // its old checklist and counts. The caller supplies `order`.
  virtual CrmResult<std::optional<TaskChecklistItemEntity>> addChecklistItem(qint64 id,
                                                                             QString name,
                                                                             qint64 order) = 0;
};

}  // namespace crm

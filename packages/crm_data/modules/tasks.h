/*
 * Declares the wire types, API service and repository for CRM tasks. The DTO structs mirror the
 * JSON, with the macro in each one pairing members with their JSON keys, and those that stand for
 * a whole entity have a toEntity(). TasksApiService speaks in DTOs and raw JSON, and
 * TasksRepositoryImpl sits on top of it and hands out entities or failures. The structs are nested
 * by value inside std::optional, which needs complete types, so a struct has to be declared before
 * the ones that use it. A new JSON field needs both a member and an entry in the macro.
 */
#pragma once
// CRM tasks: lists, one task, the board, creation and one-field changes, checklist items. The
// classes live in the namespace `crm`, apart from the task and hiring namesakes.
#include "common/wire_page.h"
#include "crm_data/crm_data_module.h"
#include "crm_data/models/crm_json.h"
#include "crm_data/modules/opportunities.h"
#include "crm_domain/repositories/crm_repositories.h"

namespace crm {

// Plain id and name pair, reused for a task's lead and company and for the pipeline and stage of
// its context.
struct TaskLinkApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_WIRE_STRICT_VALUE(TaskLinkApiDto, "task link", (id, "id", wire::truncated), (name, "name"))
  TaskLinkEntity toEntity() const;
};

struct TaskTypeIconApiDto {
  std::optional<QString> name, color;
  TARVO_WIRE_STRICT_VALUE(TaskTypeIconApiDto, "task type icon", (name, "name"), (color, "color"))
};

// The icon is optional as a whole and so are its name and color; toEntity() of the task flattens
// both into the type entity.
struct TaskTypeApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<TaskTypeIconApiDto> icon;
  TARVO_WIRE_STRICT_VALUE(TaskTypeApiDto, "task type", (id, "id", wire::truncated), (name, "name"),
                          (icon, "icon"))
};

// Serves both the status and the priority of a task.
struct TaskLabelApiDto {
  qint64 id = 0;
  std::optional<QString> name, code, color;
  TARVO_WIRE_STRICT_VALUE(TaskLabelApiDto, "task label", (id, "id", wire::truncated),
                          (name, "name"), (code, "code"), (color, "color"))
};

struct TaskPersonApiDto {
  // A person's id is text, unlike the integer ids of the other records here; the owner in request
  // bodies is text as well.
  QString id;
  std::optional<QString> name, firstName, lastName, email;
  std::optional<TaskPhotoApiDto> photo;
  TARVO_WIRE_STRICT_VALUE(TaskPersonApiDto, "task person", (id, "id"), (name, "name"),
                          (firstName, "first_name"), (lastName, "last_name"), (email, "email"),
                          (photo, "photo"))
};

struct TaskCurrencyApiDto {
  std::optional<QString> symbol;
  TARVO_WIRE_STRICT_VALUE(TaskCurrencyApiDto, "task currency", (symbol, "symbol"))
};

struct TaskOpportunityApiDto {
  qint64 id = 0;
  // The value stays the text the service sent and reaches the entity unconverted, so no digits are
  // lost on the way.
  std::optional<QString> name, value;
  std::optional<TaskCurrencyApiDto> currency;
  TARVO_WIRE_STRICT_VALUE(TaskOpportunityApiDto, "task opportunity", (id, "id", wire::truncated),
                          (name, "name"), (value, "value"), (currency, "currency"))
};

struct TaskContactApiDto {
  qint64 id = 0;
  std::optional<QString> firstName, lastName, email, jobTitle;
  TARVO_WIRE_STRICT_VALUE(TaskContactApiDto, "task contact", (id, "id", wire::truncated),
                          (firstName, "first_name"), (lastName, "last_name"), (email, "email"),
                          (jobTitle, "job_title"))
};

// Groups the two links that the entity holds separately, as pipeline and stage.
struct TaskPipelineContextApiDto {
  std::optional<TaskLinkApiDto> pipeline, stage;
  TARVO_WIRE_STRICT_VALUE(TaskPipelineContextApiDto, "task pipeline context",
                          (pipeline, "pipeline"), (stage, "stage"))
};

struct TaskChecklistItemApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  // Unset and false are different on the wire, but both become "not completed" in the entity.
  std::optional<bool> isCompleted;
  TARVO_WIRE_STRICT_VALUE(TaskChecklistItemApiDto, "checklist item", (id, "id", wire::truncated),
                          (name, "name"), (isCompleted, "is_completed"))
  TaskChecklistItemEntity toEntity() const;
};

struct TaskChecklistProgressApiDto {
  // Separate optionals, because either figure may be missing and is then replaced on its own by a
  // count from the checklist.
  std::optional<qint64> completed, total;
  TARVO_WIRE_STRICT_VALUE(TaskChecklistProgressApiDto, "checklist progress",
                          (completed, "completed", wire::truncated),
                          (total, "total", wire::truncated))
};

// The only required member is the id; the others are optional, so an absent key can be told from
// an empty value until toEntity() decides on a default.
struct TaskApiDto {
  qint64 id = 0;
  // Dates are held as text here and parsed by crmDate in toEntity(), which keeps this struct a
  // plain image of the JSON.
  std::optional<QString> title, description, comment, completionResult, startDate, deadline,
      completedAt;
  std::optional<TaskTypeApiDto> type;
  std::optional<TaskLabelApiDto> status, priority;
  std::optional<TaskPersonApiDto> owner, createdBy, modifiedBy;
  std::optional<TaskLinkApiDto> lead;
  std::optional<TaskOpportunityApiDto> opportunity;
  std::optional<TaskContactApiDto> contact;
  std::optional<TaskLinkApiDto> company;
  std::optional<TaskPipelineContextApiDto> pipelineContext;
  // An absent list and an empty one both end up as an empty checklist.
  std::optional<ReadOnlyList<TaskChecklistItemApiDto>> checklistItems;
  std::optional<TaskChecklistProgressApiDto> checklistProgress;
  std::optional<qint64> attachmentsCount, commentsCount;
  std::optional<bool> isReminder;
  std::optional<QString> createdAt, modifiedAt;
  TARVO_WIRE_STRICT_VALUE(TaskApiDto, "task", (id, "id", wire::truncated), (title, "title"),
                          (description, "description"), (comment, "comment"),
                          (completionResult, "completion_result"), (startDate, "start_date"),
                          (deadline, "deadline"), (completedAt, "completed_at"), (type, "type"),
                          (status, "status"), (priority, "priority"), (owner, "owner"),
                          (createdBy, "created_by"), (modifiedBy, "modified_by"), (lead, "lead"),
                          (opportunity, "opportunity"), (contact, "contact"), (company, "company"),
                          (pipelineContext, "pipeline_context"),
                          (checklistItems, "checklist_items"),
                          (checklistProgress, "checklist_progress"),
                          (attachmentsCount, "attachments_count", wire::truncated),
                          (commentsCount, "comments_count", wire::truncated),
                          (isReminder, "is_reminder"), (createdAt, "created_at"),
                          (modifiedAt, "modified_at"))
  TaskEntity toEntity() const;
};

// The count, next, previous and results that toEntity() reads come from the NumberedPage base.
struct TasksPageApiDto : wire::NumberedPage<TaskApiDto> {
  TARVO_WIRE_PAGE(TasksPageApiDto, "tasks page")
  TasksPageEntity toEntity() const;
};

struct TaskBoardColumnApiDto {
  // Kept as raw JSON with crmAnyValue, since the type of the key is not fixed; toEntity() turns it
  // into text.
  Json key;
  std::optional<QString> label, code, color;
  // Cards are complete tasks and go through the same conversion as those of a task list.
  std::optional<ReadOnlyList<TaskApiDto>> cards;
  std::optional<bool> hasMore;
  TARVO_WIRE_STRICT_VALUE(TaskBoardColumnApiDto, "board column", (key, "key", crmAnyValue),
                          (label, "label"), (code, "code"), (color, "color"), (cards, "cards"),
                          (hasMore, "has_more"))
  TaskBoardColumnEntity toEntity() const;
};

struct TaskBoardApiDto {
  std::optional<ReadOnlyList<TaskBoardColumnApiDto>> columns;
  TARVO_WIRE_STRICT_VALUE(TaskBoardApiDto, "task board", (columns, "columns"))
  QList<TaskBoardColumnEntity> toEntity() const;
};

// One coroutine per endpoint, with no error handling of its own: exceptions pass through to the
// awaiting caller. The coroutines reach caller_ through this, so the service must stay alive until
// a started call has finished.
class TasksApiService {
public:
  explicit TasksApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<TasksPageApiDto> getTasks(QueryList query);
  QCoro::Task<TaskApiDto> getTask(qint64 id);
  // The three writing calls return raw JSON, while the reading calls return decoded DTOs, because
  // the answer to a write may lack the record.
  QCoro::Task<Json> createTask(Json body);
  QCoro::Task<Json> updateTask(qint64 id, Json body);
  QCoro::Task<Json> addChecklistItem(qint64 id, Json body);
  QCoro::Task<TaskBoardApiDto> getBoard();

private:
  CrmCaller caller_;
};

// The create body: "title" trimmed, then the rest only when set.
Json newTaskBody(const CrmNewTask& task);
// A position as the checklist sends it: a decimal text with exactly 20 digits after the point
// ("3.00000000000000000000"), the service's decimal form.
QString checklistOrderText(qint64 position);

// The boundary where exceptions end: each request runs in a try block, and what it throws comes
// back as a left value. Like the service, the object must outlive its running calls.
class TasksRepositoryImpl : public TasksRepository {
public:
  // The pointer is used without a null check in every request, so it must not be null.
  explicit TasksRepositoryImpl(std::shared_ptr<TasksApiService> api) : api_(std::move(api)) {}
  CrmResult<TasksPageEntity> getTasks(GetTasksUseCaseParams params) override;
  CrmResult<TaskEntity> getTask(qint64 id) override;
  CrmResult<QList<TaskBoardColumnEntity>> getBoard() override;
  // An empty optional here and in the methods below means that the request succeeded but the
  // answer held no record; callers that need the new state have to load it.
  CrmResult<std::optional<TaskEntity>> createTask(CrmNewTask task) override;
  // An empty status is sent as null, as is an empty owner in updateOwner(); updatePriority() has
  // no such form and requires a value.
  CrmResult<std::optional<TaskEntity>> updateStatus(qint64 id,
                                                    std::optional<qint64> status) override;
  CrmResult<std::optional<TaskEntity>> updatePriority(qint64 id, qint64 priority) override;
  CrmResult<std::optional<TaskEntity>> updateOwner(qint64 id,
                                                   std::optional<QString> owner) override;
  CrmResult<std::optional<TaskChecklistItemEntity>> addChecklistItem(qint64 id, QString name,
                                                                     qint64 order) override;

private:
  // Expects a body with the one changed field already in it, and does the sending, the record
  // check and the failure report for the three update methods.
  CrmResult<std::optional<TaskEntity>> updateOne(QString operation, qint64 id, Json body);
  std::shared_ptr<TasksApiService> api_;
};

}  // namespace crm

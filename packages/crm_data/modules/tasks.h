#pragma once
// CRM tasks: lists, one task, the board, creation and one-field changes, checklist items. The
// classes live in the namespace `crm`, apart from the task and hiring namesakes.
#include "crm_data/crm_data_module.h"
#include "crm_data/modules/opportunities.h"
#include "crm_domain/repositories/crm_repositories.h"

namespace crm {

struct TaskLinkApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  TARVO_STRICT_VALUE(TaskLinkApiDto, id, name)
  static TaskLinkApiDto fromJson(const Json& json);
  TaskLinkEntity toEntity() const;
};

struct TaskTypeIconApiDto {
  std::optional<QString> name, color;
  TARVO_STRICT_VALUE(TaskTypeIconApiDto, name, color)
  static TaskTypeIconApiDto fromJson(const Json& json);
};

struct TaskTypeApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<TaskTypeIconApiDto> icon;
  TARVO_STRICT_VALUE(TaskTypeApiDto, id, name, icon)
  static TaskTypeApiDto fromJson(const Json& json);
};

struct TaskLabelApiDto {
  qint64 id = 0;
  std::optional<QString> name, code, color;
  TARVO_STRICT_VALUE(TaskLabelApiDto, id, name, code, color)
  static TaskLabelApiDto fromJson(const Json& json);
};

struct TaskPersonApiDto {
  QString id;
  std::optional<QString> name, firstName, lastName, email;
  std::optional<TaskPhotoApiDto> photo;
  TARVO_STRICT_VALUE(TaskPersonApiDto, id, name, firstName, lastName, email, photo)
  static TaskPersonApiDto fromJson(const Json& json);
};

struct TaskCurrencyApiDto {
  std::optional<QString> symbol;
  TARVO_STRICT_VALUE(TaskCurrencyApiDto, symbol)
  static TaskCurrencyApiDto fromJson(const Json& json);
};

struct TaskOpportunityApiDto {
  qint64 id = 0;
  std::optional<QString> name, value;
  std::optional<TaskCurrencyApiDto> currency;
  TARVO_STRICT_VALUE(TaskOpportunityApiDto, id, name, value, currency)
  static TaskOpportunityApiDto fromJson(const Json& json);
};

struct TaskContactApiDto {
  qint64 id = 0;
  std::optional<QString> firstName, lastName, email, jobTitle;
  TARVO_STRICT_VALUE(TaskContactApiDto, id, firstName, lastName, email, jobTitle)
  static TaskContactApiDto fromJson(const Json& json);
};

struct TaskPipelineContextApiDto {
  std::optional<TaskLinkApiDto> pipeline, stage;
  TARVO_STRICT_VALUE(TaskPipelineContextApiDto, pipeline, stage)
  static TaskPipelineContextApiDto fromJson(const Json& json);
};

struct TaskChecklistItemApiDto {
  qint64 id = 0;
  std::optional<QString> name;
  std::optional<bool> isCompleted;
  TARVO_STRICT_VALUE(TaskChecklistItemApiDto, id, name, isCompleted)
  static TaskChecklistItemApiDto fromJson(const Json& json);
  TaskChecklistItemEntity toEntity() const;
};

struct TaskChecklistProgressApiDto {
  std::optional<qint64> completed, total;
  TARVO_STRICT_VALUE(TaskChecklistProgressApiDto, completed, total)
  static TaskChecklistProgressApiDto fromJson(const Json& json);
};

struct TaskApiDto {
  qint64 id = 0;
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
  std::optional<ReadOnlyList<TaskChecklistItemApiDto>> checklistItems;
  std::optional<TaskChecklistProgressApiDto> checklistProgress;
  std::optional<qint64> attachmentsCount, commentsCount;
  std::optional<bool> isReminder;
  std::optional<QString> createdAt, modifiedAt;
  TARVO_STRICT_VALUE(TaskApiDto, id, title, description, comment, completionResult, startDate,
                     deadline, completedAt, type, status, priority, owner, createdBy, modifiedBy,
                     lead, opportunity, contact, company, pipelineContext, checklistItems,
                     checklistProgress, attachmentsCount, commentsCount, isReminder, createdAt,
                     modifiedAt)
  static TaskApiDto fromJson(const Json& json);
  TaskEntity toEntity() const;
};

struct TasksPageApiDto {
  std::optional<qint64> count, next, previous;
  std::optional<ReadOnlyList<TaskApiDto>> results;
  TARVO_STRICT_VALUE(TasksPageApiDto, count, next, previous, results)
  static TasksPageApiDto fromJson(const Json& json);
  TasksPageEntity toEntity() const;
};

struct TaskBoardColumnApiDto {
  Json key;
  std::optional<QString> label, code, color;
  std::optional<ReadOnlyList<TaskApiDto>> cards;
  std::optional<bool> hasMore;
  TARVO_STRICT_VALUE(TaskBoardColumnApiDto, key, label, code, color, cards, hasMore)
  static TaskBoardColumnApiDto fromJson(const Json& json);
  TaskBoardColumnEntity toEntity() const;
};

struct TaskBoardApiDto {
  std::optional<ReadOnlyList<TaskBoardColumnApiDto>> columns;
  TARVO_STRICT_VALUE(TaskBoardApiDto, columns)
  static TaskBoardApiDto fromJson(const Json& json);
  QList<TaskBoardColumnEntity> toEntity() const;
};

class TasksApiService {
public:
  explicit TasksApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<TasksPageApiDto> getTasks(QueryList query);
  QCoro::Task<TaskApiDto> getTask(qint64 id);
  QCoro::Task<Json> createTask(Json body);
  QCoro::Task<Json> updateTask(qint64 id, Json body);
  QCoro::Task<Json> addChecklistItem(qint64 id, Json body);
  QCoro::Task<TaskBoardApiDto> getBoard();

private:
  CrmCaller caller_;
};

// The create body: "title" trimmed, then the rest only when set.
Json newTaskBody(const CrmNewTask& task);

class TasksRepositoryImpl : public TasksRepository {
public:
  explicit TasksRepositoryImpl(std::shared_ptr<TasksApiService> api) : api_(std::move(api)) {}
  CrmResult<TasksPageEntity> getTasks(GetTasksUseCaseParams params) override;
  CrmResult<TaskEntity> getTask(qint64 id) override;
  CrmResult<QList<TaskBoardColumnEntity>> getBoard() override;
  CrmResult<std::optional<TaskEntity>> createTask(CrmNewTask task) override;
  CrmResult<std::optional<TaskEntity>> updateStatus(qint64 id,
                                                    std::optional<qint64> status) override;
  CrmResult<std::optional<TaskEntity>> updatePriority(qint64 id, qint64 priority) override;
  CrmResult<std::optional<TaskEntity>> updateOwner(qint64 id,
                                                   std::optional<QString> owner) override;
  CrmResult<std::optional<TaskChecklistItemEntity>> addChecklistItem(qint64 id, QString name,
                                                                     qint64 order) override;

private:
  CrmResult<std::optional<TaskEntity>> updateOne(QString operation, qint64 id, Json body);
  std::shared_ptr<TasksApiService> api_;
};

}  // namespace crm

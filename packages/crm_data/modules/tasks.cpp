/*
 * Carries CRM tasks between the service's JSON and the domain entities, in three layers. The API
 * service sends a request and, for reads, decodes the answer into DTOs; the DTOs' toEntity()
 * methods replace missing values with defaults and parse dates; the repository runs both steps
 * inside a try block and turns any exception into a left value. Writes take a slightly different
 * path: their answers stay raw JSON until carriesRecord() has decided whether there is a record to
 * decode. The request bodies are built here too, by newTaskBody() and the one-field update
 * methods.
 */
#include "crm_data/modules/tasks.h"

#include "common/parser.h"
#include "crm_data/models/crm_json.h"

namespace crm {

// These are the types the header declares with TARVO_WIRE_STRICT_VALUE. TasksPageApiDto uses
// TARVO_WIRE_PAGE instead and is not in the list.
TARVO_WIRE_IO(TaskLinkApiDto)
TARVO_WIRE_IO(TaskTypeIconApiDto)
TARVO_WIRE_IO(TaskTypeApiDto)
TARVO_WIRE_IO(TaskLabelApiDto)
TARVO_WIRE_IO(TaskPersonApiDto)
TARVO_WIRE_IO(TaskCurrencyApiDto)
TARVO_WIRE_IO(TaskOpportunityApiDto)
TARVO_WIRE_IO(TaskContactApiDto)
TARVO_WIRE_IO(TaskPipelineContextApiDto)
TARVO_WIRE_IO(TaskChecklistItemApiDto)
TARVO_WIRE_IO(TaskChecklistProgressApiDto)
TARVO_WIRE_IO(TaskApiDto)
TARVO_WIRE_IO(TaskBoardColumnApiDto)
TARVO_WIRE_IO(TaskBoardApiDto)

namespace {
// A name that is blank after trimming counts as missing, and the first and last names are joined
// instead. The result can be empty; no id is substituted here.
QString taskPersonName(const std::optional<QString>& name, const std::optional<QString>& first,
                       const std::optional<QString>& last) {
  if (auto trimmed = crmTrimmed(name)) return *trimmed;
  return (first.value_or(QString()) + ' ' + last.value_or(QString())).trimmed();
}

// An absent person stays absent, so the entity can tell "no owner" from an owner without a name.
// taskLabel() and taskLink() keep the same rule.
std::optional<TaskPersonEntity> taskPerson(const std::optional<TaskPersonApiDto>& p) {
  if (!p) return std::nullopt;
  return TaskPersonEntity{p->id, taskPersonName(p->name, p->firstName, p->lastName), p->email,
                          p->photo ? p->photo->file : std::nullopt};
}

std::optional<TaskLabelEntity> taskLabel(const std::optional<TaskLabelApiDto>& l) {
  if (!l) return std::nullopt;
  return TaskLabelEntity{l->id, l->name.value_or(QString()), l->code, l->color};
}

std::optional<TaskLinkEntity> taskLink(const std::optional<TaskLinkApiDto>& l) {
  if (!l) return std::nullopt;
  return l->toEntity();
}

// An answer that carries the changed record: an object whose "id" is an integer.
bool carriesRecord(const Json& answer) {
  if (!answer.is_object()) return false;
  const Json& id = crmMember(answer, "id");
  return id.is_number_integer() || id.is_number_unsigned();
}
}  // namespace

TaskLinkEntity TaskLinkApiDto::toEntity() const { return {id, name.value_or(QString())}; }

TaskChecklistItemEntity TaskChecklistItemApiDto::toEntity() const {
  return {id, name.value_or(QString()), isCompleted.value_or(false)};
}

// Absent texts become empty only where the entity needs a plain text, as with the title; the
// description and comment keep their "absent" state. Nested objects are converted only when
// present, and inner optionals such as the icon or currency are tested before they are read.
TaskEntity TaskApiDto::toEntity() const {
  TaskEntity e;
  e.id = id;
  e.title = title.value_or(QString());
  e.description = description;
  e.comment = comment;
  // Trimmed, so a result made of spaces reads as no result at all.
  e.completionResult = crmTrimmed(completionResult);
  e.startDate = crmDate(startDate);
  e.deadline = crmDate(deadline);
  e.completedAt = crmDate(completedAt);
  if (type)
    e.type = TaskTypeEntity{type->id, type->name.value_or(QString()),
                            type->icon ? type->icon->name : std::nullopt,
                            type->icon ? crmNonEmpty(type->icon->color) : std::nullopt};
  e.status = taskLabel(status);
  e.priority = taskLabel(priority);
  e.owner = taskPerson(owner);
  e.createdBy = taskPerson(createdBy);
  e.modifiedBy = taskPerson(modifiedBy);
  e.lead = taskLink(lead);
  if (opportunity)
    e.opportunity = TaskOpportunityEntity{
        opportunity->id, opportunity->name.value_or(QString()), opportunity->value,
        opportunity->currency ? opportunity->currency->symbol : std::nullopt};
  if (contact)
    e.contact = TaskContactEntity{
        contact->id,
        (contact->firstName.value_or(QString()) + ' ' + contact->lastName.value_or(QString()))
            .trimmed(),
        contact->email, contact->jobTitle};
  e.company = taskLink(company);
  if (pipelineContext) {
    e.pipeline = taskLink(pipelineContext->pipeline);
    e.stage = taskLink(pipelineContext->stage);
  }
  QList<TaskChecklistItemEntity> items;
  // Counted by hand as the fallback for a missing progress figure.
  qint64 ticked = 0;
  if (checklistItems)
    for (const auto& item : *checklistItems) {
      items << item.toEntity();
      // Comparing the optional with true leaves out both false and an unset flag.
      if (item.isCompleted == true) ++ticked;
    }
  e.checklist = items;
  // The service's progress wins, even when it disagrees with the list.
  e.checklistDone =
      checklistProgress && checklistProgress->completed ? *checklistProgress->completed : ticked;
  // Done and total fall back independently. If the progress carries completed 2 but no total and
  // the list has 5 items, the task shows 2 of 5.
  e.checklistTotal =
      checklistProgress && checklistProgress->total ? *checklistProgress->total : items.size();
  e.attachmentsCount = attachmentsCount.value_or(0);
  e.commentsCount = commentsCount.value_or(0);
  e.isReminder = isReminder.value_or(false);
  e.createdAt = crmDate(createdAt);
  e.modifiedAt = crmDate(modifiedAt);
  return e;
}

// A missing count is reported as 0 even if results are present, so it is not a substitute for the
// size of the list.
TasksPageEntity TasksPageApiDto::toEntity() const {
  return TasksPageEntity{count.value_or(0), next, previous, crmEntities(results)};
}

TaskBoardColumnEntity TaskBoardColumnApiDto::toEntity() const {
  TaskBoardColumnEntity e;
  // The key may be any JSON value and is flattened to text here; null becomes the empty text.
  e.key = key.is_null() ? QString() : textForm(key);
  e.label = label.value_or(QString());
  e.code = code;
  e.color = crmNonEmpty(color);
  e.tasks = crmEntities(cards);
  e.hasMore = hasMore.value_or(false);
  return e;
}

QList<TaskBoardColumnEntity> TaskBoardApiDto::toEntity() const { return crmEntities(columns); }

// Unset fields are left out of the body instead of being sent as null. The title is the exception:
// it is written even when trimming leaves it empty, so a caller that needs a title has to check
// before.
Json newTaskBody(const CrmNewTask& task) {
  Json body = Json::object();
  body["title"] = toStd(task.title.trimmed());
  // A description of nothing but spaces is treated as unset.
  if (auto description = crmTrimmed(task.description)) body["description"] = toStd(*description);
  if (task.deadline) body["deadline"] = toStd(formatToUtcIso(*task.deadline));
  if (task.owner) body["owner"] = toStd(*task.owner);
  if (task.lead) body["lead"] = *task.lead;
  if (task.opportunity) body["opportunity"] = *task.opportunity;
  if (task.contact) body["contact"] = *task.contact;
  if (task.company) body["company"] = *task.company;
  return body;
}

// Assembled as text, so no floating-point rounding can reach the 20 decimals. Position 12 gives
// "12." followed by 20 zeros.
QString checklistOrderText(qint64 position) {
  return QString::number(position) + QStringLiteral(".") + QString(20, QLatin1Char('0'));
}

QCoro::Task<TasksPageApiDto> TasksApiService::getTasks(QueryList query) {
  const Json answer = co_await caller_.typed("GET", QStringLiteral("tasks"), std::move(query));
  co_return TasksPageApiDto::fromJson(answer);
}

QCoro::Task<TaskApiDto> TasksApiService::getTask(qint64 id) {
  const Json answer = co_await caller_.typed("GET", QStringLiteral("tasks/%1").arg(id));
  co_return TaskApiDto::fromJson(answer);
}

// Returns the raw answer because a successful creation need not bring the task back; decoding it
// as a TaskApiDto at this point would take that choice from the repository. The empty braces fill
// the parameter before the body. updateTask() and addChecklistItem() work the same way.
QCoro::Task<Json> TasksApiService::createTask(Json body) {
  co_return co_await caller_.untyped("POST", QStringLiteral("tasks"), {}, std::move(body));
}

QCoro::Task<Json> TasksApiService::updateTask(qint64 id, Json body) {
  co_return co_await caller_.untyped("PATCH", QStringLiteral("tasks/%1").arg(id), {},
                                     std::move(body));
}

QCoro::Task<Json> TasksApiService::addChecklistItem(qint64 id, Json body) {
  co_return co_await caller_.untyped("POST", QStringLiteral("tasks/%1/checklist-items").arg(id), {},
                                     std::move(body));
}

// The board lives under a "v2/" path, unlike the other task requests.
QCoro::Task<TaskBoardApiDto> TasksApiService::getBoard() {
  const Json answer = co_await caller_.typed("GET", QStringLiteral("v2/tasks/board"));
  co_return TaskBoardApiDto::fromJson(answer);
}

// The parameters are taken by value, so the coroutine keeps its own copy across the suspension.
CrmResult<TasksPageEntity> TasksRepositoryImpl::getTasks(GetTasksUseCaseParams params) {
  try {
    QueryBuilder query;
    query.add(QStringLiteral("page"), params.page)
        .add(QStringLiteral("owner"), params.owner)
        .add(QStringLiteral("opportunity"), params.opportunity)
        .add(QStringLiteral("contact"), params.contact)
        .add(QStringLiteral("company"), params.company)
        .add(QStringLiteral("lead"), params.lead);
    const auto page = co_await api_->getTasks(query.build());
    // The conversion stays inside the try block, so an exception from it is reported as a failure
    // like one from the request.
    co_return page.toEntity();
  } catch (...) {
    // std::current_exception() has to be called inside the handler; outside it there would be no
    // exception to describe.
    co_return left(crmFailure(QStringLiteral("getTasks"), std::current_exception()));
  }
}

CrmResult<TaskEntity> TasksRepositoryImpl::getTask(qint64 id) {
  try {
    const auto task = co_await api_->getTask(id);
    co_return task.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getTask"), std::current_exception()));
  }
}

CrmResult<QList<TaskBoardColumnEntity>> TasksRepositoryImpl::getBoard() {
  try {
    const auto board = co_await api_->getBoard();
    co_return board.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getBoard"), std::current_exception()));
  }
}

// Has three outcomes: a failure, a success with the created task, and a success with an empty
// optional when the answer carries no record. The last must not be handled as an error, or a retry
// could create the task twice.
CrmResult<std::optional<TaskEntity>> TasksRepositoryImpl::createTask(CrmNewTask task) {
  try {
    const Json answer = co_await api_->createTask(newTaskBody(task));
    if (!carriesRecord(answer)) co_return std::optional<TaskEntity>();
    co_return std::optional<TaskEntity>(TaskApiDto::fromJson(answer).toEntity());
  } catch (...) {
    // The one failure in this class that is logged with CrmLogForm::withBody.
    co_return left(
        crmFailure(QStringLiteral("createTask"), std::current_exception(), CrmLogForm::withBody));
  }
}

// Common path of the status, priority and owner changes. The operation name serves only to label a
// failure, so each caller passes its own method name.
CrmResult<std::optional<TaskEntity>> TasksRepositoryImpl::updateOne(QString operation, qint64 id,
                                                                    Json body) {
  try {
    const Json answer = co_await api_->updateTask(id, std::move(body));
    if (!carriesRecord(answer)) co_return std::optional<TaskEntity>();
    co_return std::optional<TaskEntity>(TaskApiDto::fromJson(answer).toEntity());
  } catch (...) {
    co_return left(crmFailure(operation, std::current_exception()));
  }
}

CrmResult<std::optional<TaskEntity>> TasksRepositoryImpl::updateStatus(
    qint64 id, std::optional<qint64> status) {
  // An empty status is sent as an explicit null. Leaving the key out would send a body that names
  // no change.
  Json body{{"status", status ? Json(*status) : Json()}};
  co_return co_await updateOne(QStringLiteral("updateStatus"), id, std::move(body));
}

CrmResult<std::optional<TaskEntity>> TasksRepositoryImpl::updatePriority(qint64 id,
                                                                         qint64 priority) {
  Json body{{"priority", priority}};
  co_return co_await updateOne(QStringLiteral("updatePriority"), id, std::move(body));
}

CrmResult<std::optional<TaskEntity>> TasksRepositoryImpl::updateOwner(
    qint64 id, std::optional<QString> owner) {
  // As with the status, an empty owner goes out as null.
  Json body{{"owner", owner ? Json(toStd(*owner)) : Json()}};
  co_return co_await updateOne(QStringLiteral("updateOwner"), id, std::move(body));
}

// A new item starts unticked, and its order travels as decimal text and not as a JSON number. The
// name is sent as passed in, without the trimming a task title gets.
CrmResult<std::optional<TaskChecklistItemEntity>> TasksRepositoryImpl::addChecklistItem(
    qint64 id, QString name, qint64 order) {
  try {
    Json body = Json::object();
    body["name"] = toStd(name);
    body["is_completed"] = false;
    body["order"] = toStd(checklistOrderText(order));
    const Json answer = co_await api_->addChecklistItem(id, std::move(body));
    if (!carriesRecord(answer)) co_return std::optional<TaskChecklistItemEntity>();
    co_return std::optional<TaskChecklistItemEntity>(
        TaskChecklistItemApiDto::fromJson(answer).toEntity());
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("addChecklistItem"), std::current_exception()));
  }
}

}  // namespace crm

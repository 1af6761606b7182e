/*
 * Carries out the hiring requests: a filter or draft becomes a query or body, the service client
 * is awaited and its answer converted. Awaiting and converting share one try block, so an error in
 * either reaches hrmFailure with the operation's name. The two application actions go through one
 * helper that ignores the answer's content, and createTask treats reading its answer apart from
 * the request itself.
 */
#include "hrm_data/repositories_impl.h"

#include "hrm_data/candidate_mapper.h"
#include "hrm_data/hrm_data_module.h"

namespace hrm {

HrmResult<HrmCandidateEntity> CandidatesRepositoryImpl::getCandidate(qint64 id) {
  try {
    const Json answer = co_await api_->getCandidate(id);
    // An answer that is no object goes back with the failure, without a log line.
    if (!answer.is_object())
      co_return std::unexpected(
          Failure(UnexpectedAnswerFailure(QStringLiteral("a candidate object"), answer)));
    // The mapper coerces instead of throwing, so an object with unusable fields still gives a
    // candidate: {"id": "x"} comes back with id 0.
    co_return CandidateMapper::fromJson(answer);
  } catch (...) {
    co_return std::unexpected(hrmFailure(QStringLiteral("getCandidate"), std::current_exception()));
  }
}

HrmResult<void> CandidatesRepositoryImpl::send(QString operation, QCoro::Task<Json> request) {
  try {
    // A QCoro task hands over its exception when it is awaited, so the await has to stay inside
    // this try to become a Failure.
    co_await std::move(request);
    co_return Either<void>();
  } catch (...) {
    co_return std::unexpected(hrmFailure(operation, std::current_exception()));
  }
}

HrmResult<void> CandidatesRepositoryImpl::advanceApplication(qint64 applicationId) {
  auto request = api_->advanceApplication(applicationId);
  co_return co_await send(QStringLiteral("advanceApplication"), std::move(request));
}

Json CandidatesRepositoryImpl::refusalBody(const QString& comment, std::optional<qint64> reasonId) {
  Json body = Json::object();
  // The reason's key is always written, the comment's only when there is text: a blank comment
  // with reason 4 gives {"refusal_reason": 4}, and "Late " without a reason gives a null reason
  // and "Late".
  body["refusal_reason"] = reasonId ? Json(*reasonId) : Json();
  const QString trimmed = comment.trimmed();
  if (!trimmed.isEmpty()) body["comment"] = toStd(trimmed);
  return body;
}

HrmResult<void> CandidatesRepositoryImpl::refuseApplication(qint64 applicationId, QString comment,
                                                            std::optional<qint64> reasonId) {
  Json body = refusalBody(comment, reasonId);
  auto request = api_->refuseApplication(applicationId, std::move(body));
  co_return co_await send(QStringLiteral("refuseApplication"), std::move(request));
}

QueryList TasksRepositoryImpl::tasksQuery(const HrmTasksFilter& filter,
                                          std::optional<qint64> page) {
  // A filter day goes out as its calendar fields without a zone conversion, so 5 March 2024 is
  // "2024-03-05" wherever the program runs.
  const auto day = [](const std::optional<QDate>& date) -> std::optional<QString> {
    if (!date) return std::nullopt;
    return hrmDayText(*date);
  };
  std::optional<QString> search;
  // A search of spaces counts as no search; " ann " is sent as "ann".
  if (filter.search && !filter.search->trimmed().isEmpty()) search = filter.search->trimmed();
  return QueryBuilder()
      .add(QStringLiteral("page"), page)
      .add(QStringLiteral("completed"), filter.completed)
      .add(QStringLiteral("owner"), filter.assigneeId)
      .add(QStringLiteral("created_by"), filter.authorId)
      .add(QStringLiteral("deadline_start"), day(filter.deadlineFrom))
      .add(QStringLiteral("deadline_end"), day(filter.deadlineTo))
      .add(QStringLiteral("type"), filter.typeId)
      .add(QStringLiteral("priority"), filter.priorityId)
      .add(QStringLiteral("candidate"), filter.candidateId)
      .add(QStringLiteral("search"), search)
      .build();
}

HrmResult<TasksPageEntity> TasksRepositoryImpl::getTasks(HrmTasksFilter filter,
                                                         std::optional<qint64> page) {
  try {
    QueryList query = tasksQuery(filter, page);
    const TasksPageApiDto dto = co_await api_->getTasks(std::move(query));
    co_return dto.toEntity();
  } catch (...) {
    co_return std::unexpected(hrmFailure(QStringLiteral("getTasks"), std::current_exception()));
  }
}

Json TasksRepositoryImpl::taskBody(const HrmNewTask& task) {
  Json body = Json::object();
  body["title"] = toStd(task.title);
  body["type"] = task.typeId;
  body["candidate"] = task.candidateId;
  // Only the description is trimmed here; the title goes out exactly as given.
  const QString description = task.description.trimmed();
  if (!description.isEmpty()) body["description"] = toStd(description);
  if (task.ownerId) body["owner"] = toStd(*task.ownerId);
  if (task.priorityId) body["priority"] = *task.priorityId;
  // Unlike the filter's days, the deadline is an instant: 19:00 at +02:00 is written as 17:00 with
  // a Z.
  if (task.deadline) body["deadline"] = toStd(hrmUtcText(*task.deadline));
  return body;
}

HrmResult<std::optional<TaskEntity>> TasksRepositoryImpl::createTask(HrmNewTask task) {
  try {
    Json body = taskBody(task);
    const Json answer = co_await api_->createTask(std::move(body));
    // The created task is read when the answer holds one; an unreadable answer is still a
    // success, the task was made.
    std::optional<TaskEntity> created;
    // The strict reader throws without an id, so such an answer is passed over and gives a success
    // with no task. contains is asked first because a constant object may be indexed only by a key
    // it has.
    if (answer.is_object() && answer.contains("id") && !answer["id"].is_null()) {
      // This inner try keeps a reading error from the outer catch, which would report the creation
      // as failed.
      try {
        created = TaskApiDto::fromJson(answer).toEntity();
      } catch (const std::exception&) {
        created = std::nullopt;
      }
    }
    co_return created;
  } catch (...) {
    co_return std::unexpected(hrmFailure(QStringLiteral("createTask"), std::current_exception()));
  }
}

HrmResult<QList<HrmOptionEntity>> TasksRepositoryImpl::getOptions(HrmOptionKind kind) {
  try {
    // Stays empty if no case matches, and the result is then an empty list, not a failure.
    std::optional<DropdownPageApiDto> page;
    switch (kind) {
      case HrmOptionKind::users:
        page = co_await api_->getUsers();
        break;
      case HrmOptionKind::taskTypes:
        page = co_await api_->getTaskTypes();
        break;
      case HrmOptionKind::priorities:
        page = co_await api_->getTaskPriorities();
        break;
      case HrmOptionKind::refusalReasons:
        page = co_await api_->getRefusalReasons();
        break;
    }
    co_return page ? page->toEntity() : QList<HrmOptionEntity>();
  } catch (...) {
    // The lists share this method, so the kind joins the operation's text to tell them apart in
    // the log.
    co_return std::unexpected(
        hrmFailure(QStringLiteral("getOptions ") + enumText(kind), std::current_exception()));
  }
}

}  // namespace hrm

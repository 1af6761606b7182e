#pragma once
// The task service's repositories in memory for the tasks screens' tests, registered once in the
// process's container with the use cases over them. Answers are queued per operation; an update
// can be held until the test releases it, to stage changes that overlap.
#include "common/domain_resources/injector.h"
#include "tasks/task_view_item.h"
#include "tasks_domain/injector.h"
#include "tasks_domain/repositories.h"

#include <qcoro/qcorosignal.h>
#include <QObject>

namespace taskstest {

using namespace tms;

class Gate : public QObject {
  Q_OBJECT
signals:
  void opened();
};

struct HeldUpdate {
  qint64 taskId = 0;
  std::optional<QList<qint64>> assigneeIds;
  std::optional<TaskPriorityLevel> priority;
  std::optional<qint64> statusId;
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  std::optional<Either<std::optional<TaskEntity>>> result;
};

class FakeTmsRepository : public TasksRepository,
                          public ProjectsRepository,
                          public UsersRepository {
public:
  // Queued answers, taken in order; an empty queue answers a ServerFailure(-1).
  QList<Either<ProjectsPageEntity>> projectPages;
  QList<Either<TasksPageEntity>> taskPages;
  QList<Either<MyTasksSummaryEntity>> summaries;
  Either<QList<TaskStatusEntity>> statuses = QList<TaskStatusEntity>{};
  // When set, updates wait for `release`; otherwise they answer `updateAnswer`.
  bool holdUpdates = false;
  Either<std::optional<TaskEntity>> updateAnswer = std::optional<TaskEntity>{};
  QList<std::shared_ptr<HeldUpdate>> updates;
  int projectCalls = 0, taskCalls = 0, summaryCalls = 0, statusCalls = 0;

  void reset() { *this = FakeTmsRepository(); }
  static Failure lost() { return ServerFailure(Json(), -1); }

  // Answers a held update; its caller resumes on the next turn of the event loop.
  void release(int index, Either<std::optional<TaskEntity>> result) {
    auto held = updates.at(index);
    held->result = std::move(result);
    emit held->gate->opened();
  }

  // When set, that call of `getTasks` (counted from 1) waits for `releaseTasks`.
  std::optional<int> holdTaskCall;
  std::shared_ptr<Gate> tasksGate = std::make_shared<Gate>();
  void releaseTasks() {
    holdTaskCall.reset();
    emit tasksGate->opened();
  }
  TmsResult<TasksPageEntity> getTasks(int, qint64) override {
    ++taskCalls;
    if (holdTaskCall && *holdTaskCall == taskCalls) {
      auto gate = tasksGate;
      co_await qCoro(gate.get(), &Gate::opened);
    }
    co_return taskPages.isEmpty() ? Either<TasksPageEntity>(std::unexpected(lost()))
                                  : taskPages.takeFirst();
  }
  TmsResult<std::optional<TaskEntity>> updateTask(qint64 taskId,
                                                  std::optional<QList<qint64>> assigneeIds,
                                                  std::optional<TaskPriorityLevel> priority,
                                                  std::optional<qint64> statusId) override {
    auto held = std::make_shared<HeldUpdate>();
    held->taskId = taskId;
    held->assigneeIds = assigneeIds;
    held->priority = priority;
    held->statusId = statusId;
    updates << held;
    if (!holdUpdates) co_return updateAnswer;
    auto gate = held->gate;
    co_await qCoro(gate.get(), &Gate::opened);
    co_return *held->result;
  }
  TmsResult<MyTasksSummaryEntity> getMyTasksSummary() override {
    ++summaryCalls;
    co_return summaries.isEmpty() ? Either<MyTasksSummaryEntity>(std::unexpected(lost()))
                                  : summaries.takeFirst();
  }
  TmsResult<QList<TaskStatusEntity>> getStatuses() override {
    ++statusCalls;
    co_return statuses;
  }
  // With `holdProjects`, project pages wait for `releaseProjects`.
  bool holdProjects = false;
  std::shared_ptr<Gate> projectsGate = std::make_shared<Gate>();
  void releaseProjects() {
    holdProjects = false;
    emit projectsGate->opened();
  }
  TmsResult<ProjectsPageEntity> getProjects(int) override {
    ++projectCalls;
    if (holdProjects) {
      auto gate = projectsGate;
      co_await qCoro(gate.get(), &Gate::opened);
    }
    co_return projectPages.isEmpty() ? Either<ProjectsPageEntity>(std::unexpected(lost()))
                                     : projectPages.takeFirst();
  }
  // Creations wait for `releaseCreate` while updates are held.
  QList<NewProject> createdProjects;
  std::shared_ptr<Gate> createGate = std::make_shared<Gate>();
  std::optional<Either<std::optional<ProjectEntity>>> createAnswer;
  void releaseCreate(Either<std::optional<ProjectEntity>> answer) {
    createAnswer = std::move(answer);
    emit createGate->opened();
  }
  TmsResult<std::optional<ProjectEntity>> createProject(NewProject project) override {
    createdProjects << project;
    if (!holdUpdates) co_return std::optional<ProjectEntity>{};
    auto gate = createGate;
    co_await qCoro(gate.get(), &Gate::opened);
    co_return *createAnswer;
  }
  // User pages: each call is recorded; answered at once from `userPages` (by page number, empty
  // pages beyond), or, with `holdUsers`, when `releaseUsers` answers it.
  struct UsersCall {
    int page;
    QString search;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::optional<Either<UsersPageEntity>> answer;
  };
  QList<std::shared_ptr<UsersCall>> userCalls;
  QList<UsersPageEntity> userPages;
  bool holdUsers = false;
  void releaseUsers(int index, Either<UsersPageEntity> answer) {
    auto call = userCalls.at(index);
    call->answer = std::move(answer);
    emit call->gate->opened();
  }
  TmsResult<UsersPageEntity> getUsers(int page, QString search) override {
    auto call = std::make_shared<UsersCall>();
    call->page = page;
    call->search = search;
    userCalls << call;
    if (!holdUsers) co_return page - 1 < userPages.size() ? userPages[page - 1] : UsersPageEntity{};
    auto gate = call->gate;
    co_await qCoro(gate.get(), &Gate::opened);
    co_return *call->answer;
  }
};

// The one fake of the process, registered (with the use cases) at first use and emptied for
// every test by `freshTmsWorld`.
FakeTmsRepository& tmsRepository();
FakeTmsRepository& freshTmsWorld(bool hasTaskService = true);

inline ProjectEntity project(qint64 id, const QString& name) {
  ProjectEntity p;
  p.id = id;
  p.name = name;
  return p;
}

inline ProjectsPageEntity projectsPage(QList<ProjectEntity> projects, bool hasMore) {
  const qint64 count = projects.size();
  return ProjectsPageEntity{.count = count, .hasMore = hasMore, .projects = std::move(projects)};
}

inline TaskStatusEntity status(qint64 id, const QString& name, const QString& state,
                               bool closed = false) {
  return TaskStatusEntity{.id = id,
                          .name = name,
                          .state = state,
                          .stateGroup = state,
                          .position = id,
                          .isClosed = closed};
}

inline TaskRow localRow(const QString& title, std::optional<QDateTime> due,
                        TaskPriority priority = TaskPriority::normal) {
  auto row = std::make_shared<TaskViewItem>();
  row->key = QStringLiteral("T-1");
  row->title = title;
  row->source = TaskSource::personal;
  row->priority = priority;
  row->due = std::move(due);
  return row;
}

}  // namespace taskstest

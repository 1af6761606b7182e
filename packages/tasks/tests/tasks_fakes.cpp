/*
 * Puts one in-memory repository behind three interfaces on first use, then resets that object in
 * place for each test, so what the container handed out earlier keeps pointing at it.
 */
#include "tasks_fakes.h"

namespace taskstest {

FakeTmsRepository& tmsRepository() {
  static auto repository = [] {
    auto fake = std::make_shared<FakeTmsRepository>();
    auto& locator = getIt();
    locator.registerLazy<TasksRepository>([fake] { return fake; });
    locator.registerLazy<ProjectsRepository>([fake] { return fake; });
    locator.registerLazy<UsersRepository>([fake] { return fake; });
    initTmsDomain(locator);
    return fake;
  }();
  return *repository;
}

FakeTmsRepository& freshTmsWorld(bool hasTaskService) {
  auto& fake = tmsRepository();
  // Assignment keeps the address that the registered lambdas share.
  fake.reset();
  taskServiceProbe() = [hasTaskService] { return hasTaskService; };
  return fake;
}

}  // namespace taskstest

#include "moc_tasks_fakes.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

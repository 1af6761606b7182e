#include "tasks_domain/injector.h"

#include "tasks_domain/usecases.h"

namespace tms {

namespace {
template <class UseCase>
void addTmsUseCase(ServiceLocator& locator) {
  ServiceLocator* l = &locator;
  locator.registerLazy<UseCase>(
      [l] { return std::make_shared<UseCase>(l->get<typename UseCase::RepositoryType>()); });
}
}  // namespace

ServiceLocator& initTmsDomain(ServiceLocator& locator) {
  addTmsUseCase<GetMyTasksSummaryUseCase>(locator);
  addTmsUseCase<GetTaskStatusesUseCase>(locator);
  addTmsUseCase<GetTasksUseCase>(locator);
  addTmsUseCase<UpdateTaskUseCase>(locator);
  addTmsUseCase<GetUsersUseCase>(locator);
  addTmsUseCase<CreateProjectUseCase>(locator);
  addTmsUseCase<GetProjectsUseCase>(locator);
  return locator;
}

}  // namespace tms

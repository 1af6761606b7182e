/*
 * Registers the hiring use cases with the service locator, each built on the repository its
 * RepositoryType names.
 */
#include "hrm_domain/injector.h"

#include "hrm_domain/usecases.h"

namespace hrm {

namespace {
template <class UseCase>
void addHrmUseCase(ServiceLocator& locator) {
  // The factory keeps this pointer and looks the repository up when it runs, so the locator must
  // outlive its registrations.
  ServiceLocator* l = &locator;
  locator.registerLazy<UseCase>(
      [l] { return std::make_shared<UseCase>(l->get<typename UseCase::RepositoryType>()); });
}
}  // namespace

ServiceLocator& initHrmDomain(ServiceLocator& locator) {
  addHrmUseCase<CreateTaskUseCase>(locator);
  addHrmUseCase<GetTaskFilterOptionsUseCase>(locator);
  addHrmUseCase<GetTasksUseCase>(locator);
  addHrmUseCase<AdvanceApplicationUseCase>(locator);
  addHrmUseCase<GetCandidateUseCase>(locator);
  addHrmUseCase<RefuseApplicationUseCase>(locator);
  return locator;
}

}  // namespace hrm

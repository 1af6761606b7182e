/*
 * Each factory fetches OfficeRepository only when it runs, so the repository may be registered
 * after this call but before a use case is first requested.
 */
#include "office_domain/injector.h"

#include "common/domain_resources/injector.h"
#include "office_domain/usecases/office_usecases.h"

namespace {
template <class T>
void lazyOnRepository(ServiceLocator& locator) {
  // The factories keep this raw pointer, so the locator must outlive them.
  ServiceLocator* l = &locator;
  locator.registerLazy<T>([l] { return std::make_shared<T>(l->get<OfficeRepository>()); });
}
}  // namespace

ServiceLocator& initOfficeDomain(ServiceLocator& locator) {
  lazyOnRepository<AnswerKnockUseCase>(locator);
  lazyOnRepository<GetOfficeLobbyUseCase>(locator);
  lazyOnRepository<JoinRoomUseCase>(locator);
  lazyOnRepository<KnockUseCase>(locator);
  lazyOnRepository<CancelKnockUseCase>(locator);
  lazyOnRepository<ParseKnockEventUseCase>(locator);
  return locator;
}

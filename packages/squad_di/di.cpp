/*
 * Waits for the data layer's setup before running the domain layer's.
 */
#include "squad_di/di.h"

#include "squad_data/injector.h"
#include "squad_domain/injector.h"

QCoro::Task<void> initSquadDi(ServiceLocator& locator) {
  co_await initSquadData(locator);
  initSquadDomain(locator);
}

/*
 * Waits for the data layer's setup before running the domain layer's.
 */
#include "super_di/di.h"

#include "super_data/injector.h"
#include "super_domain/injector.h"

QCoro::Task<void> initSuperDi(ServiceLocator& locator) {
  co_await initSuperData(locator);
  initSuperDomain(locator);
}

/*
 * Waits for the data step, so an exception there ends the coroutine before the domain step.
 */
#include "di/relationship.h"

#include "relationship_data/injector.h"
#include "relationship_domain/injector.h"

namespace networking {

QCoro::Task<void> initDi(ServiceLocator& locator) {
  co_await initNetworkingData(locator);
  initNetworkingDomain(locator);
}

}  // namespace networking

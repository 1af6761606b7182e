/*
 * An exception from the awaited data step ends the coroutine before the domain step registers
 * anything.
 */
#include "di/agents.h"

#include "agents_data/injector.h"
#include "agents_domain/injector.h"

QCoro::Task<void> initAgentsDi(ServiceLocator& locator) {
  co_await initSquadData(locator);
  initSquadDomain(locator);
}

#pragma once
// The agents data package's registrations, in order: the store "squadStore" (opened and awaited
// first), the clients "common_squad_dio" and "squad_dio" (a new one per request), the local
// sources, the REST services and the repositories.
#include "common/domain_resources/injector.h"

QCoro::Task<void> initSquadData(ServiceLocator& locator);

#pragma once
// The AI agents' registrations: the agents data package (awaited: it opens the agents store),
// then the agents domain package.
#include "common/domain_resources/injector.h"

QCoro::Task<void> initAgentsDi(ServiceLocator& locator);

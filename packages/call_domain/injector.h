#pragma once
// The calls' use cases, each over the registered CallRepository, one instance made on first use.
#include "common/domain_resources/injector.h"

ServiceLocator& initCallDomain(ServiceLocator& locator);

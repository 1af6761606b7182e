#pragma once
#include "common/domain_resources/injector.h"

namespace tms {
// The seven use cases, lazy singletons over the repositories the data side registered.
ServiceLocator& initTmsDomain(ServiceLocator& locator);
}  // namespace tms

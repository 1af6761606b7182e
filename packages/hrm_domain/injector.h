#pragma once
#include "common/domain_resources/injector.h"

namespace hrm {
// The six use cases, lazy singletons over the repositories the data side registered.
ServiceLocator& initHrmDomain(ServiceLocator& locator);
}  // namespace hrm

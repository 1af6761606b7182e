#pragma once
// The relationship mini-app's registrations, run at its first opening (never at start-up): the
// data package (awaited: it opens the relationship store), then the use cases.
#include "common/domain_resources/injector.h"

namespace networking {
QCoro::Task<void> initDi(ServiceLocator& locator);
}

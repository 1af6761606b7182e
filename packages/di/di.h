#pragma once
// Fills the one dependency container in its fixed start-up order. Packages that register at
// start-up add their step here, in their place in the order.
#include "common/domain_resources/injector.h"

#include <qcoro/qcorotask.h>

QCoro::Task<void> initDependencies(ServiceLocator& locator);

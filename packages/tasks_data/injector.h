#pragma once
#include "common/domain_resources/injector.h"
#include "tasks_data/tms_data_module.h"

namespace tms {
// The task client (a factory under "tms_dio": each service client builds its own), the three
// service clients and the three repositories, lazy singletons in that order.
ServiceLocator& initTmsData(ServiceLocator& locator, TmsTimeouts timeouts = {});
// The data side, then the domain's use cases.
void initTmsDi(ServiceLocator& locator);
}  // namespace tms

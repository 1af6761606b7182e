#pragma once
#include "common/domain_resources/injector.h"
#include "hrm_data/hrm_data_module.h"

namespace hrm {
// The hiring client (a factory under "hrm_dio": each service client builds its own), the two
// service clients and the two repositories, lazy singletons in that order.
ServiceLocator& initHrmData(ServiceLocator& locator, HrmTimeouts timeouts = {});
}  // namespace hrm

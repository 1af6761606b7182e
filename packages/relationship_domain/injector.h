#pragma once
// The relationship use cases, one instance each, made on first use from their repositories.
#include "common/domain_resources/injector.h"

namespace networking {
void initNetworkingDomain(ServiceLocator& locator);
}

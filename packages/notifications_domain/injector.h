#pragma once
// The notifications domain's registrations: every use case, one instance each, built on first use.
#include "common/domain_resources/injector.h"

ServiceLocator& initNotificationsDomain(ServiceLocator& locator);

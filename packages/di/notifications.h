#pragma once
// The notifications area's registrations (its data package, then its domain package) and the
// push manager's platform layer: this platform has no push provider, so it answers "no token".
#include "common/domain_resources/injector.h"

void initNotificationsDi(ServiceLocator& locator);

#pragma once
// The notifications data registrations: the client "notifications_dio" (a new one per request),
// the service client and the repository (one instance each).
#include "common/domain_resources/injector.h"

ServiceLocator& initNotificationsData(ServiceLocator& locator);

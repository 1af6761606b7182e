#pragma once
// The relationship data registrations: the store "networkingAppStore" (opened and awaited), the
// clients "relationship_client", "media_client" and "main_client" (a new one per request), and one
// instance each of the service clients, local sources and repositories, made on first use.
#include "common/domain_resources/injector.h"

namespace networking {
QCoro::Task<void> initNetworkingData(ServiceLocator& locator);
}

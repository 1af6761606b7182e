#pragma once
// The CRM area's registrations: its data package (the client "crm_dio", the service clients and
// repositories), then its domain package (every use case). The CRM screens take their use cases
// from the container; nothing here talks to the service before a screen asks.
#include "common/domain_resources/injector.h"

void initCrmDi(ServiceLocator& locator);

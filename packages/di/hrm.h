#pragma once
// The hiring area's registrations: its data package (the client "hrm_dio", the service clients and
// repositories), then its domain package (the six use cases). Nothing talks to the service before
// a hiring screen asks.
#include "common/domain_resources/injector.h"

void initHrmDi(ServiceLocator& locator);

#pragma once
// The calls area's registrations: its data package (the calls client, CallApiService,
// CallRepository), then its domain package (the use cases). Runs once: a second call (the calls
// module's own initialisation after start-up made them) changes nothing.
#include "common/domain_resources/injector.h"

void initCallsDi(ServiceLocator& locator);

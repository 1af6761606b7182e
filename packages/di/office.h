#pragma once
// The virtual office's registrations: its data package (the office client, OfficeApiService,
// OfficeRepository), then its domain package (the six use cases). Runs once.
#include "common/domain_resources/injector.h"

void initOfficeDi(ServiceLocator& locator);

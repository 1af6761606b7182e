#pragma once
// The sign-in area's registrations: the sign-in data package, then the sign-in domain package.
#include "common/domain_resources/injector.h"

void initAuthDi(ServiceLocator& locator);

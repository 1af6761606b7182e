#pragma once
// The account core's domain registrations: every use case, one instance each, built on first use.
#include "common/domain_resources/injector.h"

ServiceLocator& initSuperDomain(ServiceLocator& locator);

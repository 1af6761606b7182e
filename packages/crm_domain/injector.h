#pragma once
// The CRM domain's registrations: every use case, one instance each, built on first use over the
// repository the CRM data registrations provide.
#include "common/domain_resources/injector.h"

ServiceLocator& initCrmDomain(ServiceLocator& locator);

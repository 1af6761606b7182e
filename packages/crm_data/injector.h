#pragma once
// The CRM data registrations: the client "crm_dio" (a new one at every request, so each service
// client has its own), then each service client and repository, one instance each, built on
// first use.
#include "common/domain_resources/injector.h"
#include "crm_data/crm_data_module.h"

ServiceLocator& initCrmData(ServiceLocator& locator, CrmTimeouts timeouts = {});

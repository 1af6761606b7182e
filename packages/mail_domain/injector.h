#pragma once
// The mail use cases, each one instance over the registered MailRepository.
#include "common/domain_resources/injector.h"

ServiceLocator& initMailDomain(ServiceLocator& locator);

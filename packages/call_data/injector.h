#pragma once
// The calls' data registrations, in order: the calls client "calls_dio" (a new one per request),
// CallApiService and CallRepository (one instance each, made on first use). The tokens recorded
// for calls are forgotten when the session signs out.
#include "common/domain_resources/injector.h"

ServiceLocator& initCallData(ServiceLocator& locator);

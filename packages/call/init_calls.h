#pragma once
// The calls area's start-up: its data and use cases, the call-interface facade, and the chat's
// call buttons routed to the call window.
#include "common/domain_resources/core/failure.h"

#include <qcoro/qcorotask.h>

class ServiceLocator;

QCoro::Task<Either<void>> initCalls(ServiceLocator& locator);

#pragma once
// The calls area's start-up: its data and use cases, the call-interface facade, and the chat's
// call buttons routed to the call window; and the pages it adds to the router.
#include "common/domain_resources/core/failure.h"

#include <qcoro/qcorotask.h>

class ServiceLocator;

QCoro::Task<Either<void>> initCalls(ServiceLocator& locator);
// "CallPage", the call window's page, and "RoomPage", the voice room with an AI agent.
void registerCallPages();

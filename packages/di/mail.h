#pragma once
// The mail area's registrations: its data package (clients, core source, JMAP client,
// repository), then its use cases.
#include "common/domain_resources/injector.h"

void initMailDi(ServiceLocator& locator);

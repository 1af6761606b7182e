#pragma once
// The account core's registrations: its data package (which opens the account store and waits
// for it), then its domain package.
#include "common/domain_resources/injector.h"

#include <qcoro/qcorotask.h>

QCoro::Task<void> initAccountDi(ServiceLocator& locator);

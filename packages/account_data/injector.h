#pragma once
// The account core's data registrations. The keyring storage, its preferences source and the
// templates service exist before the account store is opened; the store is opened (awaited) and
// registered as "superAppStore" before everything else. An error opening it leaves the function.
#include "common/domain_resources/injector.h"

QCoro::Task<void> initSuperData(ServiceLocator& locator);

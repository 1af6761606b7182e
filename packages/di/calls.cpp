/*
 * Takes an already registered CallRepository as the sign that both steps have run.
 */
#include "di/calls.h"

#include "call_data/injector.h"
#include "call_domain/injector.h"
#include "call_domain/repositories/call_repository.h"

void initCallsDi(ServiceLocator& locator) {
  if (locator.isRegistered<CallRepository>()) return;
  initCallData(locator);
  initCallDomain(locator);
}

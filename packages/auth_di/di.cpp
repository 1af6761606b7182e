/*
 * Sets up auth on one locator, data first, then domain.
 */
#include "auth_di/di.h"

#include "auth_data/injector.h"
#include "auth_domain/injector.h"

void initAuthDi(ServiceLocator& locator) {
  initAuthData(locator);
  initAuthDomain(locator);
}

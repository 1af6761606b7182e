/*
 * Fills the container synchronously, data registrations first, then the domain ones.
 */
#include "di/crm.h"

#include "crm_data/injector.h"
#include "crm_domain/injector.h"

void initCrmDi(ServiceLocator& locator) {
  initCrmData(locator);
  initCrmDomain(locator);
}

/*
 * Both steps live in the hrm namespace and run synchronously, data before domain.
 */
#include "di/hrm.h"

#include "hrm_data/injector.h"
#include "hrm_domain/injector.h"

void initHrmDi(ServiceLocator& locator) {
  hrm::initHrmData(locator);
  hrm::initHrmDomain(locator);
}

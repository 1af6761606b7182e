/*
 * A registered OfficeRepository turns the whole call into a no-op; otherwise data registers before
 * domain.
 */
#include "di/office.h"

#include "office_data/injector.h"
#include "office_domain/injector.h"
#include "office_domain/repositories/office_repository.h"

void initOfficeDi(ServiceLocator& locator) {
  if (locator.isRegistered<OfficeRepository>()) return;
  initOfficeData(locator);
  initOfficeDomain(locator);
}

/*
 * Registers synchronously, with the data step before the domain step.
 */
#include "di/mail.h"

#include "mail_data/injector.h"
#include "mail_domain/injector.h"

void initMailDi(ServiceLocator& locator) {
  initMailData(locator);
  initMailDomain(locator);
}

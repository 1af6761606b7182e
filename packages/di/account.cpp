/*
 * The domain step runs only after the awaited data step finishes, so an exception there leaves it
 * unrun.
 */
#include "di/account.h"

#include "account_data/injector.h"
#include "account_domain/injector.h"

QCoro::Task<void> initAccountDi(ServiceLocator& locator) {
  co_await initSuperData(locator);
  initSuperDomain(locator);
}

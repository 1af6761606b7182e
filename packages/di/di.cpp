#include "di/di.h"

QCoro::Task<void> initDependencies(ServiceLocator& locator) {
  // 1. The common package: the session object.
  initCommonDi(locator);
  co_return;
}

#pragma once
// A mini-app that starts lazily: it adds its registrations to the container the first time it is
// needed (`init`) and opens its main page on request (`open`, only after `init` completed).
#include "common/domain_resources/core/failure.h"
#include "common/domain_resources/injector.h"

#include <qcoro/qcorotask.h>

class AppModule {
public:
  virtual ~AppModule() = default;
  // The bus tag that opens the module; unique among the registered modules.
  virtual QString eventTag() const = 0;
  // A module with nothing to register completes at once.
  virtual QCoro::Task<Either<void>> init(ServiceLocator& locator) = 0;
  virtual void open() = 0;
};

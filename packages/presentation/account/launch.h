#pragma once
// Runs one use-case call the way every account screen does: its busy identifiers are held while it
// runs, a failure (also one thrown on the way) is shown as the usual error snack bar, and the
// result goes back to the caller.
#include "shared/controllers/base/base_getx_controller.h"

#include <QPointer>

template <class R>
QCoro::Task<Either<R>> launchGuarded(BaseGetXController* controller, QCoro::Task<Either<R>> task,
                                     QStringList ids, bool shouldHandleError = true) {
  QPointer<BaseGetXController> self(controller);
  if (self) self->addPendingIds(ids);
  std::optional<Either<R>> result;
  try {
    result.emplace(co_await std::move(task));
  } catch (...) {
    result.emplace(left(failureFromException(std::current_exception())));
  }
  if (self) self->removePendingIds(ids);
  else rootPersistentController().removePendingIds(ids);
  if (!result->has_value() && self) self->handleResponse(result->error(), shouldHandleError);
  co_return std::move(*result);
}

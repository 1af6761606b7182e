#pragma once
// Runs one use-case call the way every account screen does: its busy identifiers are held while it
// runs, a failure (also one thrown on the way) is shown as the usual error snack bar, and the
// result goes back to the caller.
#include "ui_kit/controllers/base/base_getx_controller.h"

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
  if (self)
    self->removePendingIds(ids);
  else
    rootPersistentController().removePendingIds(ids);
  if (!result->has_value() && self) self->handleResponse(result->error(), shouldHandleError);
  co_return std::move(*result);
}

// For use cases that answer nothing but success or a failure: runs the call as above, then hands
// the result to the callback while the controller still exists.
template <class U, class P>
void launchNoReturn(BaseGetXController* controller, std::shared_ptr<U> useCase, P params,
                    QStringList ids, std::function<void(const Either<void>&)> callback) {
  [](QPointer<BaseGetXController> self, std::shared_ptr<U> useCase, P params, QStringList ids,
     std::function<void(const Either<void>&)> callback) -> QCoro::Task<void> {
    auto task = useCase->call(params);
    const Either<void> result = co_await launchGuarded<void>(self.data(), std::move(task), ids);
    if (self && callback) callback(result);
  }(QPointer<BaseGetXController>(controller), std::move(useCase), std::move(params), std::move(ids),
                                                        std::move(callback));
}

/*
 * Runs a caller's callback for a page, either directly with its value returned, or as a coroutine
 * whose result arrives later through `finished`. Each constructor sets one of the two functions,
 * and `call` picks the path by which one is set.
 */
#include "conversation/router/route_action.h"

#include "common/detached_task.h"

#include <QPointer>

RouteAction::RouteAction(Sync run, QObject* parent) : QObject(parent), sync_(std::move(run)) {}

RouteAction::RouteAction(Async run, QObject* parent) : QObject(parent), async_(std::move(run)) {}

QVariant RouteAction::call(const QVariant& value) {
  if (sync_) return sync_(value);
  if (!async_) return {};
  QPointer<RouteAction> self(this);
  // The callback and value are passed as copies, so the work can finish after this object is
  // deleted; only the signal is then skipped.
  detachLogged(
      [](QPointer<RouteAction> self, Async run, QVariant value) -> QCoro::Task<void> {
        auto task = run(std::move(value));
        const QVariant result = co_await std::move(task);
        // The page may have gone, and this object with it, while the work ran.
        if (self) emit self->finished(result);
      }(self, async_, value),
      "a chat page's action");
  return {};
}

RouteAction* routeAction(std::function<void(const QVariant&)> run, QObject* parent) {
  if (!run) return nullptr;
  return new RouteAction(RouteAction::Sync([run = std::move(run)](const QVariant& value) {
                           run(value);
                           return QVariant();
                         }),
                         parent);
}

#include "moc_route_action.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

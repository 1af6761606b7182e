#include "ui_kit/controllers/base/base_getx_controller.h"

#include "desktop/app_lifecycle.h"

#include "common/logger.h"
#include "desktop/app_router.h"
#include "ui_kit/controllers/base/error_parser.h"

#include <QGuiApplication>

bool BaseGetXController::containPendingKeys(const QStringList& ids) const {
  for (const QString& id : ids)
    if (pendingIds_.contains(id)) return true;
  return false;
}

void BaseGetXController::addPendingIds(const QStringList& ids) {
  if (ids.isEmpty()) return;
  pendingIds_ += ids;
  emit pendingIdsChanged();
  rootPersistentController().addPendingIds(ids);
}

void BaseGetXController::removePendingIds(const QStringList& ids) {
  if (ids.isEmpty()) return;
  for (const QString& id : ids) pendingIds_.removeAll(id);
  emit pendingIdsChanged();
  rootPersistentController().removePendingIds(ids);
}

void BaseGetXController::release(const QPointer<BaseGetXController>& self, const QStringList& ids) {
  if (self)
    self->removePendingIds(ids);
  else
    rootPersistentController().removePendingIds(ids);
}

void BaseGetXController::handleThrown(const QPointer<BaseGetXController>& self) {
  const Failure failure = failureFromException(std::current_exception());
  consoleLog(QStringLiteral("use case failed: ") + failureLogText(failure));
  if (self) self->handleResponse(failure);
}

void BaseGetXController::handleResponse(const Failure& failure, bool shouldHandleError) {
  if (!shouldHandleError) return;
  const ErrorViewModel error = parseErrorMessage(failure);
  if (!error.detail) return;
  if (AppRouter::hasNavigationContext() && !error.detail->isEmpty())
    AppRouter::showSnackBar(*error.detail, /*isError=*/true);
}

void BaseGetXController::onInit() {
  eventSubscription_.cancel();
  eventSubscription_ = rootPersistentController().eventBus.stream().listen(
      [this](const EventViewModel& event) { onNewEvent(event); });
  // The application's place on the desktop as the lifecycle tracker works it out: Qt's own
  // application state never reports "hidden" on X11, the main window's visibility does.
  lifecycle_ = connect(&AppLifecycle::instance(), &AppLifecycle::changed, this,
                       [this](AppLifecycleState state) {
                         switch (state) {
                           case AppLifecycleState::resumed:
                             onResumed();
                             break;
                           case AppLifecycleState::inactive:
                             onInactive();
                             break;
                           case AppLifecycleState::hidden:
                             onHidden();
                             break;
                           case AppLifecycleState::paused:
                             onPaused();
                             break;
                           case AppLifecycleState::detached:
                             onDetached();
                             break;
                         }
                       });
}

void BaseGetXController::onClose() {
  eventSubscription_.cancel();
  disconnect(lifecycle_);
  rootPersistentController().removePendingIds(QStringList(pendingIds_));
}

#include "moc_base_getx_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

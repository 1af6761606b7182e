#pragma once
// The base of every screen controller: runs use cases with one call that marks the operation busy,
// shows a failure's text as an error snack bar and hands the result on; keeps the controller's
// busy identifiers and mirrors them into the app-wide list; connects the controller to the bus.
#include "common/domain_resources/core/usecase.h"
#include "common/domain_resources/injector.h"
#include "ui_kit/controllers/base/controller.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <QPointer>
#include <QStringList>

class BaseGetXController : public Controller {
  Q_OBJECT
  Q_PROPERTY(QStringList pendingIds READ pendingIds NOTIFY pendingIdsChanged)
public:
  using Controller::Controller;

  const QStringList& pendingIds() const { return pendingIds_; }
  Q_INVOKABLE bool containPendingKey(const QString& id) const { return pendingIds_.contains(id); }
  bool containPendingKeys(const QStringList& ids) const;

  void addPendingIds(const QStringList& ids);
  void removePendingIds(const QStringList& ids);

  void emitEvent(EventViewModel event) { rootPersistentController().addNewEvent(std::move(event)); }

  // Shows the failure's text as an error snack bar, unless told not to or there is nothing to show.
  void handleResponse(const Failure& failure, bool shouldHandleError = true);

  template <class T>
  static std::shared_ptr<T> getUseCase() {
    return getIt().get<T>();
  }

  // The launch family: each returns at once; the result arrives through the callback.
  template <class R, class P>
  void launchUseCase(std::shared_ptr<UseCase<R, P>> useCase, P params, QStringList ids,
                     std::function<void(const Either<R>&)> callback,
                     bool shouldHandleError = true) {
    launchEither<R>([useCase, params = std::move(params)] { return useCase->call(params); },
                    std::move(ids), std::move(callback), shouldHandleError);
  }

  template <class R>
  void launchUseCaseNoParams(std::shared_ptr<UseCaseNoParams<R>> useCase, QStringList ids,
                             std::function<void(const Either<R>&)> callback,
                             bool shouldHandleError = true) {
    launchEither<R>([useCase] { return useCase->call(); }, std::move(ids), std::move(callback),
                    shouldHandleError);
  }

  template <class P>
  void launchUseCaseNoReturn(std::shared_ptr<UseCaseNoReturn<P>> useCase, P params, QStringList ids,
                             std::function<void(const Either<void>&)> callback,
                             bool shouldHandleError = true) {
    launchEither<void>([useCase, params = std::move(params)] { return useCase->call(params); },
                       std::move(ids), std::move(callback), shouldHandleError);
  }

  template <class R, class P>
  void launchUseCaseNoEither(std::shared_ptr<UseCaseNoEither<R, P>> useCase, P params,
                             QStringList ids, std::function<void(const R&)> callback) {
    addPendingIds(ids);
    runPlain<R>(useCase->call(std::move(params)), std::move(ids), std::move(callback), useCase);
  }

  template <class R>
  void launchUseCaseNoEitherNoParams(std::shared_ptr<UseCaseNoEitherNoParams<R>> useCase,
                                     QStringList ids, std::function<void(const R&)> callback) {
    addPendingIds(ids);
    runPlain<R>(useCase->call(), std::move(ids), std::move(callback), useCase);
  }

  template <class P>
  void launchUseCaseNoEitherNoReturn(std::shared_ptr<UseCaseNoEitherNoReturn<P>> useCase, P params,
                                     QStringList ids, std::function<void()> callback) {
    addPendingIds(ids);
    runDone(useCase->call(std::move(params)), std::move(ids), std::move(callback), useCase);
  }

signals:
  void pendingIdsChanged();

protected:
  void onInit() override;
  void onClose() override;
  // Controllers override this to react to the tags they know.
  virtual void onNewEvent(const EventViewModel& event) { Q_UNUSED(event); }

  // Application lifecycle; nothing unless a controller overrides them.
  virtual void onResumed() {}
  virtual void onInactive() {}
  virtual void onPaused() {}
  virtual void onHidden() {}
  virtual void onDetached() {}

private:
  template <class R>
  void launchEither(std::function<QCoro::Task<Either<R>>()> call, QStringList ids,
                    std::function<void(const Either<R>&)> callback, bool shouldHandleError) {
    addPendingIds(ids);
    std::optional<QCoro::Task<Either<R>>> task;
    try {
      task.emplace(call());
    } catch (...) {
      // Thrown before the operation began: reported, and the callback is not called.
      removePendingIds(ids);
      handleResponse(failureFromException(std::current_exception()), shouldHandleError);
      return;
    }
    runEither<R>(std::move(*task), std::move(ids), std::move(callback), shouldHandleError,
                 std::move(call));
  }

  // On success the callback runs while the identifiers are still held; on failure they are
  // released before the snack bar and the callback. An operation that throws on the way counts
  // as an OtherFailure, so no busy identifier outlives it. The `keep` argument keeps the use case
  // alive until the operation ends.
  template <class R, class Keep>
  QCoro::Task<void> runEither(QCoro::Task<Either<R>> task, QStringList ids,
                              std::function<void(const Either<R>&)> callback,
                              bool shouldHandleError, Keep keep) {
    QPointer<BaseGetXController> self(this);
    std::optional<Either<R>> result;
    try {
      result.emplace(co_await std::move(task));
    } catch (...) {
      result.emplace(left(failureFromException(std::current_exception())));
    }
    Q_UNUSED(keep);
    if (!result->has_value()) {
      release(self, ids);
      if (self) self->handleResponse(result->error(), shouldHandleError);
    }
    if (self && callback) callback(*result);
    release(self, ids);
  }

  template <class R, class Keep>
  QCoro::Task<void> runPlain(QCoro::Task<R> task, QStringList ids,
                             std::function<void(const R&)> callback, Keep keep) {
    QPointer<BaseGetXController> self(this);
    try {
      R value = co_await std::move(task);
      if (self && callback) callback(value);
    } catch (...) {
      handleThrown(self);
    }
    Q_UNUSED(keep);
    release(self, ids);
  }

  template <class Keep>
  QCoro::Task<void> runDone(QCoro::Task<void> task, QStringList ids, std::function<void()> callback,
                            Keep keep) {
    QPointer<BaseGetXController> self(this);
    try {
      co_await std::move(task);
      if (self && callback) callback();
    } catch (...) {
      handleThrown(self);
    }
    Q_UNUSED(keep);
    release(self, ids);
  }

  // Removes the identifiers from the controller (when it still exists) and the root list.
  static void release(const QPointer<BaseGetXController>& self, const QStringList& ids);
  static void handleThrown(const QPointer<BaseGetXController>& self);

  QStringList pendingIds_;
  Subscription eventSubscription_;
  QMetaObject::Connection lifecycle_;
};

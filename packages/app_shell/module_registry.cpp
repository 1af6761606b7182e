/*
 * Keeps one state object per module tag and sends every request for that tag through it, so a
 * module's init runs at most once. The first ensureInit call starts runInit detached; callers that
 * come while it runs wait for the same initFinished signal, and later ones read the stored result.
 * Each caller gets a copy of that result. A dispatch opens the module just when the result is a
 * success.
 */
#include "app_shell/module_registry.h"

#include "common/detached_task.h"

#include <qcoro/qcorosignal.h>
#include <QPointer>

ModuleRegistry::ModuleRegistry(std::vector<std::shared_ptr<AppModule>> modules) {
  for (auto& module : modules) {
    const QString tag = module->eventTag();
    // The tag is read before the module is moved away. With two modules of one tag, emplace keeps
    // the first.
    states_.emplace(tag, std::make_unique<ModuleState>(std::move(module)));
  }
}

QCoro::Task<void> ModuleState::runInit(ServiceLocator& locator) {
  Either<void> result;
  QPointer<ModuleState> self(this);
  try {
    result = co_await module->init(locator);
  } catch (...) {
    result = left(failureFromException(std::current_exception()));
  }
  // The state may have been destroyed while init was awaited, so no member is touched before this
  // check.
  if (!self) co_return;
  result_ = std::move(result);
  emit initFinished();
}

QCoro::Task<Either<void>> ModuleState::ensureInit(ServiceLocator& locator) {
  if (!started_) {
    started_ = true;
    // Runs on by itself; its end is announced by initFinished.
    detachLogged(runInit(locator), "module init");
  }
  QPointer<ModuleState> self(this);
  // An init that never suspends has stored its result and emitted the signal by now; waiting for
  // the signal then would never end.
  if (!result_) co_await qCoro(this, &ModuleState::initFinished);
  if (!self) co_return left(OtherFailure(QStringLiteral("the module registry ended")));
  // A copy: QCoro moves from an lvalue handed to co_return, and the result must stay for later.
  co_return Either<void>(*result_);
}

QCoro::Task<Either<void>> ModuleRegistry::ensureInit(const QString& tag, ServiceLocator& locator) {
  const auto it = states_.find(tag);
  if (it == states_.end()) co_return Either<void>();
  co_return co_await it->second->ensureInit(locator);
}

QCoro::Task<Either<void>> ModuleRegistry::dispatch(const QString& tag, ServiceLocator& locator) {
  const auto it = states_.find(tag);
  if (it == states_.end()) co_return Either<void>();
  auto initialised = co_await it->second->ensureInit(locator);
  if (!initialised) co_return initialised;
  it->second->module->open();
  co_return Either<void>();
}

#include "moc_module_registry.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

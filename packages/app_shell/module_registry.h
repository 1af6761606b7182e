#pragma once
// Knows the mini-app modules by event tag, initialises each at most once and opens them.
// A module's initialisation is remembered for the life of the process, failure included: a module
// whose init failed fails every later request with the same failure and is never opened.
#include "ui_kit/modules/app_module.h"

#include <QObject>
#include <map>
#include <memory>
#include <vector>

// The one initialisation of a module, awaited by every caller that asks while it runs.
class ModuleState : public QObject {
  Q_OBJECT
public:
  explicit ModuleState(std::shared_ptr<AppModule> module) : module(std::move(module)) {}
  QCoro::Task<Either<void>> ensureInit(ServiceLocator& locator);
  std::shared_ptr<AppModule> module;

signals:
  void initFinished();

private:
  QCoro::Task<void> runInit(ServiceLocator& locator);
  bool started_ = false;
  std::optional<Either<void>> result_;
};

class ModuleRegistry {
public:
  explicit ModuleRegistry(std::vector<std::shared_ptr<AppModule>> modules);

  // Completes when the module is initialised; at once for a tag that is not registered.
  QCoro::Task<Either<void>> ensureInit(const QString& tag, ServiceLocator& locator);
  // Initialises the module if needed, then opens it; nothing for a tag that is not registered.
  QCoro::Task<Either<void>> dispatch(const QString& tag, ServiceLocator& locator);
  bool handles(const QString& tag) const { return states_.contains(tag); }

private:
  std::map<QString, std::unique_ptr<ModuleState>> states_;
};

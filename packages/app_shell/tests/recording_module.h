#pragma once
// A module for the registry's and the dispatcher's tests: counts its initialisations (each takes
// 10 ms, and fails with "registrations failed" when asked to) and openings, and notes whether its
// "openApp_" mark was up while it initialised.
#include "app_shell/module_registry.h"
#include "ui_kit/constants/pending_ids_constants.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <qcoro/qcorotimer.h>
#include <stdexcept>

class RecordingModule : public AppModule {
public:
  explicit RecordingModule(QString tag, bool fails = false) : tag_(std::move(tag)), fails_(fails) {}
  QString eventTag() const override { return tag_; }
  QCoro::Task<Either<void>> init(ServiceLocator&) override {
    ++inits;
    pendingDuringInit = rootPersistentController().hasPendingId(PendingIdsConstants::openApp(tag_));
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    if (fails_) throw std::runtime_error("registrations failed");
    co_return Either<void>();
  }
  void open() override { ++opens; }
  int inits = 0;
  int opens = 0;
  bool pendingDuringInit = false;

private:
  QString tag_;
  bool fails_;
};

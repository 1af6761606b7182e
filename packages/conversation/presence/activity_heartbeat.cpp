/*
 * Sends activity reports through a use case, driven by the application's lifecycle and two timers.
 * Coming to the front reports at once and restarts the repeating timer; going out of sight starts
 * a one-shot timer that ends the repeats and reports away. A report holds the locator and not the
 * heartbeat, so it can finish after a stop, but the locator must outlive it.
 */
#include "conversation/presence/activity_heartbeat.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation_domain/usecases/conversation_usecases.h"

namespace {
// The heartbeat started last and not stopped.
ActivityHeartbeat*& currentHeartbeat() {
  static ActivityHeartbeat* current = nullptr;
  return current;
}
}  // namespace

ActivityHeartbeat::ActivityHeartbeat(ServiceLocator& locator) : locator_(locator) {}

ActivityHeartbeat::~ActivityHeartbeat() { stop(); }

void ActivityHeartbeat::start() {
  if (running_) return;
  running_ = true;
  currentHeartbeat() = this;
  lifecycle_ =
      QObject::connect(&AppLifecycle::instance(), &AppLifecycle::changed,
                       [this](AppLifecycleState state) { didChangeAppLifecycleState(state); });
  const auto state = AppLifecycle::instance().state();
  // An unknown state counts as being in front.
  if (!state || *state == AppLifecycleState::resumed) becomeActive();
}

void ActivityHeartbeat::stop() {
  if (!running_) return;
  running_ = false;
  // A heartbeat started later may hold the slot by now, and must stay reachable for
  // sendAwayAndStop.
  if (currentHeartbeat() == this) currentHeartbeat() = nullptr;
  QObject::disconnect(lifecycle_);
  if (repeating_) repeating_->cancel();
  if (away_) away_->cancel();
}

void ActivityHeartbeat::didChangeAppLifecycleState(AppLifecycleState state) {
  switch (state) {
    case AppLifecycleState::resumed:
      becomeActive();
      break;
    case AppLifecycleState::inactive:
      break;
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
      scheduleAway();
      break;
  }
}

void ActivityHeartbeat::becomeActive() {
  // Emptying this lets the next absence schedule its own away report.
  away_.reset();
  if (repeating_) repeating_->cancel();
  detachLogged(report(locator_, true), "an activity report");
  ServiceLocator* locator = &locator_;
  repeating_ = Clock::current().start(activePeriod, true, [locator] {
    detachLogged(report(*locator, true), "an activity report");
  });
}

void ActivityHeartbeat::scheduleAway() {
  // Hidden at 0 s and then paused at 50 s still reports away at 120 s, because the second change
  // does not restart the wait.
  if (away_) return;
  away_ = Clock::current().start(awayDelay, false, [this] {
    repeating_.reset();
    detachLogged(report(locator_, false), "an away report");
  });
}

QCoro::Task<void> ActivityHeartbeat::report(ServiceLocator& locator, bool active) {
  const auto send = locator.get<SendActivityUseCase>();
  const SendActivityUseCaseParams params{active};
  const Either<void> sent = co_await send->call(params);
  if (!sent)
    consoleLog(QStringLiteral("send activity ") +
               (active ? QStringLiteral("active") : QStringLiteral("away")) +
               QStringLiteral(" failed ") + failureLogText(sent.error()));
}

QCoro::Task<void> ActivityHeartbeat::sendAwayAndStop(ServiceLocator& locator) {
  // Stopped first, so that the repeating timer cannot report active after the away.
  if (ActivityHeartbeat* current = currentHeartbeat()) current->stop();
  co_await report(locator, false);
}

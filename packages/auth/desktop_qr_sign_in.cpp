/*
 * Runs a sign-in by QR code: it requests a session, shows it, polls for the answer and hands an
 * approval to the sign-in page. run cancels the previous session, and started passes the new one
 * to wait, whose loop lets handleAnswer choose between polling on, stopping and renewing through
 * run. Each run that goes ahead takes the next generation number, and a poll loop compares its own
 * number after each wait, so a loop from an older run ends without changing the stage.
 */
#include "auth/desktop_qr_sign_in.h"

#include "auth/auth_services.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "common/detached_task.h"
#include "common/logger.h"

#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>

namespace {

class SystemQrClock : public QrClock {
public:
  SystemQrClock() { timer_.start(); }
  // Milliseconds since this clock was made, so only differences between two readings mean
  // anything.
  std::chrono::milliseconds now() override { return std::chrono::milliseconds(timer_.elapsed()); }
  QCoro::Task<void> sleep(std::chrono::milliseconds duration) override {
    // The timer lives in the coroutine's frame and so outlasts the suspension. It must be running
    // before the await, which has no timeout to wait for otherwise.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
  }

private:
  QElapsedTimer timer_;
};

template <class U>
std::shared_ptr<U> useCase() {
  // Looked up at each use rather than held, so a change of container takes effect with the next
  // request.
  return AuthServices::current().container().get<U>();
}

}  // namespace

std::shared_ptr<QrClock> QrClock::system() { return std::make_shared<SystemQrClock>(); }

DesktopQrSignInController::DesktopQrSignInController(QObject* parent)
    : QObject(parent), clock_(QrClock::system()) {}

DesktopQrSignInController::~DesktopQrSignInController() { dispose(); }

QString DesktopQrSignInController::stageName() const {
  switch (stage_) {
    case Stage::loading:
      return QStringLiteral("loading");
    case Stage::showing:
      return QStringLiteral("showing");
    case Stage::scanned:
      return QStringLiteral("scanned");
    case Stage::signingIn:
      return QStringLiteral("signingIn");
    case Stage::denied:
      return QStringLiteral("denied");
    case Stage::failed:
      return QStringLiteral("failed");
  }
  return {};
}

QString DesktopQrSignInController::note() const {
  switch (stage_) {
    case Stage::scanned:
      return QStringLiteral("qr_sign_in_scanned");
    case Stage::denied:
      return QStringLiteral("qr_sign_in_denied");
    case Stage::failed:
      return QStringLiteral("qr_sign_in_error");
    default:
      return QStringLiteral("qr_sign_in_desc");
  }
}

void DesktopQrSignInController::setDomainName(const QString& domain) {
  if (domain == domainName_) return;
  domainName_ = domain;
  emit domainNameChanged();
}

// Unlike setDomainName, this emits even when the value stays the same; a caller that may repeat a
// stage has to test first.
void DesktopQrSignInController::setStage(Stage stage) {
  stage_ = stage;
  emit stageChanged();
}

void DesktopQrSignInController::start(bool first) { run(first); }

void DesktopQrSignInController::dispose() {
  if (disposed_) return;
  // Raised before the cancel, so a loop still waiting is already out of date when it resumes.
  // After disposal run returns at once, and the controller cannot be started again.
  ++generation_;
  disposed_ = true;
  cancel();
}

void DesktopQrSignInController::cancel() {
  if (!session_) return;
  // Copied before the reset, and the reset comes before the request, so a second cancel finds no
  // session and sends nothing.
  const QrLoginSessionParams params{session_->sessionId, session_->webToken};
  session_.reset();
  try {
    auto cancelUseCase = useCase<CancelQrLoginUseCase>();
    // The session and use case are passed as parameters, not captured: a coroutine keeps its
    // parameters in its frame, while captures would die with the lambda at the end of this
    // statement. Nobody awaits the task, so it swallows its own exceptions.
    [](std::shared_ptr<CancelQrLoginUseCase> u, QrLoginSessionParams p) -> QCoro::Task<void> {
      try {
        co_await u->call(p);
      } catch (...) {
      }
    }(cancelUseCase, params);
  } catch (...) {
    // Without the use case (the program shutting down) there is nobody to tell.
  }
}

QCoro::Task<void> DesktopQrSignInController::run(bool first) {
  if (disposed_) co_return;
  // If one run holds 4 and a restart takes 5, the answer that arrives late for 4 fails the test at
  // the end and is not shown.
  const int g = ++generation_;
  cancel();
  if (!first) setStage(Stage::loading);
  QPointer<DesktopQrSignInController> self(this);
  const StartQrLoginParams params{domainName_.isEmpty() ? std::nullopt
                                                        : std::optional<QString>(domainName_)};
  Either<QrLoginSessionEntity> result = left(OtherFailure(QStringLiteral("not started")));
  try {
    std::shared_ptr<StartQrLoginUseCase> startUseCase = useCase<StartQrLoginUseCase>();
    result = co_await startUseCase->call(params);
  } catch (...) {
    // An exception becomes a failure value, so started has a single path for both.
    result = left(failureFromException(std::current_exception()));
  }
  if (self && !self->stale(g)) self->started(result, g);
}

void DesktopQrSignInController::started(const Either<QrLoginSessionEntity>& result, int g) {
  if (!result) {
    consoleLog(QStringLiteral("qr sign in start failed ") + failureLogText(result.error()));
    setStage(Stage::failed);
    return;
  }
  // Kept so that cancel can name the session; the poll loop works on its own copy.
  session_ = *result;
  setStage(Stage::showing);
  detachLogged(wait(*result, g), "waiting for the QR sign-in");
}

QCoro::Task<void> DesktopQrSignInController::accept(QrLoginResultEntity approved, int g) {
  QPointer<DesktopQrSignInController> self(this);
  // The tokens are stored only while this pane still waits for this session: an approval that
  // arrives after the pane was closed or started over signs nobody in.
  const CompleteQrLoginParams params{approved, [self, g] { return self && !self->stale(g); }};
  Either<QrLoginResultEntity> result = left(OtherFailure(QStringLiteral("not accepted")));
  try {
    std::shared_ptr<CompleteQrLoginUseCase> completeUseCase = useCase<CompleteQrLoginUseCase>();
    result = co_await completeUseCase->call(params);
  } catch (...) {
    result = left(failureFromException(std::current_exception()));
  }
  if (!self) co_return;
  if (!result) {
    consoleLog(QStringLiteral("qr sign in not completed ") + failureLogText(result.error()));
    // A failure from an older run must not overwrite the stage of a newer one.
    if (!self->stale(g)) self->setStage(Stage::failed);
    co_return;
  }
  // Stored: the sign-in page finishes the sign-in.
  self->finishApproved(*result);
}

void DesktopQrSignInController::finishApproved(const QrLoginResultEntity& result) {
  // A key is present only when the result has the value, so a listener has to test for it. The
  // whole result goes to onApproved alone.
  QVariantMap map;
  if (result.organizationId) map.insert(QStringLiteral("organizationId"), *result.organizationId);
  if (result.organizationDomain)
    map.insert(QStringLiteral("organizationDomain"), *result.organizationDomain);
  if (onApproved) onApproved(result);
  emit approved(map);
}

// One poll answer: what the loop does next.
DesktopQrSignInController::Next DesktopQrSignInController::handleAnswer(
    const Either<QrLoginResultEntity>& answer, int& failures) {
  if (!answer) {
    ++failures;
    consoleLog(QStringLiteral("qr sign in wait failed ") + failureLogText(answer.error()));
    // Only failures in a row count: two failures, an answer and another failure leave the count at
    // 1, and polling goes on. The session is kept on this stop, so the next run or dispose cancels
    // it.
    if (failures >= 3) {
      setStage(Stage::failed);
      return Next::stop;
    }
    return Next::poll;
  }
  failures = 0;
  const QrLoginStatus status = answer->status;
  if (status == QrLoginStatus::approved) {
    // The session is decided, so it is dropped here and a later cancel sends nothing for it.
    session_.reset();
    setStage(Stage::signingIn);
    // The loop has just tested its number, so generation_ is still the one this session was
    // started under.
    detachLogged(accept(*answer, generation_), "accepting the QR sign-in");
    return Next::stop;
  }
  if (status == QrLoginStatus::denied) {
    session_.reset();
    setStage(Stage::denied);
    return Next::stop;
  }
  if (status == QrLoginStatus::expired || status == QrLoginStatus::canceled) return Next::renew;
  if (status == QrLoginStatus::scanned && stage_ != Stage::scanned) setStage(Stage::scanned);
  return Next::poll;
}

QCoro::Task<void> DesktopQrSignInController::wait(QrLoginSessionEntity session, int g) {
  QPointer<DesktopQrSignInController> self(this);
  std::shared_ptr<QrClock> clock = clock_;
  const QrLoginSessionParams params{session.sessionId, session.webToken};
  // A zero or negative duration falls back to 120000 ms for the lifetime and 2000 ms for the
  // interval. With both fallbacks and instant answers, that is roughly 60 polls before a renewal.
  const std::chrono::milliseconds expires = session.expiresIn.count() > 0
                                                ? std::chrono::milliseconds(session.expiresIn)
                                                : std::chrono::milliseconds(120000);
  const std::chrono::milliseconds interval = session.pollInterval.count() > 0
                                                 ? std::chrono::milliseconds(session.pollInterval)
                                                 : std::chrono::milliseconds(2000);
  const std::chrono::milliseconds deadline = clock->now() + expires;
  int failures = 0;
  Next next = Next::poll;
  while (next == Next::poll) {
    // Covers a restart or closing during the sleep; the same test after the call covers one during
    // the request.
    if (!self || self->stale(g)) break;
    Either<QrLoginResultEntity> answer = left(OtherFailure(QStringLiteral("not asked")));
    try {
      std::shared_ptr<WaitQrLoginUseCase> waitUseCase = useCase<WaitQrLoginUseCase>();
      answer = co_await waitUseCase->call(params);
    } catch (...) {
      answer = left(failureFromException(std::current_exception()));
    }
    if (!self || self->stale(g)) break;
    next = self->handleAnswer(answer, failures);
    // The deadline replaces only a decision to poll on, so an approval or denial that arrives late
    // still counts.
    if (next == Next::poll && clock->now() >= deadline) next = Next::renew;
    if (next == Next::poll) co_await clock->sleep(interval);
  }
  if (self) ++self->endedLoops_;
  // A loop left through a break still has `next` at poll, so it renews nothing.
  if (next == Next::renew && self && !self->stale(g)) {
    // Dropped first, or run would send a cancel for the session that is being given up.
    self->session_.reset();
    detachLogged(self->run(false), "renewing the QR sign-in");
  }
}

#include "moc_desktop_qr_sign_in.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

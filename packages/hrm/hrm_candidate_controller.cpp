/*
 * Loads one candidate and carries out changes to an application, one at a time. `advance` and
 * `refuse` wrap their use case in a function and pass it to `act`, which guards with `busy_`,
 * awaits the change and then calls `load`. Views follow through `changed`, emitted after the state
 * has been set.
 */
#include "hrm/hrm_candidate_controller.h"

#include "common/detached_task.h"
#include "hrm_domain/usecases.h"

#include <QPointer>

namespace hrm {

HrmCandidateController::HrmCandidateController(qint64 candidateId, QObject* parent)
    : BaseGetXController(parent), candidateId_(candidateId) {}

void HrmCandidateController::onInit() {
  BaseGetXController::onInit();
  detachLogged(load(), "loading a candidate");
}

QCoro::Task<bool> HrmCandidateController::load() {
  // The controller may be destroyed while the request is under way; after the wait no member may
  // be touched until this pointer has been checked.
  QPointer<HrmCandidateController> self(this);
  auto useCase = getUseCase<GetCandidateUseCase>();
  const Either<HrmCandidateEntity> result = co_await useCase->call(candidateId_);
  if (!self) co_return bool(result);
  if (!result) {
    // Failure counts only while there is nothing to show. The signal goes out only when the flag
    // flips, so a second failed load in a row emits nothing.
    const bool failed = !candidate_.has_value();
    if (failed != failed_) {
      failed_ = failed;
      emit changed();
    }
    co_return false;
  }
  failed_ = false;
  candidate_ = *result;
  emit changed();
  co_return true;
}

QCoro::Task<bool> HrmCandidateController::act(std::function<QCoro::Task<Either<void>>()> change) {
  if (busy_) co_return false;
  QPointer<HrmCandidateController> self(this);
  busy_ = true;
  emit changed();
  const Either<void> result = co_await change();
  if (!self) co_return bool(result);
  // Cleared before the reload, so `busy_` covers the change alone and another change may start
  // while the candidate is read.
  busy_ = false;
  emit changed();
  if (!result) co_return false;
  // The result of the reload is dropped: the change was taken, so the answer stays true even if
  // this read fails.
  co_await load();
  co_return true;
}

QCoro::Task<bool> HrmCandidateController::advance(qint64 applicationId) {
  auto useCase = getUseCase<AdvanceApplicationUseCase>();
  // Named first: a temporary inside a co_await expression is destroyed twice by g++ 12.
  std::function<QCoro::Task<Either<void>>()> change = [useCase, applicationId] {
    return useCase->call(applicationId);
  };
  const bool done = co_await act(std::move(change));
  co_return done;
}

QCoro::Task<bool> HrmCandidateController::refuse(qint64 applicationId, QString comment,
                                                 std::optional<qint64> reasonId) {
  auto useCase = getUseCase<RefuseApplicationUseCase>();
  RefuseApplicationUseCaseParams params{
      .applicationId = applicationId, .reasonId = reasonId, .comment = std::move(comment)};
  std::function<QCoro::Task<Either<void>>()> change = [useCase, params] {
    return useCase->call(params);
  };
  const bool done = co_await act(std::move(change));
  co_return done;
}

}  // namespace hrm

#include "moc_hrm_candidate_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

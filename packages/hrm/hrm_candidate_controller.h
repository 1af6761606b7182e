#pragma once
// One candidate of the hiring service and the two changes to the candidate's latest application:
// promoting it to its next stage and refusing it. One change runs at a time; after a change the
// candidate is read again.
#include "hrm_domain/entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

namespace hrm {

class HrmCandidateController : public BaseGetXController {
  Q_OBJECT
public:
  explicit HrmCandidateController(qint64 candidateId, QObject* parent = nullptr);

  qint64 candidateId() const { return candidateId_; }
  const std::optional<HrmCandidateEntity>& candidate() const { return candidate_; }
  bool failed() const { return failed_; }
  bool busy() const { return busy_; }

  // Reads the candidate; a failure keeps a candidate already shown. False when it failed.
  QCoro::Task<bool> load();
  // True when the service took the change (the candidate is then read again).
  QCoro::Task<bool> advance(qint64 applicationId);
  QCoro::Task<bool> refuse(qint64 applicationId, QString comment, std::optional<qint64> reasonId);

signals:
  void changed();

protected:
  void onInit() override;

private:
  QCoro::Task<bool> act(std::function<QCoro::Task<Either<void>>()> change);

  qint64 candidateId_;
  std::optional<HrmCandidateEntity> candidate_;
  bool failed_ = false;
  bool busy_ = false;
};

}  // namespace hrm

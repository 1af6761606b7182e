#pragma once
// The member's signed-in sessions and the approving side of a QR sign-in.
#include "account_domain/entities/account_session_entities.h"
#include "common/domain_resources/core/failure.h"
#include "common/stream.h"

#include <qcoro/qcorotask.h>

class DeviceManagerRepository {
public:
  virtual ~DeviceManagerRepository() = default;

  // The cached sessions, at once and after every committed change.
  virtual Stream<QList<AccountSessionEntity>> streamAccountSessions() = 0;
  virtual QCoro::Task<Either<void>> syncActiveSessions() = 0;
  virtual QCoro::Task<Either<void>> revokeSession(QString id) = 0;
  virtual QCoro::Task<Either<void>> revokeAllSessions() = 0;
  virtual QCoro::Task<Either<ScanQrAuthResultEntity>> scanQrAuth(QString nonce,
                                                                 QString sessionId) = 0;
  virtual QCoro::Task<Either<void>> acceptQrAuth(std::optional<qint64> organizationId,
                                                 QString sessionId) = 0;
  virtual QCoro::Task<Either<void>> denyQrAuth(QString sessionId) = 0;
};

/*
 * Offers the session list and the approving side of a QR sign-in as separate objects that share
 * one repository type. Each class forwards to a single repository method and returns its task or
 * stream unchanged. Reading and refreshing are split: the stream delivers the sessions, while the
 * other operations report only their own outcome.
 */
#pragma once
// One use case per device-manager operation.
#include "account_domain/repositories/device_manager_repository.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

// The session comes first here, but the repository takes the nonce first.
struct ScanQrAuthParams {
  QString sessionId;
  QString nonce;
};
struct AcceptQrAuthParams {
  QString sessionId;
  // Unset is passed on as it is and not replaced by a default organisation.
  std::optional<qint64> organizationId;
};
struct DenyQrAuthParams {
  QString sessionId;
};
struct RevokeSessionParams {
  QString sessionId;
};

using DeviceManagerUseCaseBase = RepositoryUseCase<DeviceManagerRepository>;

class StreamAccountSessionUseCase
    : public UseCaseStreamNoEitherNoParams<QList<AccountSessionEntity>>,
      DeviceManagerUseCaseBase {
public:
  using DeviceManagerUseCaseBase::DeviceManagerUseCaseBase;
  // Starts with the cached sessions, so a listener has something to show before any refresh.
  Stream<QList<AccountSessionEntity>> callStream() override {
    return repository_->streamAccountSessions();
  }
};

class SyncAccountSessionsUseCase : public UseCaseNoParams<void>, DeviceManagerUseCaseBase {
public:
  using DeviceManagerUseCaseBase::DeviceManagerUseCaseBase;
  // Success carries no sessions; the refreshed list is seen through StreamAccountSessionUseCase.
  QCoro::Task<Either<void>> call() override { return repository_->syncActiveSessions(); }
};

class RevokeSessionUseCase : public UseCaseNoReturn<RevokeSessionParams>, DeviceManagerUseCaseBase {
public:
  using DeviceManagerUseCaseBase::DeviceManagerUseCaseBase;
  QCoro::Task<Either<void>> call(RevokeSessionParams p) override {
    return repository_->revokeSession(p.sessionId);
  }
};

class RevokeAllSessionsUseCase : public UseCaseNoParams<void>, DeviceManagerUseCaseBase {
public:
  using DeviceManagerUseCaseBase::DeviceManagerUseCaseBase;
  // Takes no parameters, so a caller can't name a session to spare.
  QCoro::Task<Either<void>> call() override { return repository_->revokeAllSessions(); }
};

class ScanQrAuthUseCase : public UseCase<ScanQrAuthResultEntity, ScanQrAuthParams>,
                          DeviceManagerUseCaseBase {
public:
  using DeviceManagerUseCaseBase::DeviceManagerUseCaseBase;
  QCoro::Task<Either<ScanQrAuthResultEntity>> call(ScanQrAuthParams p) override {
    // Both arguments are strings, so a wrong order would compile; the use-case test guards it.
    return repository_->scanQrAuth(p.nonce, p.sessionId);
  }
};

class AcceptQrAuthUseCase : public UseCaseNoReturn<AcceptQrAuthParams>, DeviceManagerUseCaseBase {
public:
  using DeviceManagerUseCaseBase::DeviceManagerUseCaseBase;
  QCoro::Task<Either<void>> call(AcceptQrAuthParams p) override {
    // The organisation goes first, the reverse of the struct.
    return repository_->acceptQrAuth(p.organizationId, p.sessionId);
  }
};

class DenyQrAuthUseCase : public UseCaseNoReturn<DenyQrAuthParams>, DeviceManagerUseCaseBase {
public:
  using DeviceManagerUseCaseBase::DeviceManagerUseCaseBase;
  QCoro::Task<Either<void>> call(DenyQrAuthParams p) override {
    // Refusing needs only the session, as no organisation is being granted.
    return repository_->denyQrAuth(p.sessionId);
  }
};

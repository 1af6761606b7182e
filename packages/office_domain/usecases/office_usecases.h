#pragma once
// One use case per office operation, each forwarding to the one OfficeRepository.
#include "common/domain_resources/core/usecase.h"
#include "office_domain/repositories/office_repository.h"

#include <memory>

struct JoinRoomUseCaseParams {
  QString roomId;
  bool video = false;
};

struct AnswerKnockUseCaseParams {
  QString roomId;  // the member's own office that was knocked on
  bool admit = false;
  // None: the knock the last load found waiting on that room.
  std::optional<QString> knockId;
};

using OfficeUseCaseBase = RepositoryUseCase<OfficeRepository>;

class GetOfficeLobbyUseCase : public UseCase<OfficeLobbyEntity, std::optional<QString>>,
                              OfficeUseCaseBase {
public:
  using OfficeUseCaseBase::OfficeUseCaseBase;
  // The floor asked for; none lets the repository choose.
  QCoro::Task<Either<OfficeLobbyEntity>> call(std::optional<QString> floorId) override;
  QCoro::Task<Either<OfficeLobbyEntity>> call() { return call(std::nullopt); }
  // Switches to that office with the floor chosen automatically.
  QCoro::Task<Either<OfficeLobbyEntity>> ofOffice(QString officeId);
  void reset();
};

class JoinRoomUseCase : public UseCase<OfficeRoomJoinEntity, JoinRoomUseCaseParams>,
                        OfficeUseCaseBase {
public:
  using OfficeUseCaseBase::OfficeUseCaseBase;
  QCoro::Task<Either<OfficeRoomJoinEntity>> call(JoinRoomUseCaseParams params) override;
};

class KnockUseCase : public UseCase<OfficeKnockEntity, QString>, OfficeUseCaseBase {
public:
  using OfficeUseCaseBase::OfficeUseCaseBase;
  QCoro::Task<Either<OfficeKnockEntity>> call(QString roomId) override;
};

class CancelKnockUseCase : public UseCaseNoReturn<OfficeKnockEntity>, OfficeUseCaseBase {
public:
  using OfficeUseCaseBase::OfficeUseCaseBase;
  QCoro::Task<Either<void>> call(OfficeKnockEntity knock) override;
};

class AnswerKnockUseCase : public UseCase<OfficeLobbyEntity, AnswerKnockUseCaseParams>,
                           OfficeUseCaseBase {
public:
  using OfficeUseCaseBase::OfficeUseCaseBase;
  QCoro::Task<Either<OfficeLobbyEntity>> call(AnswerKnockUseCaseParams params) override;
};

class ParseKnockEventUseCase : OfficeUseCaseBase {
public:
  using OfficeUseCaseBase::OfficeUseCaseBase;
  std::optional<OfficeKnockEventEntity> call(const Json& payload) const {
    return repository_->parseKnockEvent(payload);
  }
};

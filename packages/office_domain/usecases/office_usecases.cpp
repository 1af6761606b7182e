/*
 * Hands each call straight to the shared repository and returns the repository's own task, adding
 * no state, checks or error handling.
 */
#include "office_domain/usecases/office_usecases.h"

QCoro::Task<Either<OfficeLobbyEntity>> GetOfficeLobbyUseCase::call(std::optional<QString> floorId) {
  // Not a coroutine: this function returns before the task ends, which works because getLobby
  // takes its arguments by value.
  return repository_->getLobby(std::move(floorId), std::nullopt);
}

QCoro::Task<Either<OfficeLobbyEntity>> GetOfficeLobbyUseCase::ofOffice(QString officeId) {
  return repository_->getLobby(std::nullopt, std::move(officeId));
}

void GetOfficeLobbyUseCase::reset() { repository_->reset(); }

QCoro::Task<Either<OfficeRoomJoinEntity>> JoinRoomUseCase::call(JoinRoomUseCaseParams params) {
  return repository_->joinRoom(std::move(params.roomId), params.video);
}

QCoro::Task<Either<OfficeKnockEntity>> KnockUseCase::call(QString roomId) {
  return repository_->knock(std::move(roomId));
}

QCoro::Task<Either<void>> CancelKnockUseCase::call(OfficeKnockEntity knock) {
  // Only the id and room are passed on; the knock's state is not looked at.
  return repository_->cancelKnock(std::move(knock.id), std::move(knock.roomId));
}

QCoro::Task<Either<OfficeLobbyEntity>> AnswerKnockUseCase::call(AnswerKnockUseCaseParams params) {
  return repository_->answerKnock(params.admit, std::move(params.knockId),
                                  std::move(params.roomId));
}

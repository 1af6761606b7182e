/*
 * Forwards each remote use case to its repository operation, awaits it and returns the Either as
 * it came, so a failure reaches the caller unaltered. Parameters arrive by value and their strings
 * are moved on, which spares a copy; a moved field must not be read afterwards. The lobby answer
 * is the one place with a decision.
 */
#include "call_domain/usecases/call_usecases.h"

QCoro::Task<Either<CallSessionEntity>> StartCallUseCase::call(StartCallUseCaseParams params) {
  co_return co_await repository_->startCall(std::move(params.conversationId), params.video);
}

QCoro::Task<Either<CallSessionEntity>> JoinCallUseCase::call(JoinCallUseCaseParams params) {
  co_return co_await repository_->joinCall(std::move(params.id), std::move(params.appToken),
                                           params.companion);
}

QCoro::Task<Either<void>> LeaveCallUseCase::call(QString callId) {
  co_return co_await repository_->leaveCall(std::move(callId));
}

QCoro::Task<Either<void>> DeclineCallUseCase::call(DeclineCallUseCaseParams params) {
  co_return co_await repository_->declineCall(std::move(params.id), std::move(params.appToken));
}

QCoro::Task<Either<CallInviteEntity>> InviteToCallUseCase::call(InviteToCallUseCaseParams params) {
  co_return co_await repository_->inviteToCall(std::move(params.callId), std::move(params.ssoIds));
}

QCoro::Task<Either<void>> SetCallTranscriptionUseCase::call(
    SetCallTranscriptionUseCaseParams params) {
  co_return co_await repository_->setTranscription(std::move(params.callId), params.enabled);
}

QCoro::Task<Either<CallsPageEntity>> GetCallsUseCase::call(GetCallsUseCaseParams params) {
  // The arguments go by meaning, not by field order: the struct has missed first, the repository
  // wants the cursor first.
  co_return co_await repository_->getCalls(std::move(params.cursor), params.missed);
}

QCoro::Task<Either<QList<LobbyGuestEntity>>> GetMeetingLobbyUseCase::call(QString meetingId) {
  co_return co_await repository_->getMeetingLobby(std::move(meetingId));
}

QCoro::Task<Either<QList<LobbyGuestEntity>>> AnswerLobbyGuestUseCase::call(
    AnswerLobbyGuestUseCaseParams params) {
  // co_return leaves the coroutine, so an admitted guest does not go on to the decline below, and
  // the strings are moved from once.
  if (params.admit)
    co_return co_await repository_->admitLobbyGuest(std::move(params.meetingId),
                                                    std::move(params.guestId));
  co_return co_await repository_->declineLobbyGuest(std::move(params.meetingId),
                                                    std::move(params.guestId));
}

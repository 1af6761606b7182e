/*
 * Gives callers one small object per task instead of the whole repository. The remote use cases
 * derive from UseCase or UseCaseNoReturn and answer through a coroutine, while the three parsers
 * have a plain const call. Operations with several arguments take a parameter struct, those with
 * one take the value itself. The inherited constructor receives the repository, and the private
 * base keeps it out of the public interface.
 */
#pragma once
// One use case per call operation, each over the one CallRepository.
#include "call_domain/repositories/call_repository.h"
#include "common/domain_resources/core/usecase.h"

#include <memory>

// TARVO_VALUE is given the fields by name, so a field added to this struct has to be added to that
// list as well.
struct StartCallUseCaseParams {
  QString conversationId;
  bool video = false;
  TARVO_VALUE(StartCallUseCaseParams, conversationId, video)
};

struct JoinCallUseCaseParams {
  // Passed to the repository as the callId.
  QString id;
  std::optional<QString> appToken;  // the token of the call's organisation application, if known
  bool companion = false;           // joining as a companion device of the member
  TARVO_VALUE(JoinCallUseCaseParams, id, appToken, companion)
};

struct DeclineCallUseCaseParams {
  QString id;
  // Handed on as it is, so none reaches the repository as none.
  std::optional<QString> appToken;
  TARVO_VALUE(DeclineCallUseCaseParams, id, appToken)
};

struct InviteToCallUseCaseParams {
  QString callId;
  // The whole list goes out in a single repository call, and an empty list is not filtered out
  // here.
  QStringList ssoIds;
  TARVO_VALUE(InviteToCallUseCaseParams, callId, ssoIds)
};

struct SetCallTranscriptionUseCaseParams {
  QString callId;
  // This is the wanted state rather than a toggle, so leaving it out asks for transcription to be
  // off.
  bool enabled = false;
  TARVO_VALUE(SetCallTranscriptionUseCaseParams, callId, enabled)
};

// When filled by position, missed comes before the cursor, unlike the arguments of
// CallRepository::getCalls.
struct GetCallsUseCaseParams {
  bool missed = false;
  std::optional<QString> cursor;  // none: the first page
  TARVO_VALUE(GetCallsUseCaseParams, missed, cursor)
};

// Both ids are strings, so swapping them still compiles: {"m1", "g1", false} declines guest g1 in
// meeting m1.
struct AnswerLobbyGuestUseCaseParams {
  QString meetingId;
  QString guestId;
  bool admit = false;  // true admits, false declines
  TARVO_VALUE(AnswerLobbyGuestUseCaseParams, meetingId, guestId, admit)
};

using CallUseCaseBase = RepositoryUseCase<CallRepository>;

// A success carries a CallSessionEntity, as joining does, so a caller can treat a started and a
// joined call alike.
class StartCallUseCase : public UseCase<CallSessionEntity, StartCallUseCaseParams>,
                         CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<CallSessionEntity>> call(StartCallUseCaseParams params) override;
};

class JoinCallUseCase : public UseCase<CallSessionEntity, JoinCallUseCaseParams>, CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<CallSessionEntity>> call(JoinCallUseCaseParams params) override;
};

// Success has no value to give, so the Either tells just whether leaving worked.
class LeaveCallUseCase : public UseCaseNoReturn<QString>, CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<void>> call(QString callId) override;
};

class DeclineCallUseCase : public UseCaseNoReturn<DeclineCallUseCaseParams>, CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<void>> call(DeclineCallUseCaseParams params) override;
};

class InviteToCallUseCase : public UseCase<CallInviteEntity, InviteToCallUseCaseParams>,
                            CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<CallInviteEntity>> call(InviteToCallUseCaseParams params) override;
};

class SetCallTranscriptionUseCase : public UseCaseNoReturn<SetCallTranscriptionUseCaseParams>,
                                    CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<void>> call(SetCallTranscriptionUseCaseParams params) override;
};

class GetCallsUseCase : public UseCase<CallsPageEntity, GetCallsUseCaseParams>, CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<CallsPageEntity>> call(GetCallsUseCaseParams params) override;
};

class GetMeetingLobbyUseCase : public UseCase<QList<LobbyGuestEntity>, QString>, CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<QList<LobbyGuestEntity>>> call(QString meetingId) override;
};

// Covers two repository operations with one use case, the admit flag choosing between them; both
// answer with a list of guests.
class AnswerLobbyGuestUseCase
    : public UseCase<QList<LobbyGuestEntity>, AnswerLobbyGuestUseCaseParams>,
      CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  QCoro::Task<Either<QList<LobbyGuestEntity>>> call(AnswerLobbyGuestUseCaseParams params) override;
};

// The parsers never fail: anything that is not the notice they read gives none.
class ParseCallRingingUseCase : CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  // Not a UseCase override: it runs at once and needs no await, so a handler can offer the same
  // payload to several parsers in turn.
  std::optional<CallRingingEntity> call(const Json& payload) const {
    return repository_->parseCallRinging(payload);
  }
};

class ParseCallUpdatedUseCase : CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  // Gives a bare CallEntity, where the ringing parser gives a CallRingingEntity with the caller
  // and conversation.
  std::optional<CallEntity> call(const Json& payload) const {
    return repository_->parseCallUpdated(payload);
  }
};

class ParseMeetingLobbyUseCase : CallUseCaseBase {
public:
  using CallUseCaseBase::CallUseCaseBase;
  // The payload is borrowed for the length of the call, which is enough because nothing suspends
  // here.
  std::optional<MeetingLobbyEntity> call(const Json& payload) const {
    return repository_->parseMeetingLobby(payload);
  }
};

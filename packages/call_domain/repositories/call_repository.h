/*
 * Sets the abstract boundary between the call use cases and whatever carries the operations out.
 * The remote operations are coroutines to be awaited, while the parsers are synchronous and const,
 * so reading a payload changes nothing in the repository. An implementation has to supply all of
 * them, as the recording double in the tests does.
 */
#pragma once
// The calls' operations on the chat service. Remote operations give a failure or the value; the
// parsers recognise call notices among realtime payloads and give none for anything else.
#include "call_domain/entities/call_entities.h"

#include <qcoro/qcorotask.h>

class CallRepository {
public:
  virtual ~CallRepository() = default;
  // Strings come by value because a coroutine may suspend: its frame then owns them, where a
  // reference could outlive its source.
  virtual QCoro::Task<Either<CallSessionEntity>> startCall(QString conversationId, bool video) = 0;
  virtual QCoro::Task<Either<CallSessionEntity>> joinCall(QString callId,
                                                          std::optional<QString> appToken,
                                                          bool companion) = 0;
  virtual QCoro::Task<Either<void>> leaveCall(QString callId) = 0;
  virtual QCoro::Task<Either<void>> declineCall(QString callId,
                                                std::optional<QString> appToken) = 0;
  virtual QCoro::Task<Either<CallInviteEntity>> inviteToCall(QString callId,
                                                             QStringList ssoIds) = 0;
  virtual QCoro::Task<Either<void>> setTranscription(QString callId, bool enabled) = 0;
  // The cursor stands before the flag here, the reverse of the field order in
  // GetCallsUseCaseParams.
  virtual QCoro::Task<Either<CallsPageEntity>> getCalls(std::optional<QString> cursor,
                                                        bool missed) = 0;
  virtual QCoro::Task<Either<QList<LobbyGuestEntity>>> getMeetingLobby(QString meetingId) = 0;
  // Shares its result type with declineLobbyGuest, so AnswerLobbyGuestUseCase can return either
  // answer unchanged.
  virtual QCoro::Task<Either<QList<LobbyGuestEntity>>> admitLobbyGuest(QString meetingId,
                                                                       QString guestId) = 0;
  virtual QCoro::Task<Either<QList<LobbyGuestEntity>>> declineLobbyGuest(QString meetingId,
                                                                         QString guestId) = 0;
  virtual std::optional<CallRingingEntity> parseCallRinging(const Json& payload) const = 0;
  virtual std::optional<CallEntity> parseCallUpdated(const Json& payload) const = 0;
  virtual std::optional<MeetingLobbyEntity> parseMeetingLobby(const Json& payload) const = 0;
};

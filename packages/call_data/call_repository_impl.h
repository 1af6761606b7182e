#pragma once
// The calls repository over the chat service. Keeps nothing between calls. Every refusal keeps
// the service's body and status; "call_already_active" with a readable "call" becomes
// CallAlreadyActiveFailure, so the caller can join that call instead.
#include "call_data/call_api_service.h"
#include "call_domain/repositories/call_repository.h"

class CallRepositoryImpl : public CallRepository {
public:
  explicit CallRepositoryImpl(std::shared_ptr<CallApiService> api) : api_(std::move(api)) {}

  QCoro::Task<Either<CallSessionEntity>> startCall(QString conversationId, bool video) override;
  QCoro::Task<Either<CallSessionEntity>> joinCall(QString callId, std::optional<QString> appToken,
                                                  bool companion) override;
  QCoro::Task<Either<void>> leaveCall(QString callId) override;
  QCoro::Task<Either<void>> declineCall(QString callId, std::optional<QString> appToken) override;
  QCoro::Task<Either<CallInviteEntity>> inviteToCall(QString callId, QStringList ssoIds) override;
  QCoro::Task<Either<void>> setTranscription(QString callId, bool enabled) override;
  QCoro::Task<Either<CallsPageEntity>> getCalls(std::optional<QString> cursor,
                                                bool missed) override;
  QCoro::Task<Either<QList<LobbyGuestEntity>>> getMeetingLobby(QString meetingId) override;
  QCoro::Task<Either<QList<LobbyGuestEntity>>> admitLobbyGuest(QString meetingId,
                                                               QString guestId) override;
  QCoro::Task<Either<QList<LobbyGuestEntity>>> declineLobbyGuest(QString meetingId,
                                                                 QString guestId) override;
  std::optional<CallRingingEntity> parseCallRinging(const Json& payload) const override;
  std::optional<CallEntity> parseCallUpdated(const Json& payload) const override;
  std::optional<MeetingLobbyEntity> parseMeetingLobby(const Json& payload) const override;

private:
  std::shared_ptr<CallApiService> api_;
};

// The failure for what a call request threw.
Failure callFailureFromApiCall(std::exception_ptr error);

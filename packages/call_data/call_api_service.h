#pragma once
// The chat service's call endpoints. Every method sends one request on the calls client; an HTTP
// error throws ApiRequestError, an answer that does not read throws JsonTypeError.
#include "call_data/call_dtos.h"
#include "common/domain_resources/api_call.h"

#include <memory>

class CallApiService {
public:
  explicit CallApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  const std::shared_ptr<HttpClient>& client() const { return caller_.client(); }

  QCoro::Task<CallSessionApiDto> startCall(QString conversationId, Json body);
  // No body sends the empty JSON object.
  QCoro::Task<CallSessionApiDto> joinCall(QString callId, std::optional<Json> body);
  QCoro::Task<void> leaveCall(QString callId);
  QCoro::Task<void> declineCall(QString callId);
  QCoro::Task<CallInviteApiDto> inviteToCall(QString callId, Json body);
  QCoro::Task<void> setTranscription(QString callId, Json body);
  // "missed" then "cursor" in the query, each only when given.
  QCoro::Task<CallsPageApiDto> getCalls(std::optional<QString> cursor, std::optional<bool> missed);
  QCoro::Task<MeetingLobbyApiDto> getMeetingLobby(QString meetingId);
  QCoro::Task<MeetingLobbyApiDto> admitLobbyGuest(QString meetingId, QString guestId);
  QCoro::Task<MeetingLobbyApiDto> declineLobbyGuest(QString meetingId, QString guestId);

private:
  ServiceCaller caller_;
};

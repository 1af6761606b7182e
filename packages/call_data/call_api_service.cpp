/*
 * Builds each endpoint's path, sends one request through caller_ and, where the caller needs the
 * answer, reads it into a DTO. Starting and joining use send(), which gives the whole response, so
 * that readSession can wipe the raw body; the other methods use call(), which gives the JSON
 * alone. Ids and bodies are taken by value because a coroutine can outlive its caller's arguments.
 */
#include "call_data/call_api_service.h"

#include "common/secret_wipe.h"
#include "common/url_path.h"

#include <QScopeGuard>

namespace {
// Ids come from realtime notices too: each is one encoded segment, so none can re-aim a request.
QString callPath(const QString& callId, const char* action) {
  // Id "42" with "join" gives "api/calls/42/join/". CallAppTokenInterceptor looks for this
  // relative form and decodes the id from it to find a kept token, so a change here must be
  // matched there.
  return QStringLiteral("api/calls/") + pathSegment(callId) + '/' + QLatin1String(action) + '/';
}
// A start or join answer carries the call's key: once read, the body as it came and its parsed
// form no longer hold it.
CallSessionApiDto readSession(HttpResponse& answer) {
  // The guard runs after the DTO is built, and also when takeFrom throws, so a body that does not
  // read is wiped as well.
  const auto wipe = qScopeGuard([&answer] { wipeSecret(answer.rawBody); });
  return CallSessionApiDto::takeFrom(answer.data);
}
QString lobbyPath(const QString& meetingId) {
  return QStringLiteral("api/meetings/") + pathSegment(meetingId) + QStringLiteral("/lobby/");
}
}  // namespace

QCoro::Task<CallSessionApiDto> CallApiService::startCall(QString conversationId, Json body) {
  const QString path = QStringLiteral("api/conversations/") + pathSegment(conversationId) +
                       QStringLiteral("/calls/");
  HttpResponse answer = co_await caller_.send("POST", path, {}, std::move(body));
  co_return readSession(answer);
}

QCoro::Task<CallSessionApiDto> CallApiService::joinCall(QString callId, std::optional<Json> body) {
  // Not const, because readSession changes the response while it takes the key out.
  HttpResponse answer =
      co_await caller_.send("POST", callPath(callId, "join"), {}, body.value_or(Json::object()));
  co_return readSession(answer);
}

QCoro::Task<void> CallApiService::leaveCall(QString callId) {
  co_await caller_.call("POST", callPath(callId, "leave"));
}

QCoro::Task<void> CallApiService::declineCall(QString callId) {
  co_await caller_.call("POST", callPath(callId, "decline"));
}

QCoro::Task<CallInviteApiDto> CallApiService::inviteToCall(QString callId, Json body) {
  const Json answer =
      co_await caller_.call("POST", callPath(callId, "invite"), {}, std::move(body));
  co_return CallInviteApiDto::fromJson(answer);
}

QCoro::Task<void> CallApiService::setTranscription(QString callId, Json body) {
  co_await caller_.call("POST", callPath(callId, "transcription"), {}, std::move(body));
}

QCoro::Task<CallsPageApiDto> CallApiService::getCalls(std::optional<QString> cursor,
                                                      std::optional<bool> missed) {
  // The path has no call id, so it does not match the pattern by which CallAppTokenInterceptor
  // adds a token.
  const QueryList query = QueryBuilder().add("missed", missed).add("cursor", cursor).build();
  const Json answer = co_await caller_.call("GET", QStringLiteral("api/calls/"), query);
  co_return CallsPageApiDto::fromJson(answer);
}

QCoro::Task<MeetingLobbyApiDto> CallApiService::getMeetingLobby(QString meetingId) {
  const Json answer = co_await caller_.call("GET", lobbyPath(meetingId));
  co_return MeetingLobbyApiDto::fromJson(answer);
}

QCoro::Task<MeetingLobbyApiDto> CallApiService::admitLobbyGuest(QString meetingId,
                                                                QString guestId) {
  // Meeting "m1" and guest "g1" give "api/meetings/m1/lobby/g1/admit/"; both ids are encoded. The
  // answer is read as the lobby, so no second request is needed for it.
  const Json answer = co_await caller_.call(
      "POST", lobbyPath(meetingId) + pathSegment(guestId) + QStringLiteral("/admit/"));
  co_return MeetingLobbyApiDto::fromJson(answer);
}

QCoro::Task<MeetingLobbyApiDto> CallApiService::declineLobbyGuest(QString meetingId,
                                                                  QString guestId) {
  const Json answer = co_await caller_.call(
      "POST", lobbyPath(meetingId) + pathSegment(guestId) + QStringLiteral("/decline/"));
  co_return MeetingLobbyApiDto::fromJson(answer);
}

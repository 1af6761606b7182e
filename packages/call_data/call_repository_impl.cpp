/*
 * Sends call requests through the API service and hands back either the converted entity or a
 * failure, so that an exception from a request does not reach the caller. The two `runCall` forms
 * do this for requests with and without an answer, and both pass what was thrown to
 * `callFailureFromApiCall`. The second task is reading realtime payloads: each parser checks the
 * event name and the shape first, then reads inside `readNotice`. A payload of another event gives
 * an empty result in silence, while one with an unreadable body is also logged.
 */
#include "call_data/call_repository_impl.h"

#include "call_data/call_app_token_interceptor.h"
#include "common/logger.h"

namespace {
// A missing or empty token records nothing, so a token recorded earlier for the same call stays in
// use.
void useAppToken(const QString& callId, const std::optional<QString>& token) {
  if (token && !token->isEmpty()) CallAppTokenInterceptor::use(*token, callId);
}

// The "data" object of a realtime payload of the given event, or null.
const Json* noticeData(const Json& payload, const char* event) {
  // The pointer returned below leads into `payload` and is valid only as long as that object lives
  // and is not changed.
  if (!payload.is_object()) return nullptr;
  const auto name = payload.find("event");
  if (name == payload.end() || !name->is_string() || name->get<std::string>() != event)
    return nullptr;
  const auto data = payload.find("data");
  if (data == payload.end() || !data->is_object()) return nullptr;
  return &*data;
}

// A missing key and a value that is no object both give null, so callers need one check. The
// result points into `object`.
const Json* objectAt(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_object() ? &*it : nullptr;
}

// A notice whose call does not read is dropped (and said so), never thrown at the listener.
template <class F>
auto readNotice(const char* event, F read) -> decltype(read()) {
  // `read` has to return an optional, since the failure path gives `nullopt` as the same type.
  try {
    return read();
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("Call: unreadable ") + QLatin1String(event) +
               QStringLiteral(" notice ") + QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}
}  // namespace

// Starts from the general failure and replaces it only when the code, the "call" object and its
// content all fit. At each step that does not, the general failure is returned unchanged, so the
// caller still learns that the request was refused.
Failure callFailureFromApiCall(std::exception_ptr error) {
  Failure failure = failureFromApiCall(std::move(error));
  const auto* server = failure.as<ServerFailure>();
  if (!server || !server->errorObject.is_object()) return failure;
  const Json& body = server->errorObject;
  const auto code = body.find("code");
  if (code == body.end() || !code->is_string() || code->get<std::string>() != "call_already_active")
    return failure;
  const Json* call = objectAt(body, "call");
  if (!call) return failure;
  try {
    // Reading the call can throw, for example when its id is a number; that must not hide the
    // refusal being reported.
    return CallAlreadyActiveFailure(CallApiDto::fromJson(*call).toEntity(), body,
                                    server->statusCode);
  } catch (const std::exception&) {
    return failure;  // the running call does not read: still the service's refusal
  }
}

namespace {
// Awaits a request and converts its answer; whatever it throws becomes the call failure.
template <class Dto, class Convert>
auto runCall(QCoro::Task<Dto> request, Convert convert)
    -> QCoro::Task<Either<decltype(convert(std::declval<const Dto&>()))>> {
  using Result = Either<decltype(convert(std::declval<const Dto&>()))>;
  // The conversion stands inside the `try` too, so an exception from `convert` becomes a failure
  // just as one from the request does. `request` is taken by value, which keeps it alive in the
  // coroutine while it is awaited.
  try {
    const Dto answer = co_await std::move(request);
    co_return Result(convert(answer));
  } catch (...) {
    co_return Result(left(callFailureFromApiCall(std::current_exception())));
  }
}

// A form of its own, because a request without an answer has nothing to pass to a converter.
QCoro::Task<Either<void>> runCall(QCoro::Task<void> request) {
  try {
    co_await std::move(request);
    co_return Either<void>{};
  } catch (...) {
    co_return left(callFailureFromApiCall(std::current_exception()));
  }
}

// Generic, so that one converter serves every answer type; the return type of the `toEntity` it
// calls also decides the `Either` that `runCall` gives.
auto toEntity = [](const auto& dto) { return dto.toEntity(); };
}  // namespace

QCoro::Task<Either<CallSessionEntity>> CallRepositoryImpl::startCall(QString conversationId,
                                                                     bool video) {
  return runCall(api_->startCall(conversationId, Json{{"video", video}}), toEntity);
}

QCoro::Task<Either<CallSessionEntity>> CallRepositoryImpl::joinCall(QString callId,
                                                                    std::optional<QString> appToken,
                                                                    bool companion) {
  useAppToken(callId, appToken);  // recorded before the request enters the chain
  // An ordinary join sends no body at all, not "companion" as false.
  std::optional<Json> body;
  if (companion) body = Json{{"companion", true}};
  return runCall(api_->joinCall(callId, std::move(body)), toEntity);
}

QCoro::Task<Either<void>> CallRepositoryImpl::leaveCall(QString callId) {
  return runCall(api_->leaveCall(callId));
}

QCoro::Task<Either<void>> CallRepositoryImpl::declineCall(QString callId,
                                                          std::optional<QString> appToken) {
  // As in `joinCall`, the token must be recorded before the request is made, or the decline would
  // go out without it.
  useAppToken(callId, appToken);
  return runCall(api_->declineCall(callId));
}

QCoro::Task<Either<CallInviteEntity>> CallRepositoryImpl::inviteToCall(QString callId,
                                                                       QStringList ssoIds) {
  // Made an array from the start, so an empty list is sent as [] and not as null.
  Json ids = Json::array();
  for (const auto& id : ssoIds) ids.push_back(toStd(id));
  return runCall(api_->inviteToCall(callId, Json{{"sso_ids", ids}}), toEntity);
}

QCoro::Task<Either<void>> CallRepositoryImpl::setTranscription(QString callId, bool enabled) {
  return runCall(api_->setTranscription(callId, Json{{"enabled", enabled}}));
}

QCoro::Task<Either<CallsPageEntity>> CallRepositoryImpl::getCalls(std::optional<QString> cursor,
                                                                  bool missed) {
  // The flag goes only as true: false asks for every call, with no "missed" at all.
  const std::optional<bool> missedFlag = missed ? std::optional<bool>(true) : std::nullopt;
  return runCall(api_->getCalls(cursor, missedFlag), toEntity);
}

QCoro::Task<Either<QList<LobbyGuestEntity>>> CallRepositoryImpl::getMeetingLobby(
    QString meetingId) {
  return runCall(api_->getMeetingLobby(meetingId), toEntity);
}

QCoro::Task<Either<QList<LobbyGuestEntity>>> CallRepositoryImpl::admitLobbyGuest(QString meetingId,
                                                                                 QString guestId) {
  // Admitting and declining answer with a list of guests like `getMeetingLobby`, so all three
  // share the same conversion.
  return runCall(api_->admitLobbyGuest(meetingId, guestId), toEntity);
}

QCoro::Task<Either<QList<LobbyGuestEntity>>> CallRepositoryImpl::declineLobbyGuest(
    QString meetingId, QString guestId) {
  return runCall(api_->declineLobbyGuest(meetingId, guestId), toEntity);
}

std::optional<CallRingingEntity> CallRepositoryImpl::parseCallRinging(const Json& payload) const {
  const Json* data = noticeData(payload, "call.ringing");
  if (!data) return std::nullopt;
  const Json* call = objectAt(*data, "call");
  const Json* conversation = objectAt(*data, "conversation");
  // The call and the conversation are both required. This check comes before `readNotice`, so a
  // notice lacking one of them is dropped without a log line.
  if (!call || !conversation) return std::nullopt;
  return readNotice("call.ringing", [&]() -> std::optional<CallRingingEntity> {
    CallRingingEntity r;
    r.call = CallApiDto::fromJson(*call).toEntity();
    // Takes values by their text form, so a numeric id 42 becomes "42", and a missing name becomes
    // an empty text. The kind stays empty when absent.
    const JsonFields c(*conversation);
    r.conversationId = c.textForm("id");
    r.conversationKind = c.optTextForm("kind");
    r.conversationName = c.textForm("name");
    // The caller is optional, but one that is present and does not read drops the whole notice.
    if (const Json* caller = objectAt(*data, "caller"))
      r.caller = CallUserApiDto::fromJson(*caller).toEntity();
    return r;
  });
}

std::optional<CallEntity> CallRepositoryImpl::parseCallUpdated(const Json& payload) const {
  const Json* data = noticeData(payload, "call.updated");
  // Another event and a notice without a call object both end as null here and give an empty
  // result.
  const Json* call = data ? objectAt(*data, "call") : nullptr;
  if (!call) return std::nullopt;
  return readNotice("call.updated", [&]() -> std::optional<CallEntity> {
    return CallApiDto::fromJson(*call).toEntity();
  });
}

std::optional<MeetingLobbyEntity> CallRepositoryImpl::parseMeetingLobby(const Json& payload) const {
  const Json* data = noticeData(payload, "meeting.lobby");
  if (!data) return std::nullopt;
  return readNotice("meeting.lobby", [&]() -> std::optional<MeetingLobbyEntity> {
    const JsonFields f(*data);
    MeetingLobbyEntity lobby;
    lobby.meetingId = f.textForm("meeting_id");
    lobby.callId = f.textForm("call_id");
    // Reads the same object a second time, now for its "waiting" list. A missing list means no
    // guests; one guest without an id makes the whole notice unreadable.
    lobby.waiting = MeetingLobbyApiDto::fromJson(*data).toEntity();
    return lobby;
  });
}

#include "call_data/call_app_token_interceptor.h"
#include "call_data/injector.h"
#include "call_domain/injector.h"
#include "call_domain/usecases/call_usecases.h"
#include "calls_fixture.h"

using CallWire = CallsFixture;

// Targets are compared as raw bytes, so the trailing slash, the order of the parameters and the
// absence of "missed=false" are all part of what is checked.
TEST_F(CallWire, TheCallListAsksMissedThenCursorOnlyWhenGiven) {
  chat.calls = {callObject("c1", {{"my_state", "missed"}}), callObject("c2")};
  const CallsPageEntity all = valueOf(repository->getCalls(std::nullopt, false));
  EXPECT_EQ(all.calls.size(), 2);
  EXPECT_EQ(chat.requests.last().target, QByteArray("/api/calls/"));

  valueOf(repository->getCalls(QStringLiteral("x"), true));
  EXPECT_EQ(chat.requests.last().target, QByteArray("/api/calls/?missed=true&cursor=x"));

  // The cursor is sent whenever the optional holds a value. "0" must reach the service like other
  // text, so its content may not decide whether it is sent.
  valueOf(repository->getCalls(QStringLiteral("0"), false));
  EXPECT_EQ(chat.requests.last().target, QByteArray("/api/calls/?cursor=0"));
}

TEST_F(CallWire, PagesFollowTheCursorOfTheNextAddress) {
  // With one call a page and the missed filter on, c1 fills the first page, c2 is passed over and
  // c3 is the second and last page. Getting c3 also shows that the filter still applies when a
  // cursor is followed.
  chat.callsPageSize = 1;
  chat.calls = {callObject("c1", {{"my_state", "missed"}}), callObject("c2"),
                callObject("c3", {{"my_state", "missed"}})};
  const CallsPageEntity first = valueOf(repository->getCalls(std::nullopt, true));
  ASSERT_EQ(first.calls.size(), 1);
  EXPECT_EQ(first.calls[0].id, QStringLiteral("c1"));
  ASSERT_TRUE(first.nextCursor);
  const CallsPageEntity second = valueOf(repository->getCalls(first.nextCursor, true));
  ASSERT_EQ(second.calls.size(), 1);
  EXPECT_EQ(second.calls[0].id, QStringLiteral("c3"));
  EXPECT_FALSE(second.nextCursor);
}

TEST_F(CallWire, JoinPostsTheEmptyObjectOrTheCompanionFlagAndLeaveSendsNoBody) {
  // The call starts out ringing, so the active status read below can only come from the join's
  // answer.
  chat.calls = {callObject("c1", {{"status", "ringing"}})};
  const CallSessionEntity joined = valueOf(repository->joinCall("c1", std::nullopt, false));
  EXPECT_EQ(joined.call.status, CallStatus::active);
  EXPECT_EQ(joined.livekit.url, chat.roomUrl);
  EXPECT_EQ(joined.livekit.e2eeKey, chat.roomKey);
  // The body is compared as text, not as parsed JSON, to tell "{}" from an empty body and to show
  // that a false companion flag is left out instead of sent as false.
  EXPECT_EQ(chat.last("POST", "/api/calls/c1/join/")->text(), QStringLiteral("{}"));

  valueOf(repository->joinCall("c1", std::nullopt, true));
  EXPECT_EQ(chat.last("POST", "/api/calls/c1/join/")->text(),
            QStringLiteral("{\"companion\":true}"));

  valueOf(repository->leaveCall("c1"));
  // Leaving differs from joining: no bytes at all and therefore no content type either. The
  // pointer is asserted first because the next checks read through it.
  const RecordedRequest* leave = chat.last("POST", "/api/calls/c1/leave/");
  ASSERT_TRUE(leave);
  EXPECT_TRUE(leave->body.isEmpty());
  EXPECT_FALSE(leave->hasHeader("Content-Type"));
}

TEST_F(CallWire, StartInviteAndTranscriptionSendTheirBodies) {
  // Marking u2 busy beforehand makes the invitation's answer split the two invited people: both
  // are sent, only u2 comes back as busy.
  chat.busyPeople = {"u2"};
  const CallSessionEntity started = valueOf(repository->startCall("conv1", true));
  // The extra parentheses around the expected object are needed because the preprocessor does not
  // treat braces as grouping and would split the macro's arguments at the comma.
  EXPECT_EQ(chat.last("POST", "/api/conversations/conv1/calls/")->json(), (Json{{"video", true}}));
  EXPECT_TRUE(started.call.startedWithVideo);
  // The service chooses the new call's id, so the later paths are built from the answer.
  const QString id = started.call.id;

  const CallInviteEntity invite = valueOf(repository->inviteToCall(id, {"u1", "u2"}));
  EXPECT_EQ(chat.last("POST", "/api/calls/" + id + "/invite/")->json(),
            (Json{{"sso_ids", {"u1", "u2"}}}));
  EXPECT_EQ(invite.busy, QStringList{"u2"});
  EXPECT_EQ(invite.call.id, id);

  valueOf(repository->setTranscription(id, true));
  EXPECT_EQ(chat.last("POST", "/api/calls/" + id + "/transcription/")->json(),
            (Json{{"enabled", true}}));
  EXPECT_TRUE(chat.transcription.value(id));
}

namespace {
// A call someone else is in: the member may join, leave and decline it again and again.
Json liveCall(const char* id) {
  return callObject(
      id, {{"status", "active"},
           {"participants",
            Json::array({Json{{"user", Json{{"sso_id", "other"}}}, {"state", "joined"}}})}});
}
}  // namespace

// Leaving and transcription take no token argument, so the right header on them proves that the
// token given when joining or declining was remembered under the call's id.
TEST_F(CallWire, ACallsOwnApplicationTokenTravelsOnThatCallsRequestsOnly) {
  chat.calls = {liveCall("c1"), liveCall("c2")};
  valueOf(repository->joinCall("c1", QStringLiteral("t1"), false));
  EXPECT_EQ(appTokenOf("POST", "/api/calls/c1/join/"), QByteArray("t1"));
  valueOf(repository->leaveCall("c1"));
  EXPECT_EQ(appTokenOf("POST", "/api/calls/c1/leave/"), QByteArray("t1"));

  // A newer token replaces the recorded one: c1 goes from t1 to t2, and the transcription request
  // that follows must carry t2.
  valueOf(repository->declineCall("c1", QStringLiteral("t2")));
  EXPECT_EQ(appTokenOf("POST", "/api/calls/c1/decline/"), QByteArray("t2"));
  valueOf(repository->setTranscription("c1", false));
  EXPECT_EQ(appTokenOf("POST", "/api/calls/c1/transcription/"), QByteArray("t2"));

  // Another call, the list and a start keep the chat application's token.
  valueOf(repository->leaveCall("c2"));
  // Nothing was recorded for c2, so the header falls back to the token of the "chat" application
  // that SetUp put in the session.
  EXPECT_EQ(appTokenOf("POST", "/api/calls/c2/leave/"), QByteArray("chat-app-token"));
  valueOf(repository->getCalls(std::nullopt, false));
  EXPECT_EQ(appTokenOf("GET", "/api/calls/"), QByteArray("chat-app-token"));
  valueOf(repository->startCall("conv9", false));
  EXPECT_EQ(appTokenOf("POST", "/api/conversations/conv9/calls/"), QByteArray("chat-app-token"));
}

TEST_F(CallWire, AnEmptyOrMissingTokenRecordsNothing) {
  chat.calls = {liveCall("c1")};
  // This optional holds a value, a null string, which is a different input from std::nullopt
  // below. Neither may be recorded as a token.
  valueOf(repository->declineCall("c1", QString()));
  EXPECT_EQ(appTokenOf("POST", "/api/calls/c1/decline/"), QByteArray("chat-app-token"));
  valueOf(repository->joinCall("c1", QStringLiteral("t1"), false));
  // Declining without a token must leave the earlier record alone: t1 from the join is still sent,
  // neither erased nor replaced by the session's token.
  valueOf(repository->declineCall("c1", std::nullopt));
  EXPECT_EQ(appTokenOf("POST", "/api/calls/c1/decline/"), QByteArray("t1"));
}

TEST_F(CallWire, EveryRequestCarriesTheAccessToken) {
  valueOf(repository->getCalls(std::nullopt, false));
  EXPECT_EQ(chat.requests.last().header("Authorization"), QByteArray("Bearer access-1"));
}

TEST_F(CallWire, ARunningCallRefusalCarriesThatCall) {
  // The running call belongs to the same conversation the start names, which is what makes the
  // service refuse it.
  chat.calls = {callObject("c9", {{"conversation_id", "conv1"}, {"status", "active"}})};
  const Failure f = failureOf(repository->startCall("conv1", false));
  // The cast gives null for another kind of failure, so it is asserted before use, with the
  // failure's text as the message.
  const auto* active = f.as<CallAlreadyActiveFailure>();
  ASSERT_TRUE(active) << f.toString().toStdString();
  EXPECT_EQ(active->call.id, QStringLiteral("c9"));
  EXPECT_EQ(active->statusCode, 409);
  // The code is found because this failure is also a ServerFailure and keeps the refusal's body
  // next to the parsed call.
  EXPECT_EQ(callFailureCode(f), QStringLiteral("call_already_active"));
}

// The first two bodies carry the running-call code but no readable call, so they must stay plain
// server failures. The array shows that a body need not be an object to be kept.
TEST_F(CallWire, RefusalsKeepTheServicesBodyAndStatus) {
  const std::pair<Json, int> cases[] = {
      // no "call": an ordinary refusal
      {Json{{"code", "call_already_active"}}, 409},
      // a "call" that does not read: still a refusal, never an escaping error
      {Json{{"code", "call_already_active"}, {"call", {{"id", 5}}}}, 409},
      {Json{{"detail", "nope"}}, 403},
      {Json::array({"odd"}), 400}};
  for (const auto& [body, status] : cases) {
    // Each pass overrides the same route again. The handler holds its own copies, made by naming
    // them in the capture, since it is kept by the fixture's service and structured bindings
    // cannot be captured directly before C++20.
    chat.override("POST", QRegularExpression("^/api/calls/c1/join/$"),
                  [body = body, status = status](const RecordedRequest&) {
                    return StubResponse::json(body, status);
                  });
    const Failure f = failureOf(repository->joinCall("c1", std::nullopt, false));
    // The exact type is asked for because a CallAlreadyActiveFailure would also count as a
    // ServerFailure.
    EXPECT_TRUE(f.isExactly<ServerFailure>()) << f.toString().toStdString();
    EXPECT_EQ(f, Failure(ServerFailure(body, status)));
  }
}

// Here the service does answer, but the content cannot become a session: the room access is
// absent, is a string instead of an object, or a participant is a number. Such answers must not
// look like refusals by the service.
TEST_F(CallWire, AnswersThatDoNotReadAreOtherFailures) {
  const Json answers[] = {Json{{"call", callObject("c1")}},  // no "livekit"
                          Json{{"call", callObject("c1")}, {"livekit", "wss://x"}},
                          Json{{"call", {{"participants", {1}}}}}};
  for (const Json& answer : answers) {
    chat.override("POST", QRegularExpression("^/api/calls/c1/join/$"),
                  [answer](const RecordedRequest&) { return StubResponse::json(answer); });
    const Failure f = failureOf(repository->joinCall("c1", std::nullopt, false));
    EXPECT_TRUE(f.is<OtherFailure>()) << f.toString().toStdString();
  }
  // An empty text is no JSON at all, so this case stops at parsing, before any field is looked at.
  chat.override("POST", QRegularExpression("^/api/calls/c1/join/$"),
                [](const RecordedRequest&) { return StubResponse::text(QString()); });
  EXPECT_TRUE(failureOf(repository->joinCall("c1", std::nullopt, false)).is<OtherFailure>());
}

TEST_F(CallWire, NoAnswerIsAServerFailureWithoutBodyAndStatusMinusOne) {
  // A separate client is built because the fixture's one points at a running service. Port 1 on
  // the loopback address is expected to have no listener, so the connection fails and there is no
  // response to take a status from.
  auto closed = std::make_shared<CallRepositoryImpl>(std::make_shared<CallApiService>(
      CallDataModule().callsDio(headers, refresher, session, "http://127.0.0.1:1/")));
  const Failure f = failureOf(closed->leaveCall("c1"));
  EXPECT_EQ(f, Failure(ServerFailure(nullptr, -1)));
}

TEST_F(CallWire, TheLobbyListsAndAnswersGuests) {
  // The second guest has only an id. Its missing name must read as an empty string and not fail
  // the whole list.
  chat.lobbies["m1"] = {Json{{"id", "g1"}, {"name", "Ann"}, {"knocked_at", "2026-01-02T10:00:00Z"}},
                        Json{{"id", "g2"}}};
  const QList<LobbyGuestEntity> waiting = valueOf(repository->getMeetingLobby("m1"));
  ASSERT_EQ(waiting.size(), 2);
  EXPECT_EQ(waiting[0].name, QStringLiteral("Ann"));
  EXPECT_TRUE(waiting[0].knockedAt);
  EXPECT_EQ(waiting[1].name, QString());

  // The last argument picks the route: false posts to decline, true to admit. A successful answer
  // yields the guests still waiting, here g2 alone.
  AnswerLobbyGuestUseCase answer(repository);
  const auto rest = runTask(answer.call({"m1", "g1", false}));
  ASSERT_TRUE(rest.has_value());
  ASSERT_EQ(rest->size(), 1);
  EXPECT_EQ(rest->first().id, QStringLiteral("g2"));
  EXPECT_TRUE(chat.last("POST", "/api/meetings/m1/lobby/g1/decline/"));

  // g1 left the lobby with the first answer, so admitting it now is refused. The request is still
  // sent, which the last check confirms: the client does not decide from its own earlier list.
  const auto gone = runTask(answer.call({"m1", "g1", true}));
  ASSERT_FALSE(gone.has_value());
  EXPECT_EQ(callFailureCode(gone.error()), QStringLiteral("guest_not_in_lobby"));
  EXPECT_TRUE(chat.last("POST", "/api/meetings/m1/lobby/g1/admit/"));
}

// The session and both interceptors are registered first because the calls registrations build on
// them and do not supply them.
TEST_F(CallWire, RegistrationsServeTheUseCasesAndSignOutForgetsCallTokens) {
  ServiceLocator locator;
  locator.registerLazy<AuthSession>([this] { return session; });
  locator.registerLazy<HeadersInterceptor>([this] { return headers; });
  locator.registerLazy<RefreshInterceptor>([this] { return refresher; });
  initCallData(locator);
  initCallDomain(locator);
  EXPECT_TRUE(locator.get<StartCallUseCase>());
  EXPECT_TRUE(locator.get<ParseMeetingLobbyUseCase>());
  // The service is one shared instance, while each lookup of the named client builds a new one.
  // Settings changed on a client fetched from the locator therefore do not reach the service's
  // client.
  EXPECT_EQ(locator.get<CallApiService>(), locator.get<CallApiService>());
  EXPECT_NE(locator.get<HttpClient>("calls_dio"), locator.get<HttpClient>("calls_dio"));
  EXPECT_EQ(locator.get<CallApiService>()->client()->options().connectTimeout, Milliseconds(30000));

  // A token is recorded and the session holds the fixture's application before the member's
  // lifetime ends, so both checks below see something disappear.
  CallAppTokenInterceptor::use(QStringLiteral("t1"), QStringLiteral("c1"));
  MemberLifetime::instance().end(MemberEnd::signOut);
  EXPECT_FALSE(CallAppTokenInterceptor::tokenFor(QStringLiteral("c1")));
  EXPECT_TRUE(session->apps().isEmpty());
}

// Ids from notices are one encoded path segment each: a "/", "?" or "#" cannot name another
// resource, the call's own application token still finds its call, and "." or ".." are refused
// before anything is sent.
TEST_F(CallWire, IdsTravelAsOneEncodedSegmentAndDotSegmentsAreRefused) {
  struct Case {
    const char* id;
    const char* target;  // "" when refused
  };
  const QList<Case> cases{{"a/b", "/api/calls/a%2Fb/leave/"},
                          {"x?y#z", "/api/calls/x%3Fy%23z/leave/"},
                          {"../conversations", "/api/calls/..%2Fconversations/leave/"},
                          {"..", ""},
                          {".", ""}};
  // The dots themselves are not encoded. "../conversations" is harmless to the path once its slash
  // becomes %2F, whereas an id that is exactly "." or ".." would still be a dot segment and has to
  // be refused.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    const qsizetype before = chat.requests.size();
    // The token is recorded under the raw id, while the request path holds the encoded one. The
    // header check below passes only if the interceptor decodes the segment before looking it up.
    CallAppTokenInterceptor::use(QStringLiteral("own-token"), QString::fromUtf8(k.id));
    if (*k.target) {
      // The result is ignored on purpose: the chat holds no calls with these ids, and only the
      // request that went out matters.
      runTask(repository->leaveCall(QString::fromUtf8(k.id)), 20000);
      ASSERT_EQ(chat.requests.size(), before + 1);
      EXPECT_EQ(chat.requests.last().target, QByteArray(k.target));
      EXPECT_EQ(chat.requests.last().header("SAAS-APP-TOKEN"), QByteArray("own-token"));
    } else {
      failureOf(repository->leaveCall(QString::fromUtf8(k.id)));
      EXPECT_EQ(chat.requests.size(), before) << "nothing was sent";
    }
  }
  // Meeting and conversation ids follow the same rule as call ids, and the unchanged count shows
  // that neither request left the client.
  const qsizetype before = chat.requests.size();
  failureOf(repository->getMeetingLobby(QStringLiteral("..")));
  failureOf(repository->startCall(QStringLiteral(".."), false));
  EXPECT_EQ(chat.requests.size(), before);
}

namespace {
// Keeps the body of every answer as the client received it (sharing its bytes, as any copy of
// it does).
class BodyKeeper : public Interceptor {
public:
  int hooks() const override { return ResponseHook | SyncResponse; }
  // Appending a QByteArray shares its buffer. A wipe must therefore write into that shared buffer;
  // one that detached first would blank a private copy and leave the key readable here.
  void adjustResponse(HttpResponse& response) override { bodies << response.rawBody; }
  QList<QByteArray> bodies;
};
}  // namespace

// A start or a join answers the call's key: once read, the body as it came no longer holds it.
TEST_F(CallWire, TheBodyOfAnAnswerWithTheCallsKeyIsWipedOnceRead) {
  chat.calls = {callObject("c1", {{"status", "ringing"}})};
  // The keeper is the only interceptor of this client, and the service is called directly, without
  // the repository around it.
  auto keeper = std::make_shared<BodyKeeper>();
  auto client = NetworkUtil().buildDio(
      [keeper](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{keeper}; },
      chat.baseUrl());
  CallApiService api(client);
  const QByteArray key = chat.roomKey.toUtf8();
  const auto joined = runTask(api.joinCall("c1", std::nullopt), 10000);
  const auto started = runTask(api.startCall("conv1", Json{{"video", false}}), 10000);
  // The entities must still hold the key after the wipe, so the strings read from the body may not
  // depend on its bytes.
  EXPECT_EQ(joined.livekit.e2eeKey, chat.roomKey);
  EXPECT_EQ(started.livekit.e2eeKey, chat.roomKey);
  ASSERT_EQ(keeper->bodies.size(), 2);
  for (const QByteArray& body : keeper->bodies) {
    // The size is kept and every byte is zero: the content is overwritten in place. Merely
    // clearing the response's own array would not pass, as the kept copy would be unchanged.
    EXPECT_FALSE(body.isEmpty());
    EXPECT_FALSE(body.contains(key)) << "the answer's body still holds the key";
    EXPECT_EQ(body, QByteArray(body.size(), '\0'));
  }
}

/*
 * Pins how call JSON is read, converted and written back, and how realtime notices are accepted or
 * dropped. The first tests feed literal JSON through `fromJson` and `toEntity` and look at the
 * entity. The `CallParsers` tests go through the repository, where unreadable input gives an empty
 * result instead of an exception. The last test compares whole written texts, so a key that is
 * renamed, moved or left out shows there.
 */
#include "call_data/call_dtos.h"
#include "call_data/call_repository_impl.h"
#include "call_domain/usecases/call_usecases.h"

#include <gtest/gtest.h>

#include "support/async.h"

namespace {
// Goes through both steps, reading and conversion; a `JsonTypeError` from the first reaches the
// test.
CallEntity readCall(const Json& json) { return CallApiDto::fromJson(json).toEntity(); }
// A whole hour of one fixed day, 5 March 2026, the day the date texts below use.
QDateTime utc(int h) { return QDateTime(QDate(2026, 3, 5), QTime(h, 0), Qt::UTC); }
}  // namespace

// The id is the only required key of a call. Everything else must fall back to an empty value
// without an error.
TEST(CallReading, ACallWithOnlyAnIdReadsEmpty) {
  const CallEntity c = readCall(Json{{"id", "c1"}});
  EXPECT_EQ(c.id, QStringLiteral("c1"));
  EXPECT_EQ(c.conversationId, QString());
  // Mode, status and own state are empty when absent, not set to some first value, so the caller
  // can tell "unknown" from a real one.
  EXPECT_FALSE(c.mode);
  EXPECT_FALSE(c.status);
  EXPECT_FALSE(c.startedBy);
  EXPECT_FALSE(c.startedWithVideo);
  EXPECT_EQ(c.participantCount, 0);
  EXPECT_FALSE(c.createdAt || c.answeredAt || c.endedAt);
  EXPECT_TRUE(c.participants.isEmpty());
  EXPECT_FALSE(c.meetingId);
  EXPECT_FALSE(c.myState);
  EXPECT_EQ(c.mySeconds, 0);
}

// 2.9 becomes 2 and 61.7 becomes 61, where rounding would give 3 and 62. The known mode "huddle"
// stands beside the unknown status to show that one bad text does not spoil its neighbour.
TEST(CallReading, NumbersAreCutAndUnknownTextsLeaveTheirFieldEmpty) {
  const CallEntity c = readCall(Json{{"id", "c1"},
                                     {"participant_count", 2.9},
                                     {"my_seconds", 61.7},
                                     {"status", "exploded"},
                                     {"mode", "huddle"},
                                     {"meeting", {{"id", "m1"}}}});
  EXPECT_EQ(c.participantCount, 2);
  EXPECT_EQ(c.mySeconds, 61);
  EXPECT_FALSE(c.status);
  EXPECT_EQ(c.mode, CallMode::huddle);
  EXPECT_EQ(c.meetingId, QStringLiteral("m1"));
}

// The first row has a state but no user and is dropped, so the row of "u1" moves to index 0.
TEST(CallReading, ParticipantsWithoutAPersonAreSkipped) {
  const CallEntity c = readCall(
      Json{{"id", "c1"},
           {"participants",
            Json::array({Json{{"state", "joined"}}, Json{{"user", {{"sso_id", "u1"}}},
                                                         {"state", "left"},
                                                         {"left_at", "2026-03-05T09:00:00Z"}}})}});
  ASSERT_EQ(c.participants.size(), 1);
  EXPECT_EQ(c.participants[0].user.ssoId, QStringLiteral("u1"));
  EXPECT_EQ(c.participants[0].state, CallParticipantState::left);
  EXPECT_EQ(c.participants[0].leftAt, utc(9));
}

// The picture is the lenient field: a number, or a number as "url", gives no picture, where a
// wrong type under another listed key would throw.
TEST(CallReading, APictureIsANonEmptyTextOrAnObjectsNonEmptyUrl) {
  const std::pair<Json, std::optional<QString>> cases[] = {
      {Json("https://p/1.png"), QStringLiteral("https://p/1.png")},
      {Json{{"url", "https://p/2.png"}}, QStringLiteral("https://p/2.png")},
      {Json{{"url", ""}}, std::nullopt},
      {Json{{"url", 3}}, std::nullopt},
      {Json::object(), std::nullopt},
      {Json(""), std::nullopt},
      {Json(42), std::nullopt},
      {Json(nullptr), std::nullopt}};
  for (const auto& [photo, expected] : cases)
    EXPECT_EQ(CallUserApiDto::fromJson(Json{{"photo", photo}}).toEntity().photoUrl, expected)
        << photo.dump();
}

// The cursor is found behind another parameter and in a relative address, and its escapes are
// decoded. No address, no cursor, an empty cursor and a text that is no address all mean that
// there is no next page.
TEST(CallReading, TheNextCursorComesFromTheNextAddress) {
  const std::pair<Json, std::optional<QString>> cases[] = {
      {Json("https://chat/api/calls/?missed=true&cursor=abc"), QStringLiteral("abc")},
      {Json("/api/calls/?cursor=a%20b"), QStringLiteral("a b")},
      {Json(nullptr), std::nullopt},
      {Json("https://chat/api/calls/"), std::nullopt},
      {Json("https://chat/api/calls/?cursor="), std::nullopt},
      {Json("::not an address::"), std::nullopt}};
  for (const auto& [next, expected] : cases)
    EXPECT_EQ(CallsPageApiDto::fromJson(Json{{"next", next}}).toEntity().nextCursor, expected)
        << next.dump();
}

// With an offset the instant is kept: 12:00 at +02:00 is 10:00 UTC. Without one the text is taken
// as local time already, and a date alone as local midnight.
TEST(CallReading, DateTimesBecomeLocalTime) {
  const std::pair<std::optional<QString>, std::optional<QDateTime>> cases[] = {
      {QStringLiteral("2026-03-05T10:00:00Z"), utc(10)},
      {QStringLiteral("2026-03-05T12:00:00+02:00"), utc(10)},
      {QStringLiteral("2026-03-05T10:00:00.250Z"), utc(10).addMSecs(250)},
      {QStringLiteral("2026-03-05 10:00:00Z"), utc(10)},
      {QStringLiteral("2026-03-05T10:00:00"),
       QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime)},
      {QStringLiteral("2026-03-05"), QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::LocalTime)},
      {QStringLiteral("yesterday"), std::nullopt},
      {QString(), std::nullopt},
      {std::nullopt, std::nullopt}};
  for (const auto& [text, expected] : cases) {
    const auto parsed = parseCallDateTime(text);
    EXPECT_EQ(parsed, expected) << text.value_or("null").toStdString();
    if (parsed) {
      // Needed beside the comparison above, because two `QDateTime` values are equal when they
      // name the same instant, whatever their time zone.
      EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
    }
  }
}

// One wrong value makes the whole object fail, even deep inside it, so no half-read call reaches
// the model. An unknown text is different: it has the right type and only leaves its field empty.
TEST(CallReading, BrokenObjectsFailAsAWhole) {
  const Json broken[] = {Json{{"conversation_id", "x"}},             // no id
                         Json{{"id", 5}},                            // id not a text
                         Json{{"id", "c1"}, {"status", 3}},          // a listed key of another type
                         Json{{"id", "c1"}, {"participants", {1}}},  // not only objects
                         Json{{"id", "c1"}, {"started_by", "me"}},   // user not an object
                         Json{{"id", "c1"}, {"meeting", Json::object()}},  // meeting without id
                         Json::array()};
  for (const Json& json : broken)
    EXPECT_THROW(CallApiDto::fromJson(json), JsonTypeError) << json.dump();
  // A session needs both parts; here the call is fine but "livekit" is missing.
  EXPECT_THROW(CallSessionApiDto::fromJson(Json{{"call", {{"id", "c1"}}}}), JsonTypeError);
  EXPECT_THROW(CallSessionApiDto::fromJson(Json(nullptr)), JsonTypeError);
  // List elements are checked too: "busy" is a list, but it holds a number.
  EXPECT_THROW(CallInviteApiDto::fromJson(Json{{"call", {{"id", "c1"}}}, {"busy", {1}}}),
               JsonTypeError);
}

// The parsed answer gives its key to the transfer object and holds it no more, also when the
// answer does not read.
TEST(CallReading, ASessionTakenFromAnAnswerLeavesNoKeyInIt) {
  const std::string key = "the key of one call";
  Json answer{{"call", {{"id", "c1"}, {"status", "active"}}},
              {"livekit", {{"url", "wss://r"}, {"token", "t"}, {"e2ee_key", key}}}};
  const auto session = CallSessionApiDto::takeFrom(answer);
  EXPECT_EQ(session.livekit.e2eeKey, QString::fromStdString(key));
  // The text keeps its length and holds only zero bytes: the key is overwritten where it stood,
  // not removed from the object.
  EXPECT_EQ(answer["livekit"]["e2ee_key"], std::string(key.size(), '\0'));

  // The numeric id makes the reading fail. The key must be wiped even so, since the caller still
  // holds the answer after the exception.
  Json broken{{"call", {{"id", 5}}}, {"livekit", {{"e2ee_key", key}}}};
  EXPECT_THROW(CallSessionApiDto::takeFrom(broken), JsonTypeError);
  EXPECT_EQ(broken["livekit"]["e2ee_key"], std::string(key.size(), '\0'));
}

// The address loses its query in the text form, because an access token can stand there as well as
// in its own field.
TEST(CallReading, TheRoomAccessHidesTokenAndKeyInItsTextForm) {
  const auto dto = CallLiveKitApiDto::fromJson(Json{
      {"url", "wss://room.test/?access_token=secret"}, {"token", "secret"}, {"e2ee_key", "k"}});
  EXPECT_EQ(dto.toString(), QStringLiteral("CallLiveKitApiDto(url: wss://room.test/)"));
  // Only `toString` hides the token. The JSON form still carries it in full, so that form does not
  // belong in a log.
  EXPECT_EQ(dto.toJson()["token"], "secret");
}

// Three keys go in and all fourteen come out, the absent ones as null, in the order of the wire
// table.
TEST(CallReading, TransferObjectsWriteTheirKeysBackInOrder) {
  const Json json{{"id", "c1"}, {"status", "active"}, {"meeting", {{"id", "m1"}}}};
  const Json written = CallApiDto::fromJson(json).toJson();
  std::vector<std::string> keys;
  for (const auto& [k, v] : written.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "conversation_id", "mode", "status", "started_by",
                                            "started_with_video", "participant_count", "created_at",
                                            "answered_at", "ended_at", "participants", "my_state",
                                            "my_seconds", "meeting"}));
  // Null reads as absent, so the longer written form gives an equal object when read again.
  EXPECT_EQ(CallApiDto::fromJson(written), CallApiDto::fromJson(json));
}

namespace {
// The repository gets no API service. That works because the parsers look only at their payload
// and do not use `api_`.
class CallParsers : public ::testing::Test {
protected:
  CallRepositoryImpl repository{nullptr};
};
// Wraps `data` the way the parsers expect a realtime payload: the event name beside a "data"
// object.
Json notice(const char* event, Json data) {
  return Json{{"event", event}, {"data", std::move(data)}};
}
}  // namespace

// A call alone is not enough for a ringing notice. With a conversation it reads, and the name and
// caller may be missing.
TEST_F(CallParsers, RingingNeedsBothTheCallAndTheConversation) {
  EXPECT_FALSE(repository.parseCallRinging(notice("call.ringing", {{"call", {{"id", "c1"}}}})));
  const auto r = repository.parseCallRinging(notice(
      "call.ringing", {{"call", {{"id", "c1"}}}, {"conversation", {{"id", 42}, {"kind", "dm"}}}}));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->call.id, QStringLiteral("c1"));
  // The id was sent as the number 42 and is kept as text.
  EXPECT_EQ(r->conversationId, QStringLiteral("42"));
  EXPECT_EQ(r->conversationKind, QStringLiteral("dm"));
  EXPECT_EQ(r->conversationName, QString());
  EXPECT_FALSE(r->caller);

  const auto named = repository.parseCallRinging(
      notice("call.ringing", {{"call", {{"id", "c1"}}},
                              {"conversation", {{"id", "g1"}, {"name", "Team"}}},
                              {"caller", {{"sso_id", "u1"}, {"display_name", "Ann"}}}}));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->caller->name(), QStringLiteral("Ann"));
  // This conversation has no kind, which stays empty, while the missing name above became an empty
  // text.
  EXPECT_FALSE(named->conversationKind);
  EXPECT_EQ(named->title(), QStringLiteral("Team"));
}

// The payloads are well formed for their own event, so it is the event name that makes the other
// parser refuse them.
TEST_F(CallParsers, EachParserReadsItsOwnEventOnly) {
  const Json ringing =
      notice("call.ringing", {{"call", {{"id", "c1"}}}, {"conversation", {{"id", "x"}}}});
  const Json updated = notice("call.updated", {{"call", {{"id", "c1"}, {"status", "ended"}}}});
  EXPECT_FALSE(repository.parseCallUpdated(ringing));
  EXPECT_FALSE(repository.parseCallRinging(updated));
  ASSERT_TRUE(repository.parseCallUpdated(updated));
  EXPECT_EQ(repository.parseCallUpdated(updated)->status, CallStatus::ended);
  // Payloads that fail before any call is read: no object, no "data", "data" as a text, and "call"
  // as a text. The parsers of the other two events must refuse them as well.
  const Json odd[] = {Json(nullptr), Json::array(), Json{{"event", "call.updated"}},
                      Json{{"event", "call.updated"}, {"data", "x"}},
                      notice("call.updated", {{"call", "c1"}})};
  for (const Json& payload : odd) {
    EXPECT_FALSE(repository.parseCallUpdated(payload)) << payload.dump();
    EXPECT_FALSE(repository.parseCallRinging(payload)) << payload.dump();
    EXPECT_FALSE(repository.parseMeetingLobby(payload)) << payload.dump();
  }
}

// These notices pass the checks of name and shape and fail only while being read, so they show
// that `readNotice` turns the exception into an empty result.
TEST_F(CallParsers, AMalformedCallIsDroppedWithoutThrowing) {
  EXPECT_FALSE(repository.parseCallUpdated(notice("call.updated", {{"call", {{"id", 7}}}})));
  // The empty conversation object is enough to pass the shape check; it is "participants" as a
  // text that fails.
  EXPECT_FALSE(repository.parseCallRinging(
      notice("call.ringing",
             {{"call", {{"id", "c1"}, {"participants", "x"}}}, {"conversation", Json::object()}})));
  // A guest must have an id, and one without it costs the whole notice, not just its own row.
  EXPECT_FALSE(
      repository.parseMeetingLobby(notice("meeting.lobby", {{"waiting", {{{"name", "no id"}}}}})));
}

// No key of a lobby notice is required, so a missing call id gives an empty text and a missing
// list gives no guests. In the fuller notice the numeric meeting id 5 becomes "5".
TEST_F(CallParsers, ALobbyNoticeReadsWhatItHas) {
  const auto lobby = repository.parseMeetingLobby(notice("meeting.lobby", {{"meeting_id", "m1"}}));
  ASSERT_TRUE(lobby);
  EXPECT_EQ(lobby->meetingId, QStringLiteral("m1"));
  EXPECT_EQ(lobby->callId, QString());
  EXPECT_TRUE(lobby->waiting.isEmpty());
  const auto full = repository.parseMeetingLobby(notice(
      "meeting.lobby", {{"meeting_id", 5}, {"call_id", "c1"}, {"waiting", {{{"id", "g1"}}}}}));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->meetingId, QStringLiteral("5"));
  ASSERT_EQ(full->waiting.size(), 1);
  EXPECT_EQ(full->waiting[0].id, QStringLiteral("g1"));
}

// Each use case must reach its own parser: the ringing one gets an update notice and has to refuse
// it.
TEST_F(CallParsers, TheParserUseCasesGoThroughTheRepository) {
  auto shared = std::make_shared<CallRepositoryImpl>(nullptr);
  EXPECT_TRUE(
      ParseCallUpdatedUseCase(shared).call(notice("call.updated", {{"call", {{"id", "c1"}}}})));
  EXPECT_FALSE(
      ParseCallRingingUseCase(shared).call(notice("call.updated", {{"call", {{"id", "c1"}}}})));
  // An empty "data" object is a valid lobby notice, so the result is present although it says
  // nothing.
  EXPECT_TRUE(ParseMeetingLobbyUseCase(shared).call(notice("meeting.lobby", Json::object())));
}

// What the fakes, the office and the call screens read back: every key, in the service's order,
// nulls included, pictures written as their address and numbers cut.
TEST(CallReading, BodiesReadAndWrittenAgainKeepTheirKeysAndOrder) {
  // The keys come in another order than they are written, with two unlisted ones, "extra" and
  // "odd", that must not come back. One participant has no user, and one has a picture with an
  // empty address.
  const Json session = Json::parse(R"({"livekit": {"token": "t", "url": "wss://r", "e2ee_key": "k",
      "extra": 1}, "call": {"meeting": {"id": "m1"}, "id": "c1", "status": "active",
      "started_by": {"sso_id": "u1", "photo": "https://p/1.png", "display_name": null},
      "participant_count": 2.9, "my_seconds": 61.7, "started_with_video": false, "odd": [1],
      "participants": [{"state": "joined"}, {"user": {"photo": {"url": ""}, "last_name": "Pop"},
      "left_at": "2026-03-05T09:00:00Z", "joined_at": null}],
      "created_at": "2026-03-05 10:00:00Z"}})");
  // Dates are written back as the text that came, blank included, because only `toEntity` parses
  // them. The participant without a user is still here for the same reason: rows are dropped in
  // the conversion, not in the reading. The picture with an empty address comes back as null.
  EXPECT_EQ(jsonText(CallSessionApiDto::fromJson(session).toJson()),
            R"({"call":{"id":"c1","conversation_id":null,"mode":null,"status":"active","started_by)"
            R"(":{"sso_id":"u1","first_name":null,"last_name":null,"display_name":null,"photo":"ht)"
            R"(tps://p/1.png"},"started_with_video":false,"participant_count":2,"created_at":"2026)"
            R"(-03-05 10:00:00Z","answered_at":null,"ended_at":null,"participants":[{"user":null,")"
            R"(state":"joined","joined_at":null,"left_at":null},{"user":{"sso_id":null,"first_name)"
            R"(":null,"last_name":"Pop","display_name":null,"photo":null},"state":null,"joined_at")"
            R"(:null,"left_at":"2026-03-05T09:00:00Z"}],"my_state":null,"my_seconds":61,"meeting":)"
            R"({"id":"m1"}},"livekit":{"url":"wss://r","token":"t","e2ee_key":"k"}})");
  // Here the picture comes as an object and must be written as the bare address.
  const Json page = Json::parse(R"({"results": [{"id": "c2", "mode": null,
      "started_by": {"photo": {"url": "https://p/2.png"}}}], "next": "/api/calls/?cursor=x"})");
  EXPECT_EQ(jsonText(CallsPageApiDto::fromJson(page).toJson()),
            R"({"next":"/api/calls/?cursor=x","results":[{"id":"c2","conversation_id":null,"mode":)"
            R"(null,"status":null,"started_by":{"sso_id":null,"first_name":null,"last_name":null,")"
            R"(display_name":null,"photo":"https://p/2.png"},"started_with_video":null,"participan)"
            R"(t_count":null,"created_at":null,"answered_at":null,"ended_at":null,"participants":n)"
            R"(ull,"my_state":null,"my_seconds":null,"meeting":null}]})");
  // An empty object is a valid page, and both its keys are written as null.
  EXPECT_EQ(jsonText(CallsPageApiDto::fromJson(Json::object()).toJson()),
            R"({"next":null,"results":null})");
  // The empty "rung" list must stay [] while the absent "added" becomes null, so the two cases
  // remain apart.
  const Json invite = Json::parse(
      R"({"busy": ["u2"], "call": {"id": "c3"}, "rung": [], "converted_to_group": true})");
  EXPECT_EQ(jsonText(CallInviteApiDto::fromJson(invite).toJson()),
            R"({"call":{"id":"c3","conversation_id":null,"mode":null,"status":null,"started_by":nu)"
            R"(ll,"started_with_video":null,"participant_count":null,"created_at":null,"answered_a)"
            R"(t":null,"ended_at":null,"participants":null,"my_state":null,"my_seconds":null,"meet)"
            R"(ing":null},"rung":[],"busy":["u2"],"added":null,"converted_to_group":true})");
  // The first guest has no name and the second an explicit null; both are written as null.
  const Json lobby = Json::parse(R"({"waiting": [{"knocked_at": "2026-01-02T10:00:00Z",
      "id": "g1"}, {"name": null, "id": "g2"}]})");
  EXPECT_EQ(jsonText(MeetingLobbyApiDto::fromJson(lobby).toJson()),
            R"({"waiting":[{"id":"g1","name":null,"knocked_at":"2026-01-02T10:00:00Z"},{"id":"g2",)"
            R"("name":null,"knocked_at":null}]})");
}

// The office client and its readers against the fake chat service over TLS.
#include "office_fixture.h"

// The slash in "a/b" must travel as %2F. Left as it is, it would split the room id into two
// segments and address another endpoint.
TEST_F(OfficeDataTest, RequestsCarryTheChatTokensAndIdsAsSingleSegments) {
  // The pattern matches every POST, so the fake answers with this bare knock whatever path the
  // client builds, and the path can be checked afterwards from the record.
  chat.override("POST", QRegularExpression(".*"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"id", "k1"}, {"room_id", "a/b"}});
  });
  const OfficeKnockApiDto knock = runTask(api->knock(QStringLiteral("a/b"), Json::object()));
  EXPECT_EQ(knock.state, std::nullopt);  // absent: the repository reads it as waiting
  const RecordedRequest* request = chat.last("POST", "/api/rooms/a%2Fb/knocks/");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->header("SAAS-APP-TOKEN"), "chat-token");
  EXPECT_EQ(request->header("Authorization"), "Bearer access-1");
  // An empty object is sent as a body of its own and not left out.
  EXPECT_EQ(request->json(), Json::object());
  // An id that cannot be one path segment never reaches the service.
  EXPECT_THROW(runTask(api->cancelKnock(QStringLiteral(".."), QStringLiteral("k1"))),
               std::invalid_argument);
}

// Numbers lose their fraction (2.7 reads as 2), and a null capacity reads the same as a missing
// one, which leaves the choice of a default to the mapping.
TEST_F(OfficeDataTest, ReadersTruncateNumbersAndTakeNullAsAbsent) {
  const auto room = OfficeRoomApiDto::fromJson(
      Json{{"id", "r"}, {"position", 2.7}, {"capacity", nullptr}, {"layout_cols", 3}});
  EXPECT_EQ(room.position, 2);
  EXPECT_EQ(room.capacity, std::nullopt);
  // A body without `results` stays distinct from an empty list.
  EXPECT_EQ(OfficeListApiDto::fromJson(Json::object()).results, std::nullopt);
  const auto member = OfficeMemberApiDto::fromJson(Json{{"sso_id", "x"}, {"online", true}});
  EXPECT_EQ(member.level, std::nullopt);
  EXPECT_EQ(member.online, true);
  // Writing puts a null for each absent field, and reading takes null as absent, so the round trip
  // gives an equal value.
  EXPECT_EQ(OfficeRoomApiDto::fromJson(room.toJson()), room);
}

// The readers convert nothing: a number where text belongs is refused, not turned into text. A
// null inside the occupancy map is refused too, although a null field elsewhere counts as absent.
TEST_F(OfficeDataTest, ReadersRefuseMissingIdsAndWronglyShapedPresence) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases{
      {"room without id",
       [] {
         OfficeRoomApiDto::fromJson(Json{{"name", "x"}});
       }},
      {"knock with a numeric room",
       [] {
         OfficeKnockApiDto::fromJson(Json{{"id", "k"}, {"room_id", 4}});
       }},
      {"occupancy room of null",
       [] {
         OfficePresenceApiDto::fromJson(Json{{"occupancy", {{"r", nullptr}}}});
       }},
      {"call start that is a number",
       [] {
         OfficePresenceApiDto::fromJson(Json{{"call_started_at", {{"r", 5}}}});
       }},
      {"speaker that is no text",
       [] {
         // `{1}` is an array with one number, so the shape is right down to the element, and the
         // element is what must be refused.
         OfficePresenceApiDto::fromJson(Json{{"stages", {{"r", {{"speakers", {1}}}}}}});
       }},
      {"office list holding a text",
       [] {
         OfficeListApiDto::fromJson(Json{{"results", {"o1"}}});
       }},
  };
  // The cases fix that reading throws, not which exception; callers can rely on std::exception and
  // no more.
  for (const auto& [name, read] : cases) EXPECT_THROW(read(), std::exception) << name;
}

// A display name of spaces counts as absent and falls back to first and last name. With only a
// last name the result is "Pop" with no leading space, and with nothing at all it is empty, not an
// error.
TEST_F(OfficeDataTest, UserNameIsTheTrimmedDisplayNameElseFirstAndLast) {
  const std::vector<std::pair<Json, const char*>> cases{
      {Json{{"display_name", "  Ana Pop "}, {"first_name", "X"}}, "Ana Pop"},
      {Json{{"display_name", "   "}, {"first_name", "Ana"}, {"last_name", "Pop"}}, "Ana Pop"},
      {Json{{"last_name", "Pop"}}, "Pop"},
      {Json::object(), ""},
  };
  for (const auto& [json, name] : cases)
    EXPECT_EQ(OfficeUserApiDto::fromJson(json).name(), QString::fromUtf8(name)) << json.dump();
}

// What the fakes and the store read back: every key, in the service's order, nulls included.
TEST_F(OfficeDataTest, BodiesReadAndWrittenAgainKeepTheirKeysAndOrder) {
  // The input has `rooms` before `is_default` and lacks several keys. The output must follow the
  // fixed order, with null for each missing key, and the capacity 4.0 must come back as the
  // integer 4.
  const Json detail = Json::parse(R"({"id": "o1", "name": "HQ", "floors": [{"id": "f1",
      "rooms": [{"id": "r1", "capacity": 4.0, "room_type": "meeting"}], "is_default": true}]})");
  EXPECT_EQ(jsonText(OfficeDetailApiDto::fromJson(detail).toJson()),
            R"({"id":"o1","name":"HQ","floors":[{"id":"f1","name":null,"is_default":true,"posit)"
            R"(ion":null,"rooms":[{"id":"r1","name":null,"room_type":"meeting","owner_sso_id":n)"
            R"(ull,"door_mode":null,"capacity":4,"position":null,"layout_cols":null,"layout_row)"
            R"(s":null}]}]})");
  // The same for nested values: the stage is listed first here but written third, `photo` moves
  // behind the names, and the listener gains a null `hand_raised_at`. The room ids are map keys
  // and pass through unchanged.
  const Json presence = Json::parse(R"({"stages": {"r1": {"speakers": ["a"],
      "listeners": [{"sso_id": "b"}]}}, "members": [{"sso_id": "a", "status": {"emoji": "x"},
      "user": {"photo": {"url": "p"}, "sso_id": "a"}}], "occupancy": {"r1": [{"sso_id": "a",
      "in_call": false}]}, "call_started_at": {"r1": "2024-05-01T10:00:00Z"}})");
  EXPECT_EQ(jsonText(OfficePresenceApiDto::fromJson(presence).toJson()),
            R"({"members":[{"sso_id":"a","user":{"sso_id":"a","first_name":null,"last_name":nul)"
            R"(l,"display_name":null,"photo":{"url":"p"}},"online":null,"level":null,"dnd":null)"
            R"(,"status":{"text":null,"emoji":"x"}}],"occupancy":{"r1":[{"sso_id":"a","in_call")"
            R"(:false}]},"stages":{"r1":{"speakers":["a"],"listeners":[{"sso_id":"b","hand_rais)"
            R"(ed_at":null}]}},"call_started_at":{"r1":"2024-05-01T10:00:00Z"}})");
  // The position 1.8 is written back as 1: the fraction is lost at reading and does not return.
  const Json offices =
      Json::parse(R"({"results": [{"position": 1.8, "id": "o1", "is_main": true}, {"id": "o2"}]})");
  EXPECT_EQ(jsonText(OfficeListApiDto::fromJson(offices).toJson()),
            R"({"results":[{"id":"o1","name":null,"is_main":true,"position":1},{"id":"o2","na)"
            R"(me":null,"is_main":null,"position":null}]})");
  // Absent results come back as null, not as an empty array.
  EXPECT_EQ(jsonText(OfficeListApiDto::fromJson(Json::object()).toJson()), R"({"results":null})");
  const Json knocks = Json::parse(
      R"({"results": [{"room_id": "r1", "id": "k1", "knocker": {"display_name": "B"}}]})");
  EXPECT_EQ(jsonText(OfficeKnockListApiDto::fromJson(knocks).toJson()),
            R"({"results":[{"id":"k1","room_id":"r1","knocker":{"sso_id":null,"first_name":null)"
            R"(,"last_name":null,"display_name":"B","photo":null},"state":null,"direction":null)"
            R"(}]})");
}

// The office client and its readers against the fake chat service over TLS.
#include "office_fixture.h"

TEST_F(OfficeDataTest, RequestsCarryTheChatTokensAndIdsAsSingleSegments) {
  chat.override("POST", QRegularExpression(".*"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"id", "k1"}, {"room_id", "a/b"}});
  });
  const OfficeKnockApiDto knock = runTask(api->knock(QStringLiteral("a/b"), Json::object()));
  EXPECT_EQ(knock.state, std::nullopt);  // absent: the repository reads it as waiting
  const RecordedRequest* request = chat.last("POST", "/api/rooms/a%2Fb/knocks/");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->header("SAAS-APP-TOKEN"), "chat-token");
  EXPECT_EQ(request->header("Authorization"), "Bearer access-1");
  EXPECT_EQ(request->json(), Json::object());
  // An id that cannot be one path segment never reaches the service.
  EXPECT_THROW(runTask(api->cancelKnock(QStringLiteral(".."), QStringLiteral("k1"))),
               std::invalid_argument);
}

TEST_F(OfficeDataTest, ReadersTruncateNumbersAndTakeNullAsAbsent) {
  const auto room = OfficeRoomApiDto::fromJson(
      Json{{"id", "r"}, {"position", 2.7}, {"capacity", nullptr}, {"layout_cols", 3}});
  EXPECT_EQ(room.position, 2);
  EXPECT_EQ(room.capacity, std::nullopt);
  EXPECT_EQ(OfficeListApiDto::fromJson(Json::object()).results, std::nullopt);
  const auto member = OfficeMemberApiDto::fromJson(Json{{"sso_id", "x"}, {"online", true}});
  EXPECT_EQ(member.level, std::nullopt);
  EXPECT_EQ(member.online, true);
  EXPECT_EQ(OfficeRoomApiDto::fromJson(room.toJson()), room);
}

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
         OfficePresenceApiDto::fromJson(Json{{"stages", {{"r", {{"speakers", {1}}}}}}});
       }},
      {"office list holding a text",
       [] {
         OfficeListApiDto::fromJson(Json{{"results", {"o1"}}});
       }},
  };
  for (const auto& [name, read] : cases) EXPECT_THROW(read(), std::exception) << name;
}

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

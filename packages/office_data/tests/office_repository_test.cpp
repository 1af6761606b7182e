// The office repository: lobby snapshots, knocks, joins and knock events, over TLS.
#include "office_fixture.h"

namespace {
// A missing office ends the test with its id in the message instead of a null dereference. The
// reference points into `lobby`, so it holds only as long as that snapshot; a temporary lobby is
// good for one full expression.
const OfficeEntity& officeById(const OfficeLobbyEntity& lobby, const char* id) {
  const OfficeEntity* office = lobby.office(QString::fromLatin1(id));
  if (!office) throw std::runtime_error(std::string("no office ") + id);
  return *office;
}
// Searches the shared rooms only. Private offices such as "p1" are in `lobby.offices`, so asking
// for one here throws.
const OfficeRoomEntity& roomById(const OfficeLobbyEntity& lobby, const char* id) {
  for (const auto& room : lobby.rooms)
    if (room.id == QLatin1String(id)) return room;
  throw std::runtime_error(std::string("no room ") + id);
}
}  // namespace

// The seed lists offices, floors and rooms out of position order and leaves both floors unnamed,
// so this test covers the sorting, the name trimming and the fallback names as well as the plain
// mapping.
TEST_F(OfficeDataTest, LobbyOfTheMainOfficeMapsRoomsOfficesAndFloors) {
  const OfficeLobbyEntity lobby = value(repository->getLobby(std::nullopt, std::nullopt));
  EXPECT_EQ(lobby.officeId, "o1");
  EXPECT_EQ(lobby.id, "f1");
  EXPECT_EQ(lobby.name, "General");
  // "o2" is seeded first with position 2 and the name "  Annex ", so HQ in front shows the sort by
  // position and "Annex" the trim.
  ASSERT_EQ(lobby.spaces.size(), 2);
  EXPECT_EQ(lobby.spaces[0].name, "HQ");
  EXPECT_EQ(lobby.spaces[1].name, "Annex");
  // Rooms in position order, each with its default capacity.
  ASSERT_EQ(lobby.rooms.size(), 2);
  // The seed puts "stage" (position 2) before "meet" (position 1).
  EXPECT_EQ(lobby.rooms[0].id, "meet");
  EXPECT_EQ(roomById(lobby, "meet").capacity, 6);
  EXPECT_EQ(roomById(lobby, "stage").capacity, 24);
  // The member sits in the meeting room: their own office is away with where they are.
  const OfficeEntity& mine = officeById(lobby, "p1");
  EXPECT_EQ(mine.title, "Your office");
  EXPECT_EQ(mine.status, OfficeStatus::away);
  EXPECT_EQ(mine.where, "In Focus room");
  EXPECT_FALSE(mine.occupant.has_value());
  // Another's office whose door is set to do-not-disturb.
  const OfficeEntity& bo = officeById(lobby, "p2");
  // Bo's level is "active", so the do-not-disturb door is what turns the status to focus; he still
  // counts as the occupant.
  EXPECT_EQ(bo.status, OfficeStatus::focus);
  EXPECT_EQ(bo.title, "Bo Brown");
  ASSERT_TRUE(bo.occupant.has_value());
  ASSERT_EQ(lobby.floors.size(), 2);
  EXPECT_EQ(lobby.floors[1].name, "Floor 2");
  // The one desk of "f2" is Cy's, and `online` is true for him, so one desk has a person.
  EXPECT_EQ(lobby.floors[1].online(), 1);
  // Two loads with nothing changed between them must compare equal. `spaces` is outside the
  // entity's equality, so this says nothing about the switcher's choices.
  EXPECT_EQ(value(repository->getLobby(std::nullopt, std::nullopt)),
            value(repository->getLobby(std::nullopt, std::nullopt)));
}

// The calls share one repository and their order matters: "f2" is chosen before the unknown floor
// is asked for, which shows that an unknown id leads back to the member's own floor and not to the
// last choice.
TEST_F(OfficeDataTest, FloorChoiceFollowsTheRequestThenTheMembersOfficeThenTheDefault) {
  // The default flag moves to the second floor: the member's own floor still wins.
  Json& floors = chat.officeDetails["o1"]["floors"];
  // Index 0 is "f2": the seed lists it before "f1", and these are the service's raw floors, not
  // yet sorted.
  floors[0]["is_default"] = true;
  floors[1]["is_default"] = false;
  EXPECT_EQ(value(repository->getLobby(std::nullopt, std::nullopt)).id, "f1");
  EXPECT_EQ(value(repository->getLobby(QStringLiteral("f2"), std::nullopt)).id, "f2");
  EXPECT_EQ(value(repository->getLobby(QStringLiteral("nowhere"), std::nullopt)).id, "f1");
  // Another office forgets the floor; an office without floors is its own snapshot.
  const OfficeLobbyEntity annex = value(repository->getLobby(std::nullopt, QStringLiteral("o2")));
  // With no floor to show, the snapshot takes the office's own id and name.
  EXPECT_EQ(annex.id, "o2");
  EXPECT_EQ(annex.name, "Annex");
  EXPECT_TRUE(annex.rooms.isEmpty() && annex.offices.isEmpty() && annex.floors.isEmpty());
}

// `presence` refers to the fake's own answer, so each edit below shows at the next load.
// Members[0] is Bo, whose door stays on do-not-disturb throughout; away, offline and idle all win
// over the focus that door would give.
TEST_F(OfficeDataTest, StatusesFollowPresenceLevelsSeatsAndVisitors) {
  Json& presence = chat.officePresence["o1"];
  presence["members"][0]["level"] = "away-ish";  // unknown level: online decides
  presence["members"][0]["online"] = true;
  // Replaces the whole occupancy: the member leaves the meeting room and Bo now sits in the
  // member's office. One visit changes two cards, talking with a visitor on "p1" and away on "p2".
  presence["occupancy"] = Json{{"p1", Json::array({Json{{"sso_id", "bo"}}})}};
  // The inner braces make arrays: `speakers` is ["cy"] and `listeners` holds one object, so Cy is
  // named in both.
  presence["stages"] = Json{{"stage", {{"speakers", {"cy"}}, {"listeners", {{{"sso_id", "cy"}}}}}}};
  const OfficeLobbyEntity lobby = value(repository->getLobby(std::nullopt, std::nullopt));
  const OfficeEntity& mine = officeById(lobby, "p1");
  EXPECT_EQ(mine.status, OfficeStatus::talking);
  EXPECT_EQ(mine.visitor->name, "Bo Brown");
  EXPECT_EQ(officeById(lobby, "p2").status, OfficeStatus::away);
  EXPECT_EQ(officeById(lobby, "p2").where, "In your office");
  const OfficeRoomEntity& stage = roomById(lobby, "stage");
  ASSERT_EQ(stage.present.size(), 1);  // the speaker who also listens is there once
  EXPECT_EQ(stage.speakerId, "cy");

  // Bo is back from the visit and his level is still the unknown one, so `online` decides again,
  // this time for offline.
  presence["members"][0]["online"] = false;
  presence["occupancy"] = Json::object();
  EXPECT_EQ(officeById(value(repository->getLobby(std::nullopt, std::nullopt)), "p2").status,
            OfficeStatus::offline);
  // A known level wins over `online`, which is still false here.
  presence["members"][0]["level"] = "idle";
  EXPECT_EQ(officeById(value(repository->getLobby(std::nullopt, std::nullopt)), "p2").status,
            OfficeStatus::idle);
}

// Replaces the fixture's client and repository with ones aimed at a local port where no service is
// expected, so the connection fails before any HTTP status exists.
TEST_F(OfficeDataTest, NoAnswerIsAServerFailureWithStatusZero) {
  api = std::make_shared<OfficeApiService>(OfficeDataModule().officeDio(
      headers, refresh, session, QStringLiteral("https://127.0.0.1:1/")));
  repository = std::make_shared<OfficeRepositoryImpl>(api);
  // `this->` is needed: the local variable `failure` is already in scope in its own initializer
  // and hides the fixture's method.
  const Failure failure = this->failure(repository->getLobby(std::nullopt, std::nullopt));
  const auto* server = failure.as<ServerFailure>();
  ASSERT_NE(server, nullptr) << failure.toString().toStdString();
  EXPECT_EQ(server->statusCode, 0);
  EXPECT_TRUE(server->errorObject.is_null());
  // The member's id is the first thing a fresh repository reads, so that path is the one logged.
  // The log line has "null" where the failure carries 0.
  EXPECT_TRUE(logged("office api error api/me/ null"));
}

TEST_F(OfficeDataTest, APresenceOfTheWrongShapeFailsTheLoad) {
  // A call start must be text; the number makes the presence reader throw. The service did answer,
  // so the result is an OtherFailure and not a ServerFailure.
  chat.officePresence["o1"]["call_started_at"] = Json{{"meet", 12}};
  const Failure failure = this->failure(repository->getLobby(std::nullopt, std::nullopt));
  EXPECT_TRUE(failure.is<OtherFailure>()) << failure.toString().toStdString();
  EXPECT_TRUE(logged("office error "));
}

TEST_F(OfficeDataTest, EmptyWorkspaceFailsWithNoOffice) {
  chat.offices.clear();
  const Failure failure = this->failure(repository->getLobby(std::nullopt, std::nullopt));
  EXPECT_TRUE(failure.toString().contains("No office in the workspace"));
}

TEST_F(OfficeDataTest, WaitingIncomingKnockIsShownAndAnsweredWithoutItsId) {
  const Json knock = chat.knockAs(officeUser("bo", "Bo Brown"), QStringLiteral("p1"));
  // Without this the member would still sit in the meeting room and the card would read away
  // instead of mine.
  chat.officePresence["o1"]["occupancy"] = Json::object();  // the member is at their desk
  const OfficeLobbyEntity lobby = value(repository->getLobby(std::nullopt, std::nullopt));
  const OfficeEntity& mine = officeById(lobby, "p1");
  EXPECT_EQ(mine.status, OfficeStatus::mine);
  ASSERT_TRUE(mine.knocker.has_value());
  EXPECT_EQ(mine.knocker->name, "Bo Brown");
  EXPECT_EQ(mine.knockId, fromStd(knock["id"].get<std::string>()));
  EXPECT_EQ(officeById(lobby, "p2").knockId, std::nullopt);
  // No id is passed, so the repository takes the one it kept for room "p1" during the load above;
  // without that load there would be nothing to answer.
  value(repository->answerKnock(true, std::nullopt, QStringLiteral("p1")));
  const QString admitPath =
      QStringLiteral("/api/rooms/p1/knocks/%1/admit/").arg(fromStd(knock["id"].get<std::string>()));
  EXPECT_NE(chat.last("POST", admitPath), nullptr);
  // Nothing waits any more: answering sends nothing and still reloads.
  const int before = int(chat.requests.size());
  value(repository->answerKnock(false, std::nullopt, QStringLiteral("p1")));
  for (qsizetype i = before; i < chat.requests.size(); ++i)
    EXPECT_EQ(chat.requests[i].method, "GET") << chat.requests[i].path.toStdString();
}

// The member ends (an organisation switch) while a lobby is read, whichever of its reads is still
// out: the read answers, and what it brings stays the old member's: no pending knock of theirs, and
// the next read asks who the member is and which offices there are again.
TEST_F(OfficeDataTest, AResetDuringALobbyReadKeepsNothingTheReadBrings) {
  chat.knockAs(officeUser("bo", "Bo Brown"), QStringLiteral("p1"));
  chat.officePresence["o1"]["occupancy"] = Json::object();
  // The three paths stop the load at different depths: before the member is known, before the
  // offices are known, and when both are known but the knocks are still to come.
  for (const char* held : {"/api/me/", "/api/offices/", "/api/offices/o1/knocks/"}) {
    SCOPED_TRACE(held);
    // A new repository for each round, because one that already kept the member and the offices
    // would not send the first two requests and the wait below would never see them held.
    auto fresh = std::make_shared<OfficeRepositoryImpl>(api);
    chat.holdIf = [held](const RecordedRequest& r) { return r.path == QLatin1String(held); };
    auto read = fresh->getLobby(std::nullopt, std::nullopt);
    // The reset must come while the request is out. Resetting earlier would test a read that
    // starts after the reset, which may keep what it brings.
    ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1; }));
    fresh->reset();
    // Stop holding before the release, so that the rest of this read and the one after it pass
    // through.
    chat.holdIf = {};
    chat.releaseHeld();
    // The overtaken read still completes for its caller; it just leaves nothing behind in the
    // repository.
    EXPECT_EQ(value(std::move(read)).officeId, "o1");
    EXPECT_TRUE(fresh->pendingKnocks().isEmpty());
    // The request record is shared by all the rounds, so the counts are compared as differences.
    // Exactly one more of each shows that neither the member nor the offices were kept from the
    // overtaken read.
    const auto me = chat.requestsTo("GET", "/api/me/").size();
    const auto offices = chat.requestsTo("GET", "/api/offices/").size();
    value(fresh->getLobby(std::nullopt, std::nullopt));
    EXPECT_EQ(chat.requestsTo("GET", "/api/me/").size(), me + 1);
    EXPECT_EQ(chat.requestsTo("GET", "/api/offices/").size(), offices + 1);
    EXPECT_EQ(fresh->pendingKnocks().size(), 1) << "the member's own read fills it";
  }
}

TEST_F(OfficeDataTest, JoinIsSeatedOrASessionAndLogsNoRoomToken) {
  // Nobody is on the stage in the seed, so the member is seated alone and no session comes back.
  const OfficeRoomJoinEntity seated = value(repository->joinRoom(QStringLiteral("stage"), true));
  EXPECT_FALSE(seated.session.has_value());
  EXPECT_EQ(chat.last("POST", "/api/rooms/stage/join/")->json(),
            (Json{{"video", true}, {"client_type", "desktop"}}));
  // Bo takes the member's place in the meeting room, so this join finds somebody there and gets a
  // call session.
  chat.officePresence["o1"]["occupancy"]["meet"] = Json::array({Json{{"sso_id", "bo"}}});
  const OfficeRoomJoinEntity session = value(repository->joinRoom(QStringLiteral("meet"), false));
  ASSERT_TRUE(session.session.has_value());
  EXPECT_TRUE(session.session->livekit.token.startsWith("lk-"));
  // The fake's room tokens start with "lk-", so searching for that prefix covers whatever the test
  // logged, both joins included.
  for (const auto& line : log) EXPECT_FALSE(line.contains("lk-")) << line.toStdString();
}

TEST_F(OfficeDataTest, RefusedKnockKeepsTheServicesCode) {
  const Failure failure = this->failure(repository->knock(QStringLiteral("p2")));
  const auto* server = failure.as<ServerFailure>();
  ASSERT_NE(server, nullptr);
  // The service's error body survives in `errorObject`, which lets a caller tell a do-not-disturb
  // door from other refusals.
  EXPECT_EQ(server->errorObject["code"], "door_dnd");
  // Cy's office has no door mode in the seed, so the same call goes through and names the member
  // as the knocker.
  const OfficeKnockEntity knock = value(repository->knock(QStringLiteral("p3")));
  EXPECT_EQ(knock.state, OfficeKnockState::waiting);
  EXPECT_EQ(knock.knocker->id, "me");
}

TEST_F(OfficeDataTest, KnockEventsReadNewAndUpdatedKnocksOnly) {
  struct Case {
    const char* name;
    Json payload;
    std::optional<bool> isNew;  // none: not a knock event
  };
  // The state is "expired" because waiting is also the default: a parser that dropped the state
  // would pass unnoticed with a waiting knock.
  const Json knock{{"id", "k1"}, {"room_id", "p1"}, {"state", "expired"}};
  // The knock may be under `data.knock` or be `data` itself. The last four payloads must give no
  // event: another event's name, data that is no object, a knock without a room, and a numeric id.
  const std::vector<Case> cases{
      {"new, wrapped", Json{{"event", "room.knock"}, {"data", {{"knock", knock}}}}, true},
      {"update, bare", Json{{"event", "room.knock.updated"}, {"data", knock}}, false},
      {"other event", Json{{"event", "presence.changed"}, {"data", knock}}, std::nullopt},
      {"data not an object", Json{{"event", "room.knock"}, {"data", "x"}}, std::nullopt},
      {"no room", Json{{"event", "room.knock"}, {"data", {{"id", "k"}}}}, std::nullopt},
      {"unreadable", Json{{"event", "room.knock"}, {"data", {{"id", 1}, {"room_id", "p"}}}},
       std::nullopt},
  };
  for (const auto& c : cases) {
    const auto event = repository->parseKnockEvent(c.payload);
    ASSERT_EQ(event.has_value(), c.isNew.has_value()) << c.name;
    if (!event) continue;
    EXPECT_EQ(event->isNew, *c.isNew) << c.name;
    EXPECT_EQ(event->knock.state, OfficeKnockState::expired) << c.name;
  }
  EXPECT_TRUE(logged("office knock event unreadable "));
  // Just the numeric id is logged: it has a room and fails while being read. The other three are
  // passed over in silence, so unrelated events do not fill the log.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const QString& l) { return l.startsWith("office knock event"); }),
            1);
}

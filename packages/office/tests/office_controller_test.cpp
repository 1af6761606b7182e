// The office controller over the real data layer and realtime channel.
#include "office_screen_fixture.h"

#include "ui_kit/controllers/base/root_persistent_controller.h"

using namespace std::chrono_literals;

namespace {

class OfficeControllerTest : public OfficeScreenTest {
protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    controller = ControllerRegistry::instance().put(std::make_shared<OfficeController>(&locator),
                                                    QString::fromLatin1(OfficeController::tag));
    ASSERT_TRUE(waitUntil([&] { return controller->hasLobby(); }, 10000));
    ASSERT_TRUE(realtime.waitFor([&] { return subscribed("office:o1"); }));
  }
  void TearDown() override {
    ControllerRegistry::instance().remove<OfficeController>(
        QString::fromLatin1(OfficeController::tag));
    OfficeScreenTest::TearDown();
  }
  int lobbyLoads() const { return served("GET", "/api/offices/o1/presence/"); }
  const OfficeEntity& office(const char* id) const {
    return *controller->lobby()->office(QString::fromLatin1(id));
  }

  std::shared_ptr<OfficeController> controller;
};

TEST_F(OfficeControllerTest, LoadsTheMainOfficeAndIsFoundUnderItsTag) {
  EXPECT_EQ(OfficeController::found(), controller.get());
  EXPECT_EQ(controller->officeTitle(), "HQ");
  EXPECT_EQ(controller->selectedSpace(), 0);
  EXPECT_EQ(controller->onlineCount(), 2);  // the member's own office and Bo's
  // The member's own office shows them away, so they are not known as a person of the office
  // yet and no room counts as theirs.
  EXPECT_EQ(controller->hereRoomId(), std::nullopt);
  EXPECT_FALSE(controller->failed());
}

TEST_F(OfficeControllerTest, APresenceDotRipplesOnceUntilThePersonShowsIdle) {
  // (person, idle, ripples): the cards are built anew on every load, so the same person asks
  // again and again.
  const std::vector<std::tuple<const char*, bool, bool>> asks{
      {"bo", false, true}, {"bo", false, false}, {"cy", false, true}, {"bo", true, false},
      {"bo", true, false}, {"bo", false, true},  {"cy", false, false}};
  for (const auto& [person, idle, ripples] : asks)
    EXPECT_EQ(controller->presenceRippleDue(QString::fromLatin1(person), idle), ripples)
        << person << (idle ? " idle" : " active");
}

TEST_F(OfficeControllerTest, ABurstOfPresenceNewsReloadsOnceASecondAfterTheLast) {
  const int before = lobbyLoads();
  for (int i = 0; i < 3; ++i) {
    chat.announceOffice("o1", "presence.changed", Json::object());
    settle(200);
    clock.advance(300ms);
  }
  clock.advance(600ms);
  settle();
  EXPECT_EQ(lobbyLoads(), before);  // 900 ms after the third: nothing yet
  clock.advance(150ms);
  ASSERT_TRUE(waitUntil([&] { return lobbyLoads() == before + 1; }));
  settle();
  EXPECT_EQ(lobbyLoads(), before + 1);
  // Other news, and an event without a name, change nothing.
  chat.announceOffice("o1", "chat.message", Json::object());
  realtime.publish("office:o1", Json{{"event", 5}});
  settle();
  clock.advance(2s);
  settle();
  EXPECT_EQ(lobbyLoads(), before + 1);
}

TEST_F(OfficeControllerTest, AnotherOfficeMovesTheSubscription) {
  runTask(controller->pickSpace(1));
  EXPECT_EQ(controller->lobby()->officeId, "o2");
  ASSERT_TRUE(
      realtime.waitFor([&] { return subscribed("office:o2") && !subscribed("office:o1"); }));
  // The office on show, or a place out of range, changes nothing.
  const int loads = served("GET", "/api/offices/o2/");
  runTask(controller->pickSpace(1));
  runTask(controller->pickSpace(7));
  EXPECT_EQ(served("GET", "/api/offices/o2/"), loads);
}

TEST_F(OfficeControllerTest, RefusedKnocksSayWhyByTheirCode) {
  const OfficeEntity bo = office("p2");
  const std::vector<std::pair<const char*, QString>> cases{
      {"door_dnd", "error: Bo Brown doesn't want to be disturbed"},
      {"knock_cooldown", "error: Wait a minute before knocking again"},
      {"nobody_online", "error: Bo Brown isn't around to let you in. Send them a message instead."},
      {"already_knocking", "You're already knocking on Bo Brown's door"},
      {"something_new", "error: Couldn't knock"},
  };
  for (const auto& [code, text] : cases) {
    chat.override("POST", QRegularExpression("/api/rooms/p2/knocks/"),
                  [code = code](const RecordedRequest&) {
                    return StubResponse::json(Json{{"code", code}}, 409);
                  });
    snacks.clear();
    runTask(controller->knockOn(bo));
    EXPECT_EQ(snacks, QStringList{text}) << code;
    EXPECT_FALSE(controller->myKnock().has_value()) << code;
  }
  // An open door lets the member in: the office's call, titled with the door's name.
  chat.override("POST", QRegularExpression("/api/rooms/p2/knocks/"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"code", "door_open"}}, 409);
  });
  runTask(controller->knockOn(bo));
  ASSERT_TRUE(waitUntil([&] { return calls.size() == 1; }));
  EXPECT_EQ(calls, QStringList{"Bo Brown"});
}

TEST_F(OfficeControllerTest, TwoQuickKnocksOnADoorSendOne) {
  runTask(controller->showFloor("f2"));
  const OfficeEntity cy = office("p3");
  auto first = controller->knockOn(cy);
  auto second = controller->knockOn(cy);
  runTask(std::move(first));
  runTask(std::move(second));
  EXPECT_EQ(served("POST", "/api/rooms/p3/knocks/"), 1);
  EXPECT_TRUE(controller->myKnock().has_value());
}

TEST_F(OfficeControllerTest, TheMembersKnockFollowsItsUpdates) {
  runTask(controller->showFloor("f2"));
  ASSERT_EQ(controller->lobby()->id, "f2");
  const OfficeEntity cy = office("p3");
  runTask(controller->knockOn(cy));
  ASSERT_TRUE(controller->myKnock().has_value());
  const QString knockId = controller->myKnock()->id;
  // Knocking again on the same door sends nothing.
  runTask(controller->knockOn(cy));
  EXPECT_EQ(served("POST", "/api/rooms/p3/knocks/"), 1);
  // Still waiting: nothing changes, nothing reloads. The knock's own announcement may beat the
  // knock's answer and reload once, so count from when that has passed.
  settle();
  const int loads = served("GET", "/api/offices/o1/presence/");
  chat.announceOffice(
      "o1", "room.knock.updated",
      Json{{"knock", {{"id", toStd(knockId)}, {"room_id", "p3"}, {"state", "waiting"}}}});
  settle();
  EXPECT_TRUE(controller->myKnock().has_value());
  EXPECT_EQ(served("GET", "/api/offices/o1/presence/"), loads);
  // Declined: the door's name says so.
  chat.setKnockState(knockId, "declined");
  ASSERT_TRUE(waitUntil([&] { return !controller->myKnock().has_value(); }));
  EXPECT_EQ(snacks, QStringList{"Cy Clay can't let you in right now"});
  // Admitted on a door that is not on the floor: the call is titled "the room".
  runTask(controller->showFloor("f1"));
  runTask(controller->knockOn(cy));
  ASSERT_TRUE(controller->myKnock().has_value());
  chat.setKnockState(controller->myKnock()->id, "admitted");
  ASSERT_TRUE(waitUntil([&] { return calls.size() == 1; }));
  EXPECT_EQ(calls, QStringList{"the room"});
  // A state this program has no name for: the knock no longer waits, and nothing is said.
  runTask(controller->knockOn(cy));
  ASSERT_TRUE(controller->myKnock().has_value());
  chat.setKnockState(controller->myKnock()->id, "withdrawn");
  ASSERT_TRUE(waitUntil([&] { return !controller->myKnock().has_value(); }));
  EXPECT_EQ(snacks.size(), 1);
  EXPECT_EQ(calls.size(), 1);
}

TEST_F(OfficeControllerTest, ASeatedEntryCountsAsEnteredAndTellsTheMember) {
  OfficeRoomEntity stage;
  for (const auto& room : controller->lobby()->rooms)
    if (room.id == QLatin1String("stage")) stage = room;
  runTask(controller->enterSpace(stage));
  EXPECT_EQ(callTexts, QStringList{"You're in Town hall. The call starts once someone joins you."});
  EXPECT_EQ(controller->enteredRoomId(), "stage");
  EXPECT_EQ(controller->hereRoomId(), "stage");
  EXPECT_EQ(chat.last("POST", "/api/rooms/stage/join/")->json(),
            (Json{{"video", false}, {"client_type", "desktop"}}));
  // Entering the room the member is in does nothing.
  runTask(controller->enterSpace(stage));
  EXPECT_EQ(calls.size(), 1);
  // Back to their own office: joined without a call.
  runTask(controller->backToMyOffice());
  EXPECT_EQ(controller->enteredRoomId(), std::nullopt);
  EXPECT_EQ(chat.last("POST", "/api/rooms/p1/join/")->json(),
            (Json{{"video", false}, {"client_type", "desktop"}}));
}

TEST_F(OfficeControllerTest, JoinFailureTextsByCode) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"knock_first", "Bo's door is closed. Knock to enter."},
      {"door_dnd", "Bo doesn't want to be disturbed"},
      {"room_full", "Bo is full"},
      {"call_full", "The call in Bo is full"},
  };
  for (const auto& [code, text] : cases)
    EXPECT_EQ(officeJoinFailureText(QString::fromLatin1(code), "Bo"), QString::fromUtf8(text));
  EXPECT_EQ(officeJoinFailureText(QStringLiteral("other"), "Bo"), std::nullopt);
  EXPECT_EQ(officeJoinFailureText(std::nullopt, "Bo"), std::nullopt);
}

TEST_F(OfficeControllerTest, AnOrganisationChangeStartsOverOnTheNewOfficesChannel) {
  runTask(controller->showFloor("f2"));
  // The new organisation's main office is the annex.
  chat.offices = {Json{{"id", "o2"}, {"name", "Annex"}, {"is_main", true}}};
  rootPersistentController().addNewEvent(EventViewModel{QStringLiteral("organizationChanged"), {}});
  ASSERT_TRUE(waitUntil(
      [&] { return controller->lobby() && controller->lobby()->officeId == "o2"; }, 10000));
  EXPECT_EQ(controller->floorId(), std::nullopt);
  ASSERT_TRUE(
      realtime.waitFor([&] { return subscribed("office:o2") && !subscribed("office:o1"); }));
}

TEST_F(OfficeControllerTest, AFailedReloadKeepsTheSnapshot) {
  const OfficeLobbyEntity before = *controller->lobby();
  chat.officePresence["o1"]["occupancy"] = Json{{"meet", nullptr}};
  runTask(controller->load());
  EXPECT_EQ(*controller->lobby(), before);
  EXPECT_FALSE(controller->failed());
}

}  // namespace

TEST_F(OfficeScreenTest, AFirstLoadThatFailsShowsTheErrorUntilALoadWorks) {
  chat.officePresence["o1"]["call_started_at"] = Json{{"meet", 3}};
  auto controller = std::make_shared<OfficeController>(&locator);
  runTask(controller->load());
  EXPECT_TRUE(controller->failed());
  EXPECT_FALSE(controller->hasLobby());
  EXPECT_EQ(controller->selectedSpace(), -1);
  EXPECT_EQ(controller->officeTitle(), "Office");
  chat.officePresence["o1"].erase("call_started_at");
  runTask(controller->load());
  EXPECT_FALSE(controller->failed());
  EXPECT_TRUE(controller->hasLobby());
}

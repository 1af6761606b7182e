// Making conversations and changing who is in them, in the real program, found as assistive
// technology finds it: the conversation list's more menu makes a group with Bogdan, which the chat
// service keeps and lists; the group's profile leads to its members, where the member removes
// Bogdan again, after a first try that the service refused left the question open, saying why.
// Adding Carmen to the direct chat with Bogdan makes a new group of the three. A running call
// takes Bogdan in from the call window's add-people picker, after which the picker knows him as
// in the call.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_chat_service.h"
#include "support/livekit_server.h"

namespace {

class MembershipRoadTest : public RoadFixture {
protected:
  const QString kListItem = QStringLiteral("list item");
  const QString kMenuItem = QStringLiteral("menu item");
  const QString kBogdan = QStringLiteral("Bogdan Barbu");
  const QString kGroupName = QStringLiteral("Roadmap");

  void signInToChat(const QString& shotPrefix) { ASSERT_NO_FATAL_FAILURE(openChatAsA(shotPrefix)); }
  // The stored conversation of that name, if the chat service holds one.
  std::optional<Json> storedConversation(const QString& name) {
    for (const Json& c : sandbox->chat().conversations)
      if (fromStd(c.value("name", std::string())) == name) return c;
    return std::nullopt;
  }
  // Clicks the call window's "Add people" once and waits for its picker.
  bool openCallPeoplePicker() {
    return press(atspi_role::button, QStringLiteral("Add people")) &&
           tree->waitFor(atspi_role::dialog, QStringLiteral("Add people"), kPatienceMs);
  }
  QStringList storedMembers(const QString& conversationId) {
    QStringList ids;
    for (const Json& item : sandbox->chat().members.value(conversationId))
      ids << fromStd(item["user"].value("sso_id", std::string()));
    return ids;
  }
};

TEST_F(MembershipRoadTest, AGroupMadeWithBogdanIsListedAndHisMembershipEndsOnTheMembersPage) {
  ASSERT_NO_FATAL_FAILURE(signInToChat(QStringLiteral("group-1-")));
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Design review, 1"), kPatienceMs))
      << context();

  // More → New conversation → Group chat: the new-group picker in the chat's dialog.
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("More"))) << context();
  const auto create = tree->waitFor(kMenuItem, QStringLiteral("New conversation"), kPatienceMs);
  ASSERT_TRUE(create) << context();
  ASSERT_TRUE(desktop->hover(create->centre()));
  ASSERT_TRUE(press(kMenuItem, QStringLiteral("Group chat"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::dialog, QStringLiteral("New group"), kPatienceMs))
      << context();
  // The name field has the focus; Bogdan is among the colleagues.
  ASSERT_TRUE(press(atspi_role::textField, QStringLiteral("Group name (optional)"))) << context();
  ASSERT_TRUE(desktop->type(kGroupName));
  ASSERT_TRUE(press(kListItem, kBogdan)) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Bogdan"), kPatienceMs))
      << "his chip shows his first name\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("group-2-picked"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Create"))) << context();

  // The service made the group with Bogdan; the list shows it and the group opens beside it.
  ASSERT_TRUE(waitUntil([&] { return storedConversation(kGroupName).has_value(); }, kPatienceMs))
      << context();
  const Json group = *storedConversation(kGroupName);
  const QString groupId = fromStd(group.value("id", std::string()));
  EXPECT_EQ(group.value("kind", std::string()), "group");
  EXPECT_EQ(storedMembers(groupId), (QStringList{QLatin1String(Sandbox::kMemberA.ssoId),
                                                 QLatin1String(Sandbox::kMemberB.ssoId)}));
  ASSERT_TRUE(waitUntil(
      [&] { return !tree->find(atspi_role::dialog, QStringLiteral("New group")); }, kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(kListItem, kGroupName, kPatienceMs)) << context();
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("GET"),
      QStringLiteral("/api/conversations/") + groupId + QStringLiteral("/messages/"), kPatienceMs))
      << "the new group opened\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("group-3-created"));

  // The chat menu's profile, its settings, and the members: Ana first as "You", then Bogdan,
  // whom she, the owner, may remove.
  ASSERT_TRUE(openChatMenu()) << context();
  ASSERT_TRUE(press(kMenuItem, QStringLiteral("Profile"))) << context();
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Chat settings"))) << context();
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Members"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::dialog, QStringLiteral("Members"), kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(kListItem, kBogdan, kPatienceMs)) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Ana Avram"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("group-4-members"));
  // The first try the service refuses, as it refuses a member it no longer counts as an admin;
  // its answer is held a moment so that the question shows its confirm button busy.
  const QRegularExpression removal(QStringLiteral("^/api/conversations/") + groupId +
                                   QStringLiteral("/members/") +
                                   QLatin1String(Sandbox::kMemberB.ssoId) + QStringLiteral("/$"));
  const QString refusal = QStringLiteral("You do not have permission to perform this action.");
  sandbox->chat().override(QStringLiteral("DELETE"), removal, [refusal](const RecordedRequest&) {
    return StubResponse::json(Json{{"detail", refusal.toStdString()}}, 403);
  });
  sandbox->chat().holdIf = [removal](const RecordedRequest& r) {
    return r.method == "DELETE" && removal.match(r.path).hasMatch();
  };
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Remove from the group"))) << context();
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Remove"))) << context();
  ASSERT_TRUE(waitUntil([&] { return sandbox->chat().heldCount() == 1; }, kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("group-5-removing"));
  sandbox->chat().holdIf = {};
  sandbox->chat().releaseHeld();

  // The question stays with the service's words, and Bogdan stays a member.
  ASSERT_TRUE(tree->waitFor(QStringLiteral("label"), refusal, kPatienceMs)) << context();
  ASSERT_TRUE(tree->find(atspi_role::button, QStringLiteral("Remove"))) << context();
  EXPECT_EQ(storedMembers(groupId), (QStringList{QLatin1String(Sandbox::kMemberA.ssoId),
                                                 QLatin1String(Sandbox::kMemberB.ssoId)}));
  EXPECT_TRUE(tree->find(kListItem, kBogdan)) << context();
  desktop->saveScreenshot(QStringLiteral("group-6-refused"));

  // Tried again once the service agrees: the question goes with him.
  sandbox->chat().override(QStringLiteral("DELETE"), removal, {});
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Remove"))) << context();

  // The service no longer holds him, and the page, reloaded, no longer lists him.
  ASSERT_TRUE(waitUntil(
      [&] { return storedMembers(groupId) == QStringList{QLatin1String(Sandbox::kMemberA.ssoId)}; },
      kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(kListItem, kBogdan); }, kPatienceMs)) << context();
  EXPECT_TRUE(waitUntil([&] { return !tree->find(QStringLiteral("label"), refusal); }, kPatienceMs))
      << "the question closed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("group-7-removed"));
}

TEST_F(MembershipRoadTest, AddingCarmenToTheDirectChatMakesANewGroupOfTheThree) {
  ASSERT_NO_FATAL_FAILURE(signInToChat(QStringLiteral("dmgroup-1-")));
  const auto direct = tree->waitFor(kListItem, QStringLiteral("Bogdan Barbu, 2"), kPatienceMs);
  ASSERT_TRUE(direct) << context();
  ASSERT_TRUE(desktop->click(direct->centre()));
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("GET"),
                                     QStringLiteral("/api/conversations/") +
                                         QLatin1String(Sandbox::kDirectConversation) +
                                         QStringLiteral("/messages/"),
                                     kPatienceMs))
      << context();

  // The chat menu's "Add member" opens the invite picker, where Bogdan is already a member.
  ASSERT_TRUE(openChatMenu()) << context();
  ASSERT_TRUE(press(kMenuItem, QStringLiteral("Add member"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::dialog, QStringLiteral("Add members"), kPatienceMs))
      << context();
  // (The conversation list has a row of his name too: the direct chat.)
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& row : tree->findAll(kListItem, kBogdan))
          if (tree->description(row) == QStringLiteral("Member")) return true;
        return false;
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(press(kListItem, QStringLiteral("Carmen Cojocaru"))) << context();
  desktop->saveScreenshot(QStringLiteral("dmgroup-2-picked"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Add"))) << context();

  // A new group of Bogdan and Carmen (the service adds its maker; the seeded conversations' ids
  // start with "conv-").
  std::optional<Json> group;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const Json& c : sandbox->chat().conversations)
          if (c.value("kind", std::string()) == "group" &&
              !fromStd(c.value("id", std::string())).startsWith(QStringLiteral("conv-")))
            group = c;
        return group.has_value();
      },
      kPatienceMs))
      << context();
  const QString groupId = fromStd(group->value("id", std::string()));
  EXPECT_EQ(storedMembers(groupId), (QStringList{QLatin1String(Sandbox::kMemberA.ssoId),
                                                 QLatin1String(Sandbox::kMemberB.ssoId),
                                                 QLatin1String(Sandbox::kMemberC.ssoId)}));
  // The group opens as a page of its own; back from it, the list holds the group.
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("GET"),
      QStringLiteral("/api/conversations/") + groupId + QStringLiteral("/messages/"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("dmgroup-3-group"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Back"))) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Bogdan, Carmen"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("dmgroup-4-listed"));
}

TEST_F(MembershipRoadTest, TheCallWindowAddsBogdanToARunningCall) {
  ASSERT_NO_FATAL_FAILURE(signInToChat(QStringLiteral("addcall-1-")));
  // A call in the launch plan group, from its profile.
  ASSERT_TRUE(press(kListItem, QStringLiteral("Launch plan"))) << context();
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Profile"))) << context();
  waitUntil([] { return false; }, 800);  // the profile panel slides in before a person clicks
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Call"))) << context();
  const QString start = QStringLiteral("/api/conversations/") +
                        QLatin1String(Sandbox::kReadConversation) + QStringLiteral("/calls/");
  ASSERT_TRUE(
      sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"), start, kPatienceMs))
      << context();
  ASSERT_FALSE(sandbox->chat().calls.isEmpty());
  const QString callId = fromStd(sandbox->chat().calls.last().value("id", std::string()));

  // Once the call window is connected (its controls light up), its add-people button opens the
  // picker, where Bogdan can be picked.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto* a = sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
        return a && a->connected && desktop->output().contains(QStringLiteral("Call: connected"));
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(openCallPeoplePicker()) << context();
  const auto bogdan = tree->waitFor(kListItem, kBogdan, kPatienceMs);
  ASSERT_TRUE(bogdan) << context();
  EXPECT_NE(tree->description(*bogdan), QStringLiteral("In the call")) << context();
  ASSERT_TRUE(desktop->click(bogdan->centre()));
  desktop->saveScreenshot(QStringLiteral("addcall-2-picked"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Add to the call"))) << context();

  // The service rings him in the call and lists him there.
  const QString invite = QStringLiteral("/api/calls/") + callId + QStringLiteral("/invite/");
  ASSERT_TRUE(
      sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"), invite, kPatienceMs))
      << context();
  const auto sent = sandbox->chat().last(QStringLiteral("POST"), invite);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->json().value("sso_ids", Json::array()), Json::array({Sandbox::kMemberB.ssoId}));
  ASSERT_TRUE(waitUntil(
      [&] { return !tree->find(atspi_role::dialog, QStringLiteral("Add people")); }, kPatienceMs))
      << context();

  // Asked again, the picker shows him as in the call, from what the service answered.
  ASSERT_TRUE(openCallPeoplePicker()) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto row = tree->find(kListItem, kBogdan);
        return row && tree->description(*row) == QStringLiteral("In the call");
      },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("addcall-3-in-call"));
}

}  // namespace

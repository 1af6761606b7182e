// Members and invitations against the fake chat service over TLS: the members' order, removals
// that follow the service's answer, adding colleagues, and a new group from a direct chat.
#include "app_shell/tests/conversation_list_fixture.h"
#include "ui_kit/controllers/base/error_parser.h"

namespace {

// Seeds a directory of two users, Ana and Bo, and a five-member roster for "team". Neither user is
// on that roster, so a test that needs one of them to count as a member has to say so itself.
class Membership : public ConversationListFixture {
protected:
  void SetUp() override {
    ConversationListFixture::SetUp();
    chat->usersPageSize = 10;
    for (const auto& [id, sso, first] :
         QList<std::tuple<int, const char*, const char*>>{{2, "u-ana", "Ana"}, {3, "u-bo", "Bo"}})
      chat->users << Json{{"id", id},
                          {"sso_id", sso},
                          {"first_name", first},
                          {"last_name", "X"},
                          {"email", "x@acme.example"},
                          {"is_active", true}};
    // Stored in neither role nor name order, so the order a test expects cannot simply be the
    // service's own. "me" is a plain member here; the role that decides on removals is the one
    // given to the page as myRole.
    chat->members["team"] = {
        Json{{"user", Json{{"sso_id", "zed"}, {"display_name", "zed Zulu"}}}, {"role", "member"}},
        Json{{"user", Json{{"sso_id", "amy"}, {"display_name", "Amy Adams"}}}, {"role", "admin"}},
        Json{{"user", Json{{"sso_id", "me"}, {"display_name", "Mia Me"}}}, {"role", "member"}},
        Json{{"user", Json{{"sso_id", "olga"}, {"display_name", "Olga Owner"}}}, {"role", "owner"}},
        Json{{"user", Json{{"sso_id", "bea"}, {"display_name", "bea Brown"}}}, {"role", "member"}}};
  }
  // No QML engine creates the controller, so componentComplete() is called by hand, after the
  // properties it needs are set. The wait uses EXPECT because ASSERT cannot be used in a function
  // that returns a value: after a timeout the page is still returned.
  std::unique_ptr<MembersController> membersPage(const QString& myRole) {
    auto page = std::make_unique<MembersController>();
    page->setProperty("conversationId", "team");
    page->setProperty("myRole", myRole);
    page->componentComplete();
    EXPECT_TRUE(
        waitUntil([&] { return page->members().size() == 5 && !page->isLoading(); }, 20000));
    return page;
  }
  static QStringList order(const MembersController& page) {
    QStringList out;
    for (const auto& m : page.members()) out << m.ssoId;
    return out;
  }
};

TEST_F(Membership, MembersShowTheMemberFirstThenOwnersAdminsAndTheRestByName) {
  auto page = membersPage("admin");
  EXPECT_EQ(order(*page), (QStringList{"me", "olga", "amy", "bea", "zed"}));
  struct Case {
    QString role, who;
    bool removable;
  };
  // The same loaded page serves each case, so canRemove has to follow myRole as it changes,
  // without a reload. An admin may remove another admin (amy) but neither the owner nor
  // themselves.
  for (const Case& c : QList<Case>{{"admin", "bea", true},
                                   {"admin", "amy", true},
                                   {"admin", "olga", false},
                                   {"admin", "me", false},
                                   {"member", "bea", false},
                                   {"owner", "zed", true}}) {
    SCOPED_TRACE((c.role + " removing " + c.who).toStdString());
    page->setProperty("myRole", c.role);
    EXPECT_EQ(page->canRemove(c.who), c.removable);
  }
}

TEST_F(Membership, ARemovalFollowsTheServicesAnswer) {
  auto page = membersPage("owner");
  // Matches bea's path only, so the later removal of zed gets the fake service's usual answer.
  chat->override("DELETE", QRegularExpression("^/api/conversations/team/members/bea/$"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "Not allowed."}}, 403);
                 });
  // The question that runs it shows the refusal; the row stays.
  const Either<void> refused = runTask(MembersController::remove(page.get(), "bea"), 20000);
  ASSERT_FALSE(refused);
  EXPECT_EQ(parseErrorMessage(refused.error()).detail, "Not allowed.");
  EXPECT_TRUE(order(*page).contains("bea"));
  // Has to be checked before zed's removal, which does put this tag on the bus.
  EXPECT_FALSE(busTags().contains("conversationUpdated"));

  EXPECT_TRUE(runTask(MembersController::remove(page.get(), "zed"), 20000));
  EXPECT_FALSE(order(*page).contains("zed"));
  EXPECT_TRUE(waitUntil([&] { return busTags().contains("conversationUpdated"); }, 20000));
  EXPECT_EQ(chat->requestsTo("DELETE", "/api/conversations/team/members/zed/").size(), 1);
}

TEST_F(Membership, InvitingAddsThePicksAndFromADirectChatMakesAGroup) {
  chat->conversations << conversation("team", "group", "Team") << conversation("dm1", "dm", "");
  // Kim is on this roster but not in the directory, and is not passed in knownMemberIds either.
  chat->members["dm1"] = {Json{{"user", Json{{"sso_id", "me"}}}},
                          Json{{"user", Json{{"sso_id", "u-kim"}, {"display_name", "Kim Kerr"}}}}};
  auto list = startList();
  ASSERT_TRUE(listed(list, {"team", "dm1"}));

  // Adding: the picks in pick order; members cannot be picked.
  InviteMembersController add;
  add.setProperty("conversationId", "team");
  add.setProperty("knownMemberIds", QStringList{"u-ana"});
  add.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return !add.isLoading() && add.users().size() == 2; }, 20000));
  // Ana is not on the seeded "team" roster, so this answer comes from knownMemberIds. She still
  // takes up a row in users(), which is why Bo is at index 1.
  EXPECT_TRUE(add.isMember("u-ana"));
  bool added = false;
  QObject::connect(&add, &InviteMembersController::added, [&] { added = true; });
  add.toggle(add.users().at(1).id);
  add.invite();
  ASSERT_TRUE(waitUntil([&] { return added; }, 20000));
  // The toggle took the row's id, while the request carries the sso id. The whole body is
  // compared, so an extra field would fail too.
  EXPECT_EQ(chat->last("POST", "/api/conversations/team/members/")->json(),
            (Json{{"sso_ids", {"u-bo"}}}));

  // From the direct chat: a new group of its other member and the picks, on top of the list.
  InviteMembersController fromDm;
  fromDm.setProperty("conversationId", "dm1");
  fromDm.setProperty("knownMemberIds", QStringList{"me"});
  // With this set, invite() posts a new conversation and reports through groupCreated, instead of
  // adding to dm1.
  fromDm.setProperty("startsNewGroup", true);
  fromDm.componentComplete();
  // Waiting for u-kim shows that dm1's roster has loaded; inviting sooner could leave Kim out of
  // the group.
  ASSERT_TRUE(
      waitUntil([&] { return fromDm.isMember("u-kim") && fromDm.users().size() == 2; }, 20000));
  QString group;
  QObject::connect(&fromDm, &InviteMembersController::groupCreated,
                   [&](const QString& id) { group = id; });
  fromDm.toggle(fromDm.users().at(0).id);
  fromDm.toggle(fromDm.users().at(1).id);
  fromDm.invite();
  ASSERT_TRUE(waitUntil([&] { return !group.isEmpty(); }, 20000));
  const Json body = chat->last("POST", "/api/conversations/")->json();
  EXPECT_EQ(body["kind"], "group");
  // Kim comes first, then the picks as they were toggled; "me" is not sent.
  EXPECT_EQ(body["member_sso_ids"], (Json{"u-kim", "u-ana", "u-bo"}));
  // Read without a further wait: the list must already hold the group, above "team" and "dm1",
  // once the signal has been seen.
  EXPECT_EQ(list->allConversations()->items().first().id, group);
  // Kim has only the display name "Kim Kerr", which the title shortens to "Kim".
  EXPECT_EQ(list->allConversations()->items().first().title, "Kim, Ana, Bo");
}

}  // namespace

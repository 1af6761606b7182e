// Starting conversations against the fake chat service over TLS: the colleague picker's directory
// (filtered, searched, paged, late answers dropped) and the new direct chat, group and channel
// (the request's body, the row on top of the list, the page told to open the chat); a refusal
// changes nothing.
#include "app_shell/tests/conversation_list_fixture.h"

namespace {

// Puts seven people in the directory, served three to a page, so that the picker's filters leave
// uneven pages: ids 1 to 3 leave Ana and Bo, ids 4 to 6 leave only Dan, and id 7 is Eva alone on
// the last page.
class NewConversation : public ConversationListFixture {
protected:
  void SetUp() override {
    ConversationListFixture::SetUp();
    chat->usersPageSize = 3;
    chat->users = {user(1, "me", "Mia", "Me"),           user(2, "u-ana", "Ana", "Avram"),
                   user(3, "u-bo", "Bo", "Berg"),        user(4, "", "No", "Sso"),
                   user(5, "u-cy", "Cy", "Cole", false), user(6, "u-dan", "Dan", "Dobre"),
                   user(7, "u-eva", "Eva", "Enache")};
  }
  static Json user(qint64 id, const char* sso, const char* first, const char* last,
                   bool active = true) {
    Json u{{"id", id},
           {"first_name", first},
           {"last_name", last},
           {"email", std::string(first) + "@acme.example"},
           {"is_active", active}};
    // An empty sso leaves the key out of the JSON instead of sending an empty string.
    if (*sso) u["sso_id"] = sso;
    return u;
  }
  // Sets the type before componentComplete, as QML sets properties before it completes an object,
  // and returns the picker once its first load has ended. The wait is an EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  std::unique_ptr<NewConversationController> picker(CreateConversationType type) {
    auto p = std::make_unique<NewConversationController>();
    p->setType(type);
    p->componentComplete();
    EXPECT_TRUE(waitUntil([&] { return !p->isLoading(); }, 20000));
    return p;
  }
  static QStringList names(const ColleaguePickerController& p) {
    QStringList out;
    for (const auto& u : p.users()) out << u.name;
    return out;
  }
};

TEST_F(NewConversation, TheDirectoryLeavesOutTheMemberTheInactiveAndThoseWithoutSignOn) {
  auto p = picker(CreateConversationType::groupChat);
  EXPECT_EQ(names(*p), (QStringList{"Ana Avram", "Bo Berg"}));
  // One loadMore reads one page, even when the filters leave a single colleague of its three.
  p->loadMore();
  ASSERT_TRUE(waitUntil([&] { return !p->isLoadingMore(); }, 20000));
  EXPECT_EQ(names(*p), (QStringList{"Ana Avram", "Bo Berg", "Dan Dobre"}));
  p->loadMore();
  ASSERT_TRUE(waitUntil([&] { return !p->isLoadingMore(); }, 20000));
  EXPECT_EQ(names(*p), (QStringList{"Ana Avram", "Bo Berg", "Dan Dobre", "Eva Enache"}));
  EXPECT_FALSE(p->nextPage().has_value());

  // A search answered after the query moved on is dropped; the newer one sets the list.
  chat->holdIf = [](const RecordedRequest& r) { return r.queryValue("search") == "A"; };
  // The hold matches the search "A" exactly, so a request is held only if the picker trims the
  // spaces before it sends the query.
  p->setQuery(" A ");
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  chat->holdIf = nullptr;
  p->setQuery("Eva");
  ASSERT_TRUE(waitUntil([&] { return names(*p) == QStringList{"Eva Enache"}; }, 20000));
  chat->releaseHeld();
  // The condition is never true, so this simply gives the released answer 200 ms to arrive and to
  // show up in the list if it were not dropped.
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(names(*p), QStringList{"Eva Enache"});
}

TEST_F(NewConversation, ADirectChatAGroupAndAChannelAreCreatedPutOnTopAndOpened) {
  chat->conversations << conversation("old", "group", "Old");
  auto list = startList();
  ASSERT_TRUE(listed(list, {"old"}));

  struct Created {
    QString id;
    QVariantMap row;
  };
  // Keeps the latest created signal in out, which is held by reference, so the variable passed in
  // must still exist when the picker emits.
  auto watch = [](NewConversationController& p, std::optional<Created>& out) {
    QObject::connect(&p, &NewConversationController::created,
                     [&out](const QString& id, const QVariantMap& row) {
                       out = Created{id, row};
                     });
  };

  // Direct chat: a tap on a colleague creates it.
  auto direct = picker(CreateConversationType::chat);
  std::optional<Created> made;
  watch(*direct, made);
  EXPECT_FALSE(direct->canCreate());
  // The first page lists Ana and then Bo, so index 1 is Bo. The picker takes the directory id and
  // sends the sign-on id, "u-bo".
  direct->create(direct->users().at(1).id);
  ASSERT_TRUE(waitUntil([&] { return made.has_value(); }, 20000));
  EXPECT_EQ(chat->last("POST", "/api/conversations/dm/")->json(), (Json{{"sso_id", "u-bo"}}));
  EXPECT_EQ(list->allConversations()->items().first().id, made->id);

  // Group: enabled once someone is picked, members in pick order, first names as its title.
  auto group = picker(CreateConversationType::groupChat);
  // Without the reset the next wait would pass at once on the chat made before.
  made.reset();
  watch(*group, made);
  EXPECT_FALSE(group->canCreate());
  // Bo is picked before Ana, the reverse of the directory's order, so the checks on the members
  // and the title can tell pick order from list order.
  group->toggle(group->users().at(1).id);
  group->toggle(group->users().at(0).id);
  EXPECT_TRUE(group->canCreate());
  group->create();
  ASSERT_TRUE(waitUntil([&] { return made.has_value(); }, 20000));
  const Json body = chat->last("POST", "/api/conversations/")->json();
  EXPECT_EQ(body["kind"], "group");
  // Nobody typed a name, so it goes out empty; the title "Bo, Ana" is not sent as the name.
  EXPECT_EQ(body["name"], "");
  EXPECT_EQ(body["member_sso_ids"], (Json{"u-bo", "u-ana"}));
  EXPECT_EQ(body["topic"], "");
  EXPECT_EQ(body["is_private"], false);
  EXPECT_EQ(list->allConversations()->items().first().id, made->id);
  EXPECT_EQ(list->allConversations()->items().first().title, "Bo, Ana");

  // Channel: enabled by a name with a letter; sent trimmed, nobody needed.
  auto channel = picker(CreateConversationType::channel);
  made.reset();
  watch(*channel, made);
  channel->setConversationName("   ");
  EXPECT_FALSE(channel->canCreate());
  channel->setConversationName("  Releases ");
  EXPECT_TRUE(channel->canCreate());
  channel->create();
  ASSERT_TRUE(waitUntil([&] { return made.has_value(); }, 20000));
  EXPECT_EQ(chat->last("POST", "/api/conversations/")->json()["name"], "Releases");
  EXPECT_EQ(chat->last("POST", "/api/conversations/")->json()["kind"], "channel");
  EXPECT_EQ(list->allConversations()->items().first().title, "Releases");
}

TEST_F(NewConversation, ARefusedCreationShowsTheErrorAndChangesNothing) {
  chat->conversations << conversation("old", "group", "Old");
  auto list = startList();
  ASSERT_TRUE(listed(list, {"old"}));
  // The pattern is anchored at both ends, so it refuses groups and channels but would not match
  // the direct chat path, which goes on to "dm/".
  chat->override("POST", QRegularExpression("^/api/conversations/$"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"detail", "You may not create channels."}}, 403);
  });
  auto channel = picker(CreateConversationType::channel);
  bool created = false;
  QObject::connect(channel.get(), &NewConversationController::created, [&] { created = true; });
  channel->setConversationName("Releases");
  channel->create();
  // The error is the sign that the refusal has arrived; only after it does the absence of a
  // created signal or a new row prove anything.
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }, 20000));
  EXPECT_FALSE(created);
  EXPECT_EQ(ids(list->allConversations()), QStringList{"old"});
  EXPECT_EQ(channel->conversationName(), "Releases") << "the page keeps what was typed";
}

}  // namespace

// The conversation list end to end over TLS: cached then served first pages, paging and pages
// dropped by a reload, the debounced search, realtime and app events that add, move, reload and
// remove rows, the unread summary, reading all, and the organisation switch and logout racing
// held answers.
#include "app_shell/tests/conversation_list_fixture.h"
#include "common/domain_resources/member_lifetime.h"

#include "conversation/list/chat_list_lookups.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/module/chat_lookups.h"
#include "conversation/settings/chat_preferences.h"
#include "conversation_domain/unread/unread_summary.h"
#include "desktop/today_feed.h"
#include "workspace/main_home/main_included_controller.h"

namespace {

using ConversationList = ConversationListFixture;

const QString kListPath = QStringLiteral("/api/conversations/");

// Lets queued answers and timers run for a while, to see that nothing more happens.
void settleFor(int ms) {
  waitUntil([] { return false; }, ms);
}

bool isListRequest(const RecordedRequest& r) { return r.method == "GET" && r.path == kListPath; }

// The main page with the program's own summary read and refresh; what it starts besides is left
// out.
std::unique_ptr<MainIncludedController> summaryPage() {
  MainIncludedController::Services services = MainIncludedController::Services::defaults();
  services.applicationTypes = [] { return QList<ApplicationType>{ApplicationType::chat}; };
  services.applicationsNotifier = [] { return nullptr; };
  services.ssoId = [] { return std::optional<QString>(QStringLiteral("me")); };
  services.conversationsControllerRegistered = [] { return false; };
  services.startWorkspace = [] {};
  services.startChatServices = [](const std::optional<QString>&) {};
  services.stopChatServices = [] {};
  services.refreshPasskeyFlags = [] {};
  services.clearPendingSignIn = [] {};
  services.connectAgentDirectory = [] {};
  return std::make_unique<MainIncludedController>(services, nullptr);
}

TEST_F(ConversationList, ShowsTheCachedPageFirstThenTheServicesPage) {
  seedConversations(2);
  {
    auto first = startList();
    ASSERT_TRUE(listed(first, {"g1", "g2"}));
  }
  ControllerRegistry::instance().remove<ConversationsController>(
      QString::fromLatin1(ConversationsController::tag), true);
  chat->conversations.prepend(conversation("g0", "group", "Group 0"));
  chat->holdIf = isListRequest;
  auto list = startList();
  ASSERT_TRUE(listed(list, {"g1", "g2"})) << "the cached rows show while the page is on its way";
  EXPECT_TRUE(list->isLoadingFor(std::nullopt));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() >= 1; }, 20000));
  chat->holdIf = nullptr;
  chat->releaseHeld();
  ASSERT_TRUE(listed(list, {"g0", "g1", "g2"}));
  EXPECT_FALSE(list->isLoadingFor(std::nullopt));
}

// Until its conversation loads, an opened conversation takes the kind of its row in the list: a
// channel opens in posts mode with the new-post button; an unlisted one has no kind yet.
TEST_F(ConversationList, AnOpenedConversationTakesItsListedKindUntilItLoads) {
  chat->conversations << conversation(QStringLiteral("news"), QStringLiteral("channel"),
                                      QStringLiteral("News"));
  auto list = startList();
  ASSERT_TRUE(listed(list, {"news"}));
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "GET" && r.path.startsWith("/api/conversations/") &&
           !r.path.contains("/messages/") && r.path != kListPath;
  };
  auto channel = openView(QStringLiteral("news"));
  auto unlisted = openView(QStringLiteral("elsewhere"));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() >= 2; }, 20000));
  EXPECT_FALSE(channel->isChannel()) << "the conversation itself has not come";
  EXPECT_EQ(channel->kindName(), "channel");
  EXPECT_EQ(unlisted->kindName(), "");
  chat->holdIf = nullptr;
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return channel->isChannel(); }, 20000));
  EXPECT_EQ(channel->kindName(), "channel");
}

TEST_F(ConversationList, PagesOnByCursorAndDropsAPageOlderThanAReload) {
  seedConversations(120);
  auto list = startList();
  ASSERT_TRUE(waitUntil([&] { return list->allConversations()->count() == 50; }, 20000));
  EXPECT_TRUE(list->hasMoreFor(std::nullopt));
  EXPECT_TRUE(runTask(list->loadMore(std::nullopt), 20000));
  EXPECT_EQ(list->allConversations()->count(), 100);
  EXPECT_FALSE(runTask(list->loadMore(std::nullopt), 20000));
  EXPECT_EQ(list->allConversations()->count(), 120);
  const int requests = int(chat->requestsTo("GET", kListPath).size());
  EXPECT_FALSE(runTask(list->loadMore(std::nullopt), 20000)) << "no cursor: nothing is asked";
  EXPECT_EQ(int(chat->requestsTo("GET", kListPath).size()), requests);

  // A next page held while a reload takes the list back to its first page: dropped.
  runTask(list->loadConversations(), 20000);
  ASSERT_EQ(list->allConversations()->count(), 50);
  chat->holdIf = [](const RecordedRequest& r) { return isListRequest(r) && r.hasQuery("cursor"); };
  auto late = std::make_shared<std::optional<bool>>();
  auto keep = [](QCoro::Task<bool> t,
                 std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<void> {
    out->emplace(co_await std::move(t));
  };
  keep(list->loadMore(std::nullopt), late);
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  chat->holdIf = nullptr;
  chat->conversations.prepend(conversation("fresh", "group", "Fresh"));
  runTask(list->loadConversations(), 20000);
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return late->has_value(); }, 20000));
  EXPECT_EQ(list->allConversations()->count(), 50);
  EXPECT_EQ(list->allConversations()->items().first().id, "fresh");
}

TEST_F(ConversationList, TheMeetingsTabListsTheMeetingsChatsAndPagesThemByCursor) {
  seedConversations(3);
  for (int i = 1; i <= 60; ++i) {
    Json meeting =
        conversation(QStringLiteral("m%1").arg(i), "group", QStringLiteral("Meeting %1").arg(i));
    meeting["is_meeting"] = true;
    chat->conversations << meeting;
  }
  auto list = startList();
  list->setMeetingsTabOpen(true);
  ASSERT_TRUE(waitUntil([&] { return list->meetingsLoaded(); }, 20000));
  const QStringList first = ids(list->meetingConversations());
  ASSERT_EQ(first.size(), 50);
  EXPECT_EQ(first.first(), "m1");
  EXPECT_FALSE(runTask(list->loadMoreMeetingConversations(), 20000)) << "the last page";
  EXPECT_EQ(list->meetingConversations()->count(), 60);
  EXPECT_EQ(ids(list->meetingConversations()).last(), "m60");

  QList<RecordedRequest> asked;
  for (const auto& r : chat->requestsTo("GET", kListPath))
    if (r.hasQuery("meeting")) asked << r;
  ASSERT_EQ(asked.size(), 2);
  for (const auto& r : asked) {
    EXPECT_EQ(r.queryValue("meeting"), "true");
    EXPECT_EQ(r.queryValue("limit"), "50");
  }
  EXPECT_FALSE(asked[0].hasQuery("cursor"));
  EXPECT_EQ(asked[1].queryValue("cursor"), "50");
}

TEST_F(ConversationList, ThreeKeysWithinTheDelaySendOneSearch) {
  seedConversations(3);
  chat->conversations << conversation("d1", "dm", "Design desk");
  auto list = startList();
  ASSERT_TRUE(listed(list, {"g1", "g2", "g3", "d1"}));
  list->setSearchQuery("D");
  list->setSearchQuery("De");
  list->setSearchQuery("Des");
  EXPECT_TRUE(list->isSearching());
  ASSERT_TRUE(waitUntil([&] { return !list->isSearching(); }, 20000));
  const auto searches = chat->requestsTo("GET", kListPath);
  int withQuery = 0;
  for (const auto& r : searches)
    if (r.hasQuery("q")) {
      ++withQuery;
      EXPECT_EQ(r.queryValue("q"), "Des");
    }
  EXPECT_EQ(withQuery, 1);
  EXPECT_EQ(ids(list->searchResults()), QStringList{"d1"});

  // Blanks only: the results go at once and nothing is asked.
  list->setSearchQuery("   ");
  EXPECT_FALSE(list->isSearching());
  EXPECT_EQ(list->searchResults()->count(), 0);
  list->closeSearch();
  EXPECT_FALSE(list->searchOpen());
}

TEST_F(ConversationList, RealtimeEventsAddMoveReloadAndRemoveRows) {
  chat->conversations << conversation("a", "group", "Alpha") << conversation("b", "group", "Beta");
  Json dm = conversation("d", "dm", "");
  dm["members_preview"] = Json::array(
      {Json{{"user", Json{{"sso_id", "bob"}, {"first_name", "Bob"}, {"last_name", "Brown"}}}}});
  dm["presence"] = Json{{"online", true}, {"level", "active"}, {"in_call", false}, {"version", 5}};
  chat->conversations << dm;
  auto list = startList();
  ASSERT_TRUE(listed(list, {"a", "b", "d"}));

  // Added elsewhere: fetched and put on top.
  chat->conversations << conversation("n", "channel", "News");
  chat->announceToMe("conversation.added", conversation("n", "channel", "News"));
  ASSERT_TRUE(listed(list, {"n", "a", "b", "d"}));

  // A new newest message for "b": its reload moves it to the top with its unread count.
  Json& beta = chat->conversations[1];
  beta["unread_count"] = 2;
  beta["last_message"] = Json{{"id", "mb"},
                              {"seq", 4},
                              {"kind", "text"},
                              {"body", "hi"},
                              {"sender_sso_id", "bob"},
                              {"created_at", "2025-03-05T10:00:00Z"}};
  chat->announceToMe("unread.changed", Json{{"conversation_id", "b"}});
  ASSERT_TRUE(listed(list, {"b", "n", "a", "d"}));
  EXPECT_EQ(list->allConversations()->items().first().unreadCount, 2);

  // Presence: an equal version changes nothing; a newer one applies; an in-call event of an
  // equal version applies.
  const auto row = [&] { return *list->listedItem("d"); };
  chat->announceToMe(
      "presence.changed",
      Json{{"sso_id", "bob"}, {"online", false}, {"level", "offline"}, {"version", 5}});
  chat->announceToMe("presence.changed",
                     Json{{"sso_id", "bob"}, {"online", true}, {"level", "idle"}, {"version", 6}});
  ASSERT_TRUE(waitUntil([&] { return row().presenceVersion == 6; }, 20000));
  EXPECT_EQ(row().isOnline, true);
  EXPECT_EQ(row().presenceLevel, PresenceLevel::idle);
  chat->announceToMe("presence.in_call",
                     Json{{"sso_id", "bob"}, {"in_call", true}, {"version", 6}});
  ASSERT_TRUE(waitUntil([&] { return row().isInCall; }, 20000));
  // Offline clears the call even when the event says in a call.
  chat->announceToMe("presence.changed", Json{{"sso_id", "bob"},
                                              {"online", false},
                                              {"level", "offline"},
                                              {"in_call", true},
                                              {"version", 7}});
  ASSERT_TRUE(waitUntil([&] { return !row().isInCall; }, 20000));

  // Archived elsewhere: its reload removes it.
  chat->conversations[0]["archived_at"] = "2025-03-05T10:00:00Z";
  chat->announceToMe("unread.changed", Json{{"conversation_id", "a"}});
  ASSERT_TRUE(listed(list, {"b", "n", "d"}));
}

// The list opens while the server is slow to follow the member's channel, and a conversation is
// added just as the list is read: the page does not hold it, so the channel must, and the page
// must not put the rows back as they were. It is listed once, on top.
TEST_F(ConversationList, AConversationAddedWhileTheListIsReadIsListedOnce) {
  chat->conversations << conversation("a", "group", "Alpha") << conversation("b", "group", "Beta");
  ASSERT_NO_FATAL_FAILURE(reconnectWithSubscriptionsHeld());
  chat->holdIf = isListRequest;
  auto list = ConversationsController::kept();
  ASSERT_TRUE(readArrived());
  // The member's channel is followed while the page is still on its way (the read may have gone
  // out before it or only once it was), so the event below reaches the list before the page.
  realtime->setSubscriptionsHeld(false);
  ASSERT_TRUE(realtime->waitFor([&] { return !realtime->subscribers("user:me").isEmpty(); }));
  // The list listens first, so once this hears the event the list has been handed it too.
  int heard = 0;
  const Subscription counting =
      realtimeRepository->events().listen([&](const RealtimeEvent&) { ++heard; });
  // The newest conversation comes first in the service's pages.
  chat->conversations.prepend(conversation("n", "channel", "News"));
  chat->announceToMe("conversation.added", conversation("n", "channel", "News"));
  ASSERT_TRUE(waitUntil([&] { return heard == 1; }, 20000));
  chat->holdIf = nullptr;
  chat->releaseHeld();
  ASSERT_TRUE(listed(list, {"n", "a", "b"}))
      << ids(list->listFor(std::nullopt)).join(u',').toStdString();
  settleFor(300);
  EXPECT_EQ(ids(list->listFor(std::nullopt)), (QStringList{"n", "a", "b"}));
}

// The main page reads the unread summary while the server is slow to follow the member's
// channel, and a conversation turns unread just as the summary is read: the answer does not hold
// it, so the channel must bring the change, which reads the summary again.
TEST_F(ConversationList, AnUnreadChangeWhileTheSummaryIsReadReachesTheSummary) {
  chat->conversations << conversation("a", "group", "Alpha") << conversation("b", "group", "Beta");
  ASSERT_NO_FATAL_FAILURE(reconnectWithSubscriptionsHeld());
  chat->holdIf = [](const RecordedRequest& r) {
    return r.method == "GET" && r.path == "/api/conversations/unread-summary/";
  };
  UnreadSummary::instance().set(std::nullopt);
  auto page = summaryPage();
  ASSERT_TRUE(readArrived());
  chat->conversations[1]["unread_count"] = 2;
  chat->announceToMe("unread.changed", Json{{"conversation_id", "b"}});
  realtime->setSubscriptionsHeld(false);
  chat->holdIf = nullptr;
  chat->releaseHeld();
  EXPECT_TRUE(waitUntil([] { return UnreadSummary::instance().conversations() == 1; }, 20000));
  EXPECT_EQ(UnreadSummary::instance().totalUnread(), 2);
  page.reset();
  UnreadSummary::instance().set(std::nullopt);
}

// The realtime address refuses connections while the chat service answers (a network that blocks
// WebSockets): the unread summary, the list and a conversation's first page are read at once, not
// after the client's time-out, while the client is still not connected. What changed while the
// socket was down is read once the server accepts, and what the server sends from then on shows
// once.
TEST_F(ConversationList, WhileTheRealtimeServerRefusesTheListAPageAndTheSummaryAreReadAtOnce) {
  chat->conversations << conversation("a", "group", "Alpha")
                      << conversation("b", "group", "Beta", 2);
  for (int i = 1; i <= 2; ++i)
    chat->addMessage(QStringLiteral("a"), Json{{"sender", bob},
                                               {"kind", "text"},
                                               {"body", toStd(QStringLiteral("hello %1").arg(i))},
                                               {"created_at", "2025-03-05T09:00:00.000Z"}});
  ASSERT_NO_FATAL_FAILURE(reconnectWhileRefused());
  const int accepted = realtime->connectionCount();
  UnreadSummary::instance().set(std::nullopt);
  auto page = summaryPage();
  ASSERT_TRUE(waitUntil([] { return UnreadSummary::instance().conversations() == 1; }, 20000));
  auto list = ConversationsController::kept();
  ASSERT_TRUE(listed(list, {"a", "b"}));
  auto view = openView(QStringLiteral("a"));
  ASSERT_TRUE(
      waitUntil([&] { return !view->isLoading() && view->chatController()->count() == 2; }, 20000));
  EXPECT_FALSE(realtimeConnected());
  EXPECT_EQ(realtime->connectionCount(), accepted) << "every read went out before any connection";

  // While the socket is down an unread conversation is added: no event can tell.
  chat->conversations.prepend(conversation("n", "channel", "News", 3));
  ASSERT_TRUE(realtime->resumeListening());
  ASSERT_TRUE(realtime->waitFor(
      [&] {
        return !realtime->subscribers(QStringLiteral("user:me")).isEmpty() &&
               !realtime->subscribers(QStringLiteral("chat:a")).isEmpty();
      },
      20000));
  ASSERT_TRUE(listed(list, {"n", "a", "b"}));
  EXPECT_TRUE(waitUntil([] { return UnreadSummary::instance().conversations() == 2; }, 20000));

  // Once accepted, what the server sends shows once.
  chat->announceToMe("conversation.added", conversation("z", "group", "Zed"));
  ASSERT_TRUE(listed(list, {"z", "n", "a", "b"}));
  chat->postAs(bob, QStringLiteral("a"), QStringLiteral("live one"));
  ASSERT_TRUE(waitUntil([&] { return view->chatController()->count() == 3; }, 20000));
  settleFor(300);
  EXPECT_EQ(ids(list->allConversations()).count(QStringLiteral("z")), 1);
  EXPECT_EQ(texts(*view), (QStringList{"hello 1", "hello 2", "live one"}));
  page.reset();
  UnreadSummary::instance().set(std::nullopt);
}

// The list is read while the realtime server refuses connections, and a conversation is added
// before the server accepts; its answer is slow. Once accepted, the member's channel, followed
// late, asks for the list again: that read goes out only once the slow answer came, so the newer
// rows, not the older answer, are what stays.
TEST_F(ConversationList, AReadAgainWhileTheFirstReadIsOnItsWayFollowsItAndItsRowsStay) {
  chat->conversations << conversation("a", "group", "Alpha") << conversation("b", "group", "Beta");
  ASSERT_NO_FATAL_FAILURE(reconnectWhileRefused());
  bool first = true;
  chat->holdIf = [&first](const RecordedRequest& r) {
    return isListRequest(r) && std::exchange(first, false);
  };
  // How many answers were held back as each read of the list arrived.
  QList<int> heldOnArrival;
  chat->onRequest = [&](const RecordedRequest& r) {
    if (isListRequest(r)) heldOnArrival << chat->heldCount();
  };
  auto list = ConversationsController::kept();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  ASSERT_TRUE(waitUntil([] { return UnreadSummary::instance().conversations() == 0; }, 20000));

  chat->conversations.prepend(conversation("n", "channel", "News", 3));
  bool late = false;
  const Subscription heard = getIt().get<WhenSubscribedUseCase>()->late().listen(
      [&late](const RealtimeSubscribedLate& l) { late = late || l.personal; });
  ASSERT_TRUE(realtime->resumeListening());
  ASSERT_TRUE(waitUntil([&] { return late; }, 20000));
  // The list's re-read asks for the summary too, at the same moment: its answer has come back.
  ASSERT_TRUE(waitUntil([] { return UnreadSummary::instance().conversations() == 1; }, 20000));
  chat->holdIf = nullptr;
  chat->releaseHeld();

  EXPECT_TRUE(waitUntil(
      [&] { return heldOnArrival.size() == 2 && ids(list->listFor(std::nullopt)).size() == 3; },
      20000))
      << ids(list->listFor(std::nullopt)).join(u',').toStdString();
  EXPECT_EQ(heldOnArrival, (QList<int>{0, 0})) << "the re-read went out beside the first read";
  EXPECT_EQ(ids(list->listFor(std::nullopt)), (QStringList{"n", "a", "b"}));
  chat->onRequest = nullptr;
  UnreadSummary::instance().set(std::nullopt);
}

// A conversation is added in the old organisation while its list is read, and the member switches
// organisation before the page comes: the event held for the old list goes with it, and is never
// applied to the new organisation's list.
TEST_F(ConversationList, AnEventHeldForTheOldOrganisationIsDroppedAtTheSwitch) {
  chat->conversations << conversation("old", "group", "Old org");
  auto list = startList();
  ASSERT_TRUE(listed(list, {"old"}));
  int reads = 0;
  chat->holdIf = [&](const RecordedRequest& r) { return isListRequest(r) && ++reads == 1; };
  int heard = 0;
  const Subscription counting =
      realtimeRepository->events().listen([&](const RealtimeEvent&) { ++heard; });
  list->refresh();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  chat->announceToMe("conversation.added", conversation("held", "group", "Held"));
  ASSERT_TRUE(waitUntil([&] { return heard == 1; }, 20000));
  rootPersistentController().addNewEvent(EventViewModel{QStringLiteral("organizationChanged"), {}});
  chat->conversations = {conversation("new", "group", "New org")};
  ASSERT_TRUE(listed(list, {"new"}));
  chat->releaseHeld();
  settleFor(300);
  chat->holdIf = nullptr;
  EXPECT_EQ(ids(list->allConversations()), QStringList{"new"});
}

// The member's own status shows from the start, follows "user.status" for the member (set on
// another device) and not for anyone else, and ends with the list.
TEST_F(ConversationList, TheOwnStatusLoadsAtStartAndFollowsTheMembersStatusEvents) {
  MyStatusSetting::instance().apply(std::nullopt);
  chat->myStatus = Json{{"emoji", "🌴"}, {"text", "Away"}, {"expires_at", nullptr}};
  auto list = startList();
  const auto& status = MyStatusSetting::instance();
  ASSERT_TRUE(waitUntil([&] { return status.hasStatus(); }, 20000));
  EXPECT_EQ(status.text(), "Away");

  const Json travel{{"emoji", "✈"}, {"text", "Travelling"}, {"expires_at", nullptr}};
  chat->announceToMe("user.status", Json{{"sso_id", "bob"}, {"status", travel}});
  chat->announceToMe("user.status", Json{{"sso_id", "me"}, {"status", travel}});
  ASSERT_TRUE(waitUntil([&] { return status.text() == "Travelling"; }, 20000));
  chat->announceToMe("user.status", Json{{"sso_id", "me"}, {"status", nullptr}});
  ASSERT_TRUE(waitUntil([&] { return !status.hasStatus(); }, 20000));

  chat->announceToMe("user.status", Json{{"sso_id", "me"}, {"status", travel}});
  ASSERT_TRUE(waitUntil([&] { return status.hasStatus(); }, 20000));
  list->close();
  EXPECT_FALSE(status.hasStatus()) << "the status was the member's";
}

// The meeting-notes mode and the own status are the member's: both end with the member, and a
// status read that answers after the sign-out applies to nobody.
TEST_F(ConversationList, TheMembersSettingsEndWithTheMemberAndALateStatusAppliesToNobody) {
  auto& notes = AutoNotesSetting::instance();
  auto& status = MyStatusSetting::instance();
  status.apply(std::nullopt);
  chat->preferences = Json{{"auto_notes", "all"}};
  runTask(notes.load());
  ASSERT_EQ(notes.mode(), AutoNotesMode::all);

  chat->myStatus = Json{{"emoji", "🌴"}, {"text", "Away"}, {"expires_at", nullptr}};
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/me/status/"; };
  auto late = status.load();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() >= 1; }, 20000));
  MemberLifetime::instance().end(MemberEnd::signOut);
  EXPECT_FALSE(notes.mode().has_value()) << "the next member's menu showed this member's mode";
  chat->holdIf = nullptr;
  chat->releaseHeld();
  runTask(std::move(late));
  EXPECT_FALSE(status.hasStatus()) << "the signed-out member's status came back";
}

// The today panel and the home page read the list of all conversations for as long as the
// controller lives: unread counts, mutes, the kind, photo and presence, the last message's sender,
// preview and time follow the rows, and a message arriving changes them at once.
TEST_F(ConversationList, TheTodayFeedFollowsTheRowsWhileTheControllerLives) {
  Json beta = conversation("b", "group", "Beta");
  beta["unread_count"] = 3;
  beta["photo"] = "beta.png";
  beta["last_message"] = Json{{"id", "mb"},
                              {"seq", 4},
                              {"kind", "text"},
                              {"body", "the figures are in"},
                              {"sender_sso_id", "bob"},
                              {"sender_name", "Bob Brown"},
                              {"created_at", "2025-03-05T10:00:00Z"}};
  Json dm = conversation("d", "dm", "Dora");
  dm["presence"] = Json{{"online", true}, {"level", "idle"}, {"in_call", false}, {"version", 5}};
  chat->conversations << conversation("a", "group", "Alpha") << beta << dm;
  const auto feedRow = [](const QString& id) -> std::optional<TodayConversation> {
    const auto& feed = TodayFeed::instance().conversations();
    if (!feed) return std::nullopt;
    for (const TodayConversation& c : *feed)
      if (c.id == id) return c;
    return std::nullopt;
  };
  {
    auto list = startList();
    ASSERT_TRUE(listed(list, {"a", "b", "d"}));
    const auto& feed = TodayFeed::instance().conversations();
    ASSERT_TRUE(feed.has_value());
    ASSERT_EQ(feed->size(), 3);
    const TodayConversation& b = feed->at(1);
    EXPECT_EQ(b.id, QStringLiteral("b"));
    EXPECT_EQ(b.title, QStringLiteral("Beta"));
    EXPECT_EQ(b.kind, QStringLiteral("group"));
    EXPECT_EQ(b.photoUrl, QStringLiteral("beta.png"));
    EXPECT_EQ(b.unread, 3);
    EXPECT_FALSE(b.muted);
    EXPECT_TRUE(b.hasLastMessage);
    EXPECT_EQ(b.sender, QStringLiteral("Bob"));
    EXPECT_TRUE(b.preview.contains(QStringLiteral("the figures are in")));
    EXPECT_EQ(b.lastMessageSentAt, QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(b.presence, QString()) << "no presence given";
    EXPECT_EQ(feed->at(0).unread, 0);
    EXPECT_FALSE(feed->at(0).hasLastMessage);
    EXPECT_EQ(feed->at(2).kind, QStringLiteral("dm"));
    EXPECT_EQ(feed->at(2).presence, QStringLiteral("idle"));

    // A message arriving in "a" gives its entry the new sender and preview.
    MessageEntity message;
    message.id = "m-new";
    message.conversationId = "a";
    message.seq = 1;
    message.text = "fresh figures";
    message.senderId = "carol";
    message.senderName = "Carol Chen";
    message.sentAt = QDateTime(QDate(2025, 3, 6), QTime(9, 0), Qt::UTC);
    rootPersistentController().addNewEvent(
        EventViewModel{QStringLiteral("conversationNewMessage"), QVariant::fromValue(message)});
    ASSERT_TRUE(waitUntil([&] {
      const auto a = feedRow("a");
      return a && a->preview.contains(QStringLiteral("fresh figures"));
    }));
    EXPECT_EQ(feedRow("a")->sender, QStringLiteral("Carol"));
    EXPECT_EQ(feedRow("a")->lastMessageSentAt, message.sentAt);
  }
  ControllerRegistry::instance().remove<ConversationsController>(
      QString::fromLatin1(ConversationsController::tag), true);
  EXPECT_FALSE(TodayFeed::instance().conversations().has_value());
}

// The chat's background services see the listed conversations as the service gave them, in the
// list's order; archived ones are not listed, and without a list there are none.
TEST_F(ConversationList, TheServicesSeeTheListedConversations) {
  installChatListLookups();
  Json archived = conversation("x", "group", "Old");
  archived["archived_at"] = "2025-03-05T10:00:00Z";
  chat->conversations << conversation("a", "group", "Alpha") << archived
                      << conversation("b", "channel", "Beta");
  {
    auto list = startList();
    ASSERT_TRUE(listed(list, {"a", "b"}));
    QStringList seen;
    for (const ConversationEntity& c : ChatListLookups::listed()()) seen << c.id + "=" + c.title;
    EXPECT_EQ(seen, (QStringList{"a=Alpha", "b=Beta"}));
  }
  ControllerRegistry::instance().remove<ConversationsController>(
      QString::fromLatin1(ConversationsController::tag), true);
  EXPECT_TRUE(ChatListLookups::listed()().isEmpty());
}

TEST_F(ConversationList, ANewMessageSeenTwiceMovesItsRowOnce) {
  chat->conversations << conversation("a", "group", "Alpha") << conversation("b", "group", "Beta");
  auto list = startList();
  ASSERT_TRUE(listed(list, {"a", "b"}));
  MessageEntity message;
  message.id = "m1";
  message.conversationId = "b";
  message.seq = 9;
  message.text = "hello";
  const EventViewModel event{QStringLiteral("conversationNewMessage"),
                             QVariant::fromValue(message)};
  rootPersistentController().addNewEvent(event);
  ASSERT_TRUE(listed(list, {"b", "a"}));
  // The second view's copy of the same message, after "a" moved up meanwhile.
  message.id = "m2";
  message.conversationId = "a";
  rootPersistentController().addNewEvent(
      EventViewModel{QStringLiteral("conversationNewMessage"), QVariant::fromValue(message)});
  ASSERT_TRUE(listed(list, {"a", "b"}));
  message.id = "m1";
  message.conversationId = "b";
  rootPersistentController().addNewEvent(event);
  QCoreApplication::processEvents();
  EXPECT_EQ(ids(list->allConversations()), (QStringList{"a", "b"}));
  EXPECT_EQ(list->listedItem("b")->lastSeq, 9);
}

TEST_F(ConversationList, ABurstOfRemovalsFetchesTheSummaryOnce) {
  chat->unreadSummary = Json{{"unread_conversations", 3}, {"total_unread", 7}};
  auto list = startList();
  ASSERT_TRUE(
      waitUntil([&] { return ConversationsController::unreadSummary().has_value(); }, 20000));
  const int before = requestCount("GET", "/api/conversations/unread-summary/");
  for (const char* id : {"x1", "x2", "x3"})
    rootPersistentController().addNewEvent(
        EventViewModel{QStringLiteral("conversationLeft"), QString::fromLatin1(id)});
  ASSERT_TRUE(waitUntil(
      [&] { return requestCount("GET", "/api/conversations/unread-summary/") == before + 1; },
      20000));
  settleFor(700);
  EXPECT_EQ(requestCount("GET", "/api/conversations/unread-summary/"), before + 1);
}

TEST_F(ConversationList, ReadingAllPostsAnEmptyBodyAndAFailureReloadsTheRows) {
  chat->conversations << conversation("a", "group", "Alpha", 3) << conversation("b", "dm", "Bo", 1);
  chat->unreadSummary = Json{{"unread_conversations", 2}, {"total_unread", 4}};
  auto list = startList();
  ASSERT_TRUE(listed(list, {"a", "b"}));
  ASSERT_TRUE(
      waitUntil([&] { return ConversationsController::unreadSummary().has_value(); }, 20000));
  list->readChats(true);
  EXPECT_EQ(list->unreadFor(std::nullopt), 0);
  EXPECT_EQ(list->listedItem("a")->unreadCount, 0);
  ASSERT_TRUE(
      waitUntil([&] { return requestCount("POST", "/api/conversations/read-all/") == 1; }, 20000));
  EXPECT_EQ(chat->last("POST", "/api/conversations/read-all/")->json(), Json::object())
      << "no ids: the service reads every conversation";

  // Refused: the rows come back from the service instead of staying shown as read.
  chat->conversations[0]["unread_count"] = 5;
  chat->override("POST", QRegularExpression("^/api/conversations/read-all/$"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "unavailable"}}, 503);
                 });
  list->readChats(true);
  EXPECT_EQ(list->listedItem("a")->unreadCount, 0);
  ASSERT_TRUE(waitUntil([&] { return list->listedItem("a")->unreadCount == 5; }, 20000));
  EXPECT_TRUE(snackBars.isEmpty()) << "a failed mark-read shows nothing";
}

// An organisation switch or a logout while first pages, reloads and searches are held: nothing of
// the old organisation shows afterwards and nothing touches a deleted controller.
TEST_F(ConversationList, LateAnswersOfTheOldOrganisationAreDropped) {
  chat->conversations << conversation("old", "group", "Old org");
  chat->holdIf = [](const RecordedRequest& r) { return r.method == "GET"; };
  auto list = startList();
  list->setSearchQuery("Old");
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() >= 2; }, 20000));
  chat->holdIf = nullptr;
  rootPersistentController().addNewEvent(EventViewModel{QStringLiteral("organizationChanged"), {}});
  chat->conversations = {conversation("new", "group", "New org")};
  ASSERT_TRUE(listed(list, {"new"}));
  chat->releaseHeld();
  settleFor(300);
  EXPECT_EQ(ids(list->allConversations()), QStringList{"new"});
  EXPECT_EQ(list->searchResults()->count(), 0);

  // Logout with a reload and a search held: the controller goes, the answers land nowhere.
  chat->holdIf = [](const RecordedRequest& r) { return r.method == "GET"; };
  list->setSearchQuery("New");
  list->refresh();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() >= 1; }, 20000));
  QPointer<ConversationsController> watched(list.get());
  list.reset();
  MemberLifetime::instance().end(MemberEnd::signOut);
  ASSERT_TRUE(waitUntil([&] { return !watched; }, 20000)) << "the registry held the last reference";
  EXPECT_FALSE(ConversationsController::unreadSummary().has_value());
  EXPECT_FALSE(ControllerRegistry::instance().isRegistered<ConversationsController>(
      QString::fromLatin1(ConversationsController::tag)));
  chat->holdIf = nullptr;
  chat->releaseHeld();
  settleFor(300);
}

}  // namespace

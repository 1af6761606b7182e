// Chat info and its settings against the fake chat service over TLS: the tabs a conversation
// offers, shared items paged 50 at a time with one request per tab in flight, the members' order,
// the contact's phone from the directory, renaming, muting, archiving and leaving, each with
// exactly one event after the service agreed and nothing after a refusal.
#include "app_shell/modules.h"
#include "app_shell/tests/conversation_list_fixture.h"
#include "app_shell/tests/conversation_view_engine.h"
#include "chat_kit/chat_kit.h"
#include "common/tls_defaults.h"
#include "conversation/chat_info/chat_info_controller.h"
#include "conversation/chat_info/chat_settings_controller.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "conversation/router/conversation_app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/error_parser.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/manual_clock.h"
#include "support/qml_view.h"
#include "support/signed_in_member.h"
#include "support/test_certificates.h"

namespace {

// Lets answers and events that might still come arrive, before checking that nothing more came.
void letEventsRun(int ms) {
  // A condition that is never true makes the wait last its whole time, so an expected absence
  // costs `ms` every time. The false it gives is no failure and is dropped.
  waitUntil([] { return false; }, ms);
}

// Waits, as a person does before pressing, for `find` to give an item in the same place on two
// looks in a row; gives it, or null when none came to rest.
QQuickItem* atRest(const std::function<QQuickItem*()>& find) {
  // A QPointer goes null when its item is destroyed, so an item deleted between two looks cannot
  // be taken for the one seen before, nor be handed out as a dangling pointer at the end.
  QPointer<QQuickItem> seen;
  QPointF last(-1e9, -1e9);
  const bool still = waitUntil(
      [&] {
        // Each look lets pending events through first, so that animations and layout can move the
        // item between two looks.
        QCoreApplication::processEvents();
        QQuickItem* item = find();
        // An item that is missing or has no size yet forgets the earlier look, so the two equal
        // looks have to follow each other directly.
        if (!item || item->width() <= 0 || item->height() <= 0) {
          seen = nullptr;
          return false;
        }
        const QPointF at = item->mapToScene(QPointF(0, 0));
        // The comparison comes before `seen` and `last` are overwritten. An item sliding in at y =
        // 40, 20, 0, 0 is taken on the fourth look; the first can never count, because `seen` is
        // still null then.
        const bool same = item == seen && at == last;
        seen = item;
        last = at;
        return same;
      },
      20000);
  return still ? seen.data() : nullptr;
}

// The values are read back in the tests: 2048 bytes and this date become the subtitle "2.0 KB · 5
// Mar", and the same date puts the items under "March 2025". The message id is the attachment's id
// with "m-" before it, so "p0" comes in message "m-p0".
Json sharedAttachment(const QString& id, const QString& name, const char* type = "image/png") {
  return Json{{"message_id", toStd("m-" + id)},
              {"sender", Json{{"sso_id", "bob"}, {"display_name", "Bob Brown"}}},
              {"created_at", "2025-03-05T09:00:00.000Z"},
              {"attachment", Json{{"id", toStd(id)},
                                  {"filename", toStd(name)},
                                  {"url", toStd("https://files.example/" + id)},
                                  {"content_type", type},
                                  {"size", 2048}}}};
}

// Fills the fake service with a group, a direct chat and a channel, and makes the controllers
// under test without any window. info() and sheet() hand out plain pointers that the test does not
// own: the first kind lives in `states` until TearDown, the second in the controller registry
// until closeSheet() takes it out. Closing a sheet and opening a link are replaced by a counter
// and a list, so a test can tell that nothing was closed or launched.
class ChatInfo : public ConversationListFixture {
protected:
  void SetUp() override {
    ConversationListFixture::SetUp();
    registerChatInfoUseCases();
    // The tests compare visible texts such as "No links yet" and "March 2025", so the language is
    // fixed.
    Translations::instance().changeLanguage("en");
    // The direct chat has an empty name, so its title has to come from the previewed member, Kim
    // Kerr. The blanks and capitals in her e-mail are there on purpose: the directory below has it
    // in lower case without blanks. The channel carries neither a role nor a member count.
    chat->conversations << Json{{"id", "team"},
                                {"kind", "group"},
                                {"name", "Team"},
                                {"member_count", 5},
                                {"my_role", "owner"}}
                        << Json{{"id", "dm1"},
                                {"kind", "dm"},
                                {"name", ""},
                                {"member_count", 2},
                                {"members_preview",
                                 Json::array(
                                     {Json{{"user", Json{{"sso_id", "kim"},
                                                         {"display_name", "Kim Kerr"},
                                                         {"email", " Kim@Acme.example "}}}}})}}
                        << Json{{"id", "news"}, {"kind", "channel"}, {"name", "News"}};
    // Deliberately out of the expected order. "me" is a plain member yet comes first, and u9 has
    // no name and no e-mail, with a role whose capital letter keeps it from counting as owner.
    chat->members["team"] = {
        Json{{"user", Json{{"sso_id", "zed"}, {"display_name", "zed Zulu"}}}, {"role", "member"}},
        Json{{"user", Json{{"sso_id", "amy"}, {"display_name", "Amy Adams"}}}, {"role", "admin"}},
        Json{{"user", Json{{"sso_id", "me"}, {"display_name", "Mia Me"}}}, {"role", "member"}},
        Json{{"user", Json{{"sso_id", "olga"}, {"display_name", "Olga Owner"}}}, {"role", "owner"}},
        Json{{"user", Json{{"sso_id", "u9"}}}, {"role", "Owner"}}};
    chat->usersPageSize = 10;
    // The blanks around the phone have to go and those inside it have to stay when it is shown,
    // which the direct chat's test checks.
    chat->users << Json{{"id", 7},
                        {"sso_id", "kim"},
                        {"first_name", "Kim"},
                        {"last_name", "Kerr"},
                        {"email", "kim@acme.example"},
                        {"phone", " +40 (21) 123-45 67 "},
                        {"is_active", true}};
    // 120 items make pages of 50, 50 and 20, so reading the tab to its end takes three requests,
    // and the last page is shorter than the limit.
    QList<Json> media;
    for (int i = 0; i < 120; ++i)
      media << sharedAttachment(QStringLiteral("p%1").arg(i), QStringLiteral("photo%1.png").arg(i));
    chat->sharedItems["team"]["media"] = media;
    chat->sharedItems["team"]["files"] = {sharedAttachment("f1", "Plan.PDF", "application/pdf")};
    chat->sharedItems["team"]["links"] = {
        Json{{"message_id", "m-l1"}, {"url", "https://www.example.com/brief"}}};
    chat->sharedItems["team"]["voice"] = {sharedAttachment("a1", "voice.m4a", "audio/mp4")};
    // Both hooks are static and capture this fixture, so TearDown has to put empty ones in their
    // place; left alone, they would point at a destroyed fixture when the next test runs.
    ChatSettingsController::setCloser([this](const QString&) { ++closes; });
    ChatInfoController::setLauncher([this](const QUrl& url) { launched << url; });
  }
  void TearDown() override {
    // The states go before the base fixture is torn down, so no controller made by info() outlives
    // the surroundings it was started in.
    states.clear();
    settings.clear();
    ChatSettingsController::setCloser({});
    ChatInfoController::setLauncher({});
    ConversationListFixture::TearDown();
  }

  // A chat info view's state, started as the view starts it.
  ChatInfoController* info(const QString& id, int tab = -1) {
    // Does by hand what the QML engine does for an element: the properties are set first and
    // componentComplete() is called last, so the state starts with its conversation and tab
    // already known. With the default tab of -1 the tests find media loaded first.
    auto state = std::make_unique<ChatInfoState>();
    state->setProperty("conversationId", id);
    state->setTab(tab);
    state->componentComplete();
    // The vector holds pointers, so its growing moves no state, and a controller from an earlier
    // call stays valid when a test asks for a second one.
    states.push_back(std::move(state));
    return states.back()->controller();
  }
  // Each sheet gets its own tag, "settings-0", "settings-1" and so on, so several can stand in the
  // registry side by side. The local shared pointer ends with this function; the plain pointer
  // returned stays good only as long as the registry keeps the controller.
  ChatSettingsController* sheet(const QString& id, ConversationKind kind, bool muted = false,
                                std::function<void()> onLeft = {}) {
    auto controller = std::make_shared<ChatSettingsController>();
    const QString tag = QStringLiteral("settings-%1").arg(settings.size());
    ControllerRegistry::instance().put<ChatSettingsController>(controller, tag);
    controller->init(std::nullopt, id, muted, kind, {}, std::move(onLeft));
    settings << tag;
    return controller.get();
  }
  // The tag stays in the list although its controller is gone, so the indexes of other sheets do
  // not shift and a later sheet cannot get a number already used.
  void closeSheet(int index) {
    ControllerRegistry::instance().remove<ChatSettingsController>(settings.at(index));
  }
  // Waits for the conversation and for the selected tab's request as well. Without the second half
  // a test could count requests or ask for the next page while the first was still on its way.
  bool loaded(ChatInfoController* c) {
    return waitUntil([&] { return c->isLoaded() && !c->isLoadingSelectedTab(); }, 20000);
  }
  // All shared tabs use one path and differ in the `tab` query value, so the requests are sorted
  // out by that. Refused requests count too: a failed load and its retry make two.
  QList<RecordedRequest> sharedRequests(const QString& id, const QString& tab) const {
    QList<RecordedRequest> out;
    for (const auto& r : chat->requestsTo("GET", "/api/conversations/" + id + "/shared/"))
      if (r.queryValue("tab") == tab) out << r;
    return out;
  }
  // Counts from the start of the test and is not reset by reading, so the expected numbers add up
  // over a test's steps.
  int busCount(const QString& tag) const { return int(busTags().count(tag)); }
  // Stands in for the service's answer through chat->override(). Its `detail` text is what the
  // leave test expects to read back from the error; an empty function passed to override() later
  // brings the normal answers back.
  static StubResponse refusal(const RecordedRequest&) {
    return StubResponse::json(Json{{"detail", "Not allowed here."}}, 400);
  }

  std::vector<std::unique_ptr<ChatInfoState>> states;
  QStringList settings;
  int closes = 0;
  QList<QUrl> launched;

private:
  // Registers a use case once and leaves an existing registration alone. The repository is looked
  // up inside the lambda, each time one is made, so a registration that outlives its test still
  // works with the repository of the test then running.
  template <class T>
  static void chatInfoUseCase() {
    if (!getIt().isRegistered<T>())
      getIt().registerFactory<T>(
          [] { return std::make_shared<T>(ConversationViewFixture::currentRepository()); });
  }
  static void registerChatInfoUseCases() {
    chatInfoUseCase<GetSharedItemsUseCase>();
    chatInfoUseCase<MuteConversationUseCase>();
    chatInfoUseCase<UnmuteConversationUseCase>();
    chatInfoUseCase<RenameConversationUseCase>();
  }
};

TEST_F(ChatInfo, AGroupOffersFiveTabsADirectChatFourAndAnUnloadedOneFive) {
  ChatInfoController* group = info("team");
  // Read before the service could answer. With the kind unknown the group's five tabs are offered,
  // members included.
  EXPECT_EQ(group->tabs().size(), 5) << "before loading";
  ChatInfoController* direct = info("dm1");
  ASSERT_TRUE(loaded(group));
  ASSERT_TRUE(loaded(direct));
  EXPECT_EQ(group->tabs().size(), 5);
  // A direct chat gets the shared tabs and nothing else: the members tab is the one it lacks.
  EXPECT_EQ(direct->tabs(), chat_info::sharedTabs());
  EXPECT_TRUE(group->canRename());
  EXPECT_FALSE(direct->canRename());
  ChatInfoController* channel = info("news");
  ASSERT_TRUE(loaded(channel));
  EXPECT_FALSE(channel->showsCalls());
  EXPECT_TRUE(group->showsCalls());
}

// Follows one tab through its 120 items: no cursor gives 50, cursor "50" gives 100, and the page
// after that gives 120 with an empty cursor. The tab then has to stop by itself.
TEST_F(ChatInfo, MediaPagesCarryTabLimitAndCursorAndStopAtAnEmptyCursor) {
  ChatInfoController* c = info("team");
  ASSERT_TRUE(loaded(c));
  ASSERT_EQ(c->itemsOf(ChatInfoTab::media).size(), 50);
  auto pages = sharedRequests("team", "media");
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].queryValue("limit"), "50");
  // The first page is asked for without the parameter, not with an empty one.
  EXPECT_FALSE(pages[0].hasQuery("cursor"));

  // Scrolling near the end of a long tab asks once, however often it is told.
  chat->holdIf = [](const RecordedRequest& r) { return r.path.endsWith("/shared/"); };
  // All three calls are made before the event loop runs, and the answer is then held back, so the
  // second and third meet a page still in flight. One held request alone would not rule out a late
  // second one; the total of three at the end of the test does.
  c->loadMore();
  c->loadMore();
  c->loadMore();
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  // The hold is lifted before the held answer is let go, so that the requests for the following
  // pages are not caught by it.
  chat->holdIf = {};
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return c->itemsOf(ChatInfoTab::media).size() == 100; }, 20000));
  EXPECT_EQ(sharedRequests("team", "media").last().queryValue("cursor"), "50");

  c->loadMore();
  ASSERT_TRUE(waitUntil([&] { return c->itemsOf(ChatInfoTab::media).size() == 120; }, 20000));
  // Two questions are told apart here. hasCursor() says whether the tab has had a page at all, and
  // cursorOf() whether there is a next one. A tab read to its end has the first without the
  // second, while a tab whose first load failed has neither and is loaded again when selected.
  EXPECT_EQ(c->cursorOf(ChatInfoTab::media), std::nullopt) << "the empty cursor ends the tab";
  EXPECT_TRUE(c->hasCursor(ChatInfoTab::media));
  c->loadMore();
  // A page asked for is marked as loading at once.
  EXPECT_FALSE(c->isLoadingSelectedTab()) << "the last page asks for no more";
  // Queued calls get their turn before the count, so that a request sent late would be seen. Three
  // is the first page, one for the three hurried calls, and the last.
  settleQueuedCalls();
  EXPECT_EQ(sharedRequests("team", "media").size(), 3);
  // Every item carries the same date, so 120 items over three pages still form one month, not one
  // group per page.
  EXPECT_EQ(c->groups().size(), 1);
  EXPECT_EQ(c->groups().first().label, "March 2025");
}

TEST_F(ChatInfo, ATabSelectedTwiceQuicklySendsOneRequestAndAFailedOneIsRetried) {
  ChatInfoController* c = info("team");
  ASSERT_TRUE(loaded(c));
  c->selectTab(ChatInfoTab::files);
  // The first request cannot have been answered yet, so this call finds the tab loading and has to
  // send nothing.
  c->selectTab(ChatInfoTab::files);
  ASSERT_TRUE(waitUntil([&] { return c->itemsOf(ChatInfoTab::files).size() == 1; }, 20000));
  EXPECT_EQ(sharedRequests("team", "files").size(), 1);
  EXPECT_EQ(c->itemsOf(ChatInfoTab::files).first().subtitle, "2.0 KB · 5 Mar");

  // The pattern matches the path without its query, so this refuses every shared tab, not just
  // links. Media and files were loaded before and are not asked for again.
  chat->override("GET", QRegularExpression("^/api/conversations/team/shared/$"), refusal);
  c->selectTab(ChatInfoTab::links);
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty() && !c->isLoadingSelectedTab(); }, 20000));
  // The failed load leaves no trace of a page, which is what lets the next selection ask again.
  // The tab shows its ordinary empty text meanwhile, and the failure itself goes to a snack bar.
  EXPECT_FALSE(c->hasCursor(ChatInfoTab::links));
  EXPECT_TRUE(c->groups().isEmpty());
  EXPECT_EQ(c->emptyText(), "No links yet");

  chat->override("GET", QRegularExpression("^/api/conversations/team/shared/$"), {});
  // The retry comes from leaving the tab and selecting it anew.
  c->selectTab(ChatInfoTab::media);
  c->selectTab(ChatInfoTab::links);
  ASSERT_TRUE(waitUntil([&] { return c->itemsOf(ChatInfoTab::links).size() == 1; }, 20000));
  EXPECT_EQ(sharedRequests("team", "links").size(), 2);
  EXPECT_EQ(c->itemsOf(ChatInfoTab::links).first().title, "example.com/brief");
}

TEST_F(ChatInfo, AnUnreadablePageLeavesTheTabAsItWas) {
  ChatInfoController* c = info("team");
  ASSERT_TRUE(loaded(c));
  // Valid JSON of the wrong shape: a string where the list belongs and a number where the cursor
  // belongs. It must be turned down as a whole, not read as an empty last page, which would end
  // the tab at 50 items.
  chat->override("GET", QRegularExpression("^/api/conversations/team/shared/$"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"results", "not a list"}, {"next_cursor", 7}});
                 });
  c->loadMore();
  ASSERT_TRUE(waitUntil([&] { return sharedRequests("team", "media").size() == 2; }, 20000));
  ASSERT_TRUE(waitUntil([&] { return !c->isLoadingSelectedTab(); }, 20000));
  EXPECT_EQ(c->itemsOf(ChatInfoTab::media).size(), 50);
  // With the cursor still at "50", the same page can be asked for again.
  EXPECT_EQ(c->cursorOf(ChatInfoTab::media), "50");
}

TEST_F(ChatInfo, MembersComeMeOwnerAdminRestAndTheFilterReadsNamesAndEmails) {
  ChatInfoController* c = info("team");
  ASSERT_TRUE(loaded(c));
  c->selectTab(ChatInfoTab::members);
  ASSERT_TRUE(waitUntil([&] { return c->members().size() == 5; }, 20000));
  QStringList order;
  for (const auto& m : c->members()) order << m.ssoId;
  // Traced from the list in SetUp: "me" first, then the owner olga, then the admin amy, then the
  // rest by shown name, where "u9" comes before "zed Zulu".
  EXPECT_EQ(order, (QStringList{"me", "olga", "amy", "u9", "zed"}))
      << "a role written Owner counts as no role; no names and no e-mail give the sso id";
  EXPECT_EQ(c->members().at(3).name, "u9");
  // The query is trimmed and compared without regard to case, so "  ZU " becomes "zu" and is found
  // in "zed Zulu" alone.
  c->onQueryChanged("  ZU ");
  ASSERT_EQ(c->filteredMembers().size(), 1);
  EXPECT_EQ(c->filteredMembers().first().ssoId, "zed");
  c->onQueryChanged("nobody");
  EXPECT_EQ(c->emptyText(), "Nothing matches \"nobody\" in members");
}

TEST_F(ChatInfo, ADirectChatFindsItsContactsPhoneOncePerEmail) {
  ChatInfoController* c = info("dm1");
  ASSERT_TRUE(loaded(c));
  ASSERT_TRUE(waitUntil([&] { return c->contactPhone().has_value(); }, 20000));
  // Only the outer blanks are gone; the capitals stay as the service wrote them, though the
  // directory's entry is in lower case.
  EXPECT_EQ(c->contactEmail(), "Kim@Acme.example");
  EXPECT_EQ(c->contactPhone(), "+40 (21) 123-45 67");
  const auto lookups = chat->requestsTo("GET", "/users/");
  ASSERT_EQ(lookups.size(), 1);
  // The event makes the controller load the conversation again, with the same e-mail in it.
  rootPersistentController().addNewEvent(EventViewModel{"conversationUpdated", QString("dm1")});
  // The second load has to have reached the service first. Counting the directory lookups right
  // after the event would pass before anything had happened.
  ASSERT_TRUE(
      waitUntil([&] { return requestCount("GET", "/api/conversations/dm1/") >= 2; }, 20000));
  letEventsRun(200);
  EXPECT_EQ(chat->requestsTo("GET", "/users/").size(), 1);

  // The contact card: the number as written dials its digits; mail goes to the address alone.
  c->openContactPhone(c->contactPhoneText());
  c->openContactEmail("kim@acme.example?subject=x");
  ASSERT_EQ(launched.size(), 2);
  // From "+40 (21) 123-45 67" the plus and the digits 40, 21, 123, 45 and 67 are kept; blanks,
  // brackets and the dash go.
  EXPECT_EQ(launched[0].toString(), "tel:+40211234567");
  EXPECT_EQ(launched[1].scheme(), "mailto");
  EXPECT_FALSE(launched[1].hasQuery());
}

TEST_F(ChatInfo, SharedLinksOpenOnlyOnTheWeb) {
  // Replaces the links of SetUp before the state is started, because the first load reads them at
  // once.
  chat->sharedItems["team"]["links"] = {
      Json{{"message_id", "m1"}, {"url", "https://example.com/a"}},
      Json{{"message_id", "m2"}, {"url", "file:///etc/passwd"}},
      Json{{"message_id", "m3"}, {"url", "smb://server/share"}},
      Json{{"message_id", "m4"}, {"url", "tarvo-custom://run"}}};
  ChatInfoController* c = info("team", int(ChatInfoTab::links));
  ASSERT_TRUE(waitUntil([&] { return c->itemsOf(ChatInfoTab::links).size() == 4; }, 20000));
  // All four links are listed, so the choice is made when one is opened, not when the page is
  // read. The launcher is called within open(), so the count can be checked without waiting.
  for (const auto& item : c->itemsOf(ChatInfoTab::links)) c->open(item);
  ASSERT_EQ(launched.size(), 1);
  EXPECT_EQ(launched.first().toString(), "https://example.com/a");
}

TEST_F(ChatInfo, AVoiceMessagePlaysInTheTabsOwnPlayerInsteadOfLeavingTheApp) {
  Json voice = sharedAttachment("a1", "voice.m4a", "audio/mp4");
  // The address has to lead to the fake service, otherwise the player's request would not be
  // recorded there.
  voice["attachment"]["url"] = toStd(chat->baseUrl() + "/files/voice-a1.m4a");
  chat->sharedItems["team"]["voice"] = {voice};
  // The player's request goes over TLS to a service with a test certificate, so the test authority
  // is trusted for the whole process during this test and taken out again at its end.
  installProcessTls({TestCertificates::get().caCertificate});
  ChatInfoController* c = info("team", int(ChatInfoTab::voice));
  ASSERT_TRUE(waitUntil([&] { return c->itemsOf(ChatInfoTab::voice).size() == 1; }, 20000));
  c->open(c->itemsOf(ChatInfoTab::voice).first());
  EXPECT_EQ(c->voicePlayer()->currentId(), QString("a1"));
  // The player fetches it through the app's own client; nothing is handed to the system.
  EXPECT_TRUE(
      waitUntil([&] { return !chat->requestsTo("GET", "/files/voice-a1.m4a").isEmpty(); }, 20000));
  EXPECT_TRUE(launched.isEmpty());
  installProcessTls({});
}

TEST_F(ChatInfo, RenamingSendsOnlyANewNameAndAnnouncesItOnce) {
  ChatInfoController* c = info("team");
  ASSERT_TRUE(loaded(c));
  c->startEditingName();
  EXPECT_EQ(c->editedName(), "Team");
  c->setEditedName("   ");
  // Blanks alone are no name: the save is ignored and editing goes on, so nothing typed is lost by
  // accident.
  c->saveName();
  EXPECT_TRUE(c->isEditingName()) << "blanks only: nothing happens";
  // The name is trimmed before it is compared with the title, so this counts as unchanged. That
  // neither of these two saves sent anything shows in the number of PATCH requests further down.
  c->setEditedName("  Team  ");
  c->saveName();
  EXPECT_FALSE(c->isEditingName()) << "the same name: editing ends without a request";

  chat->override("PATCH", QRegularExpression("^/api/conversations/team/$"), refusal);
  c->startEditingName();
  c->setEditedName(" Core team ");
  c->saveName();
  ASSERT_TRUE(waitUntil([&] { return !c->isSavingName(); }, 20000));
  EXPECT_TRUE(c->isEditingName());
  // A refused save keeps the text just as it was typed, blanks included, and the title stays the
  // old one. The next saveName() can therefore send it without any retyping.
  EXPECT_EQ(c->editedName(), " Core team ");
  EXPECT_EQ(c->title(), "Team");
  EXPECT_EQ(busCount("conversationUpdated"), 0);

  chat->override("PATCH", QRegularExpression("^/api/conversations/team/$"), {});
  c->saveName();
  ASSERT_TRUE(waitUntil([&] { return !c->isEditingName(); }, 20000));
  EXPECT_EQ(c->title(), "Core team");
  const auto patches = chat->requestsTo("PATCH", "/api/conversations/team/");
  // One refused and one accepted. The body of the second holds the trimmed name and no other
  // field.
  ASSERT_EQ(patches.size(), 2);
  EXPECT_EQ(patches.last().json(), (Json{{"name", "Core team"}}));
  ASSERT_TRUE(waitUntil([&] { return busCount("conversationUpdated") == 1; }, 20000));
  settleQueuedCalls();  // the program hears its events through queued calls
  EXPECT_EQ(busCount("conversationUpdated"), 1);
}

TEST_F(ChatInfo, MutingSendsTheEndInUtcOrNoneAndUnmutingDeletes) {
  ChatInfoController* c = info("team");
  ASSERT_TRUE(loaded(c));
  // The whole test adds up its events: three timed mutes make 1 to 3, muting without an end makes
  // 4, unmuting makes 5, and the refused mute at the end must leave it at 5.
  struct Case {
    MuteOption option;
    qint64 seconds;
  };
  int expectedEvents = 0;
  for (const Case& k : QList<Case>{{MuteOption::oneHour, 3600},
                                   {MuteOption::eightHours, 8 * 3600},
                                   {MuteOption::oneDay, 24 * 3600}}) {
    QDateTime start;
    {
      // Ahead of the real time, so the service's copy reads as muted when it comes back.
      ManualClock clock(QDateTime(QDate::currentDate().addDays(2), QTime(10, 0, 0, 250)));
      // The clock stands still at 10:00:00.250 local time, and mute() works out the end during the
      // call, so the clock may go before the answer comes. Where local time is two hours ahead of
      // UTC, one hour of muting ends at 11:00:00.250 and is sent as 09:00:00.250Z. The odd quarter
      // second shows that the milliseconds are kept.
      start = clock.now();
      c->mute(k.option);
    }
    ASSERT_TRUE(
        waitUntil([&] { return busCount("conversationUpdated") == expectedEvents + 1; }, 20000));
    ++expectedEvents;
    const Json body = chat->last("PUT", "/api/conversations/team/mute/")->json();
    EXPECT_EQ(body, (Json{{"until", toStd(start.addSecs(k.seconds).toUTC().toString(
                                        "yyyy-MM-ddTHH:mm:ss.zzzZ"))}}));
    EXPECT_TRUE(c->isMuted());
  }
  c->mute(MuteOption::untilTurnedOn);
  ASSERT_TRUE(waitUntil([&] { return busCount("conversationUpdated") == 4; }, 20000));
  // Muting without an end sends an empty object: the `until` field is left out, not set to null.
  EXPECT_EQ(chat->last("PUT", "/api/conversations/team/mute/")->json(), Json::object());

  // The conversation is muted at this point, so toggling turns it off, which is a DELETE and not a
  // PUT with another end.
  c->toggleMute();
  ASSERT_TRUE(waitUntil([&] { return !c->isMuted(); }, 20000));
  EXPECT_EQ(chat->requestsTo("DELETE", "/api/conversations/team/mute/").size(), 1);
  EXPECT_FALSE(c->conversation()->mutedUntil);
  EXPECT_TRUE(waitUntil([&] { return busCount("conversationUpdated") == 5; }, 20000));

  chat->override("PUT", QRegularExpression("^/api/conversations/team/mute/$"), refusal);
  c->mute(MuteOption::oneHour);
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }, 20000));
  // Waited for, not read at once: what counts is that after the refusal the conversation ends up
  // unmuted.
  EXPECT_TRUE(waitUntil([&] { return !c->isMuted(); }, 20000));
  settleQueuedCalls();
  EXPECT_EQ(busCount("conversationUpdated"), 5);
}

TEST_F(ChatInfo, SettingsArchiveAndUnarchiveCloseOnlyAfterTheServiceAgreed) {
  ChatSettingsController* s = sheet("team", ConversationKind::group);
  // Archiving and unarchiving share one option, and the conversation's present state decides
  // between them, so the test waits until it has been loaded.
  ASSERT_TRUE(waitUntil([&] { return s->current().has_value(); }, 20000));
  chat->override("PATCH", QRegularExpression("^/api/conversations/team/$"), refusal);
  s->onSelected(ChatSettingsOption::archive);
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }, 20000));
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(s->archived());
  chat->override("PATCH", QRegularExpression("^/api/conversations/team/$"), {});

  s->onSelected(ChatSettingsOption::archive);
  ASSERT_TRUE(waitUntil([&] { return closes == 1; }, 20000));
  EXPECT_EQ(chat->last("PATCH", "/api/conversations/team/")->json(), (Json{{"archived", true}}));
  EXPECT_TRUE(waitUntil([&] { return busCount("conversationArchived") == 1; }, 20000));
  EXPECT_TRUE(s->archived());

  // The same option again, now on an archived conversation: it sends false and is announced as
  // conversationUpdated, so the count of conversationArchived stays at one.
  s->onSelected(ChatSettingsOption::archive);
  ASSERT_TRUE(waitUntil([&] { return closes == 2; }, 20000));
  EXPECT_EQ(chat->last("PATCH", "/api/conversations/team/")->json(), (Json{{"archived", false}}));
  EXPECT_TRUE(waitUntil([&] { return busCount("conversationUpdated") == 1; }, 20000));
  EXPECT_EQ(busCount("conversationArchived"), 1);
}

TEST_F(ChatInfo, SettingsMuteUntilTurnedOnAndUnmuteClose) {
  ChatSettingsController* s = sheet("team", ConversationKind::group);
  s->mute(MuteOption::untilTurnedOn);
  ASSERT_TRUE(waitUntil([&] { return closes == 1; }, 20000));
  EXPECT_EQ(chat->last("PUT", "/api/conversations/team/mute/")->json(), Json::object());
  EXPECT_TRUE(s->muted());
  // The mute row is the fourth, after members, change name and invite; its label turns to unmute
  // once muted.
  EXPECT_EQ(s->optionsList().at(3).toMap()["labelKey"], "unmute");
  s->toggleMute();
  ASSERT_TRUE(waitUntil([&] { return closes == 2; }, 20000));
  EXPECT_EQ(chat->requestsTo("DELETE", "/api/conversations/team/mute/").size(), 1);
  EXPECT_TRUE(waitUntil([&] { return busCount("conversationUpdated") == 2; }, 20000));
}

TEST_F(ChatInfo, LeavingRemovesTheMemberAndLeavesTheClosingToTheQuestionsAsker) {
  // `left` counts the callback given to the sheet and `closes` the sheet's own closer. Both have
  // to stay at zero to the end, after a refusal and after an agreement: leave() reports its result
  // to whoever ran it and does no closing.
  int left = 0;
  ChatSettingsController* s = sheet("team", ConversationKind::group, false, [&] { ++left; });
  chat->override("DELETE", QRegularExpression("^/api/conversations/team/members/me/$"), refusal);
  // The question that runs it shows the refusal; the sheet stays.
  const Either<void> refused = runTask(ChatSettingsController::leave(s), 20000);
  ASSERT_FALSE(refused);
  EXPECT_EQ(parseErrorMessage(refused.error()).detail, "Not allowed here.");
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(busCount("conversationLeft"), 0);
  chat->override("DELETE", QRegularExpression("^/api/conversations/team/members/me/$"), {});

  // Agreed: the program hears of it, and nothing closes yet: the question closes itself first.
  EXPECT_TRUE(runTask(ChatSettingsController::leave(s), 20000));
  EXPECT_EQ(left, 0);
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(waitUntil([&] { return busCount("conversationLeft") == 1; }, 20000));
  // The refused attempt and the accepted one. The count must still be two after the attempt with
  // nobody signed in, which fails before any request.
  EXPECT_EQ(chat->requestsTo("DELETE", "/api/conversations/team/members/me/").size(), 2);

  // Nobody signed in: nothing is sent.
  MessagesController::setCurrentUserLookup([] { return std::optional<CurrentUserModel>(); });
  EXPECT_FALSE(runTask(ChatSettingsController::leave(s), 20000));
  EXPECT_EQ(chat->requestsTo("DELETE", "/api/conversations/team/members/me/").size(), 2);
  EXPECT_EQ(closes, 0);
}

TEST_F(ChatInfo, ClosingTheSheetWhileTheConversationLoadsOpensNothingLater) {
  // Matches the conversation itself and not the longer paths below it, so the sheet waits for its
  // conversation while everything else is answered.
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/conversations/team/"; };
  ChatSettingsController* s = sheet("team", ConversationKind::group);
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  // Both choices are made before the conversation is there. When it arrives after the sheet has
  // gone, neither may still be carried out.
  s->onSelected(ChatSettingsOption::members);
  s->onSelected(ChatSettingsOption::inviteMembers);
  // `s` must not be used from here on, because the registry has let the controller go.
  closeSheet(0);
  chat->holdIf = {};
  chat->releaseHeld();
  // That nothing happens cannot be waited for, so the late answer gets a fixed time in which it
  // could do harm.
  letEventsRun(300);
  EXPECT_EQ(closes, 0) << "a closed sheet neither closes again nor opens a page";
}

TEST_F(ChatInfo, AConversationUpdateReloadsTheConversationAndLoadedMembers) {
  ChatInfoController* c = info("team");
  ASSERT_TRUE(loaded(c));
  c->selectTab(ChatInfoTab::members);
  ASSERT_TRUE(waitUntil([&] { return c->members().size() == 5; }, 20000));
  // Takes u9 off the service's list, so a member list read anew has four entries instead of five.
  // The name is changed there as well, and the wait below needs both to show.
  chat->members["team"].removeLast();
  (*std::find_if(chat->conversations.begin(), chat->conversations.end(),
                 [](const Json& j) { return j["id"] == "team"; }))["name"] = "Renamed";
  rootPersistentController().addNewEvent(EventViewModel{"conversationUpdated", QString("other")});
  rootPersistentController().addNewEvent(EventViewModel{"conversationUpdated", QString("team")});
  ASSERT_TRUE(
      waitUntil([&] { return c->members().size() == 4 && c->title() == "Renamed"; }, 20000));
}

// ---- Drawn offscreen ----

// The pages and sheets in a window with the main navigator, opened through the router as the
// program opens them; the sheets close by going back.
class ChatInfoView : public ChatInfo {
protected:
  void SetUp() override {
    ChatInfo::SetUp();
    // Takes out the counting closer of the base fixture, so sheets really close here and `closes`
    // stays at zero in these tests. What closed is seen from the routes instead.
    ChatSettingsController::setCloser({});
    engine = conversationViewEngine(user);
    registerConversationPages();
    auto& windows = DesktopWindows::instance();
    // The window's host, the pages and the chat windows have to share one engine, so it is handed
    // over before anything is opened.
    windows.setEngine(engine.get());
    // The host shows whatever routes the main navigator holds. The tests open pages through the
    // router and find them here as items of one window.
    view = QmlView::fromText(R"(
import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
Window {
    id: win
    width: 1200; height: 860; visible: true; color: "#f4f6f8"
    property Navigator navigator
    NavigatorHost { anchors.fill: parent; navigator: win.navigator }
})",
                             {{"navigator", QVariant::fromValue(windows.mainNavigator())}},
                             engine.get());
    ASSERT_TRUE(view->root());
    view->show();
    windows.setMainWindow(view->window());
  }
  void TearDown() override {
    while (!DesktopWindows::instance().mainNavigator()->routes().isEmpty()) AppRouter::back();
    // Going back leaves pages that are still on their way out; they get a moment to go before the
    // window is destroyed.
    letEventsRun(50);
    // The window goes before the base fixture's teardown, so no page is left that still uses the
    // controllers and hooks being taken down there.
    view.reset();
    ChatInfo::TearDown();
  }
  int routes() const { return int(DesktopWindows::instance().mainNavigator()->routes().size()); }
  bool shows(const QString& name) {
    return waitUntil(
        [&] {
          // Looked up anew each time, because the item may not exist yet when the wait begins or
          // may be replaced during it.
          QQuickItem* item = view->item(name);
          return item && item->isVisible();
        },
        20000);
  }
  // A picture taken during a fade would differ from run to run, so the animations get 250 ms and
  // the view is settled first.
  void snap(const QString& name) {
    letEventsRun(250);
    view->settle();
    view->snapshot(name);
  }

  // Members are destroyed in the reverse of this order: the view before the engine it was made
  // with, and the engine before the user it was set up for.
  SignedInAsMe user;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
};

TEST_F(ChatInfoView, ThePageOfAGroupItsTabsADirectChatAndLoading) {
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/conversations/team/"; };
  ConversationAppRouter::openChatInfoPage("team");
  ASSERT_TRUE(shows("chatInfoPage"));
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
  // The dimmed button is the visible sign that the kind, and with it the sheet's rows, is not
  // known yet.
  EXPECT_EQ(view->property("chatInfoMore", "opacity").toDouble(), 0.4)
      << "the more button waits for the kind";
  snap("chat_info_loading");
  chat->holdIf = {};
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return view->text("chatInfoTitle") == "Team"; }, 20000));
  ASSERT_TRUE(shows("chat_info_media_p0"));
  snap("chat_info_group_media");
  // These are the endings of the tabs' object names. Members comes last because the checks after
  // the loop need that tab open.
  for (const char* tab : {"files", "links", "voice", "members_key"}) {
    ASSERT_TRUE(view->click(QStringLiteral("chatInfoTab_") + tab));
    letEventsRun(300);
    snap(QStringLiteral("chat_info_group_") + tab);
  }
  ASSERT_TRUE(shows("memberRow_olga"));
  EXPECT_TRUE(view->item("addMemberRow")->isVisible());

  // The search bar filters the members.
  ASSERT_TRUE(view->click("chatInfoTile_search"));
  ASSERT_TRUE(shows("chatInfoSearchField"));
  view->typeText("amy");
  // Olga's row disappearing shows that the filter took effect; Amy's row was there before and
  // would prove nothing.
  ASSERT_TRUE(waitUntil([&] { return !view->item("memberRow_olga"); }, 20000));
  snap("chat_info_group_search");
  ASSERT_TRUE(view->click("chatInfoSearchCancel"));

  AppRouter::back();
  ConversationAppRouter::openChatInfoPage("dm1");
  // The conversation has no name of its own, so the title is that of the previewed member.
  ASSERT_TRUE(waitUntil([&] { return view->text("chatInfoTitle") == "Kim Kerr"; }, 20000));
  ASSERT_TRUE(shows("contactRow_phone_number"));
  EXPECT_FALSE(view->find("chatInfoTab_members_key"));
  snap("chat_info_direct");
}

// A voice message's row shows its length before it is played: the length the service gave.
TEST_F(ChatInfoView, TheVoiceTabShowsEachMessagesLengthBeforeItPlays) {
  Json voice = sharedAttachment("a1", "voice.m4a", "audio/mp4");
  // 65000 ms are 65 seconds, shown as 1:05. The play button is not pressed in this test, so the
  // length cannot come from the audio file.
  voice["attachment"]["duration_ms"] = 65000;
  chat->sharedItems["team"]["voice"] = {voice};
  ConversationAppRouter::openChatInfoPage("team");
  ASSERT_TRUE(shows("chatInfoPage"));
  ASSERT_TRUE(waitUntil([&] { return view->text("chatInfoTitle") == "Team"; }, 20000));
  ASSERT_TRUE(view->click(QStringLiteral("chatInfoTab_voice")));
  ASSERT_TRUE(shows("voicePlayerRow"));
  ASSERT_TRUE(waitUntil([&] { return view->text("voiceTime") == "1:05"; }, 20000))
      << view->text("voiceTime").toStdString();
}

// The settings button says it can be pressed exactly when a press opens the settings: not while
// the page fades in over another (its stack swallows presses then), nor before the kind is known.
// Pressed the moment it says so, the settings open.
TEST_F(ChatInfoView, TheSettingsButtonIsEnabledExactlyWhenAPressOpensTheSettings) {
  // This page is only the one underneath: a first page has nothing to fade in over.
  ConversationAppRouter::openChatInfoPage("news");
  ASSERT_TRUE(shows("chatInfoPage"));
  QQuickItem* stack = view->item("navigatorStack");
  ASSERT_TRUE(stack);
  const auto busy = [&] { return stack->property("busy").toBool(); };
  ASSERT_TRUE(waitUntil([&] { return !busy(); }, 20000));
  const auto button = [&]() -> QQuickItem* {
    // The search starts at the stack's current item and not at the window, because the page
    // underneath has a button of the same name and looking from the top could find that one.
    QList<QQuickItem*> queue{stack->property("currentItem").value<QQuickItem*>()};
    while (!queue.isEmpty()) {
      QQuickItem* item = queue.takeFirst();
      if (!item) continue;
      if (item->objectName() == QLatin1String("chatInfoMore")) return item;
      queue << item->childItems();
    }
    return nullptr;
  };
  // Assistive tools are shown it (a person hears of it) exactly when it is enabled.
  const auto offered = [&] {
    QQuickItem* more = button();
    // The attached property is read through the item's own QML context, which is needed to resolve
    // the name "Accessible". No button at all counts as not offered.
    const bool heard =
        more && !QQmlProperty(more, "Accessible.ignored", qmlContext(more)).read().toBool();
    // Checked on every look while the wait below runs, so the two may not differ even for a moment
    // during the fade.
    EXPECT_EQ(heard, more && more->isEnabled());
    return heard;
  };
  // The member's one press, the moment the button is offered.
  const auto pressOnceEnabled = [&] {
    // The press follows the first look that finds the button offered, without another wait. If it
    // were offered too early, the click would be lost and the sheet would not show.
    if (!waitUntil(offered, 20000)) return false;
    EXPECT_FALSE(busy()) << "offered while the stack swallows presses";
    QQuickItem* more = button();
    QTest::mouseClick(view->window(), Qt::LeftButton, {},
                      more->mapToScene(QPointF(more->width() / 2, more->height() / 2)).toPoint());
    return shows("chatSettingsSheet");
  };

  // The page fades in over another.
  ConversationAppRouter::openChatInfoPage("team");
  // No wait stands between opening the page and these checks: they hold only while the fade is
  // still running.
  ASSERT_TRUE(button());
  ASSERT_TRUE(busy()) << "the page comes in over the other";
  EXPECT_FALSE(offered()) << "offered while the page fades in";
  EXPECT_TRUE(pressOnceEnabled()) << "the press went nowhere";
  AppRouter::back();
  // Two routes are the news page and the team page. The stack has to be at rest, or the next part
  // would begin during this sheet's closing.
  ASSERT_TRUE(waitUntil(
      [&] { return !busy() && routes() == 2 && !view->item("chatSettingsSheet"); }, 20000));

  // The kind comes after the page stands.
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/conversations/dm1/"; };
  ConversationAppRouter::openChatInfoPage("dm1");
  // The fade is over and the answer still held, so the unknown kind is the one reason left for the
  // button not to be offered.
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1 && !busy(); }, 20000));
  EXPECT_FALSE(offered()) << "offered before the kind is known";
  chat->holdIf = {};
  chat->releaseHeld();
  EXPECT_TRUE(pressOnceEnabled()) << "the press went nowhere";
}

// Leaving from the chat's own window closes that window and leaves the main window's pages; left
// from the main window, the info page and the chat under it go.
TEST_F(ChatInfoView, LeavingFromAChatWindowClosesItAndLeavesTheMainWindowsPages) {
  auto& windows = DesktopWindows::instance();
  // As the program starts: a click in a window makes its navigator the current one.
  windows.installShortcuts();
  ConversationAppRouter::openChatInfoPage("team");
  ASSERT_TRUE(shows("chatInfoPage"));
  const int mainRoutes = routes();
  // What the window shows plays no part here; the test looks at the window, its navigator and the
  // routes.
  windows.openChat("qrc:/Tarvo/UiKit/LanguageSheet.qml", "team", "Team");
  // Goes null when the window is destroyed, which is what the test waits for below.
  QPointer<QQuickWindow> own = windows.windowOf("chat:team");
  ASSERT_TRUE(own);
  // The member acts in the chat's window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(own));
  // The click makes the chat window's navigator the current one. Without it the check after
  // leaving, that the main one is current again, would say nothing.
  QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(windows.currentNavigator(), windows.navigatorOf(own));
  ChatInfoController* team = info("team");
  // The navigator the member left from is passed along, and it decides which window is closed.
  team->onLeft(windows.navigatorOf(own));
  ASSERT_TRUE(waitUntil([&] { return own.isNull(); }, 20000)) << "the chat's window stayed";
  EXPECT_EQ(routes(), mainRoutes);
  EXPECT_EQ(windows.currentNavigator(), windows.mainNavigator());

  // Left from the main window: the info page the member left from goes, by its own route (the
  // chat it would close under it is not open here).
  team->onLeft(windows.mainNavigator());
  // `team` was made by the fixture and belongs to no page, so it has no route in the main window
  // to remove.
  EXPECT_EQ(routes(), mainRoutes) << "a view of no page closed one";
  QQuickItem* page = view->item("chatInfoPage");
  ASSERT_TRUE(page);
  // The page's own controller knows the route it was opened by, so the same call now takes away
  // exactly that one.
  auto* shown = page->property("controller").value<ChatInfoController*>();
  ASSERT_TRUE(shown);
  shown->onLeft(windows.mainNavigator());
  EXPECT_EQ(routes(), mainRoutes - 1);
}

// Leaving through the settings sheet and its question from a narrow chat window: the question
// closes itself, the settings sheet goes, then the window; the main window keeps its page.
TEST_F(ChatInfoView, LeavingThroughTheQuestionInANarrowChatWindowKeepsTheMainWindowsPage) {
  auto& windows = DesktopWindows::instance();
  windows.installShortcuts();
  ConversationAppRouter::openChatInfoPage("dm1");
  ASSERT_TRUE(shows("chatInfoPage"));
  // The main window shows another conversation, dm1, than the one being left. The whole list is
  // compared later, so a page swapped for another would be noticed as well as one lost.
  const QStringList mainRoutes = windows.mainNavigator()->routes();
  ASSERT_EQ(mainRoutes.size(), 1);
  ASSERT_TRUE(
      windows.openChat(AppRouter::pageUrl(QString::fromLatin1(ConversationAppRouter::chatInfoPage)),
                       "team", "Team", {{"conversationId", "team"}}));
  QPointer<QQuickWindow> own = windows.windowOf("chat:team");
  ASSERT_TRUE(own);
  // Made narrow before the first press, so that the page, the settings sheet and the question are
  // laid out for that width throughout.
  own->resize(600, 720);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(own));
  // The member's presses, in the chat's window.
  const auto itemIn = [&](const char* name) -> QQuickItem* {
    // The search goes through both visual children and object children, since an item can be
    // reachable by one way and not the other. An item still fading counts as not found, so
    // atRest() starts over and the press lands once it is fully there.
    QList<QObject*> queue;
    if (own) queue << own->contentItem();
    while (!queue.isEmpty()) {
      QObject* object = queue.takeFirst();
      auto* item = qobject_cast<QQuickItem*>(object);
      if (item && object->objectName() == QLatin1String(name))
        return item->isVisible() && item->opacity() == 1 ? item : nullptr;
      if (item)
        for (QQuickItem* child : item->childItems()) queue << child;
      for (QObject* child : object->children()) queue << child;
    }
    return nullptr;
  };
  const auto pressIn = [&](const char* name) {
    // The sheets slide in, so a place worked out too early would send the press beside the button.
    QQuickItem* item = atRest([&] { return itemIn(name); });
    if (!item) return false;
    QTest::mouseClick(own, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
  };
  ASSERT_TRUE(pressIn("chatInfoMore"));
  ASSERT_EQ(windows.currentNavigator(), windows.navigatorOf(own));
  ASSERT_TRUE(pressIn("settingsOption_leave"));
  ASSERT_TRUE(pressIn("actionConfirm"));
  ASSERT_TRUE(waitUntil([&] { return own.isNull(); }, 20000)) << "the chat's window stayed";
  settleQueuedCalls();  // whatever the leave closes next is closed through queued calls
  EXPECT_EQ(windows.mainNavigator()->routes(), mainRoutes) << "the main window keeps its page";
  EXPECT_TRUE(shows("chatInfoPage"));
  EXPECT_EQ(chat->requestsTo("DELETE", "/api/conversations/team/members/me/").size(), 1);
  EXPECT_EQ(busCount("conversationLeft"), 1);
}

// The member leaves from a narrow chat window and, while the service has not answered yet, closes
// the question in one of the ways it offers (or leaves it up) and clicks in the main window. Once
// the service agrees, the settings sheet and the chat window close, each by who it is, and the
// main window, now the one the member is in, keeps its page.
TEST_F(ChatInfoView, ALeaveClosesItsOwnSheetAndWindowWhateverTheMemberDidMeanwhile) {
  auto& windows = DesktopWindows::instance();
  windows.installShortcuts();
  ConversationAppRouter::openChatInfoPage("dm1");
  ASSERT_TRUE(shows("chatInfoPage"));
  const QStringList mainRoutes = windows.mainNavigator()->routes();
  ASSERT_EQ(mainRoutes.size(), 1);
  enum class Question { leftUp, cancel, escape, barrier };
  // All four ways run in one test with the main window kept, so its page has to survive each
  // leave, not just the first.
  const std::pair<Question, const char*> cases[] = {{Question::leftUp, "the question left up"},
                                                    {Question::cancel, "its Cancel"},
                                                    {Question::escape, "Escape"},
                                                    {Question::barrier, "its barrier"}};
  int leaves = 0;
  for (const auto& [question, name] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(windows.openChat(
        AppRouter::pageUrl(QString::fromLatin1(ConversationAppRouter::chatInfoPage)), "team",
        "Team", {{"conversationId", "team"}}));
    QPointer<QQuickWindow> own = windows.windowOf("chat:team");
    ASSERT_TRUE(own);
    own->resize(600, 720);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(own));
    const auto itemIn = [&](const char* objectName) -> QQuickItem* {
      QList<QObject*> queue;
      if (own) queue << own->contentItem();
      QQuickItem* found = nullptr;
      while (!queue.isEmpty()) {
        QObject* object = queue.takeFirst();
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item && object->objectName() == QLatin1String(objectName) && item->isVisible() &&
            item->opacity() == 1)
          found = item;  // the last one: the newest route's
        if (item)
          for (QQuickItem* child : item->childItems()) queue << child;
        for (QObject* child : object->children()) queue << child;
      }
      return found;
    };
    // `at` is a share of the item's size: 0.5 and 0.5 press its middle.
    const auto pressIn = [&](const char* objectName, QPointF at = {0.5, 0.5}) {
      QQuickItem* item = atRest([&] { return itemIn(objectName); });
      if (!item) return false;
      QTest::mouseClick(
          own, Qt::LeftButton, {},
          item->mapToScene(QPointF(item->width() * at.x(), item->height() * at.y())).toPoint());
      return true;
    };
    ASSERT_TRUE(pressIn("chatInfoMore"));
    ASSERT_TRUE(pressIn("settingsOption_leave"));
    // Holds the leave request alone. The member acts while it is unanswered, and everything else
    // the windows ask for still gets its answer.
    chat->holdIf = [](const RecordedRequest& r) {
      return r.method == "DELETE" && r.path == "/api/conversations/team/members/me/";
    };
    ASSERT_TRUE(pressIn("actionConfirm"));
    ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }, 20000));
    Navigator* ownNavigator = windows.navigatorOf(own);
    // Counted while the question is up. Dismissing it must take away one route, its own, and leave
    // the settings sheet below in place while the request goes on.
    const qsizetype withQuestion = ownNavigator->routes().size();
    switch (question) {
      case Question::leftUp:
        break;
      case Question::cancel:
        ASSERT_TRUE(pressIn("actionCancel"));
        break;
      case Question::escape:
        QTest::keyClick(own, Qt::Key_Escape);
        break;
      case Question::barrier:
        // Above both sheets, on the question's barrier.
        QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(300, 10));
        break;
    }
    if (question != Question::leftUp) {
      ASSERT_TRUE(
          waitUntil([&] { return ownNavigator->routes().size() == withQuestion - 1; }, 20000))
          << "the question stayed";
    }
    // The member goes on in the main window (a click on its page's empty corner).
    QTest::mouseClick(view->window(), Qt::LeftButton, {},
                      QPoint(view->window()->width() - 3, view->window()->height() - 3));
    // This is the point of the click: the current navigator is now the main one, so a leave that
    // closed whatever is current would take the wrong page.
    ASSERT_EQ(windows.currentNavigator(), windows.mainNavigator());
    chat->holdIf = {};
    chat->releaseHeld();
    ++leaves;
    // The events of the earlier rounds still count, so the number expected rises by one each
    // round.
    ASSERT_TRUE(waitUntil([&] { return busCount("conversationLeft") == leaves; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return own.isNull(); }, 20000)) << "the chat's window stayed";
    settleQueuedCalls();
    EXPECT_EQ(windows.mainNavigator()->routes(), mainRoutes) << "the main window lost its page";
    EXPECT_TRUE(shows("chatInfoPage"));
  }
}

TEST_F(ChatInfoView, TheProfilePanelKeepsItsSharedViewAcrossSharedTabs) {
  auto panel =
      QmlView::fromUrl(QUrl("qrc:/Tarvo/Conversation/ChatProfilePanel.qml"),
                       {{"conversationId", "team"}, {"presenceText", "5 members"}}, engine.get());
  ASSERT_TRUE(panel->root());
  panel->window()->resize(360, 860);
  panel->root()->setProperty("height", 860);
  ASSERT_TRUE(waitUntil([&] { return panel->item("chat_info_media_p0") != nullptr; }, 20000));
  letEventsRun(250);
  panel->snapshot("chat_profile_panel_media");
  // Kept for its identity. If selecting files had built a new view, the pointer found afterwards
  // would differ.
  QObject* shared = panel->find("chatSharedItemsView");
  ASSERT_TRUE(panel->click("chatInfoTab_files"));
  ASSERT_TRUE(waitUntil([&] { return panel->item("sharedRow_f1") != nullptr; }, 20000));
  EXPECT_EQ(panel->find("chatSharedItemsView"), shared) << "the same view changes its tab";
  letEventsRun(250);
  panel->snapshot("chat_profile_panel_files");
  ASSERT_TRUE(panel->click("chatInfoTab_members_key"));
  ASSERT_TRUE(waitUntil([&] { return panel->item("memberRow_olga") != nullptr; }, 20000));
  letEventsRun(250);
  panel->snapshot("chat_profile_panel_members");
  // Members is not a shared tab and takes the shared view's place, so going back builds a new one.
  // Its first page shows as one more media request than was counted here.
  const int mediaPages = int(sharedRequests("team", "media").size());
  ASSERT_TRUE(panel->click("chatInfoTab_media"));
  ASSERT_TRUE(
      waitUntil([&] { return int(sharedRequests("team", "media").size()) > mediaPages; }, 20000))
      << "back from members, a new view loads its first page again";
}

TEST_F(ChatInfoView, TheMediaGalleryTakesInThePagesLoadedWhileItIsOpen) {
  registerChatKitPages();
  ConversationAppRouter::openChatInfoPage("team");
  ASSERT_TRUE(shows("chat_info_media_p1"));
  ASSERT_TRUE(view->click("chat_info_media_p1"));
  ASSERT_TRUE(shows("fullscreenChatImagePage"));
  QObject* gallery = view->find("fullscreenChatImagePage");
  // The gallery opens with the one page the tab has loaded, at the picture pressed: p1 is the
  // second, so its index is 1.
  EXPECT_EQ(gallery->property("count").toInt(), 50);
  EXPECT_EQ(gallery->property("index").toInt(), 1);

  // Near the end the gallery asks for the next page, and it joins the open gallery in place.
  QObject* pager = view->find("galleryPager");
  ASSERT_TRUE(pager);
  // Index 48 is the last but one of 50, close enough to the end to ask for more; 98 below is the
  // same place among 100.
  pager->setProperty("currentIndex", 48);
  ASSERT_TRUE(waitUntil([&] { return gallery->property("count").toInt() == 100; }, 20000));
  // New pictures join behind the ones already there, so the index needs no shift.
  EXPECT_EQ(gallery->property("index").toInt(), 48) << "the shown picture stays";
  EXPECT_EQ(sharedRequests("team", "media").last().queryValue("cursor"), "50");
  pager->setProperty("currentIndex", 98);
  ASSERT_TRUE(waitUntil([&] { return gallery->property("count").toInt() == 120; }, 20000));
  snap("chat_info_gallery_paged");
}

TEST_F(ChatInfoView, TheSettingsSheetPerKindAndTheTwoSmallSheets) {
  // The numbers are the rows each kind offers out of the six listed below. The direct chat and the
  // agent share one conversation, so the kind passed in makes the difference between two rows and
  // none.
  for (const auto& [id, kind, rows] :
       QList<std::tuple<QString, ConversationKind, int>>{{"team", ConversationKind::group, 6},
                                                         {"news", ConversationKind::channel, 5},
                                                         {"dm1", ConversationKind::dm, 2},
                                                         {"dm1", ConversationKind::agent, 0}}) {
    ConversationAppRouter::openChatSettingsSheet(id, false, kind);
    ASSERT_TRUE(shows("chatSettingsSheet"));
    const auto shown = [&] {
      int count = 0;
      for (const char* option :
           {"members", "changeGroupName", "inviteMembers", "mute", "archive", "leave"})
        if (QQuickItem* item = view->item(QStringLiteral("settingsOption_") + option))
          count += item->isVisible() ? 1 : 0;
      return count;
    };
    // The rows come with the sheet's conversation; once it is there no other row follows.
    EXPECT_TRUE(waitUntil(
        [&] {
          view->settle();
          return shown() == rows;
        },
        20000));
    // The wait above ends at the first moment the number fits. The count is taken again
    // afterwards, so a row that came late would be noticed.
    settleQueuedCalls();
    view->settle();
    EXPECT_EQ(shown(), rows) << wireText(kind).toStdString();
    snap("chat_settings_" + wireText(kind));
    AppRouter::back();
    // The old sheet has to be gone first, or the next round could find it by name instead of its
    // own.
    ASSERT_TRUE(waitUntil([&] { return routes() == 0; }, 20000));
  }
  ConversationAppRouter::openMuteOptionsSheet([](const QVariant&) {});
  ASSERT_TRUE(shows("muteOption_oneHour"));
  snap("mute_options_sheet");
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return routes() == 0; }, 20000));
}

TEST_F(ChatInfoView, FromAListRowTheChangeNameSheetOpensOverTheSettingsAndASaveClosesBoth) {
  // Dismissing the change-name sheet leaves the settings sheet.
  ConversationAppRouter::openChatSettingsSheet("team", false, ConversationKind::group);
  ASSERT_TRUE(shows("settingsOption_changeGroupName"));
  snap("chat_settings_from_list");
  ASSERT_TRUE(view->click("settingsOption_changeGroupName"));
  ASSERT_TRUE(shows("groupNameInput"));
  EXPECT_EQ(view->text("groupNameInput"), "Team") << "the title the request loaded";
  // The field still holds the present name, so there is nothing to save.
  EXPECT_FALSE(view->property("changeGroupNameSheet", "canSave").toBool());
  snap("change_group_name_sheet");
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return routes() == 1; }, 20000));
  EXPECT_TRUE(view->item("chatSettingsSheet")->isVisible());
  // The dismissed sheet goes for good before its successor is looked up by name.
  view->settle();
  // deleteLater() objects go only when their deferred deletion is processed, and handling ordinary
  // events need not reach that. Sent explicitly, it keeps the old "groupNameInput" from being
  // found in the new one's place.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A refusal keeps it open; a save closes both. The row is chosen through the sheet's
  // controller: the settings sheet's rows are drawn again as the sheet above it goes.
  auto* settingsController =
      view->property("chatSettingsSheet", "controller").value<ChatSettingsController*>();
  ASSERT_TRUE(settingsController);
  settingsController->onSelected(ChatSettingsOption::changeGroupName);
  ASSERT_TRUE(shows("groupNameInput"));
  QQuickItem* input = view->item("groupNameInput");
  // Trimmed, this is "team", which differs from "Team" by its first letter alone.
  input->setProperty("text", "  team ");
  EXPECT_TRUE(view->property("changeGroupNameSheet", "canSave").toBool())
      << "changing only the case counts";
  input->setProperty("text", "Core team");
  chat->override("PATCH", QRegularExpression("^/api/conversations/team/$"), refusal);
  ASSERT_TRUE(view->click("groupNameSave"));
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }, 20000));
  // The snack bar and the end of saving are waited for separately, so the second save does not
  // meet a sheet still busy with the first.
  ASSERT_TRUE(
      waitUntil([&] { return !view->property("changeGroupNameSheet", "saving").toBool(); }, 20000));
  // The settings sheet and the change-name sheet above it. After the accepted save both are gone
  // and no route is left.
  EXPECT_EQ(routes(), 2);
  chat->override("PATCH", QRegularExpression("^/api/conversations/team/$"), {});
  // Pressed through the sheet's own save: a click would outlive the sheets it closes.
  ASSERT_TRUE(QMetaObject::invokeMethod(view->find("changeGroupNameSheet"), "save"));
  ASSERT_TRUE(waitUntil([&] { return routes() == 0; }, 20000));
  EXPECT_EQ(chat->last("PATCH", "/api/conversations/team/")->json(), (Json{{"name", "Core team"}}));
  EXPECT_TRUE(waitUntil([&] { return busCount("conversationUpdated") == 1; }, 20000));
}

}  // namespace

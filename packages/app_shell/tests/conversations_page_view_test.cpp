// The conversations page drawn offscreen over the real data layer: tabs with their badges, rows,
// the search states and the selection header; a row opens its chat through the router.
#include "app_shell/modules.h"
#include "app_shell/tests/conversation_list_fixture.h"
#include "app_shell/tests/conversation_view_engine.h"
#include "app_shell/tests/held_pull.h"
#include "call_data/call_dtos.h"
#include "conversation/calls/live_calls.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "conversation/router/conversation_app_router.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/signed_in_member.h"

namespace {

// Walks the visual children and counts the items named conversationRow. A null or hidden item ends
// its branch with 0, so rows of a hidden list are left out. A row that is visible but scrolled out
// of view still counts, since visibility says nothing about clipping.
int visibleRows(QQuickItem* item) {
  if (!item || !item->isVisible()) return 0;
  int n = item->objectName() == QLatin1String("conversationRow") ? 1 : 0;
  for (QQuickItem* child : item->childItems()) n += visibleRows(child);
  return n;
}

// Seeds the fake chat data and builds the engine, but leaves opening the page to each test. That
// lets a test add conversations, users or members to `chat` before the page first asks for them.
class ConversationsPageView : public ConversationListFixture {
protected:
  void SetUp() override {
    ConversationListFixture::SetUp();
    engine = conversationViewEngine(user);
    registerConversationPages();
    Json bob{{"sso_id", "bob"}, {"first_name", "Bob"}, {"last_name", "Brown"}};
    // The 2 agrees with the dm total in the unread summary below, and the 5 with the seq of the
    // last message. The title is left blank, so the name of the other person has to come from the
    // members preview.
    Json dm = conversation("d1", "dm", "", 2, 5);
    dm["members_preview"] = Json::array({Json{{"user", bob}}});
    dm["presence"] = Json{{"online", true}, {"level", "active"}, {"version", 1}};
    dm["last_message"] = Json{{"id", "m5"},
                              {"seq", 5},
                              {"kind", "text"},
                              {"body", "Lunch at noon?"},
                              {"sender_sso_id", "bob"},
                              {"sender_name", "Bob Brown"},
                              {"created_at", "2025-03-05T10:00:00Z"}};
    chat->conversations << dm << conversation("g1", "group", "Design review", 0)
                        << conversation("c1", "channel", "Announcements", 12);
    // Index 2 is the channel c1, so this line depends on the order in which the three were
    // appended. Muting it does not take it out of the summary: its 12 unread messages are still
    // part of the 14.
    chat->conversations[2]["my_muted"] = true;
    // Both figures add up over the kinds: 1 + 1 conversations and 2 + 12 messages. The tab badges
    // show conversations, not messages, so "all" reads 2 rather than 14. There is no entry for
    // groups, and that tab is expected to read 0.
    chat->unreadSummary = Json{
        {"unread_conversations", 2},
        {"total_unread", 14},
        {"by_kind", Json{{"dm", Json{{"unread_conversations", 1}, {"total_unread", 2}}},
                         {"channel", Json{{"unread_conversations", 1}, {"total_unread", 12}}}}}};
  }
  // The order matters. The view goes first because its items belong to the engine, then the
  // deletions it posted are carried out while the engine still exists, and only then is the engine
  // freed. The base fixture is taken down last, when no page is left to use its data.
  void TearDown() override {
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine.reset();
    ConversationListFixture::TearDown();
  }
  // The size is given twice: as properties for the page's first layout and then to the window. A
  // width or height already in `properties` is overwritten by `size`.
  void openPage(QSize size, const QVariantMap& properties = {}) {
    QVariantMap all = properties;
    all.insert("width", size.width());
    all.insert("height", size.height());
    view = openRegisteredPage("ConversationsPage", all, engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(size);
    view->settle();
  }
  // Read from the page's root on each call, so it belongs to whichever view is open now. It needs
  // an open page, and gives null if the property holds another type.
  ConversationsController* controller() const {
    return qvariant_cast<ConversationsController*>(view->root()->property("controller"));
  }
  // The panel cross-fades between its states over 160 ms: once that is over only the layer of
  // `state` is shown, whole.
  void snapshotAfterFade(const QString& state, const QString& name) {
    // The view is settled inside the wait, so the fade can move on between polls. Checking the
    // layers before it is still could find two of them visible at once.
    EXPECT_TRUE(waitUntil([&] {
      view->settle();
      return view->property("searchFade", "still").toBool();
    }));
    for (const char* layer : {"idle", "loading", "results"}) {
      QQuickItem* item = view->item(QStringLiteral("searchLayer_") + layer);
      ASSERT_NE(item, nullptr) << layer;
      EXPECT_EQ(item->isVisible(), state == layer) << layer;
      if (item->isVisible()) {
        EXPECT_EQ(item->opacity(), 1.0) << layer;
      }
    }
    view->snapshot(name);
  }
  // The count is compared as text so that a tab that isn't there reads "missing" and can't be
  // mistaken for one whose badge is "0".
  QString tabBadge(const QString& tabId) const {
    QObject* tab = view->find("conversationTab_" + tabId);
    return tab ? tab->property("count").toString() : QString("missing");
  }

  // Members are destroyed from the last to the first, so the view would go before the engine and
  // the engine before the user it was made with. Keep this order when adding a member.
  SignedInAsMe user;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
};

TEST_F(ConversationsPageView, ShowsTabsWithBadgesAndRows) {
  openPage({420, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->allConversations()->count() == 3; }, 20000));
  // Rows and badges are waited for separately, so the test doesn't depend on which of them arrives
  // first. Once "all" shows its number, the other badges are read without a wait.
  ASSERT_TRUE(waitUntil([&] { return tabBadge("all") == "2"; }, 20000));
  EXPECT_EQ(tabBadge("dm"), "1");
  EXPECT_EQ(tabBadge("channel"), "1");
  EXPECT_EQ(tabBadge("group"), "0");
  EXPECT_EQ(view->find("conversationTab_extra"), nullptr) << "no host tab: no meetings tab";
  view->settle();
  EXPECT_EQ(visibleRows(view->window()->contentItem()), 3);
  view->snapshot("conversations_page_phone");
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// Pulled past the kit's trigger and let go, the open tab's list is asked for again; the header
// says "refreshing" until the page is in, then closes.
TEST_F(ConversationsPageView, PullingTheListDownSaysRefreshingUntilThePageIsIn) {
  openPage({420, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->allConversations()->count() == 3; }, 20000));
  // The request matcher below accepts any GET of the conversation list. The first load has to be
  // over, or its request could be taken for the one the pull sends.
  ASSERT_TRUE(waitUntil([&] { return !controller()->loadingFor(""); }, 20000));
  QQuickItem* list = view->item("conversations_all");
  ASSERT_NE(list, nullptr);
  pullWhileHeld(
      *view, *chat, list,
      [](const RecordedRequest& r) {
        return r.method == "GET" && r.path.endsWith("/conversations/");
      },
      "conversations_refreshing");
}

// The tab strip slides away while the open tab's list scrolls down and returns when it scrolls
// back up; the list takes the room it leaves.
TEST_F(ConversationsPageView, TheTabStripSlidesAwayOnTheWayDownAndReturnsOnTheWayUp) {
  seedConversations(30);
  openPage({420, 720});
  // Twenty rows are enough to scroll; the test doesn't rely on all 30 being loaded at once.
  ASSERT_TRUE(waitUntil([&] { return controller()->allConversations()->count() >= 20; }, 20000));
  QQuickItem* list = view->item("conversations_all");
  QQuickItem* strip = view->item("scrollAwayHeaderBox");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(strip, nullptr);
  // Rows can be in the model before they are laid out. The content has to be clearly taller than
  // the list, or the wheel would have nothing to scroll and the strip no reason to leave.
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return list->property("contentHeight").toReal() > list->height() * 1.5;
  }));
  // Taken before any scrolling, as the height the strip must come back to. It has to be above 0,
  // or both the "gone" and the "returned" checks below would hold without the strip moving.
  const qreal stripHeight = strip->height();
  ASSERT_GT(stripHeight, 0);
  ulong stamp = 0;
  // One notch is 120 in Qt's wheel units and a negative count scrolls down, so wheel(-3) sends
  // -360. The point is worked out anew on each call because the list moves and grows when the
  // strip goes.
  const auto wheel = [&](int notches) {
    const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    QWheelEvent event(at, view->window()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The list reads its speed from the time between notches, as from a real wheel.
    stamp += 1000;
    event.setTimestamp(stamp);
    QCoreApplication::sendEvent(view->window(), &event);
  };
  wheel(-3);
  ASSERT_TRUE(waitUntil([&] { return strip->height() == 0; })) << strip->height();
  EXPECT_EQ(list->mapToScene(QPointF(0, 0)).y(), strip->mapToScene(QPointF(0, 0)).y())
      << "the list moves up into the strip's room";
  view->snapshot("conversations_strip_away");
  // Once the flick has come to rest, one notch back up.
  ASSERT_TRUE(waitUntil([&] { return !list->property("moving").toBool(); }));
  // One notch up after three down leaves the list short of its top. The strip's return is then an
  // answer to the direction of the scroll, not to reaching the start.
  wheel(1);
  ASSERT_TRUE(waitUntil([&] { return strip->height() == stripHeight; })) << strip->height();
  EXPECT_GT(list->property("contentY").toReal(), 0) << "back while the list is not at its top";
}

TEST_F(ConversationsPageView, SearchShowsRecentThenResultsThenNoMatch) {
  openPage({900, 720}, {{"desktop", true}});
  ASSERT_TRUE(waitUntil([&] { return controller()->allConversations()->count() == 3; }, 20000));
  controller()->openSearch();
  view->settle();
  ASSERT_NE(view->find("conversationsSearchField"), nullptr);
  EXPECT_TRUE(view->item("searchIdle")->isVisible());
  snapshotAfterFade("idle", "conversations_search_idle");
  controller()->setSearchQuery("Design");
  // Checked straight after the query is set, with no settle in between, so the fade can't have run
  // to its end.
  EXPECT_TRUE(view->item("searchLayer_idle")->isVisible())
      << "the recent chats fade out, not vanish";
  // Of the three seeded conversations only "Design review" matches, hence exactly one result.
  ASSERT_TRUE(waitUntil([&] { return controller()->searchResults()->count() == 1; }, 20000));
  // The results fade in from nothing: visible from the fade's first step on.
  EXPECT_TRUE(waitUntil([&] { return view->item("resultsList")->isVisible(); }));
  snapshotAfterFade("results", "conversations_search_results");
  controller()->setSearchQuery("zzz");
  ASSERT_TRUE(waitUntil([&] { return !controller()->isSearching(); }, 20000));
  view->settle();
  EXPECT_TRUE(view->item("noMatch")->isVisible());
  EXPECT_TRUE(view->text("noMatch").contains("zzz"));
  // The no-match text is part of the results layer, so the expected state is still "results".
  snapshotAfterFade("results", "conversations_search_no_match");
  view->pressKey(Qt::Key_Escape);
  view->settle();
  EXPECT_FALSE(controller()->searchOpen()) << "back closes the search, not the page";
}

TEST_F(ConversationsPageView, SelectionHeaderCountsTheTickedRows) {
  openPage({420, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->allConversations()->count() == 3; }, 20000));
  controller()->toggleSelect();
  view->settle();
  EXPECT_TRUE(view->item("selectionHeader")->isVisible());
  EXPECT_EQ(view->text("selectedCount"), "0 selected");
  // Rows 0 and 2 are d1 and c1, with g1 between them left unticked. The request body checked below
  // shows that the ticks, not a range of rows, decide what is read.
  controller()->allConversations()->toggleSelected(0);
  controller()->allConversations()->toggleSelected(2);
  view->settle();
  EXPECT_EQ(view->text("selectedCount"), "2 selected");
  view->snapshot("conversations_selection");
  ASSERT_TRUE(view->clickWhenPressable("markAsRead"));
  ASSERT_TRUE(
      waitUntil([&] { return requestCount("POST", "/api/conversations/read-all/") == 1; }, 20000));
  EXPECT_EQ(chat->last("POST", "/api/conversations/read-all/")->json(),
            (Json{{"conversation_ids", {"d1", "c1"}}}));
  EXPECT_FALSE(controller()->selectionMode());
}

// A row offers to join while its conversation has a call to join, and not while rows are picked.
TEST_F(ConversationsPageView, ARowWithAJoinableCallShowsTheJoinButtonOutsideSelection) {
  openPage({420, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->allConversations()->count() == 3; }, 20000));
  // Collects the conversation ids of the join buttons on show, walking the items level by level.
  // It settles the view first, so a caller can change the state and ask again at once. Hidden
  // branches are walked too, but their buttons report themselves as not visible.
  const auto shownJoins = [&] {
    view->settle();
    QStringList shown;
    QList<QQuickItem*> items{view->window()->contentItem()};
    while (!items.isEmpty()) {
      QQuickItem* item = items.takeFirst();
      if (item->objectName() == QLatin1String("rowJoinCall") && item->isVisible())
        shown << item->property("conversationId").toString();
      items << item->childItems();
    }
    return shown;
  };
  EXPECT_TRUE(shownJoins().isEmpty());
  // The call is put straight into the shared store, with the page already open, so the button has
  // to appear without the list being loaded again. Only g1 has a call, so the exact match also
  // shows that the other two rows stay without a button.
  LiveCalls::instance().put(
      CallApiDto::fromJson(Json{{"id", "call-g1"},
                                {"conversation_id", "g1"},
                                {"status", "active"},
                                {"participant_count", 1},
                                {"participants", Json::array({Json{{"user", {{"sso_id", "bob"}}},
                                                                   {"state", "joined"}}})}})
          .toEntity());
  EXPECT_EQ(shownJoins(), QStringList{"g1"});
  view->snapshot("conversations_join_call");
  // The call is still in the store here, so only the selection can be what hides the button.
  controller()->toggleSelect();
  EXPECT_TRUE(shownJoins().isEmpty());
  // The store is one instance for the whole process and outlives this test, so it is stopped here.
  // The checks since the call was put in are EXPECTs, which let the test run on to this line when
  // they fail.
  LiveCalls::instance().stop();
}

// In a kind tab the header counts that tab's ticks, and "mark as read" reads them.
TEST_F(ConversationsPageView, SelectionInAKindTabCountsAndReadsThatTab) {
  openPage({420, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->allConversations()->count() == 3; }, 20000));
  controller()->select("channel");
  // A kind tab has a model of its own, with its own row numbers and ticks: c1 is row 0 here but
  // row 2 in the list of all conversations.
  ConversationListModel* channels = controller()->list("channel");
  ASSERT_TRUE(waitUntil([&] { return channels->count() == 1; }, 20000));
  controller()->toggleSelect();
  view->settle();
  EXPECT_EQ(view->text("selectedCount"), "0 selected");
  channels->toggleSelected(0);
  view->settle();
  EXPECT_EQ(view->text("selectedCount"), "1 selected");
  ASSERT_TRUE(view->clickWhenPressable("markAsRead"));
  ASSERT_TRUE(
      waitUntil([&] { return requestCount("POST", "/api/conversations/read-all/") == 1; }, 20000));
  EXPECT_EQ(chat->last("POST", "/api/conversations/read-all/")->json(),
            (Json{{"conversation_ids", {"c1"}}}));
}

// The picker pages, by the names the chat registers, drawn as the chat router's dialog shows them
// (520 wide) and pushed.
TEST_F(ConversationsPageView, PickerPagesDrawInTheDialogAndFullScreen) {
  chat->users = {Json{{"id", 2},
                      {"sso_id", "u-ana"},
                      {"first_name", "Ana"},
                      {"last_name", "Avram"},
                      {"email", "ana@acme.example"},
                      {"position", "Designer"},
                      {"is_active", true}},
                 Json{{"id", 3},
                      {"sso_id", "u-bo"},
                      {"first_name", "Bo"},
                      {"last_name", "Berg"},
                      {"email", "bo@acme.example"},
                      {"is_active", true}}};
  // Keyed by conversation id, to match the conversationId given to the members page below. The
  // signed-in member is the owner here as well as in that page's myRole.
  chat->members["g1"] = {
      Json{{"user", Json{{"sso_id", "me"}, {"display_name", "Mia Me"}}}, {"role", "owner"}},
      Json{
          {"user",
           Json{{"sso_id", "u-ana"}, {"display_name", "Ana Avram"}, {"email", "ana@acme.example"}}},
          {"role", "admin"}},
      Json{{"user", Json{{"sso_id", "u-bo"}, {"display_name", "Bo Berg"}}}, {"role", "member"}}};
  // `ready` names the item whose appearance tells that the page has drawn its content. `snapshot`
  // also labels the case in failure messages.
  struct PickerCase {
    const char* snapshot;
    const char* page;
    QVariantMap properties;
    QSize size;
    const char* ready;
  };
  const QList<PickerCase> cases{
      {"picker_new_group_dialog",
       "NewConversationPage",
       {{"type", "groupChat"}, {"isDialog", true}},
       {520, 600},
       "pickerCard"},
      {"picker_new_chat_pushed",
       "NewConversationPage",
       {{"type", "chat"}, {"isDialog", false}},
       {420, 720},
       "pickerCard"},
      {"picker_members_dialog",
       "MembersPage",
       {{"conversationId", "g1"}, {"kind", "group"}, {"myRole", "owner"}, {"isDialog", true}},
       {520, 600},
       "member_u-bo"},
      {"picker_call_people_sheet",
       "AddCallPeoplePage",
       {{"excludedSsoIds", QStringList{"u-bo"}}, {"isDialog", false}},
       {520, 640},
       "pickerCard"},
  };
  for (const PickerCase& c : cases) {
    SCOPED_TRACE(c.snapshot);
    QVariantMap all = c.properties;
    all.insert("width", c.size.width());
    all.insert("height", c.size.height());
    // The new page is built before the assignment frees the previous one, so for a moment two
    // views share the engine.
    view = openRegisteredPage(QString::fromLatin1(c.page), all, engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(c.size);
    ASSERT_TRUE(waitUntil(
        [&] {
          // Looked up on each poll, because the item may not exist until the data is in.
          QQuickItem* item = view->item(QString::fromLatin1(c.ready));
          return item && item->isVisible();
        },
        20000));
    view->settle();
    view->snapshot(QString::fromLatin1(c.snapshot));
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  }
}

// The members page's invite row leads on with a chevron at its end, whatever the member's role.
TEST_F(ConversationsPageView, TheInviteRowEndsInAChevron) {
  // An ordinary member is used in both the data and myRole, so the chevron can't depend on being
  // owner or admin.
  chat->members["g1"] = {
      Json{{"user", Json{{"sso_id", "me"}, {"display_name", "Mia Me"}}}, {"role", "member"}}};
  view = openRegisteredPage("MembersPage",
                            {{"conversationId", "g1"},
                             {"kind", "group"},
                             {"myRole", "member"},
                             {"width", 520},
                             {"height", 600}},
                            engine.get());
  ASSERT_TRUE(view->root());
  view->window()->resize(520, 600);
  ASSERT_TRUE(waitUntil(
      [&] {
        QQuickItem* item = view->item("member_me");
        return item && item->isVisible();
      },
      20000));
  view->settle();
  QQuickItem* row = view->item("inviteRow");
  QQuickItem* chevron = view->item("inviteChevron");
  ASSERT_NE(row, nullptr);
  ASSERT_NE(chevron, nullptr);
  EXPECT_TRUE(chevron->isVisible());
  EXPECT_EQ(chevron->property("name").toString(), "chevronRightThin");
  // With the row as its parent, the chevron's x is measured from the row's left edge. That makes
  // the comparison with half the width below meaningful: in a row 520 wide, x has to be above 260.
  EXPECT_EQ(chevron->parentItem(), row);
  EXPECT_GT(chevron->x(), row->width() / 2) << "at the row's end";
}

}  // namespace

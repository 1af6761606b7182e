// Offscreen over the real chat data layer (TLS fakes): a channel's new-post bar, box and sheet
// posting through the service; the conversation list's more menu in its desktop popup and narrow
// sheet forms; the agent picker and the agent chats list. Sheets the router opens are caught on the
// main navigator and drawn with the properties the router gave them.
#include "app_shell/modules.h"
#include "app_shell/tests/conversation_list_fixture.h"
#include "app_shell/tests/held_pull.h"
#include "app_shell/tests/messages_page_view_fixture.h"
#include "app_shell/tests/route_catcher.h"
#include "conversation/list/conversations_page_state.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "conversation/router/conversation_app_router.h"
#include "conversation_domain/agents/agent_directory.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/constants/resources/app_icons.h"

#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "support/qml_view.h"
#include "support/registered_page.h"

namespace {

// ---- A channel's posts ----

class ChannelPosts : public MessagesPageView {
protected:
  // The base set-up must run first, because it fills chat->conversations, whose first entry is
  // rewritten here in place. Each test opens its page only afterwards, so the page loads a channel
  // from the start. The name comes back later in the body's placeholder and in the sheet's title
  // and header line.
  void SetUp() override {
    MessagesPageView::SetUp();
    chat->conversations[0]["kind"] = "channel";
    chat->conversations[0]["name"] = "Announcements";
  }
  // Read through the page's chat controller and not from an item, so the same helper serves for
  // the bar, the box and the narrow window's button, whichever is shown at the moment.
  qreal reservedHeight() const { return controller()->chatController()->composerHeight(); }
  // Needs at least one stored message, since constLast has no answer for an empty list. The tests
  // call it after waiting for the stored count to grow, so the last entry is the post just sent.
  Json lastStored() const { return chat->messages.value(chatId).constLast(); }
};

TEST_F(ChannelPosts, TheDesktopBarOpensTheBoxWhichPostsAndFoldsBack) {
  seed(2);
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  // Both seeded messages are in before anything is posted, so the count of 3 at the end can only
  // come from the new post.
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 2; }, 20000));
  EXPECT_EQ(view->item("composerField"), nullptr) << "a channel takes posts, not chat lines";
  ASSERT_NE(view->item("newPostBar"), nullptr);
  // The bar (44) and the free space above and below it (24).
  ASSERT_TRUE(waitUntil([&] { return reservedHeight() == 68; })) << reservedHeight();
  view->snapshot("channel-new-post-bar");

  ASSERT_TRUE(view->click("newPostButton"));
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostBox") != nullptr; }));
  // The box's exact height is left open. Anything above 200 is well clear of the bar's 68, which
  // is enough to show that the reserve followed the box.
  ASSERT_TRUE(waitUntil([&] { return reservedHeight() > 200; })) << reservedHeight();
  // The bar has faded out under the box.
  QQuickItem* bar = view->item("newPostBar");
  ASSERT_TRUE(waitUntil([&] { return !bar->isVisible(); })) << bar->opacity();
  QObject* box = view->find("newPostBox");
  EXPECT_FALSE(box->property("canPost").toBool());
  EXPECT_EQ(view->property("newPostBody", "placeholderText").toString(),
            "Write a post in Announcements…");
  // Typed text goes to whichever item has the focus, so the test waits for the subject to take it
  // before typing.
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostSubject")->hasActiveFocus(); }));
  // The blanks around the subject are there to be trimmed: the service is later expected to hold
  // "Release notes" alone.
  view->typeText("  Release notes  ");
  // Return in the one-line subject moves on to the body; it does not post.
  view->pressKey(Qt::Key_Return);
  ASSERT_TRUE(view->item("newPostBody")->hasActiveFocus());
  view->typeText("Shipped ");
  // With nothing selected, the button puts down a pair of bold marks and leaves the caret between
  // them. "Shipped " followed by "today" therefore reads "Shipped **today**". The click must also
  // leave the focus in the body, or "today" would be typed elsewhere.
  ASSERT_TRUE(view->click("postFormat_bold"));
  EXPECT_TRUE(view->property("postFormat_bold", "active").toBool());
  view->typeText("today");
  EXPECT_EQ(view->property("newPostBody", "text").toString(), "Shipped **today**");
  view->settle();
  view->snapshot("channel-new-post-box");

  // Taken just before the post, so the wait below looks for exactly one more stored message.
  const int before = chat->messages.value(chatId).size();
  // Control with Return posts from the body; Return alone starts a new line there, which the
  // growth test below relies on.
  view->pressKey(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return chat->messages.value(chatId).size() == before + 1; }, 20000));
  // The null given as the default makes a missing key fail the comparison with a plain message.
  EXPECT_EQ(lastStored().value("subject", Json()), Json("Release notes"));
  EXPECT_EQ(lastStored().value("body", Json()), Json("Shipped **today**"));
  // Posting is followed through to its end: the box goes, the reserved height falls back to the
  // bar's 68, and the post comes back into the page as the third message.
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostBox") == nullptr; }));
  ASSERT_TRUE(waitUntil([&] { return reservedHeight() == 68; })) << reservedHeight();
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 3; }, 20000));
}

TEST_F(ChannelPosts, CancellingTheBoxDropsThePendingFilesAndPostsNothing) {
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  // Nothing is seeded here, so there is no message count to wait for; the end of loading is the
  // sign that the page is ready.
  ASSERT_TRUE(waitUntil([&] { return !controller()->isLoading(); }, 20000));
  // Must outlive every use of the file, because the directory and what is in it are deleted when
  // this goes out of scope.
  QTemporaryDir files;
  QFile doc(files.filePath("launch.mp4"));
  ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
  doc.write(QByteArray(1024, 'v'));
  // Closing writes the buffered bytes out, so the file has its full 1024 bytes when the controller
  // is given its path.
  doc.close();
  // The file is added before the box is open. Pending files belong to the controller, and the box
  // shows them as soon as it appears.
  runTask(controller()->addPastedFiles({doc.fileName()}));
  // Under load the button can show after loading ends: wait for it as a person would.
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostButton") != nullptr; }));
  ASSERT_TRUE(view->click("newPostButton"));
  ASSERT_TRUE(waitUntil([&] { return view->item("postDocument") != nullptr; }));
  // A file alone is enough to post.
  EXPECT_TRUE(view->find("newPostBox")->property("canPost").toBool());
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostSubject")->hasActiveFocus(); }));
  // Gives the cancelled box some text to lose; the subject of the next box is checked against it
  // below.
  view->typeText("Draft");
  ASSERT_TRUE(view->click("newPostCancel"));
  // The bar comes back over the sinking box, and what it opens then is a new, empty editor.
  EXPECT_TRUE(controller()->pendingDocuments.isEmpty());
  ASSERT_NE(view->item("newPostBox"), nullptr) << "the box is still on its way out";
  // The bar can be pressed from the fade's first step on, before the box has gone.
  ASSERT_TRUE(waitUntil([&] {
    // Looked up again on each turn, as the button may not exist yet. It also has to be visible and
    // have a width, since a click is aimed at its area.
    QQuickItem* bar = view->item("newPostButton");
    return bar && bar->isVisible() && bar->width() > 0;
  }));
  ASSERT_TRUE(view->click("newPostButton"));
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostBox") != nullptr; }));
  // "Draft" was typed into the cancelled box, so an empty subject shows that the second box did
  // not take over the first one's text.
  EXPECT_EQ(view->text("newPostSubject"), "");
  ASSERT_TRUE(view->click("newPostCancel"));
  // The switch ends on the whole bar alone.
  ASSERT_TRUE(waitUntil([&] {
    // Both parts are needed: the box can be gone while the bar is still fading in, and the bar
    // counts as back only at full opacity.
    return view->item("newPostBox") == nullptr &&
           view->property("newPostBar", "opacity").toDouble() == 1.0;
  }));
  // Nothing was seeded, so an empty list means that neither the cancelled draft nor its file
  // reached the service.
  EXPECT_TRUE(chat->messages.value(chatId).isEmpty());
}

TEST_F(ChannelPosts, TheBoxBodyGrowsLineByLineToTwelveThenScrollsToTheCaret) {
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 900});
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostButton") != nullptr; }, 20000));
  ASSERT_TRUE(view->click("newPostButton"));
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostSubject") != nullptr; }));
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostSubject")->hasActiveFocus(); }));
  // Moves the focus from the subject to the body, where the lines are typed.
  view->pressKey(Qt::Key_Return);
  QQuickItem* body = view->item("newPostBody");
  QQuickItem* scroll = view->item("newPostBodyScroll");
  ASSERT_TRUE(body->hasActiveFocus());
  // The index is one less than the number of lines: heights[0] is one line, heights[11] twelve and
  // heights[14] fifteen.
  QList<qreal> heights;  // the body's height with 1, 2, ... lines
  for (int line = 1; line <= 15; ++line) {
    // The line break comes before each line except the first, so the body never ends in an empty
    // line and the height measured in each turn belongs to exactly `line` lines.
    if (line > 1) view->pressKey(Qt::Key_Return);
    view->typeText(QStringLiteral("line %1").arg(line));
    // The new height is there only once the layout has run, so it is measured after settling.
    view->settle();
    heights << scroll->height();
  }
  EXPECT_EQ(heights[0], heights[1]) << "two lines at least";
  EXPECT_GT(heights[2], heights[1]);
  EXPECT_GT(heights[11], heights[10]);
  EXPECT_EQ(heights[14], heights[11]) << "no taller than twelve lines";
  // The caret's line, the last, is in view.
  const qreal contentY = scroll->property("contentY").toReal();
  // The cursor rectangle is in the body's own coordinates, which are those of the scrolled
  // content. It is in view when it lies between contentY and contentY plus the visible height; one
  // pixel either way allows for rounding.
  const QRectF caret = body->property("cursorRectangle").toRectF();
  EXPECT_GT(contentY, 0);
  EXPECT_LE(caret.bottom(), contentY + scroll->height() + 1);
  EXPECT_GE(caret.top(), contentY - 1);
}

TEST_F(ChannelPosts, ANarrowWindowHasTheButtonWhoseSheetPostsThroughTheRouter) {
  // Has to be in place before the button is pressed, as it catches what the router opens. It is a
  // local, so it stays until the test ends.
  RouteCatcher router({420, 720});
  seed(1);
  openPage({{"conversationId", chatId}, {"desktop", false}}, {420, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 1; }, 20000));
  ASSERT_TRUE(waitUntil([&] { return controller()->membersVersion() >= 2; }));
  ASSERT_NE(view->item("newPostFab"), nullptr);
  // Here the reserve is compared with the button's own height instead of a fixed number, unlike
  // the desktop bar's 68.
  ASSERT_TRUE(waitUntil([&] {
    return reservedHeight() == view->property("newPostButtonWidget", "height").toReal();
  }));
  view->snapshot("channel-new-post-button");
  ASSERT_TRUE(view->click("newPostFab"));
  ASSERT_TRUE(waitUntil([&] { return router.opened("NewPostSheet"); }));
  const CaughtRoute sheetRoute = router.routes.constLast();
  EXPECT_EQ(sheetRoute.how, "sheet");
  EXPECT_EQ(sheetRoute.properties.value("title").toString(), "Announcements");

  // Built from the address and properties the router passed, in the page's own engine. As a local
  // of the test it is destroyed before the fixture takes that engine down.
  auto sheet = QmlView::fromUrl(QUrl(sheetRoute.url), sheetRoute.properties, engine.get());
  ASSERT_TRUE(sheet->root());
  sheet->window()->resize(420, 420);
  sheet->root()->setProperty("width", 420);
  sheet->root()->setProperty("height", 420);
  sheet->show();
  sheet->settle();
  // Only the start is compared; what follows the dot is left open.
  EXPECT_TRUE(sheet->text("newPostHeaderLine").startsWith("Announcements · "))
      << sheet->text("newPostHeaderLine").toStdString();
  // Blanks only: the send button stays inert.
  ASSERT_TRUE(waitUntil([&] { return sheet->item("newPostSubject")->hasActiveFocus(); }));
  sheet->typeText("   ");
  // The press should have no effect. Posting closes the sheet, as the end of the test shows, so
  // the one route still on the navigator means that nothing was sent.
  sheet->click("newPostSend");
  EXPECT_FALSE(sheet->root()->property("canPost").toBool());
  EXPECT_EQ(router.navigator->routes().size(), 1);
  // The subject keeps its three blanks from above. They count as empty, which is why the stored
  // message must have no subject key at all.
  sheet->item("newPostBody")->forceActiveFocus();
  sheet->typeText("Hello @b");
  ASSERT_TRUE(waitUntil([&] { return sheet->item("mentionSuggestion") != nullptr; }));
  sheet->snapshot("channel-new-post-sheet");
  ASSERT_TRUE(sheet->click("mentionSuggestion"));
  // The suggestion replaces the typed "@b" with the full name and a blank after it. On sending,
  // the name turns into the member's mark and the trailing blank is dropped, so "Hello @Bob Brown
  // " is stored as "Hello <@bob>".
  EXPECT_EQ(sheet->property("newPostBody", "text").toString(), "Hello @Bob Brown ");
  ASSERT_TRUE(sheet->click("newPostSend"));
  ASSERT_TRUE(waitUntil([&] { return chat->messages.value(chatId).size() == 2; }, 20000));
  EXPECT_EQ(lastStored().value("body", Json()), Json("Hello <@bob>"));
  EXPECT_FALSE(lastStored().contains("subject")) << "an empty subject is not sent";
  EXPECT_TRUE(router.navigator->routes().isEmpty()) << "posting closes the sheet";
}

// ---- The conversation list: more menu, agent picker, agent chats ----

class AgentsAndMenus : public ConversationListFixture {
protected:
  // The conversations are added before any list is started, so the first load finds them. The
  // agent chat a1 has to stay last: later tests reach it with last() and removeLast().
  void SetUp() override {
    ConversationListFixture::SetUp();
    engine = conversationViewEngine(user);
    registerConversationPages();
    chat->conversations << conversation("g1", "group", "Design review")
                        << conversation("a1", "agent", "Research helper");
  }
  // The order matters. The views go first, since their items live in the engine; deletions they
  // left for later are then carried out while the engine still exists; only after that does the
  // engine go. The agent directory is shared by the whole process and its startChat hook holds a
  // pointer to this fixture, so it is cleared before the fixture is gone.
  void TearDown() override {
    view.reset();
    sheet.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine.reset();
    AgentDirectory::instance().clear();
    ConversationListFixture::TearDown();
  }
  // Installs both hooks of the directory. Starting a chat only records the agent's id here, so a
  // test can see what was chosen without a chat page opening. A test that does not call this runs
  // without an agent directory.
  void connectAgents(std::function<QCoro::Task<QList<AgentOption>>()> list) {
    AgentDirectory::instance().listAgents = std::move(list);
    AgentDirectory::instance().startChat = [this](const QString& id) { startedChats << id; };
  }
  void open(const QString& page, QSize size) {
    view = openRegisteredPage(page, {{"width", size.width()}, {"height", size.height()}},
                              engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(size);
    view->show();
    view->settle();
  }
  // Draws a sheet the router opened, with the properties it was given except one: inDesktopDialog
  // is forced to false, so a sheet caught in a desktop-sized window is drawn in its sheet form
  // too. The properties are copied first, which leaves the caught route as it was.
  void showCaught(const CaughtRoute& route, QSize size) {
    QVariantMap properties = route.properties;
    properties.insert("inDesktopDialog", false);
    sheet = QmlView::fromUrl(QUrl(route.url), properties, engine.get());
    ASSERT_TRUE(sheet->root());
    sheet->window()->resize(size);
    sheet->root()->setProperty("width", size.width());
    sheet->root()->setProperty("height", size.height());
    sheet->show();
    sheet->settle();
  }
  // Pulls the list named `name` down through its header while the agent chats' page is held.
  void pullReadsAgain(const QString& name) {
    QQuickItem* list = view->item(name);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // Holding the answer keeps the list in its refreshing state long enough to be looked at. Any
    // GET for the agent conversations counts as the read that the pull should cause.
    pullWhileHeld(
        *view, *chat, list,
        [](const RecordedRequest& r) {
          return r.method == "GET" && r.path.contains("/conversations/agent");
        },
        name + "_refreshing");
  }
  // Keeps the order, and an entry without a label gives an empty string, so a missing label shows
  // up in the comparison instead of shortening the list.
  static QStringList labels(const QVariantList& items) {
    QStringList out;
    for (const QVariant& item : items) out << item.toMap().value("label").toString();
    return out;
  }

  // Declared before the engine and the views, so it is destroyed after them.
  SignedInAsMe user;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  std::unique_ptr<QmlView> sheet;
  // Compared as a whole list by the tests, so a chat started twice would fail as well as one not
  // started.
  QStringList startedChats;
};

// The second agent carries the awkward cases: a name too long for the sheet, and a description of
// blanks only.
QCoro::Task<QList<AgentOption>> twoAgents() {
  co_return QList<AgentOption>{
      {"ag1", "Research helper", QString("Finds sources and sums them up"), std::nullopt},
      {"ag2", "A helper whose name goes on and on well past the width of any sheet", QString("   "),
       std::nullopt}};
}

TEST_F(AgentsAndMenus, TheDesktopMoreMenuHasSubmenusAndItsAgentKindOpensThePicker) {
  RouteCatcher router({1100, 720});
  connectAgents(twoAgents);
  // The member's notes mode stays unanswered until the menu's first form is looked at: whether
  // it had arrived by then would otherwise depend on how busy the machine is.
  chat->holdIf = [](const RecordedRequest& r) { return r.path == "/api/me/preferences/"; };
  open("ConversationsPage", {1100, 720});
  ASSERT_TRUE(view->click("moreMenuButton"));
  ASSERT_TRUE(view->property("moreMenu", "open").toBool());
  const QVariantList items = view->property("moreMenu", "items").toList();
  // The order is part of the check, and the code below relies on it: items[0] is the new
  // conversation entry and items[5] the automatic notes.
  EXPECT_EQ(labels(items),
            (QStringList{tr("new_conversation"), tr("select_chats"), tr("read_all"),
                         tr("customize_folders"), tr("calls_key"), tr("auto_notes_title")}));
  EXPECT_EQ(labels(items[0].toMap().value("children").toList()),
            (QStringList{tr("chat"), tr("group_chat"), tr("channel"), tr("ai_agent_chat")}));
  // Each entry's icon shows on the white menu in the grey it is drawn in, none white on white.
  for (const QVariant& item : items) {
    const QString icon = item.toMap().value("leading").toString();
    SCOPED_TRACE(icon.toStdString());
    const QImage drawn = AppIcons::renderIcon(icon, {18, 18}, qRgb(0x5B, 0x66, 0x75));
    bool seen = false;
    for (int y = 0; y < drawn.height() && !seen; ++y)
      for (int x = 0; x < drawn.width() && !seen; ++x) {
        const QColor c = drawn.pixelColor(x, y);
        // A pixel counts when it is more than half opaque and darker than 200 on the scale of 0 to
        // 255. The grey 5B 66 75 has a lightness of (117 + 91) / 2 = 104 and passes, while white
        // has 255 and does not. One such pixel is enough, and the loops stop there.
        seen = c.alpha() > 128 && c.lightness() < 200;
      }
    EXPECT_TRUE(seen);
  }
  // Before the notes mode ever loaded, no mode is ticked.
  const QVariantList modes = items[5].toMap().value("children").toList();
  EXPECT_EQ(labels(modes),
            (QStringList{tr("auto_notes_never"), tr("auto_notes_meetings"), tr("auto_notes_all")}));
  for (const QVariant& mode : modes) EXPECT_EQ(mode.toMap().value("leading").toString(), "");
  // Once it arrives, the member's mode is the one ticked.
  chat->holdIf = {};
  // The hold was lifted first, so requests made from here on are answered at once, and only then
  // are the waiting ones let go.
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] {
    // The items are read anew on each turn: `modes` above is a copy from before the answer and
    // would never show the tick. Entry 0 is the "never" mode.
    const QVariantList loaded =
        view->property("moreMenu", "items").toList()[5].toMap().value("children").toList();
    return loaded[0].toMap().value("leading").toString() == "expandedCheckmark";
  }));

  // The pointer resting on the entry opens its submenu.
  QMetaObject::invokeMethod(view->find("moreMenu"), "hover", Q_ARG(QVariant, 0));
  view->settle();
  view->snapshot("conversations_more_menu_desktop");
  // The row sits in the submenu that has just been opened, so the click waits until it can be
  // pressed. Rows are named after their translated label.
  ASSERT_TRUE(view->clickWhenPressable("popupMenuRow_" + tr("ai_agent_chat")));
  EXPECT_FALSE(view->property("moreMenu", "open").toBool());
  ASSERT_TRUE(waitUntil([&] { return router.opened("AgentPickerSheet"); }));

  showCaught(router.routes.constLast(), {460, 600});
  // ag2 is the last of the two agents, so its row being there means the list has been filled.
  ASSERT_TRUE(waitUntil([&] { return sheet->item("agentOption_ag2") != nullptr; }));
  EXPECT_TRUE(sheet->property("sheetHandle", "visible").toBool());
  // The label has its text even while it is hidden, so the text and the visibility are checked
  // apart.
  EXPECT_EQ(sheet->text("agentPickerEmpty"), tr("no_agents"));
  EXPECT_FALSE(sheet->property("agentPickerEmpty", "visible").toBool());
  // A description of blanks only leaves the name alone.
  QQuickItem* second = sheet->item("agentOption_ag2");
  // Only descriptions that are visible are collected; a hidden one may exist in the row without
  // counting.
  QStringList shownDescriptions;
  for (QQuickItem* child : second->childItems())
    for (QQuickItem* inner : child->childItems())
      if (inner->objectName() == "agentOptionDescription" && inner->isVisible())
        shownDescriptions << inner->property("text").toString();
  EXPECT_TRUE(shownDescriptions.isEmpty());
  sheet->snapshot("agent_picker_sheet");
  ASSERT_TRUE(sheet->click("agentOption_ag1"));
  EXPECT_EQ(startedChats, QStringList{"ag1"});
  EXPECT_TRUE(router.navigator->routes().isEmpty()) << "a choice closes the sheet";
}

TEST_F(AgentsAndMenus, TheNarrowMoreMenuIsASheetWithoutSubmenusAndWithoutAgentsNoAgentKind) {
  RouteCatcher router({420, 720});
  // No agent hooks are connected in this test, which is why no agent chat kind is expected further
  // down.
  open("ConversationsPage", {420, 720});
  ASSERT_TRUE(view->click("moreButton"));
  ASSERT_TRUE(waitUntil([&] { return router.opened("ConversationsMoreSheet"); }));
  // Keys are compared here instead of labels, so these checks do not depend on the translations.
  QStringList keys;
  for (const QVariant& action : router.routes.constLast().properties.value("actions").toList()) {
    keys << action.toMap().value("key").toString();
    EXPECT_FALSE(action.toMap().contains("children"));
  }
  EXPECT_EQ(keys, (QStringList{"new_conversation", "select_chats", "read_all", "customize_folders",
                               "calls_key", "auto_notes_title"}));
  // The desktop form without the agent directory: three kinds.
  ConversationsPageState state;
  // True asks for the desktop form, where the first entry has the kinds as children; the calls
  // with false below ask for the flat form.
  const QVariantList kinds = state.moreMenuEntries(true).first().toMap().value("children").toList();
  QStringList kindKeys;
  for (const QVariant& kind : kinds) kindKeys << kind.toMap().value("key").toString();
  EXPECT_EQ(kindKeys, (QStringList{"chat", "group_chat", "channel"}));
  // With the agents tab open, selecting and reading all are not offered.
  state.controller()->setProperty("agentsTabOpen", true);
  keys.clear();
  for (const QVariant& entry : state.moreMenuEntries(false))
    keys << entry.toMap().value("key").toString();
  EXPECT_EQ(keys, (QStringList{"new_conversation", "customize_folders", "calls_key",
                               "auto_notes_title"}));
  state.controller()->setProperty("agentsTabOpen", false);
}

// A long directory scrolls under the header: the sheet stays within three quarters of the window.
TEST_F(AgentsAndMenus, ALongListOfAgentsScrollsWithinTheSheet) {
  RouteCatcher router({420, 500});
  connectAgents([]() -> QCoro::Task<QList<AgentOption>> {
    QList<AgentOption> agents;
    for (int i = 0; i < 30; ++i)
      agents << AgentOption{QString("ag%1").arg(i), QString("Agent %1").arg(i), "Helps", {}};
    co_return agents;
  });
  // The sheet is opened straight through the router, so no conversation list or menu is needed.
  ConversationAppRouter::openAgentPickerSheet();
  ASSERT_TRUE(waitUntil([&] { return router.opened("AgentPickerSheet"); }));
  showCaught(router.routes.constLast(), {420, 500});
  QQuickItem* list = sheet->item("agentPickerList");
  ASSERT_TRUE(list);
  ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() == 30; }));
  // For this window of 500 the limit is 375.
  EXPECT_LE(sheet->root()->property("implicitHeight").toReal(), 500 * 0.75);
  ASSERT_TRUE(list->property("interactive").toBool());
  // Only the rows in sight (and the list's cache) are made, not all thirty.
  EXPECT_EQ(sheet->item("agentOption_ag29"), nullptr);
  // Moving to the end makes the rows there, so ag29 can only be looked up after this and the
  // settling.
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  sheet->settle();
  QQuickItem* last = sheet->item("agentOption_ag29");
  ASSERT_TRUE(last);
  // In the list's own coordinates a row is fully in sight between 0 and the list's height; the
  // half pixel allows for rounding.
  const QRectF shown = last->mapRectToItem(list, QRectF(0, 0, last->width(), last->height()));
  EXPECT_GE(shown.top(), 0);
  EXPECT_LE(shown.bottom(), list->height() + 0.5);
  sheet->snapshot("agent_picker_long");
  ASSERT_TRUE(sheet->click("agentOption_ag29"));
  EXPECT_EQ(startedChats, QStringList{"ag29"});
}

TEST_F(AgentsAndMenus, ThePickerSaysNoAgentsWithoutTheHookOrWhenItFails) {
  RouteCatcher router({420, 720});
  for (const bool failing : {false, true}) {
    // Each round starts without hooks: the first stays that way, and the second gets a listing
    // that fails.
    AgentDirectory::instance().clear();
    if (failing)
      connectAgents([]() -> QCoro::Task<QList<AgentOption>> {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
        // error is therefore carried in the task and comes out where the task is awaited, not at
        // the call itself.
        throw std::runtime_error("agents service down");
        co_return {};
      });
    ConversationAppRouter::openAgentPickerSheet();
    ASSERT_TRUE(waitUntil([&] { return router.opened("AgentPickerSheet"); }));
    showCaught(router.routes.constLast(), {420, 500});
    ASSERT_TRUE(waitUntil([&] { return sheet->property("agentPickerEmpty", "visible").toBool(); }))
        << failing;
    EXPECT_FALSE(sheet->property("agentPickerLoading", "visible").toBool());
    if (failing) sheet->snapshot("agent_picker_empty");
    ASSERT_TRUE(sheet->click("agentPickerClose"));
    // Without this the second round would find the first round's sheet among the caught routes and
    // not wait for its own.
    router.routes.clear();
  }
}

TEST_F(AgentsAndMenus, TheAgentChatsListReusesLoadedRowsAndOpensThroughTheRouter) {
  RouteCatcher router({420, 720});
  auto controller = startList();
  // Loads the agent chats before the page exists, so that the page can be checked for showing them
  // without asking again.
  runTask(controller->loadTab(false));
  ASSERT_TRUE(listed(controller, {"a1"}, ConversationKind::agent));
  // Counts over the fake service's whole request log, so the test compares against an earlier
  // count instead of a fixed number.
  const auto agentPages = [&] {
    int n = 0;
    for (const auto& r : chat->requests)
      if (r.path.contains("/conversations/agent")) ++n;
    return n;
  };
  const int fetched = agentPages();
  ASSERT_GT(fetched, 0);
  open("AgentsPage", {420, 720});
  ASSERT_NE(view->item("agentChatsRows"), nullptr);
  ASSERT_TRUE(view->property("agentChatsRows", "visible").toBool());
  // The agent's row wears the rosette; without a picture it is the accent one with the logo.
  ASSERT_TRUE(view->property("agentRosette", "visible").toBool());
  EXPECT_TRUE(view->property("agentRosettePlaceholder", "visible").toBool());
  EXPECT_FALSE(view->property("userAvatar", "visible").toBool());
  view->snapshot("agent_chats_page");
  EXPECT_EQ(agentPages(), fetched) << "rows loaded before are shown without a request";
  // Pulled down through its header, the list is read again; a row opens its chat through the
  // router.
  pullReadsAgain("agentChatsRows");
  // One pull leads to exactly one more request.
  EXPECT_EQ(agentPages(), fetched + 1);
  ASSERT_TRUE(view->click("conversationRow"));
  ASSERT_TRUE(waitUntil([&] { return router.opened("MessagesPage"); }));
  EXPECT_EQ(router.routes.constLast().properties.value("conversationId").toString(), "a1");
}

// Scrolled to its end, the agent chats list reads the next page under the kit's footer, which then
// says there is no more.
TEST_F(AgentsAndMenus, TheAgentChatsListsEndReadsTheNextPageUnderItsFooter) {
  // Together with a1 from the set-up this makes 25 agent chats: a first page of 20 and a second of
  // 5.
  for (int i = 2; i <= 25; ++i)
    chat->conversations << conversation(QStringLiteral("a%1").arg(i), "agent",
                                        QStringLiteral("Agent chat %1").arg(i));
  auto controller = startList();
  open("AgentsPage", {420, 720});
  ASSERT_TRUE(waitUntil([&] { return controller->listFor(ConversationKind::agent)->count() == 20; },
                        20000));
  QQuickItem* list = view->item("agentChatsRows");
  ASSERT_NE(list, nullptr);
  QQuickItem* footer = view->item("loadMoreFooter");
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->property("loadState").toString(), "idle") << "nothing asked before the end";
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  ASSERT_TRUE(waitUntil([&] { return controller->listFor(ConversationKind::agent)->count() == 25; },
                        20000));
  ASSERT_TRUE(waitUntil([&] {
    view->settle();
    return footer->property("loadState").toString() == "noMore";
  }));
  EXPECT_TRUE(footer->isVisible());
  EXPECT_TRUE(QmlView::shownTexts(footer).contains(::tr("no_more")))
      << QmlView::shownTexts(footer).join('|').toStdString();
  view->snapshot("agent_chats_no_more");
}

TEST_F(AgentsAndMenus, TheEmptyAgentChatsListIsPulledDownToReadAgain) {
  // Takes away a1, the only agent chat, before the list starts; the group chat that remains does
  // not belong in this list.
  chat->conversations.removeLast();
  auto controller = startList();
  runTask(controller->loadTab(false));
  open("AgentsPage", {420, 720});
  ASSERT_TRUE(
      waitUntil([&] { return view->property("agentChatsEmpty", "visible").toBool(); }, 20000));
  EXPECT_FALSE(view->property("agentChatsRows", "visible").toBool());
  // Added at the service only, so the page cannot know of it until the list is pulled.
  chat->conversations << conversation("a2", "agent", "Travel planner");
  // The empty state has a list of its own to pull, because the one with the rows is hidden and the
  // helper insists on a visible list.
  pullReadsAgain("agentChatsEmptyList");
  ASSERT_TRUE(
      waitUntil([&] { return view->property("agentChatsRows", "visible").toBool(); }, 20000))
      << "the agent chat that came meanwhile is listed";
}

TEST_F(AgentsAndMenus, AnAgentsPictureIsCutToTheRosetteAndFallsBackWhenItCannotLoad) {
  // The agent's avatar is asked for through the network image, which refuses plain http from
  // elsewhere than this machine.
  const QString avatar = QStringLiteral("http://agents.example.test/scout.png");
  // The last conversation is a1, which now carries an agent with a picture address. It has to be
  // set before the list is loaded, as the row takes the address from there.
  chat->conversations.last()["agent"] =
      Json{{"id", "ag1"}, {"name", "Research helper"}, {"avatar_url", toStd(avatar)}};
  auto controller = startList();
  runTask(controller->loadTab(false));
  ASSERT_TRUE(listed(controller, {"a1"}, ConversationKind::agent));
  open("AgentsPage", {420, 720});
  ASSERT_TRUE(view->property("agentRosette", "visible").toBool());
  // The address is still the one asked for although loading it fails, which shows that the row did
  // try the agent's picture before it fell back.
  EXPECT_EQ(view->property("agentRosettePicture", "address").toString(), avatar);
  ASSERT_TRUE(waitUntil([&] { return view->property("agentRosettePicture", "failed").toBool(); }));
  EXPECT_TRUE(view->property("agentRosettePlaceholder", "visible").toBool())
      << "a picture that cannot load leaves the accent rosette";
}

}  // namespace

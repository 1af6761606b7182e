// The messages page drawn offscreen over the real data layer: the desktop and phone layouts, a
// thread, an empty chat, the message menu, and the same chat opened in a window of its own.
#include "app_shell/modules.h"
#include "app_shell/tests/message_menu_values.h"
#include "app_shell/tests/messages_page_view_fixture.h"
#include "app_shell/tests/route_catcher.h"
#include "calendar/calendar_pages.h"
#include "common/tls_defaults.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "conversation/tests/gst_test_media.h"
#include "conversation/video/inline_video.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/controllers/i_current_user_provider.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

namespace {

// Walks the visual tree depth first, an item before its children and siblings in child order, and
// stops at the first match. A hidden item is found just like a visible one, so callers check
// isVisible() separately. A null item gives null, which lets the result of one search be the start
// of the next.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// Unlike findItem, the search goes on below a match, so items nested inside one another are all
// returned, parents first. A null start gives an empty list, which the polling callers count as
// "not there yet".
QList<QQuickItem*> findAll(QQuickItem* item, const QString& name) {
  QList<QQuickItem*> found;
  if (!item) return found;
  if (item->objectName() == name) found << item;
  for (QQuickItem* child : item->childItems()) found << findAll(child, name);
  return found;
}

// Gives the shared fixture a suite name of its own for the tests here. PageViewRecording below
// derives from it to run one test in two layouts.
class PageView : public MessagesPageView {};

TEST_F(PageView, TheDesktopPageShowsTheChatAndOpensItInAWindowOfItsOwn) {
  seed(4);
  // The four seeded messages and this one, sent by the user, make the five rows the waits below
  // look for, in the main page first and later in the chat's own window.
  chat->addMessage(chatId, Json{{"sender", me},
                                {"kind", "text"},
                                {"body", "Looks good to me, shipping it."},
                                {"created_at", "2025-03-05T09:30:00.000Z"}});
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 5; }, 20000));
  ASSERT_TRUE(waitUntil([&] { return view->text("chatTitle") == "Design review"; }));
  EXPECT_NE(view->item("desktopHeader"), nullptr);
  EXPECT_EQ(view->text("chatSubtitle"), "2 members");
  EXPECT_TRUE(view->property("headerButtons", "visible").toBool());
  // The snapshot is taken after the page has settled, so that it shows the finished layout and not
  // a moment on the way there.
  view->settle();
  view->snapshot("conversation-desktop-page");

  // A header button's ink eases in under the pointer and out again when it leaves.
  QQuickItem* more = view->item("chatMenuButton");
  ASSERT_NE(more, nullptr);
  // The ink is looked for among this button's own children, which ties it to the button the
  // pointer is about to enter. A search by name through the whole page could end at another item
  // of that name.
  QQuickItem* ink = nullptr;
  for (QQuickItem* child : more->childItems())
    if (child->objectName() == "headerButtonInk") ink = child;
  ASSERT_NE(ink, nullptr);
  EXPECT_EQ(ink->opacity(), 0);
  // The point (21, 20) is in the button's coordinates, while the mouse event needs the window's,
  // hence the mapping. The opacity is then awaited because the ink is animated: it has to reach
  // exactly 1, not just start to rise.
  QTest::mouseMove(view->window(), more->mapToScene({21, 20}).toPoint());
  EXPECT_TRUE(waitUntil([&] { return ink->opacity() == 1; }));
  // The middle of the 1100 by 720 page, well away from the header, so the button is no longer
  // hovered.
  QTest::mouseMove(view->window(), QPoint(550, 400));
  EXPECT_TRUE(waitUntil([&] { return ink->opacity() == 0; }));

  // Escape dismisses the chat menu.
  ASSERT_TRUE(view->click("chatMenuButton"));
  ASSERT_TRUE(view->property("chatMenu", "visible").toBool());
  view->snapshot("conversation-chat-menu");
  view->pressKey(Qt::Key_Escape);
  EXPECT_FALSE(view->property("chatMenu", "visible").toBool());

  // The chat menu opens the chat in its own window; asking again brings that one forward.
  ASSERT_TRUE(view->click("chatMenuButton"));
  ASSERT_TRUE(view->property("chatMenu", "visible").toBool());
  ASSERT_TRUE(view->click("menuItem_open_in_new_window"));
  // The window is held through a QPointer, which turns null when the window is destroyed. The end
  // of the test relies on that to see the closing through; a plain pointer would be left dangling.
  QPointer<QQuickWindow> window = DesktopWindows::instance().windowOf("chat:c1");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title(), "Design review");
  controller()->openInNewWindow();
  // The same pointer as before means the second request found the window already registered under
  // the chat's key and made no other.
  EXPECT_EQ(DesktopWindows::instance().windowOf("chat:c1"), window.data());
  ASSERT_TRUE(waitUntil([&] { return findItem(window->contentItem(), "messagesPage"); }));
  QQuickItem* windowPage = findItem(window->contentItem(), "messagesPage");
  // The page in the window has a controller separate from the main page's. It is read from the
  // page's property so that the two can be waited for and compared one by one.
  auto* windowController = qvariant_cast<MessagesController*>(windowPage->property("controller"));
  ASSERT_NE(windowController, nullptr);
  ASSERT_TRUE(waitUntil([&] { return windowController->chatController()->count() == 5; }, 20000));
  EXPECT_FALSE(findItem(window->contentItem(), "menuItem_open_in_new_window")->isVisible())
      << "inside a chat window the chat menu has no entry to open one";
  // The main page and the window each hold the chat's realtime subscription, so the count is 2. It
  // has to fall to 1, not to 0, when one of them goes.
  EXPECT_EQ(realtimeRepository->holders("chat:c1"), 2);

  // Both receive; closing the window keeps the main page live.
  chat->postAs(bob, chatId, QStringLiteral("for both windows"));
  // One post has to reach both controllers: each goes from 5 rows to 6. Waiting for both in a
  // single condition leaves the order of arrival open.
  ASSERT_TRUE(waitUntil([&] {
    return controller()->chatController()->count() == 6 &&
           windowController->chatController()->count() == 6;
  }));
  DesktopWindows::instance().close(window);
  // The window need not be gone when close() returns, so its destruction is awaited, and after it
  // the release of its hold. Posting the next message before then would not prove that the main
  // page's own hold is the one that delivers it.
  ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
  ASSERT_TRUE(waitUntil([&] { return realtimeRepository->holders("chat:c1") == 1; }));
  chat->postAs(bob, chatId, QStringLiteral("main page still live"));
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 7; }));
}

TEST_F(PageView, TypingOffersMembersToMentionAndTurnsEmoticonsIntoEmoji) {
  seed(1);
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 1; }, 20000));
  // Members can arrive after the messages, and "@b" has nobody to match until they are in. The
  // member list therefore has to have reached version 2 before anything is typed.
  ASSERT_TRUE(waitUntil([&] { return controller()->membersVersion() >= 2; }));
  ASSERT_NE(view->item("composerField"), nullptr);
  // Typed keys go to the item with active focus, so the composer takes it first.
  view->item("composerField")->forceActiveFocus();
  view->typeText("hey @b");
  ASSERT_TRUE(waitUntil([&] { return view->item("mentionSuggestion") != nullptr; }))
      << controller()->composer()->text().toStdString();
  view->settle();
  EXPECT_TRUE(view->property("mentionSuggestions", "visible").toBool());
  view->snapshot("conversation-mention-suggestions");
  ASSERT_TRUE(view->click("mentionSuggestion"));
  // The choice replaces the started mention, not the whole text: "hey @b" becomes "hey @Bob Brown
  // ", with a space after the name so that typing can simply go on. The suggestions are then
  // empty.
  ASSERT_TRUE(waitUntil([&] { return controller()->composer()->text() == "hey @Bob Brown "; }))
      << controller()->composer()->text().toStdString();
  EXPECT_TRUE(controller()->mentionComposer()->suggestions().isEmpty());

  // The space after the emoticon is part of the case: the typed ":) " ends up as the emoji
  // followed by that space.
  view->typeText(":) ");
  ASSERT_TRUE(waitUntil([&] {
    return controller()->composer()->text() == QString::fromUtf16(u"hey @Bob Brown \U0001F642 ");
  })) << controller()->composer()->text().toStdString();
  // One Backspace right after the replacement takes it back instead of deleting a character. It
  // brings back ":)" without the trailing space, so the user can keep the plain characters.
  view->pressKey(Qt::Key_Backspace);
  ASSERT_TRUE(waitUntil([&] { return controller()->composer()->text() == "hey @Bob Brown :)"; }))
      << controller()->composer()->text().toStdString();
}

TEST_F(PageView, WithOneWindowOnlyTheChatComesOverTheMainWindowWithItsWayBack) {
  seed(1);
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 1; }, 20000));
  auto& windows = DesktopWindows::instance();
  QStringList names;
  QVariantMap shown;
  // The connection's context object. It is declared after the two variables the handler writes to,
  // so it is destroyed before them and takes the connection with it; the main navigator outlives
  // this test and must not be left calling into dead locals.
  QObject listening;
  QObject::connect(windows.mainNavigator(), &Navigator::pushRequested, &listening,
                   [&](const QString& name, const QString&, const QVariantMap& p) {
                     names << name;
                     shown = p;
                   });
  // The mode belongs to the shared DesktopWindows instance, so it is on for just the one call and
  // switched back before any check. A later test then finds separate windows allowed again.
  windows.setOneWindow(true);
  controller()->openInNewWindow();
  windows.setOneWindow(false);
  EXPECT_EQ(windows.windowOf("chat:c1"), nullptr);
  // The route is pushed during openInNewWindow() itself, so the name is compared without waiting.
  // Routes spell the chat with an underscore, chat_c1, where the window's key has a colon,
  // chat:c1.
  EXPECT_EQ(names, QStringList{"chat_c1"});
  EXPECT_EQ(shown.value("conversationId"), chatId);
  EXPECT_FALSE(shown.value("desktop").toBool()) << "the phone layout, whose header has a way back";
  // Takes the pushed chat off the shared main navigator again, so that the next test does not
  // start on top of it.
  windows.mainNavigator()->pop();
}

TEST_F(PageView, AChatWindowNarrowerThan900UsesThePhoneLayout) {
  seed(3);
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 3; }, 20000));
  controller()->openInNewWindow();
  QPointer<QQuickWindow> window = DesktopWindows::instance().windowOf("chat:c1");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(waitUntil([&] { return findItem(window->contentItem(), "messagesPage"); }));
  QQuickItem* page = findItem(window->contentItem(), "messagesPage");
  auto* pageController = qvariant_cast<MessagesController*>(page->property("controller"));
  ASSERT_TRUE(waitUntil([&] { return pageController->chatController()->count() == 3; }, 20000));
  EXPECT_TRUE(page->property("desktopLayout").toBool()) << "900 wide: the desktop layout";

  // The phone header's bindings must all hold in a chat window: one that fails keeps whatever
  // value it had before, and Qt only says so on its warning channel.
  static QStringList pageWarnings;
  // A Qt message handler is a plain function pointer, so the lambda below can capture nothing and
  // writes to a static list. Being static, the list keeps its contents from one run of the test to
  // the next and has to be emptied first.
  pageWarnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && text.contains(QLatin1String("MessagesPage.qml")))
          pageWarnings << text;
      });
  // The handler is in place just for the change of layout, from 900 wide down to 600, which is
  // below the limit. Warnings from opening the window are not counted.
  window->resize(600, 720);
  const bool narrowed = waitUntil([&] { return !page->property("desktopLayout").toBool(); });
  // The previous handler goes back before the assertion on the result. A failing ASSERT returns
  // from the test at once and would otherwise leave this handler swallowing messages in the tests
  // that follow.
  qInstallMessageHandler(previous);
  ASSERT_TRUE(narrowed);
  EXPECT_EQ(pageWarnings, QStringList{});
  // The two headers replace each other: the one not in use is absent from the tree, not just
  // hidden. The back button is different, as it exists inside the phone header and is merely
  // invisible here.
  EXPECT_TRUE(findItem(page, "phoneHeader"));
  EXPECT_FALSE(findItem(page, "desktopHeader"));
  EXPECT_TRUE(page->property("inChatWindow").toBool());
  QQuickItem* back = findItem(page, "phoneBack");
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->isVisible()) << "a chat window's first page has nothing to go back to";
  const QString folder = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
  // The picture is saved only when a snapshot folder is set in the environment. It is grabbed from
  // the chat's own window, since the fixture's view shows the main page. The wait before it can
  // never succeed and serves as a plain pause.
  if (!folder.isEmpty()) {
    waitUntil([] { return false; }, 300);  // a frame at the new size
    window->grabWindow().save(QDir(folder).filePath("conversation-phone-page-600.png"));
  }
}

TEST_F(PageView, AThreadPageShowsThePostAndItsReplies) {
  const Json post = chat->addMessage(chatId, Json{{"sender", bob},
                                                  {"kind", "text"},
                                                  {"subject", "Release checklist"},
                                                  {"body", "Who signs off on the notes?"},
                                                  {"created_at", "2025-03-05T09:00:00.000Z"}});
  // What makes this a reply in the thread is thread_seq, which carries the sequence number the
  // first message was given when it was added. The number is taken from that message instead of
  // being written out, so the two cannot drift apart.
  chat->addMessage(chatId, Json{{"sender", me},
                                {"kind", "text"},
                                {"body", "I can."},
                                {"thread_seq", post["seq"]},
                                {"created_at", "2025-03-05T09:04:00.000Z"}});
  openPage(
      {{"conversationId", chatId}, {"threadSeq", post["seq"].get<qint64>()}, {"desktop", true}},
      {1100, 720});
  // The post itself counts as one of the thread's messages: the post and its one reply make 2. The
  // title is then the post's subject, not the chat's name.
  ASSERT_TRUE(waitUntil([&] { return controller()->messages().size() == 2; }, 20000));
  EXPECT_NE(view->item("phoneHeader"), nullptr) << "threads always take the phone layout";
  EXPECT_EQ(view->text("chatTitle"), "Release checklist");
  view->settle();
  view->snapshot("conversation-thread-page");
}

TEST_F(PageView, AnEmptyChatSaysSo) {
  openPage({{"conversationId", chatId}}, {420, 760});
  // No message is seeded. The end of loading is awaited first, so that the notice is judged on a
  // finished answer and not on the moment before the messages arrive.
  ASSERT_TRUE(waitUntil([&] { return !controller()->isLoading(); }, 20000));
  ASSERT_TRUE(waitUntil([&] {
    QQuickItem* empty = view->item("messagesEmpty");
    return empty && empty->isVisible();
  }));
  view->settle();
  view->snapshot("conversation-empty-chat");
}

TEST_F(PageView, TheMessageMenuOffersWhatTheMessageAllows) {
  chat->addMessage(chatId, Json{{"sender", me},
                                {"kind", "text"},
                                {"body", "My own words"},
                                {"created_at", "2025-03-05T09:30:00.000Z"}});
  chat->addMessage(chatId, Json{{"sender", bob},
                                {"kind", "text"},
                                {"body", "Bob's words"},
                                {"created_at", "2025-03-05T09:31:00.000Z"}});
  auto c = openView();
  ASSERT_TRUE(loaded(c, 2));
  // Who read a message is offered once the conversation's details are in; they are asked for
  // beside its messages and may come after them.
  ASSERT_TRUE(waitUntil([&] { return !c->kindName().isEmpty(); }, 20000));
  // Rows run from oldest to newest, so the user's message of 09:30 is row 0 and Bob's of 09:31 is
  // row 1.
  const QString mine = c->chatController()->rows()[0].id;
  const QString bobs = c->chatController()->rows()[1].id;
  struct Case {
    const char* name;
    QString row;
    bool desktop;
    bool fromToolbar;
    // The expected values from top to bottom, where "-" is a divider. They are compared as a whole
    // list, so a missing entry, an extra one or a changed order all fail.
    QStringList entries;
  };
  const Case cases[] = {
      // Copying comes before replying on the phone.
      {"phone, mine",
       mine,
       false,
       false,
       {"reactions", "-", "copy", "reply", "forward", "pin", "readers", "edit", "delete"}},
      {"phone, Bob's", bobs, false, false, {"reactions", "-", "copy", "reply", "forward", "pin"}},
      {"desktop right click, mine",
       mine,
       true,
       false,
       {"reply", "forward", "copy", "pin", "readers", "-", "edit", "delete"}},
      {"desktop toolbar, mine",
       mine,
       true,
       true,
       {"copy", "pin", "readers", "-", "edit", "delete"}},
  };
  // The differences between the cases are the rules: Bob's message has no readers, edit or delete,
  // since those belong to the sender; the reactions row is on the phone only; and the menu from
  // the toolbar leaves out reply and forward, which the right click menu has.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(menuValuesOf(c->menuEntries(k.row, k.desktop, k.fromToolbar)), k.entries);
  }

  // The menu over a page-sized surface, opened at a long press near the top left.
  view = QmlView::fromText(R"(
import QtQuick
import Tarvo.UiKit
import Tarvo.Conversation
Rectangle {
    width: 420; height: 520
    color: Theme.backgroundConversation
    property var entries: []
    MessageMenu { items: parent.entries; anchorRect: Qt.rect(40, 60, 0, 0) }
}
)",
                           {{"entries", c->menuEntries(mine, false)}}, engine.get());
  // The root is null when the QML text fails to load, and without this check the lookups below
  // would report a missing entry instead of the real cause.
  ASSERT_TRUE(view->root());
  view->settle();
  EXPECT_NE(view->item("menuItem_edit"), nullptr);
  EXPECT_NE(view->item("react_👍"), nullptr);
  view->snapshot("conversation-message-menu");

  // Starting an edit or a reply from the menu hands the focus to the composer.
  QSignalSpy focusWanted(c.get(), &MessagesController::composerFocusWanted);
  // The focus requests are counted over the whole test. This edit is the first, and the reply
  // further down has to be the second.
  c->onMenuAction(mine, "edit");
  EXPECT_TRUE(c->editing());
  EXPECT_EQ(focusWanted.count(), 1);
  // Leaves the edit before the other actions run, so that the later reply does not begin on a
  // composer that is still editing.
  c->cancelEdit();

  // The one dispatcher: each value does what it names.
  c->onMenuAction(mine, "copy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "My own words");
  EXPECT_EQ(snackBars.value(0), ::tr("agent_chat_copied"));
  // A menu value with the request it has to cause. The path is the message's own address followed
  // by pathEnd, so for a delete, with "/" as the ending, it is the address of the message itself.
  struct Sent {
    QString value;
    QString method;
    QString pathEnd;
  };
  // The emoji travels in the path as its UTF-8 bytes, percent-encoded: four bytes, F0 9F 91 8D.
  // Deleting comes last because reacting and pinning need a message that is still there.
  const Sent sent[] = {
      {"react:👍", "PUT", "/reactions/%F0%9F%91%8D/"},
      {"pin", "PUT", "/pin/"},
      {"delete", "DELETE", "/"},
  };
  const QString base = "/api/messages/" + mine;
  // The pin entry: on the phone a filled pin offers to pin, an outline pin to unpin; the
  // desktop menu always shows the outline.
  auto pinEntry = [&](bool desktop) {
    // The entries are asked for again on each call, so the result follows the present pin state.
    // Without a pin entry the map is empty and its values read as empty strings, which fail the
    // comparisons cleanly.
    for (const QVariant& e : c->menuEntries(mine, desktop))
      if (e.toMap().value("value") == "pin") return e.toMap();
    return QVariantMap();
  };
  EXPECT_EQ(pinEntry(false).value("icon").toString(), "pinFilled");
  EXPECT_EQ(pinEntry(false).value("label").toString(), ::tr("pin_message"));
  EXPECT_EQ(pinEntry(true).value("icon").toString(), "pinOutline");
  for (const auto& k : sent) {
    SCOPED_TRACE(k.value.toStdString());
    c->onMenuAction(mine, k.value);
    // last() gives null until the server has received such a request, so this waits for the
    // request to arrive and not just for the action to return.
    EXPECT_TRUE(waitUntil([&] { return chat->last(k.method, base + k.pathEnd) != nullptr; }));
    if (k.value != "pin") continue;
    // The request being received does not yet mean that the controller knows the message is
    // pinned. The entry is built from the controller's state, so that state is awaited before the
    // icon and label are compared.
    ASSERT_TRUE(waitUntil([&] { return c->isPinned(mine); }));
    EXPECT_EQ(pinEntry(false).value("icon").toString(), "pinOutline");
    EXPECT_EQ(pinEntry(false).value("label").toString(), ::tr("unpin_message"));
  }
  c->onMenuAction(bobs, "reply");
  EXPECT_EQ(c->replyingTo()->id, bobs);
  // Two in all, for the edit and this reply. It also shows that cancelling the edit, copying,
  // reacting, pinning and deleting asked for no focus.
  EXPECT_EQ(focusWanted.count(), 2);

  // The hover toolbar's menu meets its more button's end; a right click's opens at the pointer.
  RouteCatcher router({1100, 720});
  // The toolbar's case passes the rectangle of a 28 by 28 button, whose end the menu lines up
  // with. The right click passes a rectangle without size, which is just the pointer's position.
  const struct {
    QRectF at;
    bool fromToolbar;
  } opens[] = {{QRectF(900, 300, 28, 28), true}, {QRectF(420, 260, 0, 0), false}};
  for (const auto& open : opens) {
    c->showMessageMenu(bobs, open.at, true, open.fromToolbar);
    ASSERT_TRUE(waitUntil([&] { return router.opened("MessageMenu"); }));
    const QVariantMap shown = router.routes.constLast().properties;
    EXPECT_EQ(shown.value("anchorRect").toRectF(), open.at);
    EXPECT_EQ(shown.value("alignEnd").toBool(), open.fromToolbar);
    // The caught route is dropped before the next round; otherwise opened() would be satisfied at
    // once by the first menu and the second would be compared with the wrong properties.
    router.routes.clear();
  }
  // The reply begun above is still in force after both menus were opened, so opening a menu does
  // not disturb it.
  EXPECT_EQ(c->replyTitle(), ::tr("reply_to", {"Bob Brown"}));
}

}  // namespace

namespace {

TEST_F(PageView, TheAttachMenuOffersThePickersAndTheComposerShowsWhatWaits) {
  seed(2);
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 2; }, 20000));

  // The attach button opens the menu; Escape dismisses it and gives the keys back to the
  // composer.
  EXPECT_FALSE(view->property("attachMenu", "visible").toBool());
  ASSERT_TRUE(view->clickWhenPressable("composerAttach"));
  ASSERT_TRUE(view->property("attachMenu", "visible").toBool());
  view->pressKey(Qt::Key_Escape);
  EXPECT_FALSE(view->property("attachMenu", "visible").toBool());
  // The focus may come back a little after the menu has gone, so the window's focused item is
  // polled. It can be null in between, which is why it is tested before its name is read.
  ASSERT_TRUE(waitUntil([&] {
    QQuickItem* focused = view->window()->activeFocusItem();
    return focused && focused->objectName() == "composerField";
  }));

  // Open again: the menu offers the two pickers; a choice closes it.
  ASSERT_TRUE(view->clickWhenPressable("composerAttach"));
  ASSERT_TRUE(view->property("attachMenu", "visible").toBool());
  EXPECT_NE(view->item("attachOption_media"), nullptr);
  EXPECT_NE(view->item("attachOption_document"), nullptr);
  view->settle();
  view->snapshot("conversation-attach-menu");
  // Where Qt's own file dialog cannot be drawn, the option says the picker is not available
  // instead of opening it.
  const bool pickers = view->root()->property("pickersAvailable").toBool();
  ASSERT_TRUE(view->click("attachOption_document"));
  EXPECT_FALSE(view->property("attachMenu", "visible").toBool());
  if (pickers) {
    EXPECT_TRUE(view->property("documentsDialog", "visible").toBool());
    // The dialog is dismissed through its own reject method, called by name because it is a QML
    // object. Left open, it would stand over the composer that the rest of the test clicks on.
    QMetaObject::invokeMethod(view->find("documentsDialog"), "reject");
  } else {
    EXPECT_EQ(snackBars, QStringList{tr("feature_not_available")});
  }

  // What waits: a picture and two documents; removing one document leaves the other.
  QTemporaryDir files;
  // The picture is a real PNG that can be decoded, while the documents need no valid content: 2048
  // bytes of filler under the right names are enough for them to be listed.
  QImage image(200, 120, QImage::Format_RGB32);
  image.fill(Qt::darkMagenta);
  const QString png = files.filePath("pasted.png");
  ASSERT_TRUE(image.save(png));
  QStringList docs;
  for (const char* name : {"brief.pdf", "budget with a rather long name.xlsx"}) {
    // The file object ends with each pass of the loop, which closes it and writes out its bytes
    // before the controller is given the path.
    QFile f(files.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'x'));
    docs << f.fileName();
  }
  // All three files are handed over in one paste, and the controller sorts them: the PNG ends up
  // in pendingImages, the other two in pendingDocuments.
  runTask(controller()->addPastedFiles(QStringList{png} + docs));
  view->settle();
  EXPECT_TRUE(view->property("composer-attachments", "visible").toBool());
  QList<QQuickItem*> names;
  for (const char* name : {"pendingDocument_brief.pdf",
                           "pendingDocument_budget with a rather long name.xlsx", "pendingImage"})
    EXPECT_NE(view->item(name), nullptr) << name;
  view->snapshot("conversation-composer-attachments");
  // The search starts inside the brief's own tile, because the remove button's name does not say
  // which document it belongs to. Starting from the page could remove the other one.
  QQuickItem* remove = findItem(view->item("pendingDocument_brief.pdf"), "pendingDocumentRemove");
  ASSERT_NE(remove, nullptr);
  ASSERT_TRUE(view->click(remove));
  // An assertion and not an expectation, because the next line reads the first element and must
  // not run on an empty list.
  ASSERT_EQ(controller()->pendingDocuments.size(), 1);
  EXPECT_EQ(controller()->pendingDocuments.first().fileName, "budget with a rather long name.xlsx");
  ASSERT_TRUE(view->click("pendingImageRemove"));
  EXPECT_TRUE(controller()->pendingImages.isEmpty());
}

}  // namespace

namespace {

TEST_F(PageView, TheCameraPageLoadsWithItsShutterAndCloses) {
  // The page must load with Qt Multimedia's camera types, even where no camera is plugged in.
  auto camera = openRegisteredPage(
      "CameraCapturePage", {{"target", QDir::temp().filePath("camera_test.jpg")}}, engine.get());
  ASSERT_TRUE(camera->root());
  camera->window()->resize(640, 480);
  // The page is given its size as well as the window, so its layout does not depend on the root
  // following the window.
  camera->root()->setProperty("width", 640);
  camera->root()->setProperty("height", 480);
  EXPECT_NE(camera->item("cameraShutter"), nullptr);
  EXPECT_NE(camera->item("cameraClose"), nullptr);
  EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath("camera_test.jpg")))
      << "nothing is saved before the shutter";
  camera->settle();
  camera->snapshot("conversation-camera-page");
}

// One run of the recording test. The name is used in the test's own name and in its snapshot's
// file name, so it has to be unique and made of letters, digits or underscores.
struct RecordingLayout {
  const char* name;
  bool desktop;
  QSize size;
};

class PageViewRecording : public PageView, public ::testing::WithParamInterface<RecordingLayout> {};

// On the desktop and on the phone alike, the composer's microphone records and its recording
// send button sends the voice message.
TEST_P(PageViewRecording, TheMicrophoneRecordsAVoiceMessageAndSendsItAsVoice) {
  const RecordingLayout& layout = GetParam();
  seed(1);
  openPage({{"conversationId", chatId}, {"desktop", layout.desktop}}, layout.size);
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 1; }, 20000));
  const QString replied = controller()->chatController()->rows().first().id;
  // The reply is chosen before the first attempt to record. It has to outlive the attempt that
  // fails and then go out with the voice message, which is checked at the end through
  // reply_to_seq.
  controller()->startReply(replied);

  // A microphone that cannot open: the page says so and nothing records.
  VoiceRecorder::setSourceDescription("pulsesrc server=unix:/nonexistent/pulse/native");
  ASSERT_TRUE(view->clickWhenPressable("composerMic"));
  ASSERT_TRUE(waitUntil([&] { return !snackBars.isEmpty(); }));
  EXPECT_EQ(snackBars, QStringList{tr("microphone_permission_denied")});
  EXPECT_FALSE(controller()->recorder()->isRecording());

  // A tone stands in for the microphone: the bar shows the time and the level while it records.
  VoiceRecorder::setSourceDescription("audiotestsrc is-live=true wave=sine");
  ASSERT_TRUE(view->clickWhenPressable("composerMic"));
  ASSERT_TRUE(waitUntil([&] { return controller()->recorder()->isRecording(); }));
  // At least a second is recorded before sending, which is what the duration_ms of 1000 or more in
  // the upload's announcement rests on.
  ASSERT_TRUE(waitUntil([&] { return controller()->recorder()->elapsedMs() >= 1000; }, 20000));
  view->settle();
  ASSERT_NE(view->item("recordingBar"), nullptr);
  // Just the first three characters are compared, so any time from 0:00 to 0:09 passes and a slow
  // machine does not fail the test.
  EXPECT_EQ(view->text("recordingElapsed").left(3), "0:0");
  view->snapshot(QStringLiteral("conversation-recording-bar-%1").arg(layout.name));
  ASSERT_TRUE(view->clickWhenPressable("recordingSend"));
  // The message is posted after its attachment has been announced, so once this request is there
  // the announcement can be read as well.
  ASSERT_TRUE(waitUntil(
      [&] { return requestCount("POST", "/api/conversations/c1/messages/") == 1; }, 20000));
  // The source description is shared by every recorder in the process, so the tone is replaced by
  // the automatic source before another test records.
  VoiceRecorder::setSourceDescription("autoaudiosrc");

  const Json announce = chat->last("POST", "/api/attachments/")->json();
  EXPECT_EQ(announce.value("kind", ""), "voice");
  EXPECT_EQ(announce.value("content_type", ""), "audio/mp4");
  EXPECT_GE(announce.value("duration_ms", 0), 1000);
  EXPECT_TRUE(QString::fromStdString(announce.value("filename", "")).startsWith("voice_"));
  const Json post = chat->last("POST", "/api/conversations/c1/messages/")->json();
  // The fallback "x" tells a missing body from an empty one: a post without the field would give
  // "x" and fail. A voice message has to send the field, with nothing in it.
  EXPECT_EQ(post.value("body", "x"), "");
  EXPECT_EQ(post["attachment_ids"].size(), 1u);
  EXPECT_EQ(post.value("reply_to_seq", 0), 1) << "the voice message answers the chosen message";
  EXPECT_TRUE(controller()->replyingToText().isEmpty());
  EXPECT_FALSE(controller()->recorder()->isRecording());
  // The stored voice message plays from the recording on this computer.
  ASSERT_TRUE(waitUntil([&] {
    const auto rows = controller()->chatController()->rows();
    // The seeded message and the voice message make two rows. The row can be there while it is
    // still being sent, so its status is awaited too before the row is read.
    return rows.size() == 2 && rows.last().status != ChatRowStatus::sending;
  }));
  const ChatRow voice = controller()->chatController()->rows().last();
  EXPECT_EQ(voice.kind, ChatRowKind::file);
  EXPECT_TRUE(voice.source.endsWith(".m4a")) << voice.source.toStdString();
  // The source is a path on disk, not a web address, and the file has to outlast the upload for
  // the message to be played from it.
  EXPECT_TRUE(QFileInfo::exists(voice.source));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PageViewRecording,
                         ::testing::Values(RecordingLayout{"desktop", true, {1100, 720}},
                                           RecordingLayout{"phone", false, {420, 760}}),
                         [](const ::testing::TestParamInfo<RecordingLayout>& info) {
                           // Replaces the running index in the test's name, so the two runs end in
                           // "desktop" and "phone" instead of 0 and 1.
                           return std::string(info.param.name);
                         });

TEST_F(PageView, APollIsACardThatVotesAndThePinnedBarWalksThePins) {
  seed(2);
  // The third message after the two seeded ones, and so the m3 in the vote's address below. Its
  // counts fit together, 3 and 1 votes from 4 voters, and the user has not voted yet.
  chat->addMessage(
      chatId, Json{{"sender", bob},
                   {"kind", "poll"},
                   {"body", "Lunch?"},
                   {"created_at", "2025-03-05T09:40:00.000Z"},
                   {"poll", Json{{"question", "Lunch?"},
                                 {"options",
                                  Json::array({Json{{"id", 1}, {"text", "Pizza"}, {"votes", 3}},
                                               Json{{"id", 2}, {"text", "Sushi"}, {"votes", 1}}})},
                                 {"total_voters", 4},
                                 {"my_votes", Json::array()}}}});
  // Pins the messages of kind text, that is the two seeded ones and not the poll, which is where
  // "1 of 2" comes from. They are pinned before the page opens, so the bar has to get them from
  // loading and not from a live event.
  for (const Json& m : chat->messages.value(chatId))
    if (m.value("kind", std::string()) == "text")
      chat->pinAs(bob, QString::fromStdString(m["id"].get<std::string>()), true);
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 3; }, 20000));
  ASSERT_TRUE(waitUntil([&] { return view->item("pollCard") != nullptr; }));
  ASSERT_TRUE(waitUntil([&] { return view->text("pinnedLabel") == "Pinned message 1 of 2"; }));
  // The first pin has slid into place.
  ASSERT_TRUE(waitUntil([&] { return view->property("pinnedText", "opacity").toDouble() == 1.0; }));
  view->settle();
  view->snapshot("conversation-poll-and-pins");
  ASSERT_TRUE(view->click("pollOption_2"));
  ASSERT_TRUE(
      waitUntil([&] { return !chat->requestsTo("PUT", "/api/messages/m3/poll/vote/").isEmpty(); }));
  // The vote carries the option's id and not its position: Sushi is the second entry, at index 1,
  // but its id is 2. The options are a list even for a single choice.
  EXPECT_EQ(chat->requestsTo("PUT", "/api/messages/m3/poll/vote/").first().json()["options"],
            Json::parse("[2]"));
  ASSERT_TRUE(view->click("pinnedBar"));
  EXPECT_EQ(view->text("pinnedLabel"), "Pinned message 2 of 2");
}

// Only a group that is neither a meeting's chat nor a support chat offers to schedule a meeting,
// and only while the app's new-meeting sheet is installed; the entry opens that sheet on the main
// window tied to the chat, in both layouts.
TEST_F(PageView, AGroupsChatMenuSchedulesAMeetingInTheCalendarsSheet) {
  // Done before any page opens, because the schedule entry expected for the plain group is shown
  // only with a scheduling action installed.
  registerCalendarPages();
  RouteCatcher router({1100, 720});
  struct Case {
    const char* id;
    Json fields;
    bool offered;
  };
  // The plain group is the fixture's own chat and needs no fields. The next two are groups as well
  // and differ from it by is_meeting or thread_mode alone, so they show that being a group is not
  // enough.
  const QList<Case> cases{
      {"c1", Json::object(), true},
      {"g-meeting", Json{{"kind", "group"}, {"name", "Weekly sync"}, {"is_meeting", true}}, false},
      {"g-support", Json{{"kind", "group"}, {"name", "Help desk"}, {"thread_mode", "single"}},
       false},
      {"d1", Json{{"kind", "dm"}, {"name", "Bob Brown"}}, false},
      {"ch1", Json{{"kind", "channel"}, {"name", "Announcements"}}, false},
  };
  for (const Case& c : cases) {
    // The fixture already holds this chat, and adding it again would give the server two
    // conversations with one id.
    if (QString::fromLatin1(c.id) == chatId) continue;
    Json conversation = c.fields;
    conversation["id"] = c.id;
    conversation["member_count"] = 2;
    chat->conversations << conversation;
    // The added chats borrow the first chat's members, which agrees with the member_count of 2 set
    // above.
    chat->members[QString::fromLatin1(c.id)] = chat->members[chatId];
  }
  for (const Case& c : cases) {
    for (const bool desktop : {true, false}) {
      const QSize size = desktop ? QSize(1100, 720) : QSize(420, 720);
      // The catcher's window stands for the main window, so it follows the size of the layout
      // under test.
      router.window.resize(size);
      openPage({{"conversationId", QString::fromLatin1(c.id)}, {"desktop", desktop}}, size);
      // The menu depends on the kind of chat, which is known only once the conversation itself has
      // loaded; the messages do not tell.
      ASSERT_TRUE(waitUntil([&] { return controller()->conversation().has_value(); }, 20000))
          << c.id;
      // A support chat has no chat menu at all.
      const bool support = c.fields.contains("thread_mode");
      ASSERT_EQ(view->property("headerButtons", "visible").toBool(), !support) << c.id;
      if (support) continue;
      // On the desktop the page sits right of the conversation list, as in the shell's chat pane;
      // the menu opens under its button all the same.
      if (desktop) {
        // Moved 300 to the right and cut to 800 wide, the page still ends at 1100. With the page
        // at x 0, a menu that mixed up page and window coordinates would look right by accident.
        view->root()->setProperty("x", 300);
        view->root()->setProperty("width", 800);
        view->settle();
      }
      ASSERT_TRUE(view->click("chatMenuButton"));
      const QQuickItem* menu = view->item("chatMenu");
      const QQuickItem* button = view->item("headerButtons");
      // The right edges of the menu and the button group have to meet, with one pixel allowed for
      // rounding. The menu also has to start lower than the buttons do.
      EXPECT_NEAR(menu->x() + menu->width(), button->x() + button->width(), 1.0) << desktop;
      EXPECT_GT(menu->y(), button->y()) << desktop;
      EXPECT_EQ(view->property("menuItem_schedule_meeting", "visible").toBool(), c.offered)
          << c.id << " desktop " << desktop;
      if (c.offered && desktop) view->snapshot("conversation-chat-menu-schedule");
      if (!c.offered) continue;
      // Forgets the routes of the earlier layout, whose sheet would otherwise pass for the one
      // this click has to open.
      router.routes.clear();
      ASSERT_TRUE(view->click("menuItem_schedule_meeting"));
      EXPECT_FALSE(view->property("chatMenu", "visible").toBool());
      ASSERT_TRUE(waitUntil([&] { return router.opened("NewMeetingSheet"); })) << desktop;
      EXPECT_EQ(router.routes.constLast().how, "sheet");
      EXPECT_EQ(router.routes.constLast().properties.value("title").toString(), "Design review");
      EXPECT_EQ(router.routes.constLast().properties.value("conversationId").toString(), chatId);
      // Takes the sheet off again, so that the other layout starts from a main window with nothing
      // open on it.
      router.navigator->pop();
    }
  }
  // Without the app's new-meeting sheet, not even a plain group offers it.
  MessagesController::setScheduleMeetingAction({});
  // The page is opened anew after the action was taken away, so its menu is built without it. This
  // is the same chat that offered the entry above, which leaves the action as the one difference.
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->conversation().has_value(); }, 20000));
  ASSERT_TRUE(view->click("chatMenuButton"));
  EXPECT_FALSE(view->property("menuItem_schedule_meeting", "visible").toBool());
}

// Video messages play in place, one in the whole app, from the service's https address; a source
// that is not https never reaches the network, and a web video that cannot play offers to open
// elsewhere. Maximising hands the playing player to the full-screen page and takes it back.
TEST_F(PageView, InlineVideosPlayOneAtATimeAndMaximisingKeepsThePosition) {
  QTemporaryDir folder;
  const QString clip = folder.filePath("clip.mp4");
  // 150 frames at 30 a second make a clip of 5 seconds, the "00:05" checked below. The pipeline
  // has to run to its end, because the MP4 muxer completes the file only when the stream finishes.
  ASSERT_TRUE(runGstPipelineToEnd(
      QStringLiteral(
          "videotestsrc num-buffers=150 ! video/x-raw,width=160,height=120,framerate=30/1 "
          "! videoconvert ! openh264enc ! h264parse ! mp4mux ! filesink location=\"%1\"")
          .arg(clip)));
  QFile file(clip);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The stub server's certificate comes from the tests' own authority, so the process has to
  // accept that authority for the https clips to load. The last line of the test takes it back.
  installProcessTls({TestCertificates::get().caCertificate});
  StubHttpServer media(TestCertificates::get().serverConfiguration());
  const QByteArray bytes = file.readAll();
  media.on("GET", "/first.mp4", StubResponse::bytes(bytes, "video/mp4"));
  media.on("GET", "/second.mp4", StubResponse::bytes(bytes, "video/mp4"));
  media.on("GET", "/gone.mp4", StubResponse::text("gone", 404));
  // The same host and port as the other clips with just the scheme changed, so the refusal can
  // come from nothing but the scheme.
  QUrl plain = media.url("/plain.mp4");
  plain.setScheme("http");
  QList<QUrl> launched;
  // The launcher is shared by the whole process and keeps a reference to the local list. It is
  // cleared at the end of the test, before that list goes away.
  VideoPlayerController::setLauncher([&](const QUrl& url) { launched << url; });
  // Adds a message with an empty body whose one attachment is a video that is ready to play. The
  // file name also serves as the key by which its bubble is found later.
  const auto video = [&](const QString& name, const QString& url) {
    chat->addMessage(chatId, Json{{"sender", bob},
                                  {"kind", "text"},
                                  {"body", ""},
                                  {"created_at", "2025-03-05T09:00:00.000Z"},
                                  {"attachments", Json::array({Json{{"id", toStd("a-" + name)},
                                                                    {"filename", toStd(name)},
                                                                    {"content_type", "video/mp4"},
                                                                    {"size", bytes.size()},
                                                                    {"url", toStd(url)},
                                                                    {"status", "ready"}}})}});
  };
  video("first.mp4", media.url("/first.mp4").toString());
  video("second.mp4", media.url("/second.mp4").toString());
  video("gone.mp4", media.url("/gone.mp4").toString());
  video("plain.mp4", plain.toString());
  RouteCatcher router({1100, 1400});
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 1400});
  QHash<QString, QQuickItem*> bubbles;
  ASSERT_TRUE(waitUntil(
      [&] {
        // The map is built afresh on each poll, since items met in an earlier round may have been
        // replaced while the list was loading. Keyed by file name, it is complete when all four
        // videos are in it.
        bubbles.clear();
        for (QQuickItem* b : findAll(view->window()->contentItem(), "inlineVideoBubble"))
          bubbles.insert(qvariant_cast<InlineVideo*>(b->property("video"))->name(), b);
        return bubbles.size() == 4;
      },
      20000));
  const auto videoOf = [&](const QString& name) {
    return qvariant_cast<InlineVideo*>(bubbles[name]->property("video"));
  };
  // The parts have the same names in every bubble, so the part is searched for inside the bubble
  // meant.
  const auto tap = [&](const QString& name, const char* part) {
    return view->click(findItem(bubbles[name], part));
  };
  InlineVideo* first = videoOf("first.mp4");
  InlineVideo* second = videoOf("second.mp4");
  EXPECT_EQ(first->player(), nullptr) << "no player before the first tap";
  EXPECT_TRUE(findItem(bubbles["first.mp4"], "inlineVideoPlayBadge")->isVisible());
  EXPECT_EQ(findItem(bubbles["first.mp4"], "inlineVideoName")->property("text").toString(),
            "first.mp4");
  view->snapshot("inline-video-idle");

  ASSERT_TRUE(tap("first.mp4", "inlineVideoArea"));
  // Playing alone could be true before a single frame has moved on, so the position has to pass
  // 600 as well.
  ASSERT_TRUE(waitUntil([&] { return first->playing() && first->position() > 600; }, 20000));
  EXPECT_TRUE(findItem(bubbles["first.mp4"], "inlineVideoBar")->isVisible());
  EXPECT_FALSE(findItem(bubbles["first.mp4"], "inlineVideoPlayBadge")->isVisible());
  EXPECT_TRUE(findItem(bubbles["first.mp4"], "inlineVideoTime")
                  ->property("text")
                  .toString()
                  .endsWith(" / 00:05"));
  ASSERT_TRUE(tap("second.mp4", "inlineVideoArea"));
  ASSERT_TRUE(waitUntil([&] { return second->playing(); }, 20000));
  EXPECT_EQ(InlineVideo::active(), second);
  ASSERT_FALSE(first->playing()) << "starting the second paused the first";
  // Where the first video was paused. The last check on it compares with this value, so neither
  // the second video nor the full-screen page may move or restart it.
  const qint64 kept = first->position();
  EXPECT_GT(kept, 0);
  EXPECT_TRUE(findItem(bubbles["first.mp4"], "inlineVideoPlayBadge")->isVisible());
  view->settle();
  view->snapshot("inline-video-playing");

  // The full-screen page plays on with the same player, from where the bubble was.
  ASSERT_TRUE(waitUntil([&] { return second->position() > 600; }, 20000));
  ASSERT_TRUE(tap("second.mp4", "inlineVideoMaximise"));
  ASSERT_TRUE(waitUntil([&] { return router.opened("VideoPlayerPage"); }));
  const CaughtRoute route = router.routes.constLast();
  EXPECT_EQ(route.properties.value("name").toString(), "second.mp4");
  // The very same player object has to be handed over. A new one would have to load the clip again
  // and would lose the position. This is an assertion because the page below is built from these
  // properties.
  ASSERT_EQ(qvariant_cast<VideoPlayerController*>(route.properties.value("sharedPlayer")),
            second->player());
  const qint64 handedAt = second->position();
  // The catcher records routes without showing them, so the test builds the page itself from the
  // caught address and properties.
  auto page = QmlView::fromUrl(QUrl(route.url), route.properties, engine.get());
  ASSERT_TRUE(page->root());
  page->window()->resize(800, 500);
  ASSERT_TRUE(page->show());
  auto* shown = qvariant_cast<VideoPlayerController*>(page->root()->property("player"));
  EXPECT_EQ(shown, second->player());
  // A player draws to one output at a time: while the page is open it is the page's, and the
  // bubble gets none of the frames.
  EXPECT_EQ(second->player()->videoOutput(), page->find("videoOutput"));
  EXPECT_GE(shown->position(), handedAt);
  EXPECT_TRUE(shown->playing());
  page->pressKey(Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return !shown->playing(); }));
  // Popping the route is what tells the bubble to take the player back. The page is kept until the
  // output has moved to the bubble; destroyed earlier, it would take away the item the player is
  // still drawing to.
  router.navigator->pop();
  ASSERT_TRUE(waitUntil([&] {
    return second->player()->videoOutput() == findItem(bubbles["second.mp4"], "inlineVideoOutput");
  }));
  page.reset();
  EXPECT_FALSE(second->playing()) << "the bubble shows what the page left";
  // The position is not rewound by the way back: it is at least what it was when the page took
  // over. The pause made with the space key on the page also holds in the bubble.
  EXPECT_GE(second->position(), handedAt);
  EXPECT_EQ(first->position(), kept);

  // A web video that cannot play offers the launcher its https address; a plain http one is
  // refused before any request, with nothing to open elsewhere.
  ASSERT_TRUE(tap("gone.mp4", "inlineVideoArea"));
  // This failure comes from the server's 404, so it takes a round trip and has to be awaited,
  // unlike the plain http one below.
  ASSERT_TRUE(waitUntil([&] { return videoOf("gone.mp4")->failed(); }, 20000));
  EXPECT_TRUE(findItem(bubbles["gone.mp4"], "inlineVideoCantPlay")->isVisible());
  ASSERT_TRUE(tap("gone.mp4", "inlineVideoOpenElsewhere"));
  EXPECT_EQ(launched, QList<QUrl>{media.url("/gone.mp4")});
  ASSERT_TRUE(tap("plain.mp4", "inlineVideoArea"));
  // Checked without waiting: the address is refused on the tap itself, and no player is created
  // for it.
  EXPECT_TRUE(videoOf("plain.mp4")->failed());
  EXPECT_EQ(videoOf("plain.mp4")->player(), nullptr);
  EXPECT_FALSE(findItem(bubbles["plain.mp4"], "inlineVideoOpenElsewhere")->isVisible());
  view->settle();
  view->snapshot("inline-video-cannot-play");
  // The failed state alone would not show that nothing was sent, so the server's own record is
  // searched for the path.
  for (const RecordedRequest& r : media.requests()) EXPECT_NE(r.path, "/plain.mp4");
  VideoPlayerController::setLauncher({});
  installProcessTls({});
}

}  // namespace

namespace {

// On the desktop the header's left group shows the profile panel beside the chat, which gives
// up the panel's width; the group again, or the panel's cross, hides it.
template <class T>
void registerChatInfoUseCase() {
  // A registration that is already there is left as it is. The factory looks up the current
  // repository each time it makes a use case, not when it is registered, so one registration also
  // serves later tests with a repository of their own.
  if (!getIt().isRegistered<T>())
    getIt().registerFactory<T>(
        [] { return std::make_shared<T>(ConversationViewFixture::currentRepository()); });
}

TEST_F(PageView, TheHeaderTogglesTheProfilePanelBesideTheChat) {
  // The panel reads the chat's details as the chat info page does.
  registerChatInfoUseCase<GetSharedItemsUseCase>();
  registerChatInfoUseCase<MuteConversationUseCase>();
  registerChatInfoUseCase<UnmuteConversationUseCase>();
  registerChatInfoUseCase<RenameConversationUseCase>();
  seed(2);
  openPage({{"conversationId", chatId}, {"desktop", true}}, {1100, 720});
  ASSERT_TRUE(waitUntil([&] { return controller()->chatController()->count() == 2; }, 20000));
  view->settle();
  const auto chatWidth = [&] { return view->item("messagesChat")->width(); };
  const auto panelShown = [&] {
    // The panel may not exist at all before it is first opened, or may exist and be hidden. Both
    // count as not shown.
    QQuickItem* panel = view->item("chatProfilePanel");
    return panel && panel->isVisible();
  };
  ASSERT_FALSE(panelShown());
  // The width without the panel, which is the whole page. The steps below measure against it, and
  // closing the panel has to restore it exactly.
  const qreal full = chatWidth();
  EXPECT_EQ(full, 1100);

  // What to press and whether the panel has to be shown afterwards. The opener is pressed three
  // times to cover both directions and to open the panel again for its own cross to close.
  struct Step {
    const char* press;
    bool shown;
  } steps[] = {{"chatInfoOpener", true},
               {"chatInfoOpener", false},
               {"chatInfoOpener", true},
               {"profileClose", false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.press);
    ASSERT_TRUE(view->click(step.press));
    ASSERT_TRUE(waitUntil([&] { return panelShown() == step.shown; }));
    view->settle();
    // The menu's profile entry draws the filled person while the panel is shown.
    EXPECT_EQ(view->property("menuIcon_profile_info", "name").toString(),
              step.shown ? "personFilled" : "person");
    if (step.shown) {
      QQuickItem* panel = view->item("chatProfilePanel");
      // The chat gives up exactly the panel's width, and the panel ends at the page's right edge,
      // 1100, so the two lie side by side without a gap or an overlap.
      EXPECT_EQ(chatWidth(), full - panel->width());
      EXPECT_EQ(panel->mapToScene({panel->width(), 0}).x(), 1100);
      view->snapshot("conversation-profile-panel");
    } else {
      EXPECT_EQ(chatWidth(), full);
    }
  }
}

}  // namespace

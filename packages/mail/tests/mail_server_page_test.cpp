// The mail page against JMAP servers, offscreen, as a member uses it. Against the real server
// (Cyrus): the Inbox lists the seed mail, the seeded conversation opens as cards and lines, an
// inline reply is sent and lands in Sent, a row dragged onto Archive moves on the server, and a
// search this server refuses empties the list into its empty state. Against a scripted server,
// which does search: the list counts the results it answers.
#include "mail/mail_page_model.h"
#include "mail/mail_theme.h"
#include "mail_domain/injector.h"
#include "ui_kit/tests/kit_engine.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "../../mail_data/tests/mail_fixture.h"
#include "desktop/app_router.h"
#include "support/printers.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

namespace {

// The page on the real controller and repository; a subclass connects the repository to a server
// and then opens the page.
class MailPageFixture : public MailDataFixture {
protected:
  void openPage() {
    locator.registerLazy<MailRepository>([this] { return repository; });
    initMailDomain(locator);
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    ControllerRegistry::instance().put(controller, QString::fromLatin1(MailController::kTag));
    engine = kitEngine();
    registerMailPages();
    view = openRegisteredPage("MailMainPage", {}, engine.get());
    ASSERT_TRUE(view && view->root());
    view->showAt(1280, 820);
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    ControllerRegistry::instance().remove<MailController>(QString::fromLatin1(MailController::kTag),
                                                          true);
    AppRouter::setPresenter({});
    MailDataFixture::TearDown();
  }
  std::optional<MailMessageEntity> listed(const QString& subject) const {
    for (const auto& m : controller->messages)
      if (m.subject == subject) return m;
    return std::nullopt;
  }
  qint64 total(MailFolderKind kind) const {
    const auto f = controller->mailbox ? controller->mailbox->folderOf(kind) : std::nullopt;
    return f ? f->totalEmails : -1;
  }
  bool shown(const QString& name) {
    QQuickItem* item = view->item(name);
    return item && item->isVisible();
  }
  MailPageModel* page() { return qvariant_cast<MailPageModel*>(view->root()->property("page")); }

  ServiceLocator locator;
  std::shared_ptr<MailController> controller = std::make_shared<MailController>(locator);
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  QStringList snacks;
};

class MailPageOnCyrus : public MailPageFixture {
protected:
  void SetUp() override {
    server = JmapServer::get();
    ASSERT_TRUE(server) << JmapServer::startError().toStdString();
    connectTo(*server);
    openPage();
  }
  JmapServer* server = nullptr;
};

// A server that finds `found` messages for any search and lists an empty Inbox otherwise.
class MailPageOnStub : public MailPageFixture {
protected:
  void SetUp() override {
    connectTo(stub);
    stub.methods["Mailbox/get"] = [](const Json&) {
      return Json{{"list", Json::array({{{"id", "in"}, {"role", "inbox"}, {"totalEmails", 0}},
                                        {{"id", "se"}, {"role", "sent"}}})}};
    };
    auto searching = [](const Json& args) {
      return args.dump().find("needle") != std::string::npos;
    };
    stub.methods["Email/query"] = [this, searching](const Json& args) {
      if (args.value("limit", -1) == 0) return Json{{"total", 0}};
      Json ids = Json::array();
      if (searching(args))
        for (int i = 0; i < found; ++i) ids.push_back("r" + std::to_string(i));
      return Json{{"ids", ids}};
    };
    // The lists answer for the last query, whatever back-reference they name.
    stub.methods["Email/get"] = [this](const Json&) {
      Json list = Json::array();
      for (int i = 0; i < found; ++i)
        list.push_back({{"id", "r" + std::to_string(i)},
                        {"threadId", "t" + std::to_string(i)},
                        {"subject", "Needle " + std::to_string(i)},
                        {"receivedAt", "2024-01-02T00:00:00Z"},
                        {"from", Json::array({{{"email", "b@x.org"}}})}});
      return Json{{"list", list}};
    };
    stub.methods["Thread/get"] = [this](const Json&) {
      Json list = Json::array();
      for (int i = 0; i < found; ++i)
        list.push_back({{"id", "t" + std::to_string(i)},
                        {"emailIds", Json::array({"r" + std::to_string(i)})}});
      return Json{{"list", list}};
    };
    stub.methods["EmailSubmission/query"] = [](const Json&) { return Json{{"total", 0}}; };
    stub.methods["EmailSubmission/get"] = [](const Json&) { return Json{{"list", Json::array()}}; };
    stub.methods["Mailbox/set"] = [](const Json&) {
      return Json{{"created", {{"archive", {{"id", "arch"}}}}}};
    };
    openPage();
  }
  JmapStubServer stub;
  int found = 0;
};

TEST_F(MailPageOnCyrus, AMemberReadsRepliesMovesAndSearches) {
  ASSERT_TRUE(waitUntil([this] { return !controller->loading && listed("Meeting notes"); }, 30000));
  view->settle();
  const auto welcome = listed("Re: Welcome to the test server")
                           ? listed("Re: Welcome to the test server")
                           : listed("Welcome to the test server");
  ASSERT_TRUE(welcome);
  ASSERT_TRUE(shown("mailRow_" + welcome->id));
  EXPECT_TRUE(shown("mailRow_" + listed("Meeting notes")->id));

  // The seeded conversation: its unread messages open as cards; a collapsed one is a line.
  ASSERT_TRUE(view->click("mailRow_" + welcome->id));
  ASSERT_TRUE(
      waitUntil([this] { return controller->thread.size() == 2 && !controller->opening; }, 30000));
  view->settle();
  const QString older = controller->thread.first().id;
  const QString newer = controller->thread.last().id;
  auto expanded = [this](const QString& id) {
    return view->item("mailCard_" + id)->property("message").toMap()["expanded"].toBool();
  };
  EXPECT_TRUE(shown("mailCard_" + older));
  EXPECT_TRUE(expanded(older));  // unread
  EXPECT_TRUE(expanded(newer));
  page()->toggleExpanded(older);
  view->settle();
  EXPECT_FALSE(expanded(older));
  EXPECT_TRUE(expanded(newer));
  view->snapshot("mail_cyrus_thread");

  // An inline reply.
  const qint64 sentBefore = total(MailFolderKind::sent);
  ASSERT_TRUE(view->click("mailReply"));
  view->settle();
  ASSERT_TRUE(shown("mailComposePane"));
  EXPECT_EQ(view->text("mailComposeTitle"), "Reply");
  QTest::qWait(50);
  view->typeText("Thanks, Bob.");
  ASSERT_TRUE(view->click("mailSend"));
  ASSERT_TRUE(waitUntil([this] { return snacks.contains("Message sent"); }, 30000));
  ASSERT_TRUE(waitUntil([&] { return total(MailFolderKind::sent) == sentBefore + 1; }, 30000));

  // Dragging "Meeting notes" onto Archive.
  page()->closeMessage();
  view->settle();
  // The sent reply reloads the list: the row is found once that is over, and the press comes well
  // after the last click so the two are not taken for a double click.
  QTest::qWait(800);
  ASSERT_TRUE(waitUntil([this] { return !page()->loading(); }, 30000));
  view->settle();
  const auto notes = listed("Meeting notes");
  ASSERT_TRUE(notes);
  QQuickItem* row = view->item("mailRow_" + notes->id);
  QQuickItem* archive = view->item("mailFolder_Archive");
  ASSERT_TRUE(row && archive);
  const QPoint from = row->mapToScene(QPointF(150, 30)).toPoint();
  const QPoint to =
      archive->mapToScene(QPointF(archive->width() / 2, archive->height() / 2)).toPoint();
  QTest::mousePress(view->window(), Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 20; ++i) {
    QTest::mouseMove(view->window(), from + (to - from) * i / 20);
    QTest::qWait(20);
  }
  // The drop area learns of the card by its move over it; one more move there before letting go.
  QTest::mouseMove(view->window(), to);
  view->settle();
  QTest::mouseRelease(view->window(), Qt::LeftButton, Qt::NoModifier, to);
  view->settle();
  EXPECT_TRUE(snacks.contains("Conversation moved to Archive"));
  ASSERT_TRUE(waitUntil([this] { return !listed("Meeting notes"); }, 30000));
  const QString archiveId = controller->mailbox->folderOf(MailFolderKind::archive)->id;
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto inArchive =
            runTask(repository->getMessages(MailFilter{}, archiveId, 0, {}), 30000);
        if (!inArchive) return false;
        for (const auto& m : inArchive->messages)
          if (m.subject == "Meeting notes") return true;
        return false;
      },
      30000));

  // A search this server refuses: no stale rows, the empty view instead.
  page()->search("welcome");
  ASSERT_TRUE(
      waitUntil([this] { return controller->messages.isEmpty() && !controller->loading; }, 30000));
  view->settle();
  EXPECT_TRUE(shown("mailEmpty"));
  EXPECT_EQ(view->text("mailEmptyTitle"), "No results");
  EXPECT_FALSE(shown("mailRow_" + welcome->id));
  view->snapshot("mail_cyrus_search_refused");
}

TEST_F(MailPageOnCyrus, MarkingUnreadRightAfterOpeningStaysUnreadAfterAReload) {
  const auto welcome = [this] {
    const auto reply = listed("Re: Welcome to the test server");
    return reply ? reply : listed("Welcome to the test server");
  };
  ASSERT_TRUE(waitUntil([&] { return !controller->loading && welcome(); }, 30000));
  if (welcome()->isRead) {  // another test read it: unread it first, so opening marks it read
    ASSERT_TRUE(runTask(repository->updateMessage(welcome()->id, std::nullopt, false, std::nullopt),
                        30000));
    runTask(controller->loadMessages(), 30000);
  }
  const auto message = welcome();
  ASSERT_TRUE(message && !message->isRead && message->threadId);
  view->settle();

  // The reader's button at once, while the opening still reads the conversation or marks it.
  ASSERT_TRUE(view->click("mailRow_" + message->id));
  ASSERT_TRUE(view->click("mailMarkUnread"));
  // (The opening itself is left unfinished: its answer came for a message no longer open.)
  ASSERT_TRUE(waitUntil([this] { return !controller->changingFlags(); }, 30000));
  EXPECT_FALSE(controller->openMessage);
  runTask(controller->loadMessages(), 30000);
  const auto reloaded = welcome();
  ASSERT_TRUE(reloaded);
  EXPECT_FALSE(reloaded->isRead);
  view->settle();
  EXPECT_TRUE(page()->row(reloaded->id)["unread"].toBool());
  view->snapshot("mail_cyrus_unread_after_reload");
}

TEST_F(MailPageOnStub, ASearchCountsTheResultsTheServerFinds) {
  ASSERT_TRUE(waitUntil([this] { return controller->mailbox && !controller->loading; }, 30000));
  const struct {
    int found;
    const char* label;
  } table[] = {{1, "1 result"}, {7, "7 results"}, {30, "30+ results"}};
  for (const auto& row : table) {
    found = row.found;
    page()->search(QStringLiteral("needle %1").arg(row.found));
    ASSERT_TRUE(waitUntil(
        [&] { return controller->messages.size() == row.found && !controller->loading; }, 30000))
        << row.label;
    view->settle();
    EXPECT_EQ(view->text("mailListLabel"), row.label);
    EXPECT_TRUE(shown("mailRow_r0"));
  }
  view->snapshot("mail_stub_search_results");
}

}  // namespace

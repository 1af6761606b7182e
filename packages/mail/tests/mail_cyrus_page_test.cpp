// The mail page against the real JMAP server (Cyrus), offscreen, as a member uses it: the Inbox
// lists the seed mail, the seeded conversation opens as cards and lines, an inline reply is sent
// and lands in Sent, a row dragged onto Archive moves on the server, and a search this server
// refuses empties the list into its empty state.
#include "mail/mail_page_model.h"
#include "mail/mail_theme.h"
#include "mail_domain/injector.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "../../mail_data/tests/mail_fixture.h"
#include "desktop/app_router.h"
#include "support/jmap_server.h"
#include "support/printers.h"
#include "support/qml_view.h"
#include "ui_kit/ui_kit_qml.h"

namespace {

class MailPageOnCyrus : public MailDataFixture {
protected:
  void SetUp() override {
    server = JmapServer::get();
    ASSERT_TRUE(server) << JmapServer::startError().toStdString();
    connect({server->certificate()});
    core.ownMailboxes = Json::array({ownMailbox("alice@example.com")});
    core.mailToken = [this](const Json&) -> std::optional<Json> {
      return Json{{"access_token", toStd(server->token(QStringLiteral("alice")))},
                  {"expires_in", 900},
                  {"jmap_session_url", toStd(server->sessionUrlHttps())}};
    };
    locator.registerLazy<MailRepository>([this] { return repository; });
    initMailDomain(locator);
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    ControllerRegistry::instance().put(controller, QString::fromLatin1(MailController::kTag));
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath("qrc:/");
    registerUiKitQml(*engine);
    view = QmlView::fromUrl(QUrl(QString::fromLatin1(kMailMainPageUrl)), {}, engine.get());
    ASSERT_TRUE(view && view->root());
    view->window()->resize(1280, 820);
    qobject_cast<QQuickItem*>(view->root())->setSize(QSizeF(1280, 820));
    view->show();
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

  JmapServer* server = nullptr;
  ServiceLocator locator;
  std::shared_ptr<MailController> controller = std::make_shared<MailController>(locator);
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  QStringList snacks;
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

}  // namespace

// The mail page offscreen with an in-memory mailbox: both layouts by width, the unavailable views,
// an HTML body with pictures and a folded quote, the compose pane's errors and a drag onto a
// folder, and a card menu that stays open while answers arrive. Snapshots go to TARVO_SNAPSHOT_DIR.
#include "mail/mail_page_model.h"
#include "mail/mail_theme.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QRawFont>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>
#include <functional>

#include "desktop/app_router.h"
#include "mail_fakes.h"
#include "support/async.h"
#include "support/printers.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/stub_http_server.h"
#include "support/top_row.h"

namespace {
using namespace mailtest;

QString pngData(QColor colour) {
  QImage image(24, 16, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  image.save(&buffer, "PNG");
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// A small picture as a server of pictures answers it.
QByteArray pngPixel() {
  QImage pixel(4, 4, QImage::Format_RGB32);
  pixel.fill(Qt::darkCyan);
  QByteArray png;
  QBuffer buffer(&png);
  pixel.save(&buffer, "PNG");
  return png;
}

class MailViews : public ::testing::Test {
protected:
  void SetUp() override {
    locator.registerLazy<MailRepository>([this] { return repository; });
    initMailDomain(locator);
    MailboxEntity box =
        mailboxWith({MailFolderEntity{"in", "Inbox", MailFolderKind::inbox, 2, 5},
                     MailFolderEntity{"starred", "Starred", MailFolderKind::starred, 0, 0},
                     MailFolderEntity{"sent", "Sent", MailFolderKind::sent, 0, 3},
                     MailFolderEntity{"arch", "Archive", MailFolderKind::archive, 0, 0},
                     MailFolderEntity{"proj", "Projects", MailFolderKind::custom, 1, 2}});
    box.tags = {MailTagEntity{"t1", "Clients", 0xFF1D4ED8}};
    repository->mailbox = box;
    MailMessageEntity first = msg("m1", "t1", false);
    first.from = {"ana@x.org", "Ana Pop"};
    first.to = {{"me@example.com", "Me"}};
    first.subject = "Quarterly plans";
    first.previewText = "Here are the plans for the quarter";
    first.date = QDateTime::currentDateTime();
    first.tags = {"t1"};
    first.threadSize = 2;
    first.attachments = {{"plan.final.pdf", 120000}, {"sheet.xlsx", 4000}, {"photo.png", 900}};
    MailMessageEntity second = msg("m2", "t2");
    second.from = {"bob@x.org", "Bob"};
    second.subject = "Lunch";
    second.previewText = "Shall we?";
    second.date = QDateTime::currentDateTime().addDays(-1);
    second.isStarred = true;
    repository->pages["in"] = {first, second};
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
    engine = kitEngine();
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    ControllerRegistry::instance().remove<MailController>(QString::fromLatin1(MailController::kTag),
                                                          true);
    AppRouter::setPresenter({});
  }

  // Registers the controller (which starts loading the mailbox) and shows the page.
  QmlView& load(int width, int height = 720, bool embedded = false) {
    if (!ControllerRegistry::instance().isRegistered<MailController>(
            QString::fromLatin1(MailController::kTag)))
      ControllerRegistry::instance().put(controller, QString::fromLatin1(MailController::kTag));
    registerMailPages();
    view = openRegisteredPage("MailMainPage", {{"embedded", embedded}}, engine.get());
    EXPECT_TRUE(view && view->root());
    view->showAt(width, height);
    return *view;
  }
  bool shown(const QString& name) {
    QQuickItem* item = view->item(name);
    return item && item->isVisible();
  }
  // Shows the page, opens the first message with this HTML body and gives its body's document.
  QTextDocument* openHtml(MailMessageEntity open) {
    open.body = "Hello";
    repository->threadAnswer = {open};
    load(1280, 820);
    waitListed();
    page()->open("m1");
    if (!waitUntil([this] { return !controller->opening && controller->openMessage; }))
      return nullptr;
    view->settle();
    QQuickItem* body = view->item("mailHtmlBody");
    auto* doc = body ? qvariant_cast<QQuickTextDocument*>(body->property("textDocument")) : nullptr;
    return doc ? doc->textDocument() : nullptr;
  }
  MailPageModel* page() { return qvariant_cast<MailPageModel*>(view->root()->property("page")); }
  // The mouse pressed at `from` and moved to `to` in steps, as a hand drags, not let go.
  void pressAndMove(QPoint from, QPoint to) {
    QQuickWindow* window = view->window();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from, 800);
    for (int i = 1; i <= 10; ++i) {
      QTest::mouseMove(window, from + (to - from) * i / 10);
      QTest::qWait(10);
    }
    view->settle();
  }
  // Shows the page wide, opens the first message and its reader's "More" menu.
  void openReaderMenu() {
    load(1280, 820);
    waitListed();
    page()->open("m1");
    ASSERT_TRUE(waitUntil([this] { return !controller->opening && controller->openMessage; }));
    view->settle();
    ASSERT_TRUE(view->click("mailReaderMore"));
    view->settle();
  }
  // Narrow, taps the first row and waits for its reader, pushed as a page, to be in place.
  void openOnNarrowPage() {
    load(600, 720);
    waitListed();
    ASSERT_TRUE(view->click("mailRow_m1"));
    ASSERT_TRUE(waitUntil(
        [this] {
          return shown("mailReaderBack") && !view->property("mailNarrowStack", "busy").toBool() &&
                 !controller->opening && controller->openMessage;
        },
        20000));
    view->settle();
  }
  void waitListed() {
    ASSERT_TRUE(
        waitUntil([this] { return !controller->loading && controller->messages.size() == 2; }));
    view->settle();
  }

  ServiceLocator locator;
  std::shared_ptr<FakeMailRepository> repository = std::make_shared<FakeMailRepository>();
  std::shared_ptr<MailController> controller = std::make_shared<MailController>(locator);
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  QStringList snacks;
};

TEST_F(MailViews, NineHundredWideShowsThreePanesAndNarrowerOnePane) {
  const struct {
    int width;
    bool wide;
    const char* snapshot;
  } table[] = {{900, true, "mail_wide_900"}, {899, false, "mail_narrow_899"}};
  for (const auto& row : table) {
    load(row.width);
    waitListed();
    EXPECT_EQ(shown("mailSidebarBox"), row.wide) << row.width;
    EXPECT_EQ(shown("mailReader"), row.wide) << row.width;
    EXPECT_EQ(shown("mailTopBar"), !row.wide) << row.width;
    EXPECT_TRUE(shown("mailRow_m1")) << row.width;
    if (!row.wide) {
      EXPECT_EQ(view->text("mailTitle"), "Inbox");
    }
    view->snapshot(row.snapshot);
  }
}

TEST_F(MailViews, OnlyAPushedPageOffersAWayBack) {
  const struct {
    int width;
    bool embedded;
    const char* back;
  } table[] = {
      {900, false, "mailBack"}, {900, true, ""}, {899, false, "mailNarrowBack"}, {899, true, ""}};
  for (const auto& row : table) {
    load(row.width, 720, row.embedded);
    waitListed();
    const bool any = shown("mailBack") || shown("mailNarrowBack");
    EXPECT_EQ(any, !row.embedded) << row.width << (row.embedded ? " embedded" : " pushed");
    if (!row.embedded) {
      EXPECT_TRUE(shown(row.back)) << row.back;
    }
  }
}

// Narrow, a row opens the reader as a page of its own, whose "More" menu has no "Close": its back
// button leaves it, which closes the message and shows the list again.
TEST_F(MailViews, TheNarrowReaderIsAPageThatClosesTheMessageWhenLeft) {
  ASSERT_NO_FATAL_FAILURE(openOnNarrowPage());
  EXPECT_EQ(view->text("mailSubject"), "Quarterly plans");
  ASSERT_TRUE(view->click("mailReaderMore"));
  view->settle();
  EXPECT_TRUE(shown("mailMenu_star"));
  EXPECT_FALSE(shown("mailMenu_close"));
  view->snapshot("mail_narrow_reader_more_menu");
  view->pressKey(Qt::Key_Escape);
  view->settle();
  ASSERT_FALSE(shown("mailMenu_star"));
  ASSERT_TRUE(view->click("mailReaderBack"));
  ASSERT_TRUE(
      waitUntil([this] { return !controller->openMessage && !shown("mailReader"); }, 20000));
  view->settle();
  EXPECT_TRUE(shown("mailRow_m1"));
  EXPECT_TRUE(shown("mailTopBar"));
}

// A reply written under the conversation brings itself into view once it is shown.
// A move to a folder chosen in the narrow reader's "Move to" leaves the reader once it is done.
TEST_F(MailViews, TheNarrowReaderLeavesWhenAMoveToAFolderIsDone) {
  ASSERT_NO_FATAL_FAILURE(openOnNarrowPage());
  const auto gate = std::make_shared<HeldAnswer>();
  repository->updateGate = gate;
  ASSERT_TRUE(view->click("mailMoveTo"));
  view->settle();
  ASSERT_TRUE(view->click("mailMenu_proj"));
  ASSERT_TRUE(waitUntil(
      [this] {
        return !repository->updates.isEmpty() && repository->updates.last().folderId == "proj";
      },
      20000));
  ASSERT_TRUE(
      waitUntil([this] { return !view->property("mailNarrowStack", "busy").toBool(); }, 20000));
  view->settle();
  EXPECT_TRUE(shown("mailReaderBack")) << "the reader stays while the move is under way";
  gate->complete();
  ASSERT_TRUE(
      waitUntil([this] { return !shown("mailReader") && !controller->openMessage; }, 20000));
  EXPECT_TRUE(shown("mailTopBar"));
}

TEST_F(MailViews, AnInlineReplyScrollsItselfIntoView) {
  load(1280, 620);
  waitListed();
  page()->open("m1");
  ASSERT_TRUE(waitUntil([this] { return !controller->opening && controller->openMessage; }));
  view->settle();
  QQuickItem* scroller = view->item("mailReaderScroll");
  ASSERT_TRUE(scroller);
  EXPECT_EQ(scroller->property("contentY").toDouble(), 0);
  ASSERT_TRUE(view->click("mailReply"));
  ASSERT_TRUE(waitUntil([this] { return shown("mailComposePane"); }, 20000));
  const auto end = [scroller] {
    return scroller->property("contentHeight").toDouble() - scroller->height();
  };
  ASSERT_TRUE(waitUntil(
      [&] { return end() > 0 && qAbs(scroller->property("contentY").toDouble() - end()) < 1; },
      20000));
  view->settle();
  QQuickItem* pane = view->item("mailComposePane");
  ASSERT_TRUE(pane);
  EXPECT_LE(pane->mapToItem(scroller, QPointF(0, pane->height())).y(), scroller->height() + 1);
  EXPECT_GE(pane->mapToItem(scroller, QPointF(0, 0)).y(), 0);
  view->snapshot("mail_inline_reply");
}

TEST_F(MailViews, AccessErrorsReplaceThePageAndOtherFailuresOfferARetry) {
  repository->mailbox = left(MailAccessFailure(MailAccessError::noMailbox, 403));
  load(1100);
  ASSERT_TRUE(waitUntil([this] { return controller->accessError.has_value(); }));
  view->settle();
  EXPECT_TRUE(shown("mailNotSetUp"));
  EXPECT_EQ(view->text("mailUnavailableTitle"), "No mailbox yet");
  EXPECT_FALSE(shown("mailRetry"));
  EXPECT_FALSE(shown("mailSidebarBox"));
  view->snapshot("mail_not_set_up");

  repository->mailbox = left(OtherFailure("down"));
  controller->accessError.reset();
  runTask(controller->loadMailbox());
  view->settle();
  EXPECT_FALSE(shown("mailNotSetUp"));
  EXPECT_TRUE(shown("mailSidebarBox"));
  EXPECT_TRUE(shown("mailListUnavailable"));
  EXPECT_EQ(view->property("mailListUnavailable", "chosen").toStringList().value(0),
            "Mail couldn't be loaded");
  EXPECT_TRUE(view->property("mailListUnavailable", "canRetry").toBool());
  view->snapshot("mail_unavailable");
}

TEST_F(MailViews, AnHtmlBodyShowsItsPicturesAndFoldsItsQuote) {
  MailMessageEntity open = repository->pages["in"].first();
  const QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
      "<circle cx='16' cy='16' r='14' fill='#0f766e'/></svg>";
  open.html =
      QStringLiteral(
          "<style>p{color:red}</style><p>Hello <b>Me</b>, the <a href=\"https://x.org\">"
          "plan</a>:</p><p><img src=\"%1\" width=\"48\" height=\"32\" alt=\"chart\"> "
          "<img src=\"data:image/svg+xml;base64,%2\" alt=\"logo\"> "
          "<img src=\"file:///etc/hostname\" alt=\"local file\"></p>"
          "<table><tr><td>a</td><td style=\"width:1px;background:#0f766e\">&nbsp;</td><td>b</td>"
          "</tr></table><div class=\"gmail_quote\">On Monday Ana wrote:<br>old words</div>")
          .arg(pngData(QColor(0xD9, 0x77, 0x06)), QString::fromLatin1(svg.toBase64()));
  QTextDocument* text = openHtml(open);
  ASSERT_TRUE(text);
  ASSERT_TRUE(shown("mailCard_m1"));
  const QString html = text->toHtml();
  EXPECT_TRUE(html.contains("mail-picture:"));  // pictures go through our factory
  EXPECT_FALSE(html.contains("file:"));         // the local one never loads
  EXPECT_TRUE(html.contains("local file"));     // its alternative text shows instead
  EXPECT_FALSE(html.contains(">logo<"));        // the SVG is drawn, not replaced
  EXPECT_FALSE(html.contains(">chart<"));
  EXPECT_TRUE(html.contains("bgcolor=\"#0f766e\""));  // the spacer cell shows as a divider
  EXPECT_FALSE(html.contains("color:red"));           // no style sheet of the message
  EXPECT_FALSE(text->toPlainText().contains("old words"));
  EXPECT_FALSE(shown("mailQuoted"));
  ASSERT_TRUE(view->click("mailQuoteToggle"));
  view->settle();
  EXPECT_TRUE(shown("mailQuoted"));
  view->snapshot("mail_html_body");
}

// The mail type is Inter with its open 4, 6 and 9 and its single-storey a: those letters are drawn
// with other outlines than plain Inter's, the rest with the same, and every text the page shows
// (list, reader, its menus) is set in it.
TEST_F(MailViews, EveryMailTextIsInInterWithItsCharacterVariants) {
  const QString family = MailTheme::instance().family;
  ASSERT_EQ(family, "Inter Mail");
  const QRawFont mail = QRawFont::fromFont(QFont(family, 40));
  const QRawFont plain = QRawFont::fromFont(QFont(QStringLiteral("Inter"), 40));
  ASSERT_EQ(mail.familyName(), family);
  ASSERT_EQ(plain.familyName(), "Inter");
  const auto outline = [](const QRawFont& font, QChar letter) {
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(letter));
    return glyphs.size() == 1 ? font.pathForGlyph(glyphs.first()) : QPainterPath();
  };
  for (const QChar letter : QStringLiteral("a469bkR5")) {
    SCOPED_TRACE(QString(letter).toStdString());
    const bool variant = QStringLiteral("a469").contains(letter);
    ASSERT_FALSE(outline(mail, letter).isEmpty());
    EXPECT_EQ(outline(mail, letter) == outline(plain, letter), !variant);
  }

  ASSERT_NO_FATAL_FAILURE(openReaderMenu());
  int texts = 0;
  const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (!item->isVisible()) return;
    const QVariant font = item->property("font");
    const QVariant text = item->property("text");
    const bool drawsText = item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
                           item->inherits("QQuickTextEdit");
    if (drawsText && !text.toString().isEmpty()) {
      ++texts;
      const QFont shown = font.value<QFont>();
      if (shown.family() != "monospace") {
        EXPECT_EQ(shown.family(), family)
            << item->metaObject()->className() << " " << item->objectName().toStdString() << ": "
            << text.toString().toStdString();
      }
    }
    for (QQuickItem* child : item->childItems()) walk(child);
  };
  walk(view->window()->contentItem());
  EXPECT_GT(texts, 20);
}

// The search field glows in the accent while it has the keyboard, and the glow goes with the focus.
TEST_F(MailViews, TheSearchFieldGlowsWhileFocused) {
  load(1280, 820);
  waitListed();
  QQuickItem* glow = view->item("mailSearchGlow");
  QQuickItem* box = view->item("mailSearchBox");
  QQuickItem* field = view->item("mailSearch");
  ASSERT_TRUE(glow && box && field);
  EXPECT_FALSE(glow->isVisible());
  ASSERT_TRUE(view->click("mailSearch"));
  ASSERT_TRUE(waitUntil([&] { return glow->isVisible() && glow->opacity() == 1; }));
  EXPECT_EQ(glow->width(), box->width() + 6);
  EXPECT_EQ(glow->property("color").value<QColor>().alphaF(),
            MailTheme::instance().accentGlow.alphaF());
  view->snapshot("mail_search_focused");
  field->setFocus(false);
  ASSERT_TRUE(waitUntil([&] { return !glow->isVisible(); }));
}

TEST_F(MailViews, TheReaderMenusUseTheMailEntryAndReportSpamInTheDangerColour) {
  ASSERT_NO_FATAL_FAILURE(openReaderMenu());
  const MailTheme& theme = MailTheme::instance();
  const struct {
    const char* value;
    const char* label;
    const char* icon;
    QColor tone;
  } table[] = {{"star", "Star", "star", theme.text},
               {"spam", "Report spam", "spam", theme.danger},
               {"close", "Close", "close", theme.text}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.value);
    QQuickItem* entry = view->item(QStringLiteral("mailMenu_") + row.value);
    ASSERT_TRUE(entry && entry->isVisible());
    EXPECT_EQ(entry->height(), 30);
    EXPECT_EQ(entry->property("text").toString(), row.label);
    EXPECT_EQ(entry->property("iconName").toString(), row.icon);
    EXPECT_EQ(entry->property("tone").value<QColor>(), row.tone);
  }
  view->snapshot("mail_reader_more_menu");
  ASSERT_TRUE(view->click("mailMenu_star"));
  ASSERT_TRUE(waitUntil([this] { return controller->openMessage->isStarred; }));
  EXPECT_EQ(repository->updates.last().isStarred, true);
  view->settle();
  EXPECT_EQ(view->text("mailMenu_star"), "Unstar");
}

// A card's menu stays with the member who opened it: answers arriving meanwhile (the mailbox's
// reload, a change to another card, to this card's own marks) update the open card in place and
// leave its menu open.
TEST_F(MailViews, ACardsMenuStaysOpenWhileAnswersArrive) {
  MailMessageEntity earlier = msg("m0", "t1");
  earlier.from = {"ana@x.org", "Ana Pop"};
  MailMessageEntity latest = repository->pages["in"].first();
  latest.isRead = true;
  repository->threadAnswer = {earlier, latest};
  load(1280, 820);
  waitListed();
  page()->open("m1");
  ASSERT_TRUE(waitUntil([this] {
    return !controller->opening && controller->thread.size() == 2 && !controller->changingFlags();
  }));
  view->settle();
  const QPointer<QQuickItem> card = view->item("mailCard_m1");
  ASSERT_TRUE(card);
  QQuickItem* more = card->findChild<QQuickItem*>("mailCardMore");
  const QPointer<QObject> menu = card->findChild<QObject*>("mailCardMenu");
  ASSERT_TRUE(more && menu);
  ASSERT_TRUE(view->click(more));
  view->settle();
  ASSERT_TRUE(menu->property("opened").toBool());
  const struct {
    const char* what;
    std::function<void()> answer;
    bool starred;
  } table[] = {
      {"the mailbox reloaded", [this] { page()->loadMailbox(); }, false},
      {"another card starred", [this] { page()->toggleStar("m0"); }, false},
      {"this card starred", [this] { page()->toggleStar("m1"); }, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    row.answer();
    ASSERT_TRUE(waitUntil([this] { return !controller->changingFlags(); }));
    view->settle();
    ASSERT_TRUE(card && menu);
    EXPECT_EQ(view->item("mailCard_m1"), card.data());
    EXPECT_TRUE(menu->property("opened").toBool());
    EXPECT_EQ(card->property("message").toMap().value("starred").toBool(), row.starred);
  }
}

TEST_F(MailViews, ALongSenderNameIsCutBeforeTheDateAndAShortOneIsNot) {
  load(1280, 820);
  waitListed();
  const struct {
    QString name;
    bool cut;
  } table[] = {{QStringLiteral("Ana Pop"), false},
               {QStringLiteral("Anastasia ").repeated(20) + QStringLiteral("Pop"), true}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.name.toStdString());
    MailMessageEntity open = repository->pages["in"].first();
    open.from.name = row.name;
    repository->pages["in"].first() = open;
    repository->threadAnswer = {open};
    runTask(controller->loadMessages());
    page()->open("m1");
    ASSERT_TRUE(waitUntil([this] { return !controller->opening && controller->openMessage; }));
    view->settle();
    QQuickItem* sender = view->item("mailCardSender");
    QQuickItem* date = view->item("mailCardDate");
    ASSERT_TRUE(sender && date);
    EXPECT_EQ(sender->property("truncated").toBool(), row.cut);
    const qreal senderEnd = sender->mapToScene(QPointF(sender->width(), 0)).x();
    EXPECT_LE(senderEnd, date->mapToScene(QPointF(0, 0)).x());
  }
  view->snapshot("mail_long_sender");
}

TEST_F(MailViews, PicturesFromTheWebWaitForTheMemberAndCanBeRememberedPerSender) {
  StubHttpServer web;
  const QByteArray png = pngPixel();
  web.on("GET", "/pixel", StubResponse::bytes(png, "image/png"));
  MailMessageEntity open = repository->pages["in"].first();
  open.html = QStringLiteral(
                  "<p>Hello<img src=\"%1\" alt=\"tracker\"> and <img src=\"%2\" alt=\"own\"></p>")
                  .arg(web.url("/pixel").toString(), pngData(Qt::red));
  QTextDocument* doc = openHtml(open);
  ASSERT_TRUE(doc);
  ASSERT_TRUE(shown("mailPicturesBar"));
  EXPECT_TRUE(doc->toPlainText().contains("tracker"));  // held: its text shows
  EXPECT_FALSE(doc->toPlainText().contains("own"));     // the mail's own shows
  EXPECT_EQ(web.requestCount(), 0);
  view->snapshot("mail_pictures_held");

  ASSERT_TRUE(view->click("mailPicturesShow"));
  ASSERT_TRUE(waitUntil([&] { return web.requestCount() == 1; }));
  ASSERT_TRUE(waitUntil([&] { return !doc->toPlainText().contains("tracker"); }));
  view->settle();
  EXPECT_FALSE(shown("mailPicturesBar"));
  EXPECT_FALSE(page()->card("m1").value("picturesAllowed").toBool());  // for this message only

  page()->alwaysShowPicturesFrom("m1");
  EXPECT_TRUE(page()->card("m1").value("picturesAllowed").toBool());
  EXPECT_FALSE(page()->card("m2").value("picturesAllowed").toBool());  // another sender
  QSettings().remove(QStringLiteral("mail/picturesFrom"));
}

// A hostile body, with `%1` for an address at the listener: what it names is asked for by the
// rich-text engine, the filter, or neither. Beside it, every body holds a picture from the web at
// "/img", so the member has a bar to press.
struct HostileBody {
  const char* name;
  const char* html;
  QStringList after;  // the listener's paths asked for once the member shows pictures
};

void PrintTo(const HostileBody& body, std::ostream* out) { *out << body.name; }

class MailViewsHostile : public MailViews, public ::testing::WithParamInterface<HostileBody> {};

TEST_P(MailViewsHostile, NothingIsFetchedBeforeTheMemberAsksAndOnlyItsPicturesAfter) {
  StubHttpServer web;
  const QByteArray png = pngPixel();
  web.on("GET", QRegularExpression(QStringLiteral(".*")), StubResponse::bytes(png, "image/png"));
  const QString base = web.url(QStringLiteral("/")).toString();
  MailMessageEntity open = repository->pages["in"].first();
  // `%2`: the same address with its first letter written as an entity.
  const QString spelt = QStringLiteral("&#x68;") + base.mid(1);
  open.html = QString::fromUtf8(GetParam().html).replace("%2", spelt).replace("%1", base) +
              QStringLiteral("<p>Seen <img src=\"%1img\" alt=\"tracker\"></p>").arg(base);
  QTextDocument* doc = openHtml(open);
  ASSERT_TRUE(doc);
  ASSERT_TRUE(shown("mailPicturesBar"));
  // Whatever the engine would load on opening has been asked for by now.
  view->settle();
  QCoreApplication::processEvents();
  view->settle();
  QStringList asked;
  for (const auto& request : web.requests()) asked << QString::fromUtf8(request.target);
  EXPECT_EQ(asked, QStringList()) << "fetched before the member asked";

  ASSERT_TRUE(view->click("mailPicturesShow"));
  const QStringList expected = QStringList{QStringLiteral("/img")} + GetParam().after;
  ASSERT_TRUE(waitUntil([&] { return web.requestCount() >= expected.size(); }));
  ASSERT_TRUE(waitUntil([&] { return !doc->toPlainText().contains("tracker"); }));
  view->settle();
  asked.clear();
  for (const auto& request : web.requests()) asked << QString::fromUtf8(request.target);
  asked.sort();
  QStringList sorted = expected;
  sorted.sort();
  EXPECT_EQ(asked, sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, MailViewsHostile,
    ::testing::Values(
        HostileBody{"StyleClosedWithABlank",
                    "<style>td{background-image:url(%1style)}</style ><table><tr><td>x</td></tr>"
                    "</table>",
                    {}},
        HostileBody{"StyleClosedInCapitalsOverALine",
                    "<STYLE>td{background-image:url(%1style)}</STYLE\n><table><tr><td>x</td></tr>"
                    "</table>",
                    {}},
        HostileBody{"StyleImportAndUrl",
                    "<style>@import url(%1import);p{background:url(%1url)}</style ><p>x</p>",
                    {}},
        HostileBody{"StyleInsideCommentAndCdata",
                    "<!-- a --><style><![CDATA[p{background:url(%1cdata)}]]></style\t><p>x</p>",
                    {}},
        HostileBody{"BackgroundAttributes",
                    "<body background=\"%1body\"><table background=\"%1table\"><tr>"
                    "<td background=\"%1cell\">x</td></tr></table></body>",
                    {}},
        HostileBody{"StyleAttributeWithEntities",
                    "<div style=\"background-image:&#x75;rl(%1entity)\">x</div>"
                    "<p style=\"background:u&#114;l(&quot;%1quoted&quot;)\">y</p>",
                    {}},
        HostileBody{"LinkedStyleSheet", "<link rel=stylesheet href=\"%1sheet\"><p>x</p>", {}},
        HostileBody{"SvgImage", "<svg><image href=\"%1svg\"/></svg><p>x</p>", {}},
        HostileBody{"VideoPoster", "<video poster=\"%1poster\"></video><p>x</p>", {}},
        HostileBody{
            "Srcset",
            "<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" srcset=\"%1srcset 2x\">",
            {}},
        HostileBody{"BaseAndRelativePicture",
                    "<base href=\"%1\"><img src=\"relative.png\" alt=\"rel\">",
                    {}},
        HostileBody{
            "MetaRefresh", "<meta http-equiv=refresh content=\"0;url=%1refresh\"><p>x</p>", {}},
        HostileBody{"ObjectEmbedIframe",
                    "<object data=\"%1object\"></object><embed src=\"%1embed\">"
                    "<iframe src=\"%1frame\"></iframe><p>x</p>",
                    {}},
        HostileBody{"PictureAddressWithEntities",
                    "<img src=\"%2spelt\" alt=\"spelt\">",
                    {QStringLiteral("/spelt")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailViews, TheComposePaneShowsItsErrors) {
  load(1280, 820);
  waitListed();
  ASSERT_TRUE(view->click("mailCompose"));
  view->settle();
  ASSERT_TRUE(shown("mailComposePane"));
  EXPECT_EQ(view->text("mailComposeTitle"), "New message");
  view->typeText("ana@x.org bob");  // the To input has the focus
  view->settle();
  ASSERT_TRUE(view->click("mailShowBcc"));
  view->settle();
  ASSERT_TRUE(view->click("mailSend"));
  view->settle();
  EXPECT_EQ(view->text("mailComposeError"),
            QStringLiteral("\u201cbob\u201d isn\u2019t an email address."));
  EXPECT_EQ(controller->draft->to.size(), 1);
  EXPECT_TRUE(repository->sent.isEmpty());
  view->snapshot("mail_compose_errors");
}

// The filter pop-up stays open while its choices change: each tap reads the folder again with the
// filter changed in that one choice, and "Clear filters" does nothing while nothing is chosen.
TEST_F(MailViews, TheFilterPanelChangesOneChoiceAtATimeAndClearsThemAll) {
  load(1280, 820);
  waitListed();
  ASSERT_TRUE(view->click("mailFilterButton"));
  view->settle();
  ASSERT_TRUE(shown("mailFilterPanel"));
  const qsizetype unfiltered = repository->pageRequests.size();
  ASSERT_TRUE(view->click("mailClearFilters"));
  view->settle();
  EXPECT_EQ(repository->pageRequests.size(), unfiltered);
  EXPECT_FALSE(shown("mailFilterDot"));

  const struct {
    const char* tap;
    MailFilter filter;
  } table[] = {{"mailFilterUnread", {true, false, false}},
               {"mailFilterOption_withAttachments", {true, true, false}},
               {"mailFilterAll", {false, true, false}},
               {"mailFilterOption_starred", {false, true, true}},
               {"mailClearFilters", {false, false, false}}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.tap);
    const qsizetype requests = repository->pageRequests.size();
    ASSERT_TRUE(view->click(row.tap));
    ASSERT_TRUE(waitUntil(
        [&] {
          return repository->pageRequests.size() > requests && !controller->loading &&
                 repository->pageRequests.last().filter == row.filter;
        },
        20000));
    view->settle();
    EXPECT_TRUE(controller->filter == row.filter);
    EXPECT_TRUE(shown("mailFilterPanel"));
    const bool any = row.filter.unread || row.filter.withAttachments || row.filter.starred;
    EXPECT_EQ(shown("mailFilterDot"), any);
    if (row.filter == MailFilter{false, true, true}) view->snapshot("mail_filter_panel");
  }
}

// The filter pop-up's frame stands on a soft shadow: just under its lower edge, what lies beneath
// is darker than it was before the pop-up opened.
TEST_F(MailViews, TheFilterPopUpCastsAShadow) {
  load(1280, 820);
  waitListed();
  const QImage before = view->window()->grabWindow();
  ASSERT_TRUE(view->click("mailFilterButton"));
  ASSERT_TRUE(waitUntil([this] { return shown("mailFilterPanel"); }));
  view->settle();
  QQuickItem* frame = view->item("mailFilterFrame");
  ASSERT_TRUE(frame);
  const QImage after = view->window()->grabWindow();
  const qreal scale = after.devicePixelRatio();
  const auto grey = [scale](const QImage& image, QPointF at) {
    return qGray(image.pixel((at * scale).toPoint()));
  };
  for (const qreal below : {2.0, 4.0}) {
    const QPointF at = frame->mapToScene(QPointF(frame->width() / 2, frame->height() + below));
    EXPECT_LT(grey(after, at), grey(before, at)) << below << " under the frame";
  }
  // Beside the frame, far from its edge, the list is as it was.
  const QPointF far = frame->mapToScene(QPointF(frame->width() / 2, frame->height() + 40));
  EXPECT_EQ(grey(after, far), grey(before, far));
  view->snapshot("mail_filter_shadow");
}

// The sidebar folds a group by its header and collapses to a rail that shows every row without
// headers; the list keeps its width meanwhile. The narrow layout's drawer never collapses and
// starts with every group open, while the collapsed choice stays with the controller.
TEST_F(MailViews, TheSidebarFoldsGroupsAndCollapsesToARailOfEveryRow) {
  load(1280, 820);
  waitListed();
  ASSERT_TRUE(shown("mailFolder_Projects"));
  ASSERT_TRUE(view->click("mailGroupTitle_Your folders"));
  view->settle();
  EXPECT_FALSE(shown("mailFolder_Projects"));
  EXPECT_TRUE(shown("mailFolder_Inbox"));

  QQuickItem* box = view->item("mailSidebarBox");
  QQuickItem* list = view->item("mailList");
  QQuickItem* reader = view->item("mailReader");
  ASSERT_TRUE(box && list && reader);
  const auto laidOut = [&](double sidebar) {
    return box->width() == sidebar && list->width() == 360 &&
           reader->x() == sidebar + 1 + 360 + 1 && reader->x() + reader->width() == 1280;
  };
  ASSERT_TRUE(laidOut(224));
  ASSERT_TRUE(view->click("mailCollapse"));
  ASSERT_TRUE(waitUntil([&] { return laidOut(56); }, 20000));
  view->settle();
  EXPECT_TRUE(controller->sidebarCollapsed);
  EXPECT_TRUE(shown("mailFolder_Projects"));
  for (const char* name : {"mailGroupTitle_Folders", "mailGroupTitle_Your folders",
                           "mailGroupNew_Your folders", "mailGroupNew_Tags", "mailMe"})
    EXPECT_FALSE(shown(name)) << name;
  EXPECT_EQ(view->property("mailCollapse", "tip").toString(), "Expand menu");
  view->snapshot("mail_sidebar_collapsed");

  // Narrow: the drawer's sidebar is expanded, with every group open and no collapse toggle.
  view->showAt(600, 820);
  ASSERT_TRUE(waitUntil([this] { return shown("mailFoldersButton"); }, 20000));
  ASSERT_TRUE(view->click("mailFoldersButton"));
  const auto drawerAt = [this](double position) {
    return view->property("mailDrawer", "position").toDouble() == position;
  };
  ASSERT_TRUE(waitUntil([&] { return drawerAt(1); }, 20000));
  view->settle();
  EXPECT_TRUE(shown("mailFolder_Projects"));
  EXPECT_TRUE(shown("mailGroupTitle_Your folders"));
  EXPECT_TRUE(shown("mailSettings"));
  EXPECT_FALSE(shown("mailCollapse"));
  EXPECT_TRUE(controller->sidebarCollapsed);
  view->snapshot("mail_narrow_drawer");
  ASSERT_TRUE(view->click("mailFolder_Archive"));
  ASSERT_TRUE(waitUntil([&] { return controller->folderId == "arch" && drawerAt(0); }, 20000));
  EXPECT_EQ(view->text("mailTitle"), "Archive");
}

// More folders than the sidebar's height holds: the groups scroll under the wheel until the last
// folder is in sight, in the wide sidebar and in the narrow layout's drawer alike.
TEST_F(MailViews, TheSidebarScrollsFoldersThatDoNotFit) {
  MailboxEntity box = *repository->mailbox;
  for (int i = 1; i <= 12; ++i)
    box.folders << MailFolderEntity{QStringLiteral("f%1").arg(i),
                                    QStringLiteral("Folder %1").arg(i), MailFolderKind::custom, 0,
                                    0};
  repository->mailbox = box;
  const struct {
    const char* layout;
    int width;
  } layouts[] = {{"wide", 1280}, {"narrow", 600}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.layout);
    load(layout.width, 600);
    waitListed();
    ASSERT_TRUE(waitUntil([this] { return view->item("mailFolder_Folder 12") != nullptr; }));
    if (layout.width < 900) {
      ASSERT_TRUE(view->click("mailFoldersButton"));
      ASSERT_TRUE(waitUntil(
          [this] { return view->property("mailDrawer", "position").toDouble() == 1; }, 20000));
    }
    view->settle();
    QQuickItem* groups = view->item("mailSidebarGroups");
    QQuickItem* last = view->item("mailFolder_Folder 12");
    ASSERT_TRUE(groups && last);
    const auto lastBottom = [&] { return last->mapToItem(groups, QPointF(0, last->height())).y(); };
    ASSERT_GT(lastBottom(), groups->height()) << "the last folder starts below the fold";
    const QPointF at = groups->mapToScene(QPointF(groups->width() / 2, groups->height() / 2));
    QWheelEvent wheel(at, view->window()->mapToGlobal(at), QPoint(), QPoint(0, -120 * 10),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->window(), &wheel);
    ASSERT_TRUE(waitUntil([&] { return lastBottom() <= groups->height(); }, 20000))
        << lastBottom() << " below " << groups->height();
    // Its scroll bar tells how far down the member is: a thumb shorter than the track, moved down.
    QQuickItem* bar = view->item("mailSidebarScrollBar");
    ASSERT_TRUE(bar);
    EXPECT_LT(bar->property("size").toReal(), 1);
    EXPECT_GT(bar->property("position").toReal(), 0);
    view->settle();
    view->snapshot(QStringLiteral("mail_sidebar_scrolled_%1").arg(QLatin1String(layout.layout)));
  }
}

// Typing in To shows the suggestions under it; the pointer highlights the row it is over and a
// click picks that row: a chip, an empty input that keeps the focus, and the menu gone.
TEST_F(MailViews, TheSuggestionsFollowThePointerAndAClickPicksOne) {
  repository->directory = {{"ana@x.org", "Ana Pop"}, {"andrei@x.org", "Andrei"}};
  load(1280, 820);
  waitListed();
  ASSERT_TRUE(view->click("mailCompose"));
  view->settle();
  view->typeText("an");  // the To input has the focus
  ASSERT_TRUE(waitUntil([this] { return shown("mailSuggestion_1"); }, 20000));
  view->settle();
  QQuickItem* input = view->item("mailRecipientText_to");
  QQuickItem* menu = view->item("mailSuggestions");
  ASSERT_TRUE(input && menu);
  EXPECT_GT(menu->mapToScene(QPointF(0, 0)).y(), input->mapToScene(QPointF(0, 0)).y());
  const MailTheme& theme = MailTheme::instance();
  const auto tint = [this](const char* row) {
    return view->property(row, "color").value<QColor>();
  };
  EXPECT_EQ(tint("mailSuggestion_0"), theme.checked) << "the first is highlighted at first";
  QQuickItem* second = view->item("mailSuggestion_1");
  QTest::mouseMove(view->window(), second->mapToScene(QPointF(40, 20)).toPoint());
  ASSERT_TRUE(waitUntil([&] { return tint("mailSuggestion_1") == theme.checked; }, 20000));
  EXPECT_EQ(tint("mailSuggestion_0"), theme.white);
  view->snapshot("mail_suggestions");
  ASSERT_TRUE(view->click("mailSuggestion_1"));
  ASSERT_TRUE(waitUntil([this] { return !shown("mailSuggestions"); }, 20000));
  ASSERT_EQ(controller->draft->to.size(), 1);
  EXPECT_EQ(controller->draft->to.first().email, "andrei@x.org");
  EXPECT_EQ(input->property("text").toString(), "");
  EXPECT_TRUE(input->hasActiveFocus());
}

// The pointer over a row shows its quick actions; once the row is dragged the pointer has left it
// for the drag card, and the row, faded in the list, shows them no more.
TEST_F(MailViews, DraggingARowOntoAFolderMovesIt) {
  load(1280, 820);
  waitListed();
  QQuickItem* row = view->item("mailRow_m2");
  QQuickItem* folder = view->item("mailFolder_Projects");
  ASSERT_TRUE(row && folder);
  QQuickItem* actions = row->findChild<QQuickItem*>("mailRowActions");
  ASSERT_TRUE(actions);
  QQuickWindow* window = view->window();
  const QPoint from = row->mapToScene(QPointF(150, 30)).toPoint();
  QTest::mouseMove(window, from);
  ASSERT_TRUE(waitUntil([&] { return actions->isVisible(); }));
  const QPoint to =
      folder->mapToScene(QPointF(folder->width() / 2, folder->height() / 2)).toPoint();
  pressAndMove(from, to);
  EXPECT_TRUE(page()->dragging());
  EXPECT_FALSE(actions->isVisible());
  EXPECT_FALSE(row->property("hovered").toBool());
  EXPECT_EQ(row->property("opacity").toReal(), 0.45);
  EXPECT_EQ(page()->dropAction(), "Move to Projects");
  EXPECT_TRUE(shown("mailDragCard"));
  EXPECT_EQ(view->text("mailWhereToText"), "Move to Projects");
  view->snapshot("mail_drag");
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
  view->settle();
  EXPECT_FALSE(page()->dragging());
  EXPECT_EQ(snacks, QStringList{"Conversation moved to Projects"});
  ASSERT_TRUE(waitUntil([this] { return !repository->updates.isEmpty(); }));
  EXPECT_EQ(repository->updates.first().folderId, "proj");
  EXPECT_EQ(repository->updates.first().id, "m2");
}

// The folder and tag rows stay the same items while the mailbox's counts change under them: a
// folder a row is dragged over stays the drop target when the mailbox is read again.
TEST_F(MailViews, TheSidebarKeepsItsRowsWhileTheMailboxChanges) {
  load(1280, 820);
  waitListed();
  const QPointer<QQuickItem> inbox = view->item("mailFolder_Inbox");
  const QPointer<QQuickItem> projects = view->item("mailFolder_Projects");
  const QPointer<QQuickItem> tag = view->item("mailTag_Clients");
  QQuickItem* row = view->item("mailRow_m2");
  ASSERT_TRUE(inbox && projects && tag && row);
  const QPoint from = row->mapToScene(QPointF(150, 30)).toPoint();
  const QPoint to =
      projects->mapToScene(QPointF(projects->width() / 2, projects->height() / 2)).toPoint();
  pressAndMove(from, to);
  ASSERT_EQ(page()->dropAction(), "Move to Projects");
  ASSERT_TRUE(repository->mailbox);
  for (auto& folder : repository->mailbox->folders) folder.unreadEmails += 3;
  page()->loadMailbox();
  ASSERT_TRUE(waitUntil([this] {
    const QVariantList custom = page()->customFolders();
    return !custom.isEmpty() && custom.first().toMap().value("count").toInt() == 4;
  }));
  view->settle();
  EXPECT_EQ(view->item("mailFolder_Inbox"), inbox.data());
  EXPECT_EQ(view->item("mailFolder_Projects"), projects.data());
  EXPECT_EQ(view->item("mailTag_Clients"), tag.data());
  ASSERT_TRUE(projects);
  EXPECT_TRUE(projects->property("hovered").toBool()) << "the folder is still the drop target";
  view->snapshot("mail_drag_counts_changed");
  EXPECT_EQ(page()->dropAction(), "Move to Projects");
  const qsizetype before = repository->updates.size();
  QTest::mouseRelease(view->window(), Qt::LeftButton, Qt::NoModifier, to);
  view->settle();
  ASSERT_TRUE(waitUntil([&] { return repository->updates.size() > before; }));
  EXPECT_EQ(repository->updates.last().folderId, "proj");
  EXPECT_EQ(repository->updates.last().id, "m2");
}

// Scrolled down the list, the member meets a changed row, a page that arrives and a row opened
// low in the list: the row at the top stays the same item at the same place, the opened one stays
// in sight, and a row dragged while an answer lands is still dragged.
TEST_F(MailViews, TheListKeepsItsPlaceAndItsRowsWhileTheyChange) {
  repository->pages["in"] = pageOf(30, "a");
  load(1280, 820);
  ASSERT_TRUE(
      waitUntil([this] { return !controller->loading && controller->messages.size() == 30; }));
  view->settle();
  QQuickItem* list = view->item("mailMessages");
  ASSERT_TRUE(list);
  list->setProperty("contentY", 900);
  view->settle();
  const QPointer<QQuickItem> top = topRow(list, "mailRow_");
  ASSERT_TRUE(top);
  const QString topName = top->objectName();
  const double topY = top->mapToItem(list, QPointF(0, 0)).y();
  ASSERT_NE(topName, "mailRow_a0");
  const auto stays = [&](const char* what) {
    SCOPED_TRACE(what);
    view->settle();
    EXPECT_EQ(list->property("contentY").toDouble(), 900);
    EXPECT_EQ(topRow(list, "mailRow_"), top.data());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->objectName(), topName);
    EXPECT_EQ(top->mapToItem(list, QPointF(0, 0)).y(), topY);
  };

  page()->toggleStar("a20");
  ASSERT_TRUE(waitUntil([this] { return !controller->changingFlags(); }));
  stays("a row starred");
  page()->toggleChecked("a21");
  stays("a row ticked");
  repository->pages["in"] = pageOf(60, "a").mid(30);
  page()->loadMore();
  ASSERT_TRUE(
      waitUntil([this] { return !controller->loadingMore && controller->messages.size() == 60; }));
  stays("the next page arrived");
  page()->clearChecked();
  // The lowest row in sight is opened.
  QQuickItem* low = nullptr;
  for (QQuickItem* row : QmlView::shownItems(list))
    if (row->objectName().startsWith("mailRow_") &&
        row->mapToItem(list, QPointF(0, row->height())).y() <= list->height() &&
        (!low || row->mapToItem(list, QPointF(0, 0)).y() > low->mapToItem(list, QPointF(0, 0)).y()))
      low = row;
  ASSERT_TRUE(low);
  const QPointer<QQuickItem> opened = low;
  page()->open(opened->objectName().mid(8));
  ASSERT_TRUE(waitUntil([this] { return !controller->opening && controller->openMessage; }));
  stays("a low row opened");
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->property("entry").toMap().value("selected").toBool());
  EXPECT_LE(opened->mapToItem(list, QPointF(0, opened->height())).y(), list->height());

  // A row dragged towards the folders while an answer about another row lands.
  QQuickWindow* window = view->window();
  const QPoint from = top->mapToScene(QPointF(150, 30)).toPoint();
  const QPoint to = from + QPoint(40, 40);
  pressAndMove(from, to);
  ASSERT_TRUE(page()->dragging());
  page()->toggleStar("a22");
  ASSERT_TRUE(waitUntil([this] { return !controller->changingFlags(); }));
  view->settle();
  EXPECT_TRUE(page()->dragging());
  EXPECT_TRUE(shown("mailDragCard"));
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
  view->settle();
  EXPECT_FALSE(page()->dragging());
}

}  // namespace

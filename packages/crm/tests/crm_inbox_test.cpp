/*
 * Runs the chat list controller, the row texts, the entries of a conversation and the page
 * hand-over against the stub CRM service. The list tests seed crm.conversations where they need
 * rows, then call started(), which registers a controller and returns once its all list has
 * loaded, so the first request in queries() is that load. From there they drive load, loadMore,
 * search or open and compare the rows shown with the queries the service received. The controller
 * sits in a shared registry under one tag, so TearDown takes it out again.
 */
#include "crm/crm_app_router.h"
#include "crm/inbox/crm_chats_controller.h"
#include "crm/inbox/crm_conversation_controller.h"
#include "crm_fixture.h"
#include "localization/translations.h"

#include "support/manual_clock.h"

namespace {
// The unread count cycles through 1, 2 and 0, so c1 has 1, c2 has 2 and c3 has none. The totals
// checked below rest on this.
Json conversation(int i, Json extra = Json::object()) {
  Json c{{"conversation_id", toStd(QStringLiteral("c%1").arg(i))},
         {"channel", "whatsapp"},
         {"title", toStd(QStringLiteral("Customer %1").arg(i))},
         {"unread_count", i % 3}};
  // Written last, so a key in extra replaces a default such as the title.
  for (const auto& [k, v] : extra.items()) c[k] = v;
  return c;
}

class CrmInboxTest : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    Translations::instance().changeLanguage("en");
  }
  void TearDown() override { ControllerRegistry::instance().remove<CrmChatsController>(kTag); }
  std::shared_ptr<CrmChatsController> started() {
    auto c = ControllerRegistry::instance().put(std::make_shared<CrmChatsController>(), kTag);
    EXPECT_TRUE(waitUntil([&] { return !c->listOf(CrmChatsFilter::all)->loading; }));
    return c;
  }
  QList<QStringList> queries() const {
    QList<QStringList> out;
    for (const auto& r : crm.requestsTo("integrations/conversations")) out << crmQuery(r);
    return out;
  }
  static inline const QString kTag = QStringLiteral("crm_chats_test");
};
}  // namespace

TEST_F(CrmInboxTest, EachFilterAsksForItsScopeAndState) {
  auto c = started();
  for (const auto filter :
       {CrmChatsFilter::mine, CrmChatsFilter::unassigned, CrmChatsFilter::closed})
    runTask(c->load(filter));
  // The closed list has no scope of its own: it is scope=all narrowed by state=done. A first page
  // carries no page parameter.
  EXPECT_EQ(queries(), (QList<QStringList>{{"scope=all"},
                                           {"scope=my", "state=open"},
                                           {"scope=unassigned", "state=open"},
                                           {"scope=all", "state=done"}}));
}

TEST_F(CrmInboxTest, PagesCountUnreadAndSkipRepeats) {
  for (int i = 1; i <= 25; ++i) crm.conversations << conversation(i);
  auto c = started();
  // Twenty of the 25 rows are loaded and more remain, hence the plus sign.
  EXPECT_EQ(c->countText(CrmChatsFilter::all), QStringLiteral("20+"));
  EXPECT_EQ(c->countText(CrmChatsFilter::closed), std::nullopt);  // never opened
  // Rows 21 to 25 carry 0+1+2+0+1 = 4 unread, so the total must grow once they are loaded.
  const qint64 firstPage = c->unreadTotal();
  // The next page repeats a row already shown: it is not listed twice.
  crm.conversations.insert(20, conversation(3));
  // With c3 inserted at index 20, the second page is c3 again and then c21 to c25: six rows, five
  // of them new, so 20 + 5 = 25.
  EXPECT_EQ(runTask(c->loadMore(CrmChatsFilter::all)), CrmLoadMore::noMore);
  EXPECT_EQ(c->visible(CrmChatsFilter::all).size(), 25);
  EXPECT_EQ(c->countText(CrmChatsFilter::all), QStringLiteral("25"));
  EXPECT_GT(c->unreadTotal(), firstPage);
  EXPECT_EQ(crmQuery(crm.requestsTo("integrations/conversations").last()),
            (QStringList{"scope=all", "page=2"}));
}

TEST_F(CrmInboxTest, ANextPageAfterAPullToRefreshIsDropped) {
  for (int i = 1; i <= 25; ++i) crm.conversations << conversation(i);
  auto c = started();
  auto gate = std::make_shared<StubGate>();
  Json late{{"results", Json::array({conversation(99)})}, {"next", nullptr}};
  // Had this page been applied after the refresh, c99 would be row 21 and its null next would end
  // the paging.
  crm.script("GET", "integrations/conversations", StubResponse::json(late).heldBy(gate), 1);
  auto paging = c->loadMore(CrmChatsFilter::all);
  // The refresh may start only once the scripted answer is held by the paging request, or the
  // refresh could take that answer itself.
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; }));
  runTask(c->load(CrmChatsFilter::all));
  gate->open();
  // The dropped page still reports success, not noMore, because its own next value no longer
  // speaks for the list.
  EXPECT_EQ(runTask(std::move(paging)), CrmLoadMore::success);
  EXPECT_EQ(c->visible(CrmChatsFilter::all).size(), 20);
  EXPECT_TRUE(c->listOf(CrmChatsFilter::all)->hasMore());
}

TEST_F(CrmInboxTest, SearchWaitsForTheLastKeyAndClearingRestoresAtOnce) {
  ManualClock clock;
  crm.conversations << conversation(1, {{"title", "Irina Pop"}})
                    << conversation(2, {{"title", "Ion Rusu"}, {"state", "done"}});
  auto c = started();
  auto current = [] { return CrmChatsFilter::all; };
  c->search(QStringLiteral("i"), current);
  clock.advance(std::chrono::milliseconds(200));
  // Typing again restarts the 350 ms wait. The first key came at 0 and this one at 200, so nothing
  // may go out at 350, and the request is due at 550.
  c->search(QStringLiteral("ir "), current);
  clock.advance(std::chrono::milliseconds(349));
  EXPECT_EQ(queries().size(), 1);
  clock.advance(std::chrono::milliseconds(1));
  // The service sees a request before its answer is applied, so the wait also needs loading to be
  // over.
  ASSERT_TRUE(
      waitUntil([&] { return queries().size() == 2 && !c->listOf(CrmChatsFilter::all)->loading; }));
  // The typed text is trimmed before it is sent.
  EXPECT_EQ(queries().last(), (QStringList{"scope=all", "search=ir"}));
  EXPECT_EQ(c->visible(CrmChatsFilter::all).size(), 1);
  // The same search with a trailing space asks nothing more.
  c->search(QStringLiteral("ir  "), current);
  // Longer than the 350 ms wait, so a search that was still pending would have gone out by now.
  clock.advance(std::chrono::milliseconds(400));
  // A tab opened for the first time during the search loads its search results.
  c->open(CrmChatsFilter::closed);
  ASSERT_TRUE(waitUntil([&] { return queries().size() == 3; }));
  EXPECT_EQ(queries().last(), (QStringList{"scope=all", "state=done", "search=ir"}));
  // Clearing shows the unfiltered rows at once, with no request.
  c->search(QString(), current);
  // Checked with no clock step or wait in between: the rows must come from what the controller
  // already holds.
  EXPECT_EQ(c->visible(CrmChatsFilter::all).size(), 2);
  clock.advance(std::chrono::milliseconds(400));
  EXPECT_EQ(queries().size(), 3);
  // Counts both unfiltered rows, c1 with 1 and c2 with 2, not just the one the search had found.
  EXPECT_EQ(c->unreadTotal(), 1 + 2);
}

TEST_F(CrmInboxTest, RowTimesAndPreviews) {
  const QDateTime now(QDate(2026, 1, 10), QTime(12, 0));
  EXPECT_EQ(crmChatTime(std::nullopt, now), QString());
  EXPECT_EQ(crmChatTime(QDateTime(QDate(2026, 1, 10), QTime(8, 5)), now), QStringLiteral("08:05"));
  // Only 13 hours earlier, but on the previous calendar day: the date decides, not the elapsed
  // time.
  EXPECT_EQ(crmChatTime(QDateTime(QDate(2026, 1, 9), QTime(23, 0)), now),
            QStringLiteral("Yesterday"));
  EXPECT_EQ(crmChatTime(QDateTime(QDate(2026, 1, 6), QTime(9, 0)), now), QStringLiteral("Tue"));
  // Exactly seven days back. Both days are Saturdays, so a bare weekday would be ambiguous and the
  // date is shown instead.
  EXPECT_EQ(crmChatTime(QDateTime(QDate(2026, 1, 3), QTime(9, 0)), now), QStringLiteral("3 Jan"));
  EXPECT_EQ(crmChatTime(QDateTime(QDate(2025, 12, 20), QTime(9, 0)), now),
            QStringLiteral("20 Dec 2025"));
  // Last December seen early in January: the weekday while under a week old.
  EXPECT_EQ(crmChatTime(QDateTime(QDate(2025, 12, 30), QTime(9, 0)),
                        QDateTime(QDate(2026, 1, 3), QTime(9, 0))),
            QStringLiteral("Tue"));

  CrmConversationEntity c;
  c.lastMessageText = QStringLiteral("  **Hello**\n  there  ");
  EXPECT_EQ(crmChatPreview(c), QStringLiteral("Hello there"));
  // Nothing is left once the bold marks are dropped, so the attachment count takes over.
  c.lastMessageText = QStringLiteral("**");
  c.lastMessageAttachmentsCount = 2;
  EXPECT_EQ(crmChatPreview(c), QStringLiteral("2 attachments"));
  // Deletion wins over both the text and the attachments, which are still set here.
  c.lastMessageIsDeleted = true;
  EXPECT_EQ(crmChatPreview(c), QStringLiteral("This message was deleted"));
}

TEST(CrmConversationTexts, DaySeparatorsAndEscapedBold) {
  auto message = [](qint64 id, std::optional<QDateTime> at) {
    CrmMessageEntity m;
    m.id = id;
    m.createdAt = std::move(at);
    return m;
  };
  const QDateTime day1(QDate(2026, 3, 2), QTime(10, 0)), day0(QDate(2026, 3, 1), QTime(9, 0));
  // The list runs newest first: two messages on 2 March, one without a time, one on 1 March.
  const QList<CrmMessageEntity> messages{message(4, day1), message(3, day1.addSecs(-60)),
                                         message(2, std::nullopt), message(1, day0)};
  auto kinds = [&](bool hasNext, bool taken) {
    QString out;
    // An entry becomes the letter at its kind's number (0 t, 1 m, 2 s, 3 p), so reordering the
    // enum changes both expected strings.
    for (const auto& e : crmConversationEntries(messages, hasNext, taken))
      out += QStringLiteral("tmsp").at(int(e.kind));
    return out;
  };
  // Bottom up: a separator above the older of the two same-day messages; none of its own for the
  // message without a time; the oldest loaded day waits while older pages remain.
  EXPECT_EQ(kinds(false, false), QStringLiteral("mmsmms"));
  // With both flags on, t comes first, at the bottom, and p stands last in place of the separator
  // for 1 March.
  EXPECT_EQ(kinds(true, true), QStringLiteral("tmmsmmp"));
}

// The router hands a conversation to its page by id only while the push lasts: a page made after
// it ended finds nothing, so the handed conversations never pile up.
TEST_F(CrmInboxTest, AConversationIsHandedToItsPageOnlyWhileThePushLasts) {
  SheetDesk desk;
  CrmConversationEntity conversation;
  conversation.id = QStringLiteral("c-handed");
  conversation.channel = conversation.channelCode = QStringLiteral("whatsapp");
  // The task stays pending until the desk answers the push, which keeps the hand-over alive for
  // the first check.
  auto opening = CrmAppRouter::openConversationPage(conversation);
  ASSERT_EQ(desk.pushes.size(), 1);
  auto pageFor = [](const QString& id) {
    auto model = std::make_unique<CrmConversationModel>();
    // The id has to be set before componentComplete(), as on a real page.
    model->setConversationId(id);
    model->componentComplete();
    return model;
  };
  EXPECT_TRUE(pageFor(conversation.id)->controller()) << "the open push hands it over";
  desk.answer(QVariant());
  // The push counts as over only when this task has finished, so it must run to its end before the
  // second look-up.
  runTask(std::move(opening));
  EXPECT_FALSE(pageFor(conversation.id)->controller());
}

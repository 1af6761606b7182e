// What the mail panes read: the rows' writers text, "To:" rule and avatar, date labels and the
// result count, folder numbers, the reader's cards and the drag and drop rules.
#include "mail/mail_page_model.h"

#include <gtest/gtest.h>

#include "mail_fakes.h"
#include "support/async.h"
#include "support/printers.h"

namespace {
using namespace mailtest;

// Runs a real MailController and MailPageModel over a fake repository and reads back the maps the
// panes would show. A test fills the repository, start() has the controller load it, and the model
// builds rows, folders and cards from the controller's current state; actions on the model travel
// the other way and end up in the repository's updates. Loading is asynchronous, so tests wait for
// a condition before reading. Some tests write the controller's fields directly to check the
// model's rules without another load.
MailAddressEntity addr(const QString& email, const QString& name = {}) { return {email, name}; }

class MailPageModelTest : public ::testing::Test {
protected:
  // The fixture's members exist before this runs, so the controller was built with a locator that
  // had no registrations from here. They must be in place, and the mailbox filled, before start()
  // is called.
  void SetUp() override {
    locator.registerLazy<MailRepository>([this] { return repository; });
    initMailDomain(locator);
    repository->mailbox =
        mailboxWith({MailFolderEntity{"in", "Inbox", MailFolderKind::inbox, 4, 9},
                     MailFolderEntity{"starred", "Starred", MailFolderKind::starred, 2, 3},
                     MailFolderEntity{"dr", "Drafts", MailFolderKind::drafts, 1, 5},
                     MailFolderEntity{"sent", "Sent", MailFolderKind::sent, 0, 7},
                     MailFolderEntity{"arch", "Archive", MailFolderKind::archive, 2, 8},
                     MailFolderEntity{"tr", "Trash", MailFolderKind::trash, 0, 1},
                     MailFolderEntity{"proj", "Projects", MailFolderKind::custom, 3, 4}});
  }
  // Fill any other repository data the first load needs before calling this. The wait covers both
  // the mailbox and the list, since either may finish last. A failed ASSERT here only leaves this
  // helper, and the calling test goes on.
  void start(const QList<MailMessageEntity>& inbox) {
    repository->pages["in"] = inbox;
    controller->start();
    ASSERT_TRUE(waitUntil([this] { return controller->mailbox && !controller->loading; }));
  }
  QVariantMap rowOf(const QString& id) { return model.row(id); }

  // Declaration order matters: the controller is built from the locator and the model from the
  // controller, and they are destroyed in reverse.
  ServiceLocator locator;
  std::shared_ptr<FakeMailRepository> repository = std::make_shared<FakeMailRepository>();
  std::shared_ptr<MailController> controller = std::make_shared<MailController>(locator);
  MailPageModel model{controller};
};

TEST_F(MailPageModelTest, TheFirstLineNamesTheWritersWithTheMemberLast) {
  const MailAddressEntity me = addr("me@example.com", "Me");
  const MailAddressEntity ana = addr("ana@x.org", "Ana");
  // A blank name counts as no name, so the address is shown for it.
  const MailAddressEntity bob = addr("bob@x.org", " ");
  struct Row {
    QList<MailAddressEntity> senders;
    MailAddressEntity from;
    QList<MailAddressEntity> to;
    QString first;
    QString avatar;
  };
  // The member is recognised whatever the letter case and moves to the end as "me". The "To:" form
  // needs From to equal the own address exactly, as in the last row; the second row differs in
  // case, so it says "me", though its avatar is still the recipient's. With no senders, From
  // stands in.
  const QList<Row> table{
      {{ana, addr("ME@EXAMPLE.COM"), bob}, ana, {}, "Ana, bob@x.org, me", "ana@x.org"},
      {{me}, addr("Me@Example.com"), {ana}, "me", "ana@x.org"},  // not exactly the own address
      {{}, ana, {}, "Ana", "ana@x.org"},
      {{}, bob, {}, "bob@x.org", "bob@x.org"},
      {{ana, me}, me, {bob, ana}, "To: bob@x.org, Ana", "bob@x.org"},  // the member wrote it
  };
  QList<MailMessageEntity> list;
  for (int i = 0; i < table.size(); ++i) {
    // The id is the table index, so each row can be found again whatever order the model lists
    // them in.
    MailMessageEntity m = msg(QString::number(i));
    m.senders = table[i].senders;
    m.from = table[i].from;
    m.to = table[i].to;
    list << m;
  }
  start(list);
  for (int i = 0; i < table.size(); ++i) {
    const QVariantMap row = rowOf(QString::number(i));
    EXPECT_EQ(row["firstPlain"].toString(), table[i].first) << i;
    EXPECT_EQ(row["avatar"].toMap()["email"].toString(), table[i].avatar) << i;
  }
}

TEST_F(MailPageModelTest, InSentRowsNameTheRecipients) {
  repository->pages["sent"] = {[] {
    MailMessageEntity m = msg("s1");
    m.from = addr("me@example.com");
    m.to = {addr("a@x.org", "A"), addr("b@x.org", "B")};
    return m;
  }()};
  start({});
  controller->selectFolder("sent");
  // The Inbox was empty, so a non-empty list proves that the Sent page has arrived; the loading
  // flag alone would not tell the two apart.
  ASSERT_TRUE(
      waitUntil([this] { return !controller->loading && !controller->messages.isEmpty(); }));
  EXPECT_EQ(rowOf("s1")["firstPlain"].toString(), "To: A, B");
  EXPECT_EQ(rowOf("s1")["avatar"].toMap()["email"].toString(), "a@x.org");
}

TEST_F(MailPageModelTest, LabelsRepeatWhenTheOrderReturnsToAGroupAndSearchesCountResults) {
  const QDateTime now = QDateTime::currentDateTime();
  QList<MailMessageEntity> list = pageOf(3, "m");
  list[0].date = now;
  // 40 days is longer than any month, so this date falls in an earlier month on whatever day the
  // test runs and separates the two messages of today.
  list[1].date = now.addDays(-40);
  list[2].date = now;
  start(list);
  QStringList kinds;
  for (const QVariant& e : model.entries()) {
    const QVariantMap m = e.toMap();
    kinds << (m["type"] == "label" ? m["text"].toString() : QStringLiteral("row"));
  }
  // Three labels and three rows alternate, which puts the third label at index 4.
  ASSERT_EQ(kinds.size(), 6);
  EXPECT_EQ(kinds[0], "Today");
  EXPECT_EQ(kinds[4], "Today");  // the group comes back, so does its label

  const struct {
    int shown;
    bool more;
    const char* label;
  } table[] = {{1, false, "1 result"},
               {1, true, "1+ results"},
               {7, false, "7 results"},
               {30, true, "30+ results"},
               {0, false, "0 results"}};
  // Setting the query directly puts the model in its search state without running a search, so the
  // loop can supply the results itself.
  controller->query = "x";
  for (const auto& row : table) {
    controller->messages = pageOf(row.shown, "r");
    controller->hasMore = row.more;
    EXPECT_EQ(model.entries().first().toMap()["text"].toString(), row.label);
    // One count label replaces the date labels, and it stays when there are no results: 7 messages
    // give 8 entries, 0 give 1.
    EXPECT_EQ(model.entries().size(), row.shown + 1);
  }
  // A query of spaces only is treated as no search; otherwise the outer spaces are trimmed before
  // the text is quoted.
  controller->query = "   ";
  EXPECT_EQ(model.emptyTitle(), "Nothing here");
  controller->query = " zz ";
  EXPECT_EQ(model.emptyText(), "No message matches \"zz\".");
}

TEST_F(MailPageModelTest, FolderRowsShowTheirNumbersByKind) {
  start({});
  QMap<QString, QPair<qint64, qint64>> numbers;  // name -> pill, count
  for (const auto& list : {model.folders(), model.customFolders()})
    for (const QVariant& f : list)
      numbers[f.toMap()["name"].toString()] = {f.toMap()["pill"].toLongLong(),
                                               f.toMap()["count"].toLongLong()};
  // From the pairs given in SetUp, Inbox shows its first number as the pill, Drafts its second as
  // the count, and Archive and Projects their first as the count. The others show nothing: a
  // missing key also reads as 0 here.
  const QMap<QString, QPair<qint64, qint64>> expected{
      {"Inbox", {4, 0}},   {"Starred", {0, 0}}, {"Drafts", {0, 5}},  {"Sent", {0, 0}},
      {"Archive", {0, 2}}, {"Trash", {0, 0}},   {"Projects", {0, 3}}};
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(model.customFolders().size(), 1);
}

TEST_F(MailPageModelTest, DropsFollowTheFolderRules) {
  QList<MailMessageEntity> list = pageOf(3, "m");
  list[0].isStarred = true;
  list[1].isStarred = true;
  start(list);
  // Only the current folder changes; the loaded rows stay, so m0 is dragged as if it were listed
  // in Archive.
  controller->folderId = "arch";  // dragging out of the archive
  model.startDrag("m0");
  // m0 is not checked, so it travels alone. The folder it comes from refuses it, as do Drafts and
  // Sent, and Starred refuses it because it already has a star.
  const struct {
    const char* folder;
    bool accepts;
    const char* action;
  } onlyStarred[] = {{"arch", false, ""},
                     {"in", true, "Move to Inbox"},
                     {"dr", false, ""},
                     {"sent", false, ""},
                     {"starred", false, ""},
                     {"proj", true, "Move to Projects"},
                     {"tr", true, "Move to Trash"}};
  for (const auto& row : onlyStarred) {
    EXPECT_EQ(model.dragEnter(row.folder), row.accepts) << row.folder;
    EXPECT_EQ(model.dropAction(), row.action) << row.folder;
    model.dragLeave(row.folder);
    EXPECT_EQ(model.dropAction(), "") << row.folder;
  }
  model.endDrag();
  // Three checked, one of them unstarred: the Starred folder accepts and counts all three.
  for (const QString id : {"m0", "m1", "m2"}) model.toggleChecked(id);
  // Dragging a checked row takes the whole checked set along. m1 is already starred, but m2 in the
  // same set is not, which is enough for Starred to accept.
  model.startDrag("m1");
  EXPECT_EQ(model.dragCount(), 3);
  EXPECT_TRUE(model.dragEnter("starred"));
  EXPECT_EQ(model.dropAction(), "Star");
  EXPECT_EQ(model.drop("starred"), "3 conversations starred");
  model.endDrag();
  EXPECT_FALSE(model.dragging());
  // With the checks cleared, m2 is dragged alone and the message turns singular.
  model.clearChecked();
  model.startDrag("m2");
  // No dragEnter comes first: drop() works from the folder it is given.
  EXPECT_EQ(model.drop("proj"), "Conversation moved to Projects");
  ASSERT_TRUE(waitUntil([this] { return !repository->updates.isEmpty(); }));
}

TEST_F(MailPageModelTest, TheReaderExpandsTheLastMessageAndFoldsQuotes) {
  MailMessageEntity first = msg("a", "t");
  first.body = "Hello\nOn Mon, 1 Jan 2026, Ana wrote:\n> earlier";
  first.from = addr("ana@x.org", "Ana");
  first.to = {addr("ME@example.com")};
  MailMessageEntity second = msg("b", "t");
  second.html = "<p>Hi</p><div class=\"gmail_quote\">old</div><!-- x -->";
  second.cc = {addr("bob@x.org", "Bob")};
  // Only the second message is in the list; the first reaches the reader through the thread
  // answer.
  start({second});
  repository->threadAnswer = {first, second};
  model.open("b");
  ASSERT_TRUE(waitUntil([this] { return controller->thread.size() == 2 && !controller->opening; }));
  const QVariantMap reading = model.reading();
  const QVariantList cards = reading["messages"].toList();
  ASSERT_EQ(cards.size(), 2);
  EXPECT_FALSE(cards[0].toMap()["expanded"].toBool());
  EXPECT_TRUE(cards[1].toMap()["expanded"].toBool());
  EXPECT_EQ(cards[0].toMap()["summary"].toString(), "to me");
  EXPECT_EQ(cards[1].toMap()["summary"].toString(), "cc Bob");
  // The line that introduces the quote is folded together with it, so only "Hello" stays in view.
  // Plain text gives lists of strings, whereas the HTML card below gives one string for each part.
  EXPECT_EQ(cards[0].toMap()["main"].toStringList(), QStringList{"Hello"});
  EXPECT_EQ(cards[0].toMap()["folded"].toStringList(),
            QStringList{"On Mon, 1 Jan 2026, Ana wrote:\n> earlier"});
  // The HTML comment after the quote turns up in neither part.
  EXPECT_EQ(cards[1].toMap()["main"].toString(), "<p>Hi</p>");
  EXPECT_EQ(cards[1].toMap()["folded"].toString(), "<div class=\"gmail_quote\">old</div>");
  EXPECT_FALSE(reading["replyAll"].toBool());  // one address in To and Cc together
}

TEST_F(MailPageModelTest, MarkingUnreadRightAfterOpeningLeavesTheMessageUnread) {
  // The reader's "Mark as unread" while the opening's own mark-read is still unanswered: the two
  // never cross on the server, and the member's flag is the one that stays, also after a reload.
  const struct {
    const char* name;
    MailMessageEntity message;
    QList<bool> sent;  // the read flags asked of the server, in order
  } table[] = {
      {"a single message", msg("one", std::nullopt, false), {true, false}},
      // Its mark-read waits for the conversation, which has not come back yet: never sent.
      {"a conversation", msg("two", QStringLiteral("t"), false), {false}},
  };
  start({table[0].message, table[1].message});
  repository->threadAnswer = {table[1].message};
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const QString id = row.message.id;
    // Each row checks the complete sequence of its own requests, so those of the previous row must
    // go first.
    repository->updates.clear();
    // Both gates must be set before open(), so that the answers to the update and to the
    // conversation stay held until complete() is called.
    repository->updateGate = std::make_shared<HeldAnswer>();
    repository->threadGate = std::make_shared<HeldAnswer>();
    model.open(id);
    // There is deliberately no wait after open(): the unread request has to arrive while the
    // opening is still under way.
    model.markUnreadAndClose(id);
    EXPECT_LE(repository->updates.size(), 1);  // nothing sent over an unanswered change
    repository->updateGate->complete();
    repository->threadGate->complete();
    // All three must hold: the number of requests, the flag on the server and the row. A message
    // the server has no flag for counts as read, so a missing entry cannot pass.
    ASSERT_TRUE(waitUntil([&] {
      return repository->updates.size() == row.sent.size() &&
             repository->serverRead.value(id, true) == false && rowOf(id)["unread"].toBool();
    }));
    QList<bool> sent;
    for (const auto& u : repository->updates) sent << u.isRead.value_or(true);
    EXPECT_EQ(sent, row.sent);
    EXPECT_TRUE(model.reading().isEmpty());  // the reader closed
    // A reload takes the list from the repository again, which shows that the unread flag was not
    // merely a local change.
    runTask(controller->loadMessages());
    EXPECT_TRUE(rowOf(id)["unread"].toBool());
  }
}

TEST_F(MailPageModelTest, ConversationCardsFollowStarAndReadChanges) {
  const MailMessageEntity first = msg("c1", QStringLiteral("t"));
  const MailMessageEntity second = msg("c2", QStringLiteral("t"));
  // c1 is left out of the list on purpose: its card exists only through the conversation, so the
  // toggles must work on the thread's own copy.
  start({second});
  repository->threadAnswer = {first, second};
  model.open("c2");
  ASSERT_TRUE(waitUntil([this] { return controller->thread.size() == 2 && !controller->opening; }));
  auto card = [this](const char* key) { return model.card("c1")[key].toBool(); };
  // The steps build on one another, each starting from the state the last one left. The card shows
  // "unread" while the server is asked for isRead, so the two values are opposite in the read
  // steps: unread true goes with isRead false.
  const struct {
    const char* action;
    const char* key;
    bool shown;
    std::optional<bool> asked;  // what the server was asked to set
  } steps[] = {
      {"star", "starred", true, true},
      {"star", "starred", false, false},
      {"read", "unread", true, false},
      {"read", "unread", false, true},
  };
  for (const auto& step : steps) {
    const auto before = repository->updates.size();
    if (QLatin1String(step.action) == QLatin1String("star"))
      model.toggleStar("c1");
    else
      model.toggleRead("c1");
    ASSERT_TRUE(waitUntil([&] { return card(step.key) == step.shown; })) << step.action;
    // Each toggle must send exactly one request.
    ASSERT_EQ(repository->updates.size(), before + 1);
    const auto& asked = repository->updates.last();
    // Both flags are optional, so a request that left the toggled one unset would not equal the
    // expected value.
    EXPECT_EQ(QLatin1String(step.action) == QLatin1String("star") ? asked.isStarred : asked.isRead,
              step.asked);
  }
}

}  // namespace

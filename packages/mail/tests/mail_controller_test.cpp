/*
 * Drives MailController through an in-memory repository and checks two sides of each action: the
 * state the controller then shows and the calls the repository recorded. A test sets the fake's
 * answers first, starts or loads the controller, acts, and then waits for the list to settle or
 * runs the returned task to its end. Answers can be held behind a gate, which lets a test look at
 * the controller while a request is still pending. The MailDraft tests need no controller and
 * check what a draft derives from the message it answers.
 */
#include "mail/mail_controller.h"

#include "mail_domain/injector.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QTimer>

#include "mail_fakes.h"
#include "support/async.h"
#include "support/signed_in_member.h"

namespace {
using namespace mailtest;

// GoogleTest builds a new fixture for each test, so the pages, gates and recorded calls set in one
// test never reach another.
class MailControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The lambda hands out the same fake the tests hold, so answers set on it later, even in the
    // middle of a test, are the ones the controller gets.
    locator.registerLazy<MailRepository>([this] { return repository; });
    initMailDomain(locator);
    // The folder ids are the keys for the fake's pages and gates. A folder without an entry in
    // pages answers with an empty list, so a test fills just the folders it looks at.
    repository->mailbox =
        mailboxWith({MailFolderEntity{"in", "Inbox", MailFolderKind::inbox, 0, 0},
                     MailFolderEntity{"starred", "Starred", MailFolderKind::starred, 0, 0},
                     MailFolderEntity{"scheduled", "Scheduled", MailFolderKind::scheduled, 0, 0},
                     MailFolderEntity{"arch", "Archive", MailFolderKind::archive, 0, 0},
                     MailFolderEntity{"mine", "Mine", MailFolderKind::custom, 0, 0}});
  }

  // Starts the controller and waits for its first list.
  void start() {
    // Waiting for both the mailbox and the end of loading means a test goes on with the folders
    // known and the first list request already counted.
    controller->start();
    ASSERT_TRUE(waitUntil([this] { return controller->mailbox && !controller->loading; }));
  }

  // Members are initialized in the order they are declared, so the locator has to stand before the
  // controller that is built with it. The controller gets it while it is still empty; SetUp
  // registers the repository and the domain afterwards, before a test body uses them.
  ServiceLocator locator;
  std::shared_ptr<FakeMailRepository> repository = std::make_shared<FakeMailRepository>();
  std::shared_ptr<MailController> controller = std::make_shared<MailController>(locator);
};

TEST_F(MailControllerTest, TheFirstLoadSelectsTheInboxAndKeepsASelectionThatStillExists) {
  repository->pages["in"] = pageOf(2, "i");
  start();
  EXPECT_EQ(controller->folderId, "in");
  EXPECT_EQ(controller->messages.size(), 2);
  controller->selectFolder("mine");
  ASSERT_TRUE(waitUntil([this] { return !controller->loading; }));
  // Counted only after the folder change has finished loading, so its own request is included and
  // an extra one could come only from the mailbox reload.
  const auto requests = repository->pageRequests.size();
  runTask(controller->loadMailbox());
  EXPECT_EQ(controller->folderId, "mine");
  EXPECT_EQ(repository->pageRequests.size(), requests);  // not reloaded
}

TEST_F(MailControllerTest, AFirstLoadRefusedForAccessShowsWhy) {
  // The two kinds of failure exclude each other: a refusal of access sets accessError and leaves
  // loadFailed false, while another failure sets loadFailed and must also clear the accessError
  // left by the first attempt.
  repository->mailbox = left(MailAccessFailure(MailAccessError::mailboxSuspended, 403));
  runTask(controller->loadMailbox());
  EXPECT_EQ(controller->accessError, MailAccessError::mailboxSuspended);
  EXPECT_FALSE(controller->loadFailed);
  EXPECT_FALSE(controller->loading);
  repository->mailbox = left(OtherFailure("down"));
  runTask(controller->loadMailbox());
  EXPECT_EQ(controller->accessError, std::nullopt);
  EXPECT_TRUE(controller->loadFailed);
}

TEST_F(MailControllerTest, ASlowPageOfAnEarlierFolderIsDropped) {
  repository->pages["in"] = pageOf(1, "i");
  start();
  repository->pages["arch"] = pageOf(3, "a");
  repository->pages["mine"] = pageOf(2, "m");
  auto slow = std::make_shared<HeldAnswer>();
  // The fake looks up the gate when a request arrives, so it has to be in place before the folder
  // is selected.
  repository->held["arch"] = slow;
  controller->selectFolder("arch");
  controller->selectFolder("mine");
  ASSERT_TRUE(waitUntil([this] { return !controller->loading; }));
  EXPECT_EQ(controller->messages.size(), 2);
  slow->complete();
  // The fake records a request before it waits at the gate, so three stands for Inbox, Archive and
  // Mine, whether or not the held one has been answered.
  ASSERT_TRUE(waitUntil([this] { return repository->pageRequests.size() == 3; }));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // Ids tell whose page is shown: m0 is from Mine, while a0 would mean the late Archive page had
  // replaced it.
  EXPECT_EQ(controller->messages.first().id, "m0");
  EXPECT_EQ(controller->folderId, "mine");
}

TEST_F(MailControllerTest, LettersTypedTogetherMakeOneRequestWithAllOfThem) {
  start();
  const auto before = repository->pageRequests.size();
  // The query changes at once with each call, while the request is put off until the typing
  // pauses. Three calls therefore leave "abc" as the query and add one request, which carries the
  // whole text.
  controller->search("a");
  controller->search("ab");
  controller->search("abc");
  EXPECT_EQ(controller->query, "abc");
  ASSERT_TRUE(waitUntil([&] { return repository->pageRequests.size() == before + 1; }));
  ASSERT_TRUE(waitUntil([this] { return !controller->loading; }));
  EXPECT_EQ(repository->pageRequests.size(), before + 1);
  EXPECT_EQ(repository->pageRequests.last().search, "abc");
}

TEST_F(MailControllerTest, MoreIsExpectedOnlyAfterAFullPage) {
  struct Case {
    int size;
    bool hasMore;
  };
  // The first loadMailbox selects the Inbox, so loadMessages has a folder to ask for. In the
  // second round the selection is kept and the list is not reloaded, so it is loadMessages that
  // fetches the 29 messages.
  for (const auto& c : {Case{30, true}, Case{29, false}}) {
    repository->pages["in"] = pageOf(c.size, "i");
    runTask(controller->loadMailbox());
    runTask(controller->loadMessages());
    EXPECT_EQ(controller->hasMore, c.hasMore) << c.size;
  }
  repository->pages["in"] = pageOf(30, "i");
  runTask(controller->loadMessages());
  // This page holds i25 to i30. Five of them are already listed, so 30 rows grow to 31, and since
  // six is less than a full page no more is expected.
  repository->pages["in"] = pageOf(31, "i").mid(25);  // repeats five, brings one
  runTask(controller->loadMore());
  EXPECT_EQ(controller->messages.size(), 31);
  EXPECT_EQ(repository->pageRequests.last().position, 30);
  EXPECT_FALSE(controller->hasMore);
  runTask(controller->loadMore());
  EXPECT_EQ(repository->pageRequests.last().position, 30);  // nothing more asked for

  // The query named 30 conversations, two of which the server did not return: still full.
  repository->pages["in"] = pageOf(28, "j");
  // Both hasMore and the next position follow the number of ids the query named, not the messages
  // received. With 28 messages for 30 ids the next request starts at 30; starting at 28 would ask
  // again for ids already covered.
  repository->queried["in"] = 30;
  runTask(controller->loadMessages());
  EXPECT_TRUE(controller->hasMore);
  runTask(controller->loadMore());
  EXPECT_EQ(repository->pageRequests.last().position, 30);
}

TEST_F(MailControllerTest, AnUnreadConversationIsMarkedReadOnlyAfterItWasReadAsItStood) {
  start();
  // The order of reading and marking shows in message 2. The fake marks the whole conversation
  // read when one of its messages is, so if 3 were marked before the thread was fetched, 2 would
  // arrive as read and stay collapsed.
  repository->threadAnswer = {msg("1", "t"), msg("2", "t", false), msg("3", "t", false),
                              msg("4", "t")};
  runTask(controller->open(msg("3", "t", false)));
  EXPECT_EQ(controller->expandedIds, (QSet<QString>{"2", "3", "4"}));
  // One change for the opened message is enough, as the repository carries it over to the rest of
  // the conversation.
  ASSERT_EQ(repository->updates.size(), 1);
  EXPECT_EQ(repository->updates.first().id, "3");
  EXPECT_EQ(repository->updates.first().isRead, true);
  EXPECT_TRUE(std::all_of(repository->threadAnswer.cbegin(), repository->threadAnswer.cend(),
                          [](const MailMessageEntity& m) { return m.isRead; }));
  EXPECT_TRUE(controller->openMessage->isRead);
}

TEST_F(MailControllerTest, OpeningAConversationExpandsTheOpenedTheUnreadAndTheLast) {
  start();
  // Message 3 is already read here, so it is expanded only because it was opened; 2 is expanded as
  // unread and 4 as the last, while 1 stays collapsed.
  repository->threadAnswer = {msg("1", "t"), msg("2", "t", false), msg("3", "t"), msg("4", "t")};
  runTask(controller->open(msg("3", "t")));
  EXPECT_EQ(controller->thread.size(), 4);
  EXPECT_EQ(controller->expandedIds, (QSet<QString>{"2", "3", "4"}));
  EXPECT_TRUE(controller->openMessage->isRead);
  EXPECT_FALSE(controller->opening);
  controller->toggleExpanded(msg("4"));
  EXPECT_FALSE(controller->expandedIds.contains("4"));
}

TEST_F(MailControllerTest, AnOptimisticDropThatTheServerRefusesComesBackWithTheReload) {
  repository->pages["in"] = {msg("a"), msg("b"), msg("c")};
  start();
  repository->refuse = {"b"};
  repository->pages["in"] = {msg("b")};  // what the server still holds after the moves
  auto held = std::make_shared<HeldAnswer>();
  // Set after start so that the first load is not held. It keeps the reload from bringing b back
  // before the emptied list has been checked, and it must be opened before the task is run to its
  // end, which includes that reload.
  repository->held["in"] = held;
  auto task = controller->moveMessages({msg("a"), msg("b"), msg("c")}, "mine");
  EXPECT_TRUE(controller->messages.isEmpty());  // gone before any answer
  held->complete();
  runTask(std::move(task));
  ASSERT_EQ(controller->messages.size(), 1);
  EXPECT_EQ(controller->messages.first().id, "b");
  // Each message gets its own change, and the refusal of b does not keep c from being sent.
  EXPECT_EQ(repository->updates.size(), 3);
}

TEST_F(MailControllerTest, ChangesTakeTheConfirmedFlags) {
  repository->pages["in"] = {msg("a"), msg("b")};
  start();
  runTask(controller->open(msg("a")));
  // The flag is the state wanted, not a request to switch. Both the row and the open message take
  // over the value the repository confirmed.
  runTask(controller->markRead(controller->messages.first(), false));
  EXPECT_EQ(repository->updates.last().isRead, false);  // asked for unread: sets unread
  EXPECT_FALSE(controller->messages.first().isRead);
  EXPECT_FALSE(controller->openMessage->isRead);
  runTask(controller->markRead(controller->messages.first(), false));
  EXPECT_EQ(repository->updates.last().isRead, false);  // never toggles back
  // With the change refused there is no confirmed flag to take, so the star stays as it was.
  repository->refuse = {"b"};
  runTask(controller->toggleStar(controller->messages.last()));
  EXPECT_FALSE(controller->messages.last().isStarred);
}

TEST_F(MailControllerTest, UnstarringInTheStarredFolderRemovesTheRow) {
  repository->pages["starred"] = {[] {
    auto m = msg("s");
    m.isStarred = true;
    return m;
  }()};
  start();
  controller->selectFolder("starred");
  // The Inbox has no page in this test, so a single row can only come from the Starred folder.
  ASSERT_TRUE(
      waitUntil([this] { return !controller->loading && controller->messages.size() == 1; }));
  runTask(controller->toggleStar(controller->messages.first()));
  EXPECT_TRUE(controller->messages.isEmpty());
}

TEST_F(MailControllerTest, BulkOperationsAndFolderMarks) {
  repository->pages["in"] = {msg("a"), msg("b")};
  start();
  controller->toggleCheckAll();
  EXPECT_EQ(controller->checkedIds, (QSet<QString>{"a", "b"}));
  runTask(controller->readChecked());
  EXPECT_EQ(repository->updates.last().isRead, false);  // all were read: marks unread
  EXPECT_TRUE(controller->checkedIds.isEmpty());
  // With one of two rows checked, toggling all completes the selection; only when every row is
  // checked does it clear it.
  controller->toggleChecked(controller->messages.first());
  controller->toggleCheckAll();
  EXPECT_EQ(controller->checkedIds.size(), 2);
  controller->toggleCheckAll();
  EXPECT_TRUE(controller->checkedIds.isEmpty());

  // Setting the field directly changes the folder without loading a list. Scheduled is a folder
  // for which markAllRead sends nothing, while the Inbox passes its id on.
  controller->folderId = "scheduled";
  runTask(controller->markAllRead());
  EXPECT_TRUE(repository->markedRead.isEmpty());
  controller->folderId = "in";
  runTask(controller->markAllRead());
  EXPECT_EQ(repository->markedRead, QList<QString>{"in"});
}

TEST_F(MailControllerTest, TagsNarrowTheListAndChoosingOneAgainClearsIt) {
  auto tagged = msg("t");
  tagged.tags = {"work"};
  repository->pages["in"] = {msg("a"), tagged};
  start();
  controller->selectTag("work");
  EXPECT_EQ(controller->shownMessages().size(), 1);
  controller->selectTag("work");
  EXPECT_EQ(controller->tagId, std::nullopt);
  EXPECT_EQ(controller->shownMessages().size(), 2);
}

TEST_F(MailControllerTest, SuggestionsLeaveOutTheMemberAndTheChosenAndPutTheDirectoryFirst) {
  auto m = msg("a");
  m.from = {"ann@x.org", "Ann"};
  m.to = {{"me@example.com", "Me"}, {"anna@x.org", ""}};
  for (int i = 0; i < 5; ++i) m.cc << MailAddressEntity{QStringLiteral("an%1@x.org").arg(i), ""};
  repository->pages["in"] = {m};
  repository->directory = {{"dir-ann@x.org", "Dir"}, {"ANN@x.org", "Dup"}};
  start();
  const auto found =
      runTask(controller->suggestRecipients("  AN ", {MailAddressEntity{"anna@x.org", ""}}));
  ASSERT_EQ(found.size(), 6);
  EXPECT_EQ(found[0].email, "dir-ann@x.org");
  EXPECT_EQ(found[1].name, "Dup");  // the first one met for an address wins
  for (const auto& a : found) {
    EXPECT_NE(a.email, "me@example.com");
    EXPECT_NE(a.email, "anna@x.org");
  }
  // The typed text is trimmed and lowercased before it goes to the directory. Text that is blank
  // after trimming gives no suggestions and asks nothing, so the count stays at one.
  EXPECT_EQ(repository->directoryQueries, QList<QString>{"an"});
  EXPECT_TRUE(runTask(controller->suggestRecipients("   ", {})).isEmpty());
  EXPECT_EQ(repository->directoryQueries.size(), 1);
}

TEST_F(MailControllerTest, ANewMessageDraftIsKeptUntilDiscardedAndAnswersAreNot) {
  start();
  controller->startCompose();
  controller->draft->body = "half";
  controller->closeCompose();
  controller->startCompose();
  EXPECT_EQ(controller->draft->body, "half");
  controller->discardCompose();
  controller->startCompose();
  EXPECT_TRUE(controller->draft->body.isEmpty());

  // An answer belongs to its conversation: opening y in thread tx keeps it, opening z in another
  // thread drops it. The send that follows takes its recipients and text as arguments and succeeds
  // with no draft open.
  controller->startCompose(msg("x", "tx"), MailReplyKind::reply);
  runTask(controller->open(msg("y", "tx")));
  EXPECT_TRUE(controller->draft);  // same conversation: the answer stays
  runTask(controller->open(msg("z", "other")));
  EXPECT_FALSE(controller->draft);
  EXPECT_TRUE(runTask(controller->send({{"b@x.org", ""}}, {}, "s", "b")));
}

TEST(MailDraftPrefill, SubjectsRecipientsAndAnswers) {
  struct Case {
    QString subject;
    QString reply;
    QString forward;
  };
  // Stacked reply and forward marks are removed in either case, including the German AW and WG,
  // before a single new one is added. "Report:" stays because its first two letters are not
  // followed by a colon.
  const QList<Case> cases = {{"RE: Fwd:  Budget", "Re: Budget", "Fwd: Budget"},
                             {"AW:WG: Termin", "Re: Termin", "Fwd: Termin"},
                             {"Report: numbers", "Re: Report: numbers", "Fwd: Report: numbers"},
                             {"", "Re: ", "Fwd: "}};
  for (const auto& c : cases) {
    auto m = msg("m");
    m.subject = c.subject;
    EXPECT_EQ(MailDraft(m, MailReplyKind::reply).subject, c.reply);
    EXPECT_EQ(MailDraft(m, MailReplyKind::forward).subject, c.forward);
  }
  auto m = msg("m", "t");
  m.from = {"a@x.org", "A"};
  m.to = {{"b@x.org", "B"}, {"ME@x.org", ""}};
  m.cc = {{"c@x.org", "C"}, {"B@X.org", "b again"}};
  const MailDraft all(m, MailReplyKind::replyAll, "me@x.org");
  ASSERT_EQ(all.to.size(), 1);
  EXPECT_EQ(all.to.first().email, "a@x.org");
  ASSERT_EQ(all.cc.size(), 2);
  EXPECT_EQ(all.cc[0].email, "b@x.org");
  EXPECT_EQ(all.cc[1].email, "c@x.org");
  EXPECT_TRUE(all.showCc);
  auto own = m;
  own.from = {"Me@X.org", ""};
  const MailDraft toOwn(own, MailReplyKind::reply, "me@x.org");
  ASSERT_EQ(toOwn.to.size(), 2);  // answering own mail goes to its recipients
  EXPECT_EQ(toOwn.to.first().email, "b@x.org");
  const MailDraft forward(m, MailReplyKind::forward, "me@x.org");
  EXPECT_TRUE(forward.to.isEmpty());
  EXPECT_FALSE(forward.showCc);
  // A draft answers any message of the same thread, not just the one it was started from. Two
  // messages without a thread id do not count as one conversation, so a missing id must not be
  // compared as an equal one.
  EXPECT_TRUE(all.answers(msg("other", "t")));
  EXPECT_FALSE(MailDraft().answers(m));
  EXPECT_FALSE(MailDraft(msg("p"), MailReplyKind::reply).answers(msg("q")));
}

TEST(MailDraftQuotation, RepliesQuoteAndForwardsCarryAHeader) {
  auto m = msg("m");
  m.from = {"a@x.org", ""};
  m.body = "one\ntwo";
  m.subject = "S";
  // A fixed date text keeps the expected strings independent of locale and time zone.
  const auto date = [](const QDateTime&) { return QStringLiteral("DATE"); };
  EXPECT_EQ(MailDraft(m, MailReplyKind::reply).quotation(date),
            "\n\nOn DATE, a@x.org wrote:\n> one\n> two");
  // A forward carries the body unquoted below its header. As the sender has no name, the address
  // also stands in the name's place.
  EXPECT_EQ(MailDraft(m, MailReplyKind::forward).quotation(date),
            "\n\n---------- Forwarded message ----------\nFrom: a@x.org <a@x.org>\nDate: DATE\n"
            "Subject: S\n\none\ntwo");
  EXPECT_EQ(MailDraft().quotation(date), "");
}

}  // namespace

namespace {

TEST_F(MailControllerTest, MeIsTheSignedInMemberElseTheMailboxsOwnAddress) {
  SignedInMember member;
  CurrentUserModel user;
  user.email = QStringLiteral(" ann@example.com ");
  user.firstName = QStringLiteral("Ann");
  member.user = user;
  // The callback returns a pointer to the local member, which is declared first and so outlives
  // the controller. me() reads it anew on each call, so the e-mail blanked below takes effect
  // without a new controller.
  MailController withMember(locator, [&member] { return &member; });
  EXPECT_EQ(withMember.me()->email, "ann@example.com");
  EXPECT_EQ(withMember.me()->name, "Ann");  // "Ann " trimmed
  member.user->email = QStringLiteral("  ");
  EXPECT_EQ(withMember.me(), std::nullopt);  // no profile e-mail and no mailbox yet
  runTask(withMember.loadMailbox());
  EXPECT_EQ(withMember.me()->email, "me@example.com");
}

}  // namespace

// The compose pane's logic: recipient chips from typed and pasted text, keys, the delayed
// look-up whose stale answers are dropped, and the checks before sending (blind copies kept apart).
#include "mail/mail_compose_model.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include "desktop/app_router.h"
#include "mail_fakes.h"
#include "support/async.h"
#include "support/printers.h"

namespace {
using namespace mailtest;

// Each test starts with a loaded mailbox and an open draft. The fake repository is shared with the
// controller, so a test can change its directory, gate or refusal after SetUp and the next call
// meets the change.
class MailComposeTest : public ::testing::Test {
protected:
  void SetUp() override {
    locator.registerLazy<MailRepository>([this] { return repository; });
    initMailDomain(locator);
    // Filled before start(), whose load runs on its own; the wait below lets it finish before a
    // draft is opened.
    repository->mailbox =
        mailboxWith({MailFolderEntity{"in", "Inbox", MailFolderKind::inbox, 0, 0}});
    controller->start();
    ASSERT_TRUE(waitUntil([this] { return controller->mailbox && !controller->loading; }));
    controller->startCompose();
    compose.setPage(&page);
    // The presenter is static and this one captures the fixture, so TearDown must clear it or a
    // later snack bar would write into a destroyed object.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
  }
  void TearDown() override { AppRouter::setPresenter({}); }

  static QStringList emails(const QList<MailAddressEntity>& list) {
    QStringList out;
    for (const auto& a : list) out << a.email;
    return out;
  }

  // Members are built in this order and destroyed in reverse. The controller takes the locator and
  // the page takes the controller, so neither may move above what it uses.
  ServiceLocator locator;
  std::shared_ptr<FakeMailRepository> repository = std::make_shared<FakeMailRepository>();
  std::shared_ptr<MailController> controller = std::make_shared<MailController>(locator);
  MailPageModel page{controller};
  MailComposeModel compose;
  QStringList snacks;
};

TEST_F(MailComposeTest, TypedAndPastedTextBecomesChipsAtSeparators) {
  MailRecipientField* to = compose.to();
  const struct {
    QStringList before;  // chips already there
    const char* typed;
    QStringList chips;
    const char* left;
  } table[] = {
      {{}, "ana@x.org,", {"ana@x.org"}, ""},
      {{}, "ana@x.org bo", {"ana@x.org"}, "bo"},
      // Pasted: all but the last word commit; a word that is no address stays as text.
      {{}, "a@x.org, nope; b@y.org c@z.org", {"a@x.org", "b@y.org"}, "nope c@z.org"},
      // Already a chip in other letter case: not added twice, and gone from the input.
      {{"ana@x.org"}, "ANA@X.ORG ", {"ana@x.org"}, ""},
      {{}, "bob@nodot ", {}, "bob@nodot "},  // no dot after the "@": stays as text
  };
  for (const auto& row : table) {
    // The rows share one draft, so chips of the row before must go first.
    controller->draft->to.clear();
    for (const QString& email : row.before) controller->draft->to << MailAddressEntity{email, {}};
    to->edited(row.typed);
    EXPECT_EQ(emails(controller->draft->to), row.chips) << row.typed;
    EXPECT_EQ(to->text(), row.left) << row.typed;
  }
  // The last word waits for Enter, focus loss or Send.
  controller->draft->to.clear();
  to->edited("x@y.org");
  // A complete address alone does not commit, since the member may still be typing it.
  EXPECT_TRUE(controller->draft->to.isEmpty());
  compose.submitted("to");
  EXPECT_EQ(emails(controller->draft->to), QStringList{"x@y.org"});
  EXPECT_EQ(to->text(), "");
}

// The last argument says that the caret is at the start. The result says whether the key was used
// up; when it is false the text field must handle the key itself.
TEST_F(MailComposeTest, BackspaceAtTheStartRemovesTheLastChip) {
  controller->draft->to = {{"a@x.org", ""}, {"b@x.org", ""}};
  EXPECT_TRUE(compose.key("to", Qt::Key_Backspace, true));
  EXPECT_EQ(emails(controller->draft->to), QStringList{"a@x.org"});
  EXPECT_FALSE(compose.key("to", Qt::Key_Backspace, false));  // the caret is after some text
  EXPECT_EQ(controller->draft->to.size(), 1);
}

TEST_F(MailComposeTest, ArrowsWrapAndEscapeThenEnterCommitsInsteadOfPicking) {
  repository->directory = {{"ana@x.org", "Ana"}, {"andrei@x.org", "Andrei"}, {"anca@x.org", ""}};
  compose.focusGained("to");
  compose.to()->edited("an");
  ASSERT_TRUE(waitUntil([this] { return compose.suggestions().size() == 3; }));
  EXPECT_EQ(compose.suggestFor(), "to");
  EXPECT_EQ(compose.highlight(), 0);
  // With three suggestions Up goes from 0 to 2, and Down goes from 2 back to 0.
  EXPECT_TRUE(compose.key("to", Qt::Key_Up, false));
  EXPECT_EQ(compose.highlight(), 2);  // from the first to the last
  EXPECT_TRUE(compose.key("to", Qt::Key_Down, false));
  EXPECT_EQ(compose.highlight(), 0);  // and round again
  EXPECT_TRUE(compose.key("to", Qt::Key_Escape, false));
  EXPECT_TRUE(compose.suggestions().isEmpty());
  EXPECT_FALSE(compose.key("to", Qt::Key_Return, false));  // the menu no longer takes Enter
  compose.to()->edited("ana@x.org");
  // No event loop runs between the edit and this call, so a new menu cannot open and take the
  // Enter.
  compose.submitted("to");
  EXPECT_EQ(emails(controller->draft->to), QStringList{"ana@x.org"});
}

TEST_F(MailComposeTest, PickingASuggestionAddsItAndClearsTheInput) {
  repository->directory = {{"ana@x.org", "Ana"}};
  compose.focusGained("cc");
  compose.openCc();
  compose.cc()->edited("an");
  ASSERT_TRUE(waitUntil([this] { return !compose.suggestions().isEmpty(); }));
  // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return; this one must pick
  // as well.
  EXPECT_TRUE(compose.key("cc", Qt::Key_Enter, false));
  EXPECT_EQ(emails(controller->draft->cc), QStringList{"ana@x.org"});
  EXPECT_EQ(compose.cc()->text(), "");
  EXPECT_TRUE(compose.suggestions().isEmpty());
}

TEST_F(MailComposeTest, AnAnswerOvertakenByALaterLookUpOrAHideIsDropped) {
  repository->directory = {{"ana@x.org", "Ana"}};
  auto slow = std::make_shared<HeldAnswer>();
  repository->directoryGate = slow;
  compose.focusGained("to");
  compose.to()->edited("an");
  // Waits until the look-up has really been asked, so that hiding the menu meets an answer on its
  // way and not just a pending delay.
  ASSERT_TRUE(waitUntil([this] { return repository->directoryQueries.size() == 1; }));
  compose.hideSuggestions();  // the member cleared the menu while the answer was on its way
  slow->complete();
  ASSERT_TRUE(waitUntil([this] { return repository->directoryAnswered == 1; }));
  // Lets an answer still queued reach the model; without this the menu could be empty only because
  // nothing had arrived yet.
  QCoreApplication::processEvents();
  EXPECT_TRUE(compose.suggestions().isEmpty());

  // Typing within the delay alone does not drop an answer already asked for.
  auto second = std::make_shared<HeldAnswer>();
  repository->directoryGate = second;
  compose.to()->edited("ana");
  ASSERT_TRUE(waitUntil([this] { return repository->directoryQueries.size() == 2; }));
  compose.to()->edited("anaa");  // the next look-up is only pending, not yet asked
  second->complete();
  ASSERT_TRUE(waitUntil([this] { return !compose.suggestions().isEmpty(); }));
}

TEST_F(MailComposeTest, ClearingTheInputHidesTheMenuAtOnce) {
  repository->directory = {{"ana@x.org", "Ana"}};
  compose.focusGained("to");
  compose.to()->edited("an");
  ASSERT_TRUE(waitUntil([this] { return !compose.suggestions().isEmpty(); }));
  compose.to()->edited("  ");
  // Blanks alone count as an empty input. There is no wait before this check, so the menu must
  // close within the edit itself.
  EXPECT_TRUE(compose.suggestions().isEmpty());
}

TEST_F(MailComposeTest, SendChecksTheRecipientsFirst) {
  compose.to()->edited("ana@x.org bob");
  compose.send();
  EXPECT_EQ(compose.error(), QStringLiteral("\u201cbob\u201d isn\u2019t an email address."));
  // The good address stays a chip although "bob" stops the sending.
  EXPECT_EQ(emails(controller->draft->to), QStringList{"ana@x.org"});
  EXPECT_TRUE(repository->sent.isEmpty());

  controller->draft->to.clear();
  // Clears the "bob" left in the input, which would otherwise bring back the first error. A copy
  // recipient alone is then shown not to be enough.
  compose.to()->edited("");
  compose.openCc();
  compose.cc()->edited("c@x.org ");
  QSignalSpy focus(&compose, &MailComposeModel::focusRequested);
  compose.send();
  EXPECT_EQ(compose.error(), "Add at least one recipient.");
  ASSERT_EQ(focus.size(), 1);
  EXPECT_EQ(focus.first().first().toString(), "to");
  EXPECT_TRUE(repository->sent.isEmpty());
}

// The blank after each address commits it, so all three lists are filled before send(). Only the
// subject is trimmed; the body keeps its trailing blanks.
TEST_F(MailComposeTest, BlindCopiesGoApartFromCopiesAndTheSubjectIsTrimmed) {
  compose.to()->edited("to@x.org ");
  compose.openCc();
  compose.cc()->edited("cc@x.org ");
  compose.openBcc();
  compose.bcc()->edited("hidden@x.org ");
  compose.setSubject("  Plans  ");
  compose.setBody("Body with spaces   ");
  QSignalSpy done(&compose, &MailComposeModel::done);
  compose.send();
  ASSERT_TRUE(waitUntil([&] { return done.size() == 1; }));
  ASSERT_EQ(repository->sent.size(), 1);
  const SendMailParams sent = repository->sent.first();
  EXPECT_EQ(emails(sent.to), QStringList{"to@x.org"});
  EXPECT_EQ(emails(sent.cc), QStringList{"cc@x.org"});
  EXPECT_EQ(emails(sent.bcc), QStringList{"hidden@x.org"});
  EXPECT_EQ(sent.subject, "Plans");
  EXPECT_EQ(sent.body, "Body with spaces   ");
  EXPECT_EQ(snacks, QStringList{"Message sent"});
  EXPECT_EQ(controller->draft, nullptr);  // discarded
}

TEST_F(MailComposeTest, AFailedSendKeepsEverythingAndSaysSo) {
  repository->refuseSend = true;
  compose.to()->edited("to@x.org ");
  compose.setBody("Keep me");
  compose.send();
  ASSERT_TRUE(waitUntil([this] { return !compose.sending(); }));
  EXPECT_EQ(compose.error(), "Couldn't send. Try again.");
  // Reading through the draft also shows that it still exists, whereas a send that succeeds leaves
  // it null.
  EXPECT_EQ(emails(controller->draft->to), QStringList{"to@x.org"});
  EXPECT_EQ(controller->draft->body, "Keep me");
}

}  // namespace

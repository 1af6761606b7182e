/*
 * Checks how a notification from the service becomes a row: the category gives app, kind and
 * title, the redirect address gives the button, and the body gives clean text plus one old and new
 * value. Tables of cases drive the three parsers one at a time. The last test sends a whole entity
 * through notificationViewItem() to see the parts put together, including what fills in for a
 * missing subject or date.
 */
#include "notifications/notification_rows.h"

#include "localization/translations.h"

#include <gtest/gtest.h>

namespace {

// An empty app means that the category's first word names no known app, which is a valid result
// and not an error.
struct CategoryCase {
  const char* category;
  std::optional<NotificationApp> app;
  NotificationKind kind;
  QString title;
};

// The first word chooses the app, in either case of letters, and is then left out of the title:
// HRM_CANDIDATE_APPLIED gives "Candidate applied". It stays when nothing else is left, as in CRM,
// or when it names no app, as in BILLING_INVOICE. Doubled underscores add no empty word, and a
// category without words takes the translated general title.
TEST(NotificationRows, CategoriesNameTheAppTheKindAndTheTitle) {
  const QString translated = tr(QStringLiteral("notifications"));
  const CategoryCase cases[] = {
      {"CRM_OPPORTUNITY_WON", NotificationApp::crm, NotificationKind::won, "Opportunity won"},
      {"CRM", NotificationApp::crm, NotificationKind::info, "Crm"},
      {"chat_mention", NotificationApp::chat, NotificationKind::mention, "Mention"},
      {"call_missed", std::nullopt, NotificationKind::call, "Call missed"},
      {"", std::nullopt, NotificationKind::info, translated},
      {"TASK_STATUS", NotificationApp::tms, NotificationKind::move, "Status"},
      {"tasks_update", NotificationApp::tms, NotificationKind::move, "Update"},
      {"TMS__STAGE", NotificationApp::tms, NotificationKind::move, "Stage"},
      {"HRM_CANDIDATE_APPLIED", NotificationApp::hrm, NotificationKind::info, "Candidate applied"},
      {"MESSAGES_NEW", NotificationApp::chat, NotificationKind::info, "New"},
      {"conversation", NotificationApp::chat, NotificationKind::info, "Conversation"},
      {"BILLING_INVOICE", std::nullopt, NotificationKind::info, "Billing invoice"},
      {"___", std::nullopt, NotificationKind::info, translated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    EXPECT_EQ(notificationAppOf(c.category), c.app);
    // The false says that the body holds no change, so the kind here comes from the category
    // alone.
    EXPECT_EQ(notificationKindOf(c.category, false), c.kind);
    EXPECT_EQ(notificationTitleOf(c.category), c.title);
  }
  // A change in the body makes a plain notice a move, but never outranks won, mention or call.
  EXPECT_EQ(notificationKindOf("CRM_DEAL", true), NotificationKind::move);
  EXPECT_EQ(notificationKindOf("crm_won", true), NotificationKind::won);
  EXPECT_EQ(notificationKindOf("chat_mention", true), NotificationKind::mention);
}

// A path that names an opportunity, lead or task gets its own button, and another address gets the
// plain open button. A missing, empty or blank address gives no action, so the row has no button.
TEST(NotificationRows, RedirectPathsChooseTheButton) {
  const std::pair<std::optional<QString>, std::optional<NotificationAction>> cases[] = {
      {"https://crm.example.com/crm/opportunities/12", NotificationAction::openOpportunity},
      {"/crm/leads/4?tab=1", NotificationAction::openLead},
      {"/tms/tasks/9", NotificationAction::openTask},
      {"https://example.com/inbox", NotificationAction::open},
      // Only the path counts: a query naming tasks does not make it a task.
      {"https://example.com/home?next=/tasks/1", NotificationAction::open},
      {"   ", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [address, action] : cases) {
    SCOPED_TRACE(address.value_or("(none)").toStdString());
    EXPECT_EQ(notificationActionOf(address), action);
  }
}

// Text is what remains once the change is taken out. The two values are set together or both left
// without a value, which {} stands for in the table.
struct BodyCase {
  const char* name;
  QString body;
  QString text;
  std::optional<QString> oldValue, newValue;
};

// Line breaks are converted before other tags are removed, which is why a stray bracket can reach
// across one: "x < y<br>z> w" becomes "x  w". A tag needs at least one character between its
// brackets, so "<>" stays. Entities are decoded in a single pass: "&amp;lt;" ends as "&lt;" and
// not as "<". With one change, its line goes and so does the "Changes:" heading, which has nothing
// left to introduce; with two, the first is taken out and the heading stays above the second.
TEST(NotificationRows, BodiesAreCleanedAndTheFirstChangeTakenOut) {
  const BodyCase cases[] = {
      {"entities", "a &amp;lt; b &amp; c &lt; d", "a &lt; b & c < d", {}, {}},
      {"line break tag", "first<br/>second<BR >third", "first\nsecond\nthird", {}, {}},
      {"each entity decoded once",
       "&amp;amp; &amp;nbsp; &&lt; &#39&#39; x&",
       "&amp; &nbsp; &< &#39' x&",
       {},
       {}},
      {"other entities",
       "&quot;x&quot;&nbsp;&#39;y&#39; &gt; &copy;",
       "\"x\" 'y' > &copy;",
       {},
       {}},
      {"one change", "<p>The deal moved. Changes:</p><ul><li>• Stage: New → Won</li></ul>",
       "The deal moved.", "New", "Won"},
      {"two changes keep the heading and the second line",
       "<p>Updated changes:</p><li>- Stage: New -> Won</li><li>* Owner: Ana => Dan</li>",
       "Updated changes:\n\n* Owner: Ana => Dan", "New", "Won"},
      {"arrow forms", "• Status: In progress ⮕ In review", "", "In progress", "In review"},
      {"no arrow is no change", "• Note: just a remark", "• Note: just a remark", {}, {}},
      {"blank lines collapse",
       "<p>one</p><p></p><p></p><p></p>two<br><br><br><br>three",
       "one\n\ntwo\n\nthree",
       {},
       {}},
      {"trailing spaces before breaks", "one   \t<br>two", "one\ntwo", {}, {}},
      {"an unclosed tag stays", "x < y & z <b unclosed", "x < y & z <b unclosed", {}, {}},
      {"bare signs between brackets read as a tag", "1 < 2 & 3 > 0<", "1  0<", {}, {}},
      {"only markup", "<<>>&<", ">&<", {}, {}},
      {"a stray bracket reaches over a line break", "x < y<br>z> w", "x  w", {}, {}},
      {"empty brackets are text", "a<>b</DIV>c<br  / >d", "a<>b\ncd", {}, {}},
      {"empty", "", "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedBody parsed = parseNotificationBody(c.body);
    EXPECT_EQ(parsed.text, c.text);
    EXPECT_EQ(parsed.oldValue, c.oldValue);
    EXPECT_EQ(parsed.newValue, c.newValue);
  }
}

// The entity has no subject at first, so the row's "Deal" comes from the category CRM_DEAL. The
// change in the body makes the kind a move, and its line and heading are gone from the row's text.
TEST(NotificationRows, AMappedRowKeepsTheServiceFields) {
  NotificationEntity e;
  e.id = 77;
  e.category = "CRM_DEAL";
  e.body = "Moved. Changes:\n• Stage: New → Won";
  e.redirectUrl = "/crm/opportunities/3";
  e.isRead = false;
  // A fixed noon is passed in as the current time, so the result does not depend on the clock, and
  // an hour earlier is still the same day: 11:00, today.
  const QDateTime now(QDate(2026, 5, 10), QTime(12, 0));
  e.sentAt = now.addSecs(-3600);
  const NotificationViewItem row = notificationViewItem(e, now, "en");
  EXPECT_EQ(row.id, "77");
  EXPECT_EQ(row.app, NotificationApp::crm);
  EXPECT_EQ(row.kind, NotificationKind::move);
  EXPECT_EQ(row.period, NotificationPeriod::today);
  EXPECT_EQ(row.subject, "Deal");
  EXPECT_EQ(row.body, "Moved.");
  EXPECT_EQ(row.time, "11:00");
  EXPECT_EQ(row.action, NotificationAction::openOpportunity);
  EXPECT_EQ(row.oldValue, "New");
  EXPECT_EQ(row.newValue, "Won");
  EXPECT_TRUE(row.unread);

  // The same entity is altered to take the other branches: its own subject wins over the
  // category's title, a body without a change falls back to info, and a missing date places the
  // row under earlier with an empty time.
  e.subject = "Your deal";
  e.isRead = true;
  e.body = "nothing changed";
  e.sentAt.reset();
  const NotificationViewItem read = notificationViewItem(e, now, "en");
  EXPECT_EQ(read.subject, "Your deal");
  EXPECT_FALSE(read.unread);
  EXPECT_EQ(read.oldValue, std::nullopt);
  EXPECT_EQ(read.newValue, std::nullopt);
  EXPECT_EQ(read.kind, NotificationKind::info);
  EXPECT_EQ(read.period, NotificationPeriod::earlier);
  EXPECT_EQ(read.time, "");
}

}  // namespace

// The unread meetings card: one reload 500 ms after a burst of summary changes, the rows' day
// words and badges, marking read (undone by a reload when refused), and the peek card's answer
// that marks the chat read only once the service accepted it.
#include "calendar/unread_meetings.h"
#include "calendar/calendar_pages.h"

#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "support/async.h"
#include "support/manual_clock.h"

namespace {

// Builds the service's JSON for a 30-minute meeting created by "boss", with an invitation that
// "me" has not answered. A null conversation leaves the field out altogether, which makes a
// meeting without a chat.
Json unreadMeeting(const char* id, const char* conversation, int unread, const char* start) {
  Json m{
      {"id", id},
      {"title", std::string("Meeting ") + id},
      {"starts_at", start},
      {"duration_minutes", 30},
      {"unread_count", unread},
      {"created_by", meetingUser("boss")},
      {"invitations",
       Json::array({Json{{"id", "inv-me"}, {"user", meetingUser("me")}, {"response", "none"}}})}};
  if (conversation) m["conversation_id"] = conversation;
  return m;
}

class UnreadMeetingsTest : public CalendarFixture {
protected:
  // Keeps only the reads with unread=true, so that other meeting reads do not disturb the counts.
  QList<RecordedRequest> unreadReads() const {
    QList<RecordedRequest> out;
    for (const auto& r : meetingReads())
      if (r.queryValue("unread") == "true") out << r;
    return out;
  }
};

TEST_F(UnreadMeetingsTest, ABurstOfSummaryChangesGivesOneReloadAfterTheLast) {
  ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  chat->meetings << unreadMeeting("m1", "c1", 3, "2025-03-12T12:00:00Z")
                 << unreadMeeting("m2", nullptr, 3, "2025-03-12T12:00:00Z");
  UnreadMeetingsModel list;
  list.start();
  ASSERT_TRUE(waitUntil([&] { return list.count() == 1; }));  // m2 has no chat
  // The unread list is asked for without a date range.
  EXPECT_FALSE(unreadReads().first().hasQuery("from"));
  // The reads the start set off itself (the member's applications arriving may ask once more) are
  // all in before the burst, however late under load.
  for (qsizetype seen = -1; seen != unreadReads().size();) {
    seen = unreadReads().size();
    // The condition never holds, so this simply lets events run for the full 200 ms.
    waitUntil([] { return false; }, 200);
  }
  const qsizetype before = unreadReads().size();
  // The changes come at 0, 40 and so on up to 360 ms, and the loop leaves the clock at 400. Each
  // change restarts the wait, so the read is due at 360 + 500 = 860. Advancing 459 reaches 859,
  // and one more millisecond reaches it.
  for (int i = 0; i < 10; ++i) {
    emit signals_.summaryChanged();
    clock.advance(std::chrono::milliseconds(40));
  }
  // The last change came 40 ms ago: 499 ms after it, nothing is asked yet; at 500 ms, one read.
  clock.advance(std::chrono::milliseconds(459));
  QCoreApplication::processEvents();
  EXPECT_EQ(unreadReads().size(), before);
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitUntil([&] { return unreadReads().size() == before + 1; }));
  // Two more seconds without a change bring no read: the timer fires once and does not repeat.
  clock.advance(std::chrono::milliseconds(2000));
  QCoreApplication::processEvents();
  EXPECT_EQ(unreadReads().size(), before + 1);
}

TEST_F(UnreadMeetingsTest, NoChatApplicationNoRequestNoRows) {
  hasChat = false;
  chat->meetings << unreadMeeting("m1", "c1", 3, "2025-03-12T12:00:00Z");
  UnreadMeetingsModel list;
  list.start();
  QCoreApplication::processEvents();
  // Checks all meeting reads, not just the unread ones: without the chat application load()
  // returns before it asks.
  EXPECT_TRUE(meetingReads().isEmpty());
  EXPECT_EQ(list.count(), 0);
}

// The badge is exact up to 99 and "99+" from 100 on. Day words go by calendar date and not by
// hours: from 23:30, a start at 00:10 is 40 minutes away and already "tomorrow", while 01:00 the
// same day is still "today".
TEST(UnreadMeetingRows, BadgesAndDayWords) {
  const struct {
    qint64 unread;
    const char* badge;
  } badges[] = {{0, ""}, {7, "7"}, {99, "99"}, {100, "99+"}, {5000, "99+"}};
  for (const auto& row : badges) EXPECT_EQ(UnreadMeetingsModel::badge(row.unread), row.badge);
  const QDateTime now(QDate(2025, 3, 12), QTime(23, 30));
  const struct {
    QDateTime start;
    const char* key;
  } days[] = {{QDateTime(QDate(2025, 3, 13), QTime(0, 10)), "tomorrow"},
              {QDateTime(QDate(2025, 3, 12), QTime(1, 0)), "today"},
              {QDateTime(QDate(2025, 3, 11), QTime(23, 59)), "yesterday"},
              {QDateTime(QDate(2025, 3, 17), QTime(9, 0)), ""}};
  for (const auto& row : days) EXPECT_EQ(UnreadMeetingsModel::dayKey(row.start, now), row.key);
  // A weekly meeting whose first occurrence ended on 5 March. Seen from the 6th, the next start is
  // the 12th, although startsAt still names the 5th.
  MeetingEntity m;
  m.startsAt = QDateTime(QDate(2025, 3, 5), QTime(9, 0));
  m.durationMinutes = 30;
  m.occurrences = {
      {QDateTime(QDate(2025, 3, 5), QTime(9, 0)), QDateTime(QDate(2025, 3, 5), QTime(9, 30))},
      {QDateTime(QDate(2025, 3, 12), QTime(9, 0)), QDateTime(QDate(2025, 3, 12), QTime(9, 30))}};
  EXPECT_EQ(UnreadMeetingsModel::nextStart(m, QDateTime(QDate(2025, 3, 6), QTime(9, 0))),
            QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
}

TEST_F(UnreadMeetingsTest, MarkingReadRemovesTheRowAtOnceAndARefusalBringsItBack) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  chat->meetings << unreadMeeting("m1", "c1", 3, "2025-03-12T12:00:00Z");
  // The service refuses the mark but goes on listing m1 as unread, so the reload can bring the row
  // back.
  chat->override("POST", QRegularExpression("^/api/conversations/read-all/$"),
                 [](const RecordedRequest&) { return StubResponse::json(Json::object(), 500); });
  UnreadMeetingsModel list;
  list.start();
  ASSERT_TRUE(waitUntil([&] { return list.count() == 1; }));
  list.markReadLater("m1");
  // Read without running any events: markRead() removes the row before it first suspends.
  EXPECT_EQ(list.count(), 0);
  ASSERT_TRUE(waitUntil([&] { return list.count() == 1; }, 10000));
  const RecordedRequest* post = chat->last("POST", "/api/conversations/read-all/");
  ASSERT_NE(post, nullptr);
  // The request names the conversation, c1, and not the meeting.
  EXPECT_EQ(post->json(), (Json{{"conversation_ids", Json::array({"c1"})}}));
}

TEST_F(UnreadMeetingsTest, AcceptingFromTheUnreadListMarksTheChatReadOnlyAfterTheServiceAccepted) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  chat->meetings << unreadMeeting("m1", "c1", 3, "2025-03-12T12:00:00Z");
  UnreadMeetingsModel list;
  list.start();
  ASSERT_TRUE(waitUntil([&] { return list.count() == 1; }));
  CalendarPageState page;
  // No QML engine runs here, so the test makes the call that would follow the page's creation.
  page.componentComplete();
  // Counts every mark request so far, which is why each row compares with its own count from
  // before.
  const auto marks = [&] {
    return chat->requestsTo("POST", "/api/conversations/read-all/").size();
  };

  // The accepted answer comes last because marking takes m1 out of the list, and a later row would
  // have no entry to open.
  const struct {
    const char* label;
    CalendarRsvp answer;
    bool refuse;
    bool marked;
  } table[] = {
      {"declined", CalendarRsvp::declined, false, false},
      {"accepted but refused", CalendarRsvp::accepted, true, false},
      {"accepted", CalendarRsvp::accepted, false, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    snackBars.clear();
    const qsizetype before = marks();
    if (row.refuse)
      chat->override("POST", QRegularExpression("^/api/meetings/m1/rsvp/$"),
                     [](const RecordedRequest&) {
                       return StubResponse::json(Json{{"detail", "no"}}, 500);
                     });
    page.openUnread(&list, "m1");
    ASSERT_TRUE(page.controller()->hasSelection());
    runTask(page.runAnswer(row.answer), 10000);
    // The card closes after every answer, a refused one included; the failure shows only in the
    // snack bar.
    EXPECT_FALSE(page.controller()->hasSelection());
    if (row.refuse) {
      EXPECT_EQ(snackBars, QStringList{"calendar_rsvp_failed"});
    }
    // Where no mark is expected this holds at once. The events run next and the second check are
    // what would notice an unwanted one.
    ASSERT_TRUE(waitUntil([&] { return marks() == before + (row.marked ? 1 : 0); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(marks(), before + (row.marked ? 1 : 0));
    // Replaces the refusal, so that the next row's answer is accepted again.
    chat->override("POST", QRegularExpression("^/api/meetings/m1/rsvp/$"),
                   [](const RecordedRequest&) { return StubResponse::text(QString()); });
  }
}

TEST_F(UnreadMeetingsTest, JoiningOpensTheCallOrSaysItCannot) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  chat->meetings << unreadMeeting("m1", "c1", 3, "2025-03-12T12:00:00Z");
  UnreadMeetingsModel list;
  list.start();
  ASSERT_TRUE(waitUntil([&] { return list.count() == 1; }));
  CalendarPageState page;
  page.componentComplete();
  page.openUnread(&list, "m1");
  runTask(page.runJoin(), 10000);
  // A call is recorded as conversation, title and kind. The chat is opened by its own id, c1,
  // under the meeting's title.
  EXPECT_EQ(calls, (QList<QStringList>{{"c1", "Meeting m1", "video"}}));
  EXPECT_TRUE(snackBars.isEmpty());
  // An entry with nothing behind it cannot be joined.
  page.controller()->select(std::make_shared<CalendarEntryViewItem>());
  runTask(page.runJoin(), 10000);
  EXPECT_EQ(snackBars, QStringList{"meeting_join_failed"});
}

}  // namespace

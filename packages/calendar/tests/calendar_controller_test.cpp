// The member's calendar against the fake chat service over TLS: the window it asks for across a
// daylight-saving change, the chat application gate, meetings made into entries, creating,
// answering and searching colleagues.
#include "calendar/calendar_controller.h"
#include "conversation/components/meeting_calendar_entries.h"

#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "support/async.h"
#include "support/manual_clock.h"

namespace {

class CalendarControllerTest : public CalendarFixture {
protected:
  // The calendar closes before the base class takes its part down; it is null when a test failed
  // before making one.
  void TearDown() override {
    if (calendar) calendar->close();
    CalendarFixture::TearDown();
  }
  // The calendar is kept in the member so that TearDown can close it even when an assertion ends
  // the test early.
  std::shared_ptr<CalendarController> started() {
    calendar = std::make_shared<CalendarController>();
    calendar->start();
    return calendar;
  }
  // Gives false when the wait runs out, so callers assert on it.
  bool settled() {
    return waitUntil([&] { return !calendar->loading(); });
  }
  std::shared_ptr<CalendarController> calendar;
};

TEST_F(CalendarControllerTest, AsksForTheSixWeeksAroundTheMonthInUtcAcrossDaylightSaving) {
  // The expected UTC times hold only for this zone's offsets, so the test fixes it rather than
  // using the machine's own.
  const LocalZone zone("Europe/Bucharest");
  // Set before the calendar starts, because the month it asks for follows from the current day.
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  started();
  ASSERT_TRUE(waitUntil([&] { return meetingReads().size() == 1; }));
  const RecordedRequest request = meetingReads().first();
  // The window's ends are local midnights: 24 February at +02:00 and 7 April at +03:00.
  EXPECT_EQ(request.queryValue("from"), "2025-02-23T22:00:00.000Z");
  // The clocks go forward on 30 March, so these 42 local days are one hour short of 42 × 24.
  // Adding plain hours to the start would give 22:00 here.
  EXPECT_EQ(request.queryValue("to"), "2025-04-06T21:00:00.000Z");
  EXPECT_FALSE(request.hasQuery("unread"));
}

// Walks the gate through three states: closed at the start, opened by a change of applications,
// and closed again.
TEST_F(CalendarControllerTest, LoadsNothingWithoutTheChatApplicationAndLoadsWhenItIsAdded) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  chat->meetings << Json{{"id", "m1"},
                         {"title", "Standup"},
                         {"starts_at", "2025-03-12T08:00:00Z"},
                         {"duration_minutes", 30}};
  hasChat = false;
  started();
  // Lets pending events run, so a request sent by mistake would have a chance to show up before
  // the check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(meetingReads().isEmpty());
  EXPECT_TRUE(calendar->entries().isEmpty());
  hasChat = true;
  emit signals_.appsChanged();
  ASSERT_TRUE(waitUntil([&] { return calendar->entries().size() == 1; }));
  EXPECT_EQ(calendar->entries().first()->title, "Standup");
  // Opening the gate causes exactly one read, and the closed start caused none.
  EXPECT_EQ(meetingReads().size(), 1);
  // Losing it empties the calendar at once.
  hasChat = false;
  emit signals_.appsChanged();
  // Checked without waiting, so the entries must be gone by the time the signal returns.
  EXPECT_TRUE(calendar->entries().isEmpty());
  EXPECT_FALSE(calendar->loading());
}

// One unreadable meeting must not cost the member the whole list, so a bad and a good one arrive
// in the same answer.
TEST_F(CalendarControllerTest, AMeetingWithAnUnreadableStartIsDroppedTheRestShown) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  chat->meetings << Json{{"id", "bad"},
                         {"title", "Broken"},
                         {"starts_at", "not a date"},
                         {"duration_minutes", 30}}
                 << Json{{"id", "ok"},
                         {"title", "Review"},
                         {"starts_at", "2025-03-13T09:00:00Z"},
                         {"duration_minutes", 60}};
  started();
  ASSERT_TRUE(waitUntil([&] { return calendar->entries().size() == 1; }));
  EXPECT_EQ(calendar->entries().first()->title, "Review");
  // 09:00 UTC plus 60 minutes is 10:00 UTC; comparing in UTC keeps the check independent of the
  // machine's zone.
  EXPECT_EQ(calendar->entries().first()->endsAt->toUTC(),
            QDateTime(QDate(2025, 3, 13), QTime(10, 0), Qt::UTC));
}

TEST_F(CalendarControllerTest, CreatingSendsTheFormsFieldsInOrderAndAddsTheMeeting) {
  const LocalZone zone("Europe/Bucharest");
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  started();
  ASSERT_TRUE(settled());
  CreateMeetingUseCaseParams p;
  p.title = "Planning";
  p.startsAt = QDateTime(QDate(2025, 3, 14), QTime(15, 0));
  p.durationMinutes = 45;
  p.timezone = "Europe/Bucharest";
  p.repeat = "none";
  p.reminderMinutes = 10;
  p.remindGuests = true;
  p.memberSsoIds = {"ana", "bob"};
  p.guestEmails = {"guest@outside.example"};
  const auto created = runTask(calendar->createMeeting(p), 10000);
  ASSERT_TRUE(created.has_value());
  const RecordedRequest* post = chat->last("POST", "/api/meetings/");
  ASSERT_NE(post, nullptr);
  const Json body = post->json();
  // The keys are collected in the order they are stored, so the comparison covers their order as
  // well as their names.
  QStringList keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys << QString::fromStdString(it.key());
  EXPECT_EQ(keys, (QStringList{"title", "starts_at", "duration_minutes", "timezone", "repeat",
                               "reminder_minutes", "remind_guests", "member_sso_ids",
                               "guest_emails", "conversation_id", "source"}));
  // 15:00 in Bucharest on 14 March is still at +02:00, hence 13:00 UTC.
  EXPECT_EQ(body["starts_at"], "2025-03-14T13:00:00.000Z");
  EXPECT_EQ(body["source"], "tarvo");
  // No conversation was given; the key is sent all the same, with null.
  EXPECT_TRUE(body["conversation_id"].is_null());
  // A one-off meeting is added without reading the window again.
  ASSERT_EQ(calendar->entries().size(), 1);
  EXPECT_EQ(calendar->entries().first()->title, "Planning");
  // The one read is that of the start.
  EXPECT_EQ(meetingReads().size(), 1);
}

// A meeting made on the kept calendar (as a chat's "schedule meeting" does) shows at once in the
// calendar page open beside it, which stays on its month.
TEST_F(CalendarControllerTest, AMeetingMadeOnOneCalendarShowsInTheOtherOpenOne) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  started();
  ASSERT_TRUE(settled());
  // A second controller on the same services plays the open page.
  auto page = std::make_shared<CalendarController>();
  page->start();
  ASSERT_TRUE(waitUntil([&] { return !page->loading(); }));
  // Counted once both calendars have loaded, so any read after this comes from the create.
  const qsizetype reads = meetingReads().size();
  CreateMeetingUseCaseParams p;
  p.title = "From the chat";
  p.startsAt = QDateTime(QDate(2025, 3, 20), QTime(11, 0));
  p.durationMinutes = 30;
  p.repeat = "none";
  ASSERT_TRUE(runTask(calendar->createMeeting(p), 10000).has_value());
  // No wait stands between the create and these checks: both calendars must hold the entry when
  // createMeeting finishes.
  for (const auto& shown : {calendar, page}) {
    ASSERT_EQ(shown->entries().size(), 1);
    EXPECT_EQ(shown->entries().first()->title, "From the chat");
  }
  EXPECT_EQ(meetingReads().size(), reads) << "added where it stands, no month read again";
  // TearDown closes only the fixture's own calendar, so this one is closed here.
  page->close();
}

// The reads are counted through the test: 1 at the start, 2 after the weekly meeting, 3 for the
// held reload and 4 for the read that follows it.
TEST_F(CalendarControllerTest, ARepeatingMeetingOrOneMadeDuringALoadIsReadBack) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  started();
  ASSERT_TRUE(settled());
  CreateMeetingUseCaseParams weekly;
  weekly.title = "Weekly";
  weekly.startsAt = QDateTime(QDate(2025, 3, 14), QTime(9, 0));
  weekly.durationMinutes = 30;
  weekly.repeat = "weekly";
  ASSERT_TRUE(runTask(calendar->createMeeting(weekly), 10000).has_value());
  // A repeating meeting is not simply added from the create's answer; the window is read again.
  ASSERT_TRUE(waitUntil([&] { return meetingReads().size() == 2; }));
  ASSERT_TRUE(settled());

  // A load outstanding while a one-off meeting is created: its older answer must not lose it.
  chat->holdIf = [](const RecordedRequest& r) { return r.method == "GET"; };
  calendar->reload();
  // Makes sure the reload has reached the service before the meeting is created; otherwise its
  // answer could already contain the meeting.
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  CreateMeetingUseCaseParams once = weekly;
  once.title = "Once";
  once.repeat = "none";
  ASSERT_TRUE(runTask(calendar->createMeeting(once), 10000).has_value());
  // Cleared before the release, or the follow-up read would be held as well.
  chat->holdIf = {};
  chat->releaseHeld();
  // The released answer is the third read; the fourth brings the list that includes the new
  // meeting.
  ASSERT_TRUE(waitUntil([&] { return meetingReads().size() == 4; }));
  ASSERT_TRUE(settled());
  QStringList titles;
  for (const auto& e : calendar->entries()) titles << e->title;
  EXPECT_TRUE(titles.contains("Once")) << titles.join(", ").toStdString();
}

TEST_F(CalendarControllerTest, AnsweringPostsTheResponseAndReloadsOnlyOnSuccess) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
  chat->meetings << Json{
      {"id", "m1"},
      {"title", "Review"},
      {"starts_at", "2025-03-13T09:00:00Z"},
      {"duration_minutes", 30},
      {"created_by", meetingUser("boss")},
      {"invitations",
       Json::array({Json{{"id", "inv-me"}, {"user", meetingUser("me")}, {"response", "none"}}})}};
  started();
  ASSERT_TRUE(waitUntil([&] { return calendar->entries().size() == 1; }));
  const CalendarEntry entry = calendar->entries().first();
  // The member's own invitation has the response "none", which counts as not answered yet.
  EXPECT_TRUE(entry->needsReply);
  EXPECT_TRUE(runTask(calendar->rsvp(entry, CalendarRsvp::accepted), 10000));
  const RecordedRequest* post = chat->last("POST", "/api/meetings/m1/rsvp/");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->json(), (Json{{"response", "accepted"}}));
  // The accepted answer triggers the second read.
  ASSERT_TRUE(waitUntil([&] { return meetingReads().size() == 2; }));

  // From here on the service refuses answers to this meeting, which sets up the failing half.
  chat->override("POST", QRegularExpression("^/api/meetings/m1/rsvp/$"),
                 [](const RecordedRequest&) {
                   return StubResponse::json(Json{{"detail", "refused"}}, 500);
                 });
  // The reload from the first answer must be over before the entry list is used again and the
  // reads are compared.
  ASSERT_TRUE(settled());
  EXPECT_FALSE(runTask(calendar->rsvp(calendar->entries().first(), CalendarRsvp::declined), 10000));
  // Gives a wrongly started reload time to appear; the count must stay at 2.
  QCoreApplication::processEvents();
  EXPECT_EQ(meetingReads().size(), 2);
  // An entry without a meeting behind it cannot be answered.
  EXPECT_FALSE(
      runTask(calendar->rsvp(std::make_shared<CalendarEntryViewItem>(), CalendarRsvp::accepted)));
}

// Apart from Ana, each user fails for one reason: being the member, inactive, archived, without an
// id, with an empty id, or without the active flag.
TEST_F(CalendarControllerTest, ColleagueSearchKeepsActiveColleaguesWithAnSsoIdButNotTheMember) {
  // Larger than the seven users, so they all fit on one page.
  chat->usersPageSize = 20;
  chat->users = {
      Json{{"id", 1}, {"sso_id", "me"}, {"first_name", "Mia"}, {"is_active", true}},
      Json{{"id", 2}, {"sso_id", "ana"}, {"first_name", "Ana"}, {"is_active", true}},
      Json{{"id", 3}, {"sso_id", "old"}, {"first_name", "Olga"}, {"is_active", false}},
      Json{{"id", 4},
           {"sso_id", "gone"},
           {"first_name", "Gus"},
           {"is_active", true},
           {"archived", true}},
      Json{{"id", 5}, {"first_name", "Nobody"}, {"is_active", true}},
      Json{{"id", 6}, {"sso_id", ""}, {"first_name", "Blank"}, {"is_active", true}},
      Json{{"id", 7}, {"sso_id", "bo"}, {"first_name", "Bo"}},
  };
  calendar = std::make_shared<CalendarController>();
  // A query of spaces alone is trimmed to nothing, and the request then carries no search
  // parameter.
  const QList<UserEntity> found = runTask(calendar->searchColleagues("   "), 10000);
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found.first().ssoId, "ana");
  const RecordedRequest* get = chat->last("GET", "/users/");
  ASSERT_NE(get, nullptr);
  EXPECT_FALSE(get->hasQuery("search"));
  EXPECT_FALSE(get->hasQuery("page"));
  // The spaces around a real query are trimmed before it is sent.
  runTask(calendar->searchColleagues(" an "), 10000);
  EXPECT_EQ(chat->last("GET", "/users/")->queryValue("search"), "an");
}

// Needs neither service nor calendar: the meeting is built by hand and turned into entries
// directly.
TEST(MeetingEntries, EachOccurrenceBecomesAnEntryWithTheMembersAnswer) {
  MeetingEntity m;
  m.id = "m1";
  m.title = "Sync";
  m.startsAt = QDateTime(QDate(2025, 3, 12), QTime(9, 0));
  m.durationMinutes = 30;
  m.createdBy = MeetingUserEntity{"boss", "boss@acme.example", "Bea", "Boss", "Bea B."};
  MeetingInvitationEntity own;
  // The organizer also appears among the invitations, which the guest count below must leave out.
  own.user = m.createdBy;
  MeetingInvitationEntity mine;
  mine.user = MeetingUserEntity{"me", "me@acme.example", "Mia", "Me", ""};
  mine.response = "accepted";
  // An invitation by address alone, with no user behind it.
  MeetingInvitationEntity outsider;
  outsider.email = "guest@outside.example";
  m.invitations = {own, mine, outsider};

  // Without occurrences the meeting's own start and duration make the single entry: 09:00 plus 30
  // minutes ends at 09:30.
  const CalendarEntries once = MeetingCalendarEntries::calendarEntries(m, QString("me"));
  ASSERT_EQ(once.size(), 1);
  EXPECT_EQ(once[0]->id, "meeting:m1:2025-03-12T09:00:00.000");
  EXPECT_EQ(once[0]->endsAt, QDateTime(QDate(2025, 3, 12), QTime(9, 30)));
  EXPECT_EQ(once[0]->guestsCount, 2);  // the organizer's own invitation is not a guest
  ASSERT_EQ(once[0]->guests.size(), 2);
  // The last field of this user is empty, so the name is put together from the two before it.
  EXPECT_EQ(once[0]->guests[0].name, "Mia Me");
  // A guest without a user is shown by the address.
  EXPECT_EQ(once[0]->guests[1].name, "guest@outside.example");
  EXPECT_EQ(once[0]->response, CalendarRsvp::accepted);
  EXPECT_FALSE(once[0]->needsReply);
  EXPECT_TRUE(once[0]->canRespond);
  // There is neither a code nor a conversation yet, so there is no call to join.
  EXPECT_FALSE(once[0]->canJoin);

  // With a code, the loop below expects every viewer to be able to join, the stranger included.
  m.code = "abc";
  m.occurrences = {
      {QDateTime(QDate(2025, 3, 12), QTime(9, 0)), QDateTime(QDate(2025, 3, 12), QTime(9, 30))},
      {QDateTime(QDate(2025, 3, 19), QTime(9, 0)), QDateTime(QDate(2025, 3, 19), QTime(9, 30))},
      {QDateTime(QDate(2025, 3, 26), QTime(9, 0)), QDateTime(QDate(2025, 3, 26), QTime(9, 30))}};
  // The organizer cannot answer their own meeting. The invited member has accepted, so no reply is
  // needed, yet the answer can still be changed. A stranger and no member at all come out alike.
  const struct {
    std::optional<QString> who;
    bool organizer, needsReply, canRespond, isMember;
  } table[] = {
      {QString("boss"), true, false, false, true},
      {QString("me"), false, false, true, true},
      {QString("stranger"), false, false, false, false},
      {std::nullopt, false, false, false, false},
  };
  for (const auto& row : table) {
    const CalendarEntries entries = MeetingCalendarEntries::calendarEntries(m, row.who);
    ASSERT_EQ(entries.size(), 3);
    // The ids share the meeting's part and differ in the start, 12 March against 19 March.
    EXPECT_NE(entries[0]->id, entries[1]->id);
    EXPECT_EQ(entries[0]->isOrganizer, row.organizer);
    EXPECT_EQ(entries[0]->needsReply, row.needsReply);
    EXPECT_EQ(entries[0]->canRespond, row.canRespond);
    EXPECT_EQ(entries[0]->isMember, row.isMember);
    EXPECT_TRUE(entries[0]->canJoin);
  }
  // Taking the answer back to "none" makes the entry ask for a reply again, and its response
  // becomes empty instead of a value of its own.
  m.invitations[1].response = "none";
  EXPECT_TRUE(MeetingCalendarEntries::calendarEntries(m, QString("me"))[0]->needsReply);
  EXPECT_EQ(MeetingCalendarEntries::calendarEntries(m, QString("me"))[0]->response, std::nullopt);

  // The next entry: the first not over by now, else the last.
  const auto next = [&](const QDateTime& now) {
    return MeetingCalendarEntries::nextCalendarEntry(m, QString("me"), now)->startsAt.date();
  };
  // 09:10 lies inside the first occurrence, which still counts as next while it runs.
  EXPECT_EQ(next(QDateTime(QDate(2025, 3, 12), QTime(9, 10))), QDate(2025, 3, 12));
  // At exactly 09:30 the first occurrence is over, so the end itself no longer belongs to it.
  EXPECT_EQ(next(QDateTime(QDate(2025, 3, 12), QTime(9, 30))), QDate(2025, 3, 19));
  // All three are over by April, and the last one is given rather than nothing.
  EXPECT_EQ(next(QDateTime(QDate(2025, 4, 1), QTime(0, 0))), QDate(2025, 3, 26));
}

}  // namespace

// The new-meeting sheet's rules: the start seed, labels, the guest-address rule, colleagues
// searched with only the latest answer kept, and the create step (link-only, a refusal keeping
// every input) against the fake chat service over TLS.
#include "calendar/new_meeting_form.h"

#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "support/async.h"
#include "support/manual_clock.h"

namespace {

// On the clock's own day the seed is the next full hour, so 14:20 gives 15:00. Late in the evening
// that hour falls on the next date: 23:40 on 12 March gives 00:00 on the 13th, and 23:05 on 31
// March gives 1 April. For another day the clock's time plays no part and the seed is 10:00.
TEST(NewMeetingRules, TheStartSeedFollowsTheCalendarsDay) {
  const struct {
    QDate day;
    QDateTime now;
    QDateTime start;
  } table[] = {
      {QDate(2025, 3, 12), QDateTime(QDate(2025, 3, 12), QTime(14, 20)),
       QDateTime(QDate(2025, 3, 12), QTime(15, 0))},
      {QDate(2025, 3, 12), QDateTime(QDate(2025, 3, 12), QTime(23, 40)),
       QDateTime(QDate(2025, 3, 13), QTime(0, 0))},
      {QDate(2025, 3, 31), QDateTime(QDate(2025, 3, 31), QTime(23, 5)),
       QDateTime(QDate(2025, 4, 1), QTime(0, 0))},
      {QDate(2025, 3, 20), QDateTime(QDate(2025, 3, 12), QTime(14, 20)),
       QDateTime(QDate(2025, 3, 20), QTime(10, 0))},
  };
  for (const auto& row : table)
    EXPECT_EQ(NewMeetingForm::seedStart(row.day, row.now), row.start)
        << row.now.toString().toStdString();
}

// A label is a translation key with one argument, which stays empty when the key says it all.
// Hours drop a zero fraction, so 60 minutes gives "1" and 90 gives "1.5". Reminders of 0, 60 and
// 1440 minutes have keys of their own.
TEST(NewMeetingRules, LabelsOfDurationsRemindersAndRepeats) {
  const struct {
    int minutes;
    LabelText label;
  } durations[] = {{15, {"meeting_minutes", "15"}},
                   {45, {"meeting_minutes", "45"}},
                   {60, {"meeting_hours", "1"}},
                   {90, {"meeting_hours", "1.5"}}};
  for (const auto& row : durations)
    EXPECT_EQ(NewMeetingForm::durationLabel(row.minutes), row.label);
  const struct {
    int minutes;
    LabelText label;
  } reminders[] = {{0, {"meeting_no_reminder", ""}},
                   {5, {"meeting_minutes_before", "5"}},
                   {30, {"meeting_minutes_before", "30"}},
                   {60, {"meeting_hour_before", ""}},
                   {1440, {"meeting_day_before", ""}}};
  for (const auto& row : reminders)
    EXPECT_EQ(NewMeetingForm::reminderLabel(row.minutes), row.label);
  // 14 March 2025 is a Friday: the two weekly repeats take the weekday's name from the start, the
  // monthly one takes the day number, 14.
  const QDateTime friday(QDate(2025, 3, 14), QTime(9, 0));
  EXPECT_EQ(NewMeetingForm::repeatLabel(MeetingRepeat::weekly, friday),
            (LabelText{"meeting_repeat_weekly", "Friday"}));
  EXPECT_EQ(NewMeetingForm::repeatLabel(MeetingRepeat::everyTwoWeeks, friday),
            (LabelText{"meeting_repeat_two_weeks", "Friday"}));
  EXPECT_EQ(NewMeetingForm::repeatLabel(MeetingRepeat::monthly, friday),
            (LabelText{"meeting_repeat_monthly", "14"}));
  // The value sent to the service differs from the enumerator's name; the create test below
  // expects the same word in its request.
  EXPECT_EQ(meetingRepeatValue(MeetingRepeat::everyTwoWeeks), "biweekly");
}

// Quotes allow a blank in the local part, and a bracketed IPv4 address can replace the domain but
// needs all four numbers. Dots may neither lead the local part nor stand next to each other.
TEST(NewMeetingRules, GuestAddresses) {
  const struct {
    const char* address;
    bool valid;
  } table[] = {
      {"ana.maria.pop@mail.acme.example", true},
      {"ana@acme", false},                // the domain has no dot
      {"ana@acme.x", false},              // the last label has one letter
      {"ana maria@acme.example", false},  // a blank in the local part
      {"ana@[10.0.0.1]", true},
      {"ana@[10.0.1]", false},
      {"\"ana maria\"@acme.example", true},
      {"ana..pop@acme.example", false},
      {".ana@acme.example", false},
      {"ana@acme-corp.co.uk", true},
      {"", false},
  };
  for (const auto& row : table)
    EXPECT_EQ(NewMeetingForm::isValidEmail(row.address), row.valid) << row.address;
}

// Initials come from the first two words at most, in upper case. Double and outer blanks make no
// empty word, so "ana  maria pop" gives AM and " bob " gives B.
TEST(NewMeetingRules, InitialsAndStableColours) {
  EXPECT_EQ(NewMeetingForm::initialsOf("ana  maria pop"), "AM");
  EXPECT_EQ(NewMeetingForm::initialsOf(" bob "), "B");
  EXPECT_EQ(NewMeetingForm::avatarColor("Ana Pop"), NewMeetingForm::avatarColor("Ana Pop"));
  QSet<QRgb> seen;
  for (const char* name : {"Ana", "Bob", "Cleo", "Dan", "Eve", "Fay", "Gus", "Hal", "Ivo", "Jan"})
    seen.insert(NewMeetingForm::avatarColor(name).rgba());
  // Ten names over five colours must share some, so the test asks only that more than one colour
  // turns up and, below, that each one belongs to the palette.
  EXPECT_GT(seen.size(), 1);
  for (QRgb c : seen)
    EXPECT_TRUE(
        QList<QRgb>({0xFF0F766E, 0xFFB54708, 0xFFDB2777, 0xFF2F6FED, 0xFF7C3AED}).contains(c));
}

// Holds the controller for the whole test. The form in a test body is a local and is destroyed
// before this member, so the raw pointer it was given stays valid for it.
class NewMeetingFormTest : public CalendarFixture {
protected:
  // Made once the test's clock is installed: its day is the clock's today.
  CalendarController* calendarNow() {
    // A second call in the same test would replace the controller and drop this reference to the
    // one a form already uses.
    calendar = std::make_shared<CalendarController>();
    return calendar.get();
  }
  std::shared_ptr<CalendarController> calendar;
};

// Follows guests from the input to the request body: trimmed, compared exactly, and kept in the
// order they were added.
TEST_F(NewMeetingFormTest, GuestsAreAddedOnceExactlyAndAPendingAddressIsCommittedOnCreate) {
  // Fixes the zone so that the UTC time and the zone name expected in the request do not depend on
  // the machine.
  const LocalZone zone("Europe/Bucharest");
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(14, 20)));
  NewMeetingForm form;
  form.setCalendarController(calendarNow());
  EXPECT_EQ(form.start(), QDateTime(QDate(2025, 3, 12), QTime(15, 0)));
  EXPECT_FALSE(form.canCreate());
  // A title of blanks counts as empty. The trailing blank of "Roadmap " is cut before sending, as
  // the body shows.
  form.setTitleText("   ");
  EXPECT_FALSE(form.canCreate());
  form.setTitleText("Roadmap ");
  EXPECT_TRUE(form.canCreate());
  form.setGuestInput(" guest@outside.example ");
  form.addGuest();
  form.setGuestInput("guest@outside.example");
  form.addGuest();
  EXPECT_EQ(form.guestInput(), "guest@outside.example");  // repeated: left in the input
  // The comparison is case-sensitive: a capital G makes this a second guest and not a repeat.
  form.setGuestInput("Guest@outside.example");
  form.addGuest();
  form.setGuestInput("not-an-address");
  form.addGuest();
  EXPECT_EQ(form.guestEmails(), (QStringList{"guest@outside.example", "Guest@outside.example"}));
  // No addGuest() follows, so this address is still pending when runCreate() starts. It must reach
  // the body as the third guest.
  form.setGuestInput("late@outside.example");
  form.setRepeatIndex(int(MeetingRepeat::everyTwoWeeks));
  form.setReminderMinutes(30);
  ASSERT_TRUE(runTask(form.runCreate(), 10000));
  const Json body = chat->last("POST", "/api/meetings/")->json();
  EXPECT_EQ(body["title"], "Roadmap");
  // The seeded start of 15:00 in Bucharest is two hours ahead of UTC on this date, which gives
  // 13:00Z.
  EXPECT_EQ(body["starts_at"], "2025-03-12T13:00:00.000Z");
  // The test sets no duration, so this is the form's default.
  EXPECT_EQ(body["duration_minutes"], 30);
  EXPECT_EQ(body["timezone"], "Europe/Bucharest");
  EXPECT_EQ(body["repeat"], "biweekly");
  EXPECT_EQ(body["reminder_minutes"], 30);
  EXPECT_EQ(body["remind_guests"], true);
  EXPECT_EQ(body["guest_emails"], Json::array({"guest@outside.example", "Guest@outside.example",
                                               "late@outside.example"}));
  // With no colleague chosen the field is still sent, as an empty array.
  EXPECT_EQ(body["member_sso_ids"], Json::array());
}

// The kind decides at sending time which choices count, and the form's own fields stay as they
// were.
TEST_F(NewMeetingFormTest, LinkOnlySendsNowNoRepeatAndNoReminder) {
  // The clock is in UTC here, so the expected text needs no fixed zone. The start sent is the
  // clock's 14:20 itself, not the seeded 15:00.
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(14, 20), Qt::UTC));
  NewMeetingForm form;
  form.setCalendarController(calendarNow());
  form.setTitle("Quick call");
  form.setConversationId("c1");
  // Chosen before the switch to link-only, so that "none" in the body proves the kind overrides a
  // real choice.
  form.setRepeatIndex(int(MeetingRepeat::weekly));
  form.setKindIndex(int(MeetingKind::linkOnly));
  ASSERT_TRUE(runTask(form.runCreate(), 10000));
  const Json body = chat->last("POST", "/api/meetings/")->json();
  EXPECT_EQ(body["starts_at"], "2025-03-12T14:20:00.000Z");
  EXPECT_EQ(body["repeat"], "none");
  EXPECT_EQ(body["reminder_minutes"], 0);
  EXPECT_EQ(body["duration_minutes"], 30);
  EXPECT_EQ(body["remind_guests"], false);
  EXPECT_EQ(body["conversation_id"], "c1");
  // Back to scheduled, the choices made before are still there.
  form.setKindIndex(int(MeetingKind::scheduled));
  EXPECT_EQ(form.repeat(), MeetingRepeat::weekly);
  // The test never sets a reminder: 10 is the default, hidden by the 0 that was sent for
  // link-only.
  EXPECT_EQ(form.reminderMinutes(), 10);
}

TEST_F(NewMeetingFormTest, ARefusalKeepsEveryInputAndSaysSo) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(14, 20)));
  // Only the POST that creates a meeting is refused; other requests keep the fake's usual answers.
  chat->override("POST", QRegularExpression("^/api/meetings/$"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"detail", "refused"}}, 400);
  });
  NewMeetingForm form;
  form.setCalendarController(calendarNow());
  int created = 0;
  QObject::connect(&form, &NewMeetingForm::created, [&] { ++created; });
  form.setTitleText("Kept");
  // Left pending on purpose: runCreate() moves it to the guest list before it asks, and the
  // refusal does not move it back.
  form.setGuestInput("g@outside.example");
  form.setDurationMinutes(90);
  EXPECT_FALSE(runTask(form.runCreate(), 10000));
  EXPECT_EQ(created, 0);
  EXPECT_EQ(snackBars, QStringList{"meeting_create_failed"});
  EXPECT_EQ(form.titleText(), "Kept");
  EXPECT_EQ(form.guestEmails(), QStringList{"g@outside.example"});
  EXPECT_EQ(form.durationMinutes(), 90);
  // The end is derived from the start and the duration: 15:00 plus 90 minutes is 16:30.
  EXPECT_EQ(form.end(), form.start().addSecs(90 * 60));
  // The busy flag has to fall after a failure too, and with the title kept the member can try
  // again.
  EXPECT_FALSE(form.creating());
  EXPECT_TRUE(form.canCreate());
  EXPECT_TRUE(calendar->entries().isEmpty());
}

TEST_F(NewMeetingFormTest, OnlyTheLatestColleagueSearchIsShownAndChoicesKeepTheirOrder) {
  // The three users fit on one page, so each search is a single request and the counts below stay
  // exact.
  chat->usersPageSize = 20;
  chat->users = {
      Json{{"id", 2},
           {"sso_id", "ana"},
           {"first_name", "Ana"},
           {"last_name", "Pop"},
           {"is_active", true}},
      Json{{"id", 3}, {"sso_id", "bob"}, {"first_name", "Bob"}, {"is_active", true}},
      Json{{"id", 4}, {"sso_id", "nameless"}, {"email", "x y@acme.example"}, {"is_active", true}},
  };
  NewMeetingForm form;
  form.setCalendarController(calendarNow());
  // The first search (the picker opening) is held back and answers after a newer one.
  chat->holdIf = [](const RecordedRequest& r) { return !r.hasQuery("search"); };
  // Opening the picker starts a search without a "search" parameter, which is the one the hold
  // catches.
  form.togglePeople();
  EXPECT_TRUE(form.pickerOpen());
  // Waits until the service really holds the first request; otherwise the newer search might be
  // asked first and the order under test would be lost.
  ASSERT_TRUE(waitUntil([&] { return chat->heldCount() == 1; }));
  EXPECT_TRUE(form.pickerSearching());
  // Lets later requests through at once. The one already held stays back until releaseHeld().
  chat->holdIf = {};
  form.setPickerQuery("Bob");
  ASSERT_TRUE(waitUntil([&] { return !form.pickerSearching(); }, 10000));
  chat->releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return chat->requestsTo("GET", "/users/").size() == 2; }));
  // Gives the form a turn to handle the late answer before its results are read.
  QCoreApplication::processEvents();
  // The older, unfiltered answer arrived last and was dropped: only Bob is listed.
  ASSERT_EQ(form.pickerResults().size(), 1);
  EXPECT_EQ(form.pickerResults().first().ssoId, "bob");
  form.setPickerQuery("");
  ASSERT_TRUE(waitUntil([&] { return form.pickerResults().size() == 3; }, 10000));
  form.toggleColleague("bob");
  form.toggleColleague("ana");
  form.toggleColleague("nameless");
  EXPECT_EQ(form.colleagueIds(), (QStringList{"bob", "ana", "nameless"}));
  // Toggling twice removes the colleague and adds them again at the end, so "bob" moves from first
  // to last.
  form.toggleColleague("bob");
  form.toggleColleague("bob");
  EXPECT_EQ(form.colleagueIds(), (QStringList{"ana", "nameless", "bob"}));
  const QVariantList chips = form.colleagueChips();
  // Chips follow the order of choice, now ana, nameless, bob. A user without a name shows the
  // e-mail address instead, and its first word ends at the blank, hence "x".
  EXPECT_EQ(chips[0].toMap().value("firstWord").toString(), "Ana");
  EXPECT_EQ(chips[1].toMap().value("name").toString(), "x y@acme.example");
  EXPECT_EQ(chips[1].toMap().value("firstWord").toString(), "x");
  // Closing and opening again keeps the results and asks nothing.
  const int asked = int(chat->requestsTo("GET", "/users/").size());
  form.togglePeople();
  form.togglePeople();
  EXPECT_EQ(chat->requestsTo("GET", "/users/").size(), asked);
}

}  // namespace

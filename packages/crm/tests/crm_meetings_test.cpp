/*
 * Checks how CRM meetings become calendar entries, which of them can be joined, and what the
 * new-meeting form reports. The calendar test fixes the clock and seeds the service before it
 * registers the controller, then reads the single range request and the entries made from the
 * answer. The join and form tests need no service: they work on an entity or a form directly.
 */
#include "calendar_kit/mobile_event_sheet.h"
#include "crm/calendar/crm_calendar_controller.h"
#include "crm/calendar/crm_new_meeting_form.h"
#include "crm_fixture.h"

#include "support/manual_clock.h"

namespace {
Json meeting(qint64 id, const char* startsAt, Json extra = Json::object()) {
  Json m{{"id", id},
         {"title", toStd(QStringLiteral("Meeting %1").arg(id))},
         {"starts_at", startsAt},
         {"ends_at", "2026-05-12T10:00:00Z"}};
  // Extra keys go in last, so they can replace a default as well as add to it.
  for (const auto& [k, v] : extra.items()) m[k] = v;
  return m;
}

class CrmMeetingsTest : public CrmScreensTest {
protected:
  // Must name the same tag as the put() in the test, or the controller would stay registered after
  // it.
  void TearDown() override {
    ControllerRegistry::instance().remove<CrmCalendarController>(QStringLiteral("crm_calendar_t"));
  }
};
}  // namespace

TEST_F(CrmMeetingsTest, MayAsksForItsSixWeeksAndMakesEntries) {
  // Fixes today in May 2026, which decides the month and so the range asked for.
  ManualClock clock(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
  crm.meetings = {
      meeting(
          42, "2026-05-12T09:00:00Z",
          {{"online_meeting_url", "https://meet.example.test/42"},
           {"is_online_meeting", true},
           {"location", ""},
           {"attendees", Json::array({Json{{"name", "Irina"}, {"photo", "https://x.test/i.png"}},
                                      Json{{"name", "Dan"}}})},
           {"participants", Json::array({Json{{"user", Json{{"id", "7"}, {"name", "Ana"}}}}})}}),
      meeting(43, "2026-05-13T09:00:00Z",
              {{"status", "canceled"},
               {"cancel_comment", "Moved"},
               {"online_meeting_url", "https://meet.example.test/43"},
               {"is_online_meeting", true},
               {"is_all_day", true}})};
  auto c = ControllerRegistry::instance().put(std::make_shared<CrmCalendarController>(),
                                              QStringLiteral("crm_calendar_t"));
  ASSERT_TRUE(waitUntil([&] { return !c->loading() && c->entries().size() == 2; }));
  const auto requests = crm.requestsTo("meetings");
  ASSERT_EQ(requests.size(), 1);
  // 1 May 2026 is a Friday, so the grid starts on Monday 27 April. Six weeks are 42 days, which
  // end on Sunday 7 June.
  EXPECT_EQ(crmQuery(requests[0]),
            (QStringList{"date_from=2026-04-27", "date_to=2026-06-07", "per_page=200"}));

  const CalendarEntry first = c->entries()[0];
  EXPECT_EQ(first->id, QStringLiteral("crm_meeting:42"));
  EXPECT_EQ(first->source, CalendarSource::crm);
  // Two attendees and one participant. Attendees come first, so Ana is at index 2.
  ASSERT_EQ(first->guests.size(), 3);
  EXPECT_EQ(first->guests[2].name, QStringLiteral("Ana"));
  EXPECT_FALSE(first->guests[2].photoUrl);
  EXPECT_EQ(first->guestsCount, 3);
  // The service sent an empty string, which becomes no location at all.
  EXPECT_FALSE(first->location);
  EXPECT_TRUE(first->canJoin && !first->isCanceled);

  const CalendarEntry cancelled = c->entries()[1];
  EXPECT_TRUE(cancelled->isCanceled);
  EXPECT_TRUE(cancelled->isAllDay());  // all-day although the service gives an end
  EXPECT_EQ(cancelled->cancelComment, QStringLiteral("Moved"));
  // This meeting has a link and is marked online, yet being cancelled hides the join button.
  EXPECT_FALSE(MobileEventSheetModel(
                   cancelled, [] {}, nullptr)
                   .showJoin());
  EXPECT_TRUE(MobileEventSheetModel(
                  first, [] {}, nullptr)
                  .showJoin());
}

TEST(CrmMeetingJoin, OnlyWebAddressesOpen) {
  CrmMeetingEntity meeting;
  meeting.onlineMeetingUrl = QStringLiteral("file:///etc/passwd");
  EXPECT_FALSE(CrmCalendarModel::join(CrmCalendarController::entryOf(meeting)));
  // A meeting without a link is refused with false, just like one with a scheme other than the
  // web's.
  meeting.onlineMeetingUrl = std::nullopt;
  EXPECT_FALSE(CrmCalendarModel::join(CrmCalendarController::entryOf(meeting)));
}

TEST(CrmNewMeeting, DurationsAttendeesAndTheInvitationSummary) {
  CrmNewMeetingForm form;
  EXPECT_EQ(form.timeText(), QStringLiteral("12:00 – 12:30"));
  EXPECT_EQ(form.attendees().size(), 3);
  for (const auto& [minutes, end] : {std::pair{15, "12:15"}, {45, "12:45"}, {60, "13:00"}}) {
    // Sets the length from the unchanged 12:00 start and does not add up: 45 after 15 gives 12:45,
    // not 13:00.
    form.setDuration(minutes);
    EXPECT_EQ(form.endTime(), QLatin1String(end));
  }
  EXPECT_EQ(form.summary(), QStringLiteral("Attendees won't get an invitation"));
  form.setInvitations(true);
  // Three attendees, two invitations: the member at index 0 is not counted.
  EXPECT_EQ(form.summary(), QStringLiteral("2 attendees will get an email invitation"));
  form.remove(0);  // the member stays
  // Later entries go first, so the index of the one removed next does not shift.
  form.remove(2);
  EXPECT_EQ(form.summary(), QStringLiteral("1 attendee will get an email invitation"));
  form.remove(1);
  EXPECT_EQ(form.summary(), QStringLiteral("0 attendees will get an email invitation"));

  for (const char* refused : {"@example.com", "nobody", "   "})
    EXPECT_FALSE(form.addEmail(QString::fromUtf8(refused))) << refused;
  // Spaces around the address are trimmed, and with no name known the address serves as the name.
  EXPECT_TRUE(form.addEmail(QStringLiteral("  dan@example.com ")));
  const CrmAttendee added = form.attendees().last();
  EXPECT_EQ(added.name, QStringLiteral("dan@example.com"));
  EXPECT_EQ(added.initials, QStringLiteral("D"));
  EXPECT_EQ(added.role, QStringLiteral("Outside the CRM"));
  EXPECT_EQ(added.kind, CrmAttendeeKind::email);
}
